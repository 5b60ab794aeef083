// An X server of a test's own: Xvfb with one screen of the size the test sets,
// on a display that the server picks itself and tells through -displayfd, so
// that tests and suites started at once never share one (unlike xvfb-run -a,
// which can pick the same free display twice).
#pragma once

#include "child_process.h"

#include <memory>
#include <string>

class XvfbServer
{
public:
    // Starts the server and waits until it takes connections.
    XvfbServer(int nWidth, int nHeight);
    // Ends the server, which removes its lock file and socket.
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY; empty when the server did not start, and Error says why.
    const std::string& Display() const { return m_Display; }
    const std::string& Error() const { return m_Error; }

private:
    std::unique_ptr<ChildProcess> m_pServer;
    std::string m_Display;
    std::string m_Error;
};

bool IsXvfbInstalled();
