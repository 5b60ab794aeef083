// The loss of the X display under a windowed run: the X server ended, or closed
// the connection. Xlib would print its own words and exit(), which runs the
// shutdown at exit, whose destruction of the window then waits in Xlib for an
// event that the dead connection never brings, at the full speed of a core.
//
// In its place the run ends at once with one line on stderr naming the display
// and the framework's error code, and runs nothing that would talk to the
// display: no device callback, no exit hook, no window destruction. A video
// that -record is encoding is closed whole first. The -screenshot that the end
// of the loop would have written is not: its picture lives in an OpenGL context
// of the display that has gone, and a line says so.
#pragma once

// Installs the handler of a broken connection once SDL runs its X11 video
// driver; nothing on any other driver (headless runs have no display to lose).
// Xlib's handler is one for the whole process, so the last one installed is
// the one called: this is installed after SDL has started.
void DXUTWatchForDisplayLoss();
