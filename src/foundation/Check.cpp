/*
 * Prints one line to stderr, flushes it and aborts, so a caller never regains control.
 */
#include "foundation/Check.h"

#include <cstdio>
#include <cstdlib>

void ReportCheckFailure(const char* szExpression, const char* szSource, int nLine)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", szExpression, szSource, nLine);
    std::fflush(stderr);
    std::abort();
}
