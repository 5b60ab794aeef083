// Long lines of screen text broken to fit a width.
#pragma once

#include "platform/d3dx9/d3dx9_font.h"

#include <cstddef>

// Copies szText into pOut (nOutChars characters with the terminating null, the
// rest cut off) with line breaks put in, so that no line is wider than nWidth
// pixels in pFont: a line breaks at its last space that fits, the space giving
// way to the break, and a word wider than a whole line after its last
// character that fits. The text's own line breaks stay.
void WrapText(ID3DXFont* pFont, LPCWSTR szText, int nWidth, WCHAR* pOut, size_t nOutChars);
