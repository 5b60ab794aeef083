// An X server of a test's own: Xvfb on a display that it picks itself and
// tells through -displayfd, so that no other run, of this suite or another one
// started at the same time, ever shares it or races for it.
#pragma once

#include "child_process.h"

#include <memory>
#include <string>
#include <vector>

class XvfbServer
{
public:
    // Starts the server with a 1280x1024 screen of 24 bits, no TCP listener
    // and the extra arguments, and waits until it has told its display.
    explicit XvfbServer(const std::vector<std::string>& extraArguments = {});
    // A server still running is killed and reaped.
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    static bool IsInstalled();

    // Whether it started and told its display.
    bool IsStarted() const { return !m_Display.empty(); }
    // ":N", for DISPLAY, also after Kill; empty when it did not start.
    const std::string& Display() const { return m_Display; }
    // Why it did not start; empty when it runs.
    const std::string& Failure() const { return m_Failure; }

    // Ends the server at once, as a crash would (SIGKILL), and reaps it: every
    // client's connection breaks.
    void Kill();

private:
    std::unique_ptr<ChildProcess> m_pServer;
    std::string m_Display;
    std::string m_Failure;
};
