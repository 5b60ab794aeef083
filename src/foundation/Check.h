// A check for programming errors that stays on in every build type, unlike
// assert, which NDEBUG removes. A failed check reports the expression, the source
// name and the line, then ends the process.
#pragma once

[[noreturn]] void ReportCheckFailure(const char* szExpression, const char* szSource, int nLine);

// The source name and line are given explicitly, so the report names the place
// the way the program's documentation does, whatever file the check lives in.
#define VELORAN_CHECK_AT(expression, source, line) \
    ((expression) ? static_cast<void>(0) : ReportCheckFailure(#expression, source, line))
