// Strict reading of the numbers in command-line options: the whole text must be
// the number in its plain decimal spelling (no sign but a leading '-' of a
// whole number, no space, no hexadecimal), and it must lie in the range given.
#pragma once

#include <string>

bool ParseIntInRange(const std::string& text, long nMin, long nMax, int* pValue);
bool ParsePositiveFloat(const std::string& text, float* pValue);
