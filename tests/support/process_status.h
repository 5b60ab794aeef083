// Figures of this process as the kernel keeps them in /proc/self/status.
#pragma once

// A field given in kB, such as "VmRSS" (resident now) or "VmHWM" (the most
// resident at any time so far); -1 when the field is missing.
long ProcessStatusKiB(const char* szField);
