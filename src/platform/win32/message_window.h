// The message box's own window, for when SDL's box cannot be shown (it needs a
// helper program such as zenity, or X core fonts, which a desktop may lack): the
// caption as the window's title, the text drawn with the program's font, and
// an OK button. It waits until the window is closed, Enter or Escape is
// pressed, or OK is clicked.
#pragma once

#include <string>

// False, having shown nothing, when no display that a person sees takes a
// window (no X or Wayland server; SDL's offscreen or dummy drivers) or no font
// can be opened.
bool ShowMessageWindow(const std::string& caption, const std::string& text);
