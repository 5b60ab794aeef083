// Conversion of the API's wide strings to the UTF-8 that SDL, the file system
// and stderr take.
#pragma once

#include <string>

std::string Utf8FromWide(const wchar_t* pText);
std::wstring WideFromUtf8(const std::string& text);
