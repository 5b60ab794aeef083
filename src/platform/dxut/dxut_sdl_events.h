// Real input: every pending SDL event becomes the window message Windows would
// have sent, through the framework's one message path.
#pragma once

void DXUTPumpSDLEvents();
