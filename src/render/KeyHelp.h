// The second help page, shown on H in place of the first: every key and mouse
// action of the program, one a line, bottom left.
#pragma once

class CDXUTTextHelper;

// Lines of the page, its heading included.
constexpr int kKeyHelpLines = 20;

void DrawKeyHelp(CDXUTTextHelper& txtHelper, int nBackBufferHeight);
