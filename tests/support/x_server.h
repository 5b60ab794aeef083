// An X server of a test's own (Xvfb, with no window manager), on a display it
// picks itself: the server takes the first free display and tells its number
// through a pipe (-displayfd), so two suites started at once never meet on one
// display, as they could when a free one is guessed from the lock files. Its
// only core fonts are the ones it is given; by default those built into the
// server, in which SDL's message box finds none to draw with, whatever fonts
// the machine has installed. Held keys never repeat.
#pragma once

#include "child_process.h"

#include <string>

struct XServerOptions
{
    std::string screen = "1280x1024x24";  // WIDTHxHEIGHTxDEPTH of its one screen
    // Its core font path, folders separated by commas. "built-ins" holds only
    // the cursors and "fixed", which no font pattern of SDL's box matches.
    std::string fontPath = "built-ins";
};

class XServer
{
public:
    explicit XServer(const XServerOptions& options = {});
    // Ends the server and waits for it, which removes its socket and lock file.
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // True once the server takes connections on its display.
    bool IsRunning() const { return !m_Display.empty(); }
    // Why the server is not running: what it wrote, or why it could not start.
    const std::string& Failure() const { return m_Failure; }
    // ":N", the value of DISPLAY that names it.
    const std::string& Display() const { return m_Display; }

    // Runs a shell command on this server: DISPLAY names it, and the command
    // goes without WAYLAND_DISPLAY and SDL_VIDEODRIVER, so SDL takes it.
    ChildRun Run(const std::string& command, const RunLimits& limits = {}) const;

    // Ends the server at once, as a crash would (SIGKILL), and reaps it: every
    // client's connection breaks. Display still names it afterwards.
    void Kill();

private:
    void Start(const XServerOptions& options);

    pid_t m_Pid = 0;
    std::string m_Display;
    std::string m_Failure;
};

// True when Xvfb is on the PATH.
bool IsXvfbInstalled();
// True when Xvfb and xdotool, which finds and works a window on it, are.
bool IsXvfbWithXdotoolInstalled();

// What a script run on the server told as "name=value" on a line of its own:
// the value of the first such line of stdout; empty when none.
std::string ToldValue(const ChildRun& run, const std::string& name);
