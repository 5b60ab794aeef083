// x_window_picture NAME PATH [PID]: waits for a shown top-level window titled NAME on
// the X display, reads its pixels once something has been drawn in it (it is
// no longer of one colour), writes them to PATH as PNG and prints the window's
// id, for xdotool, and its width and height. Exits 1 when no such window is
// drawn within a minute, or as soon as process PID, which was to show it, has
// ended.
#include "picture.h"

// Xlib alone: Xutil.h's Region would clash with the pictures' own, so the
// image's pixels are read through its own functions.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPollInterval = std::chrono::milliseconds(20);

bool HasName(Display* pDisplay, Window window, const std::string& name)
{
    char* szName = nullptr;
    const bool bSame = XFetchName(pDisplay, window, &szName) && szName && name == szName;
    XFree(szName);
    return bSame;
}

// 0 when none is shown yet.
Window FindShownWindow(Display* pDisplay, const std::string& name)
{
    Window root = 0, parent = 0;
    Window* pChildren = nullptr;
    unsigned int nChildren = 0;
    Window found = 0;
    if (!XQueryTree(pDisplay, DefaultRootWindow(pDisplay), &root, &parent, &pChildren, &nChildren))
        return 0;
    for (unsigned int i = 0; i < nChildren && !found; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(pDisplay, pChildren[i], &attributes) && attributes.map_state == IsViewable &&
            HasName(pDisplay, pChildren[i], name))
            found = pChildren[i];
    }
    XFree(pChildren);
    return found;
}

// An empty picture until the window shows more than one colour.
Picture DrawnPicture(Display* pDisplay, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(pDisplay, window, &attributes))
        return {};
    XImage* pImage = XGetImage(pDisplay, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!pImage)
        return {};
    Picture picture{attributes.width, attributes.height, {}};
    bool bOneColour = true;
    const unsigned long first = pImage->f.get_pixel(pImage, 0, 0);
    for (int y = 0; y < picture.nHeight; ++y)
    {
        for (int x = 0; x < picture.nWidth; ++x)
        {
            const unsigned long pixel = pImage->f.get_pixel(pImage, x, y);
            bOneColour = bOneColour && pixel == first;
            picture.rgba.insert(picture.rgba.end(), {static_cast<uint8_t>((pixel & pImage->red_mask) >> 16),
                                                     static_cast<uint8_t>((pixel & pImage->green_mask) >> 8),
                                                     static_cast<uint8_t>(pixel & pImage->blue_mask), 255});
        }
    }
    pImage->f.destroy_image(pImage);
    return bOneColour ? Picture{} : picture;
}

// False once the process has ended, also while it waits to be reaped.
bool IsRunning(long nPid)
{
    std::ifstream stat("/proc/" + std::to_string(nPid) + "/stat");
    std::string fields;
    std::getline(stat, fields);
    const size_t nNameEnd = fields.rfind(')');
    return nNameEnd != std::string::npos && nNameEnd + 2 < fields.size() && fields[nNameEnd + 2] != 'Z';
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: x_window_picture NAME PATH [PID]\n");
        return 2;
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
    {
        std::fprintf(stderr, "x_window_picture: cannot open the display\n");
        return 1;
    }
    // Errors of a window that goes away between the query and the read are
    // answered by trying again.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const long nShower = argc == 4 ? std::atol(argv[3]) : 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline && (nShower == 0 || IsRunning(nShower)))
    {
        const Window window = FindShownWindow(pDisplay, argv[1]);
        const Picture picture = window ? DrawnPicture(pDisplay, window) : Picture{};
        if (picture.nWidth > 0)
        {
            const bool bSaved = SavePicture(picture, argv[2]);
            std::printf("%lu %d %d\n", window, picture.nWidth, picture.nHeight);
            XCloseDisplay(pDisplay);
            return bSaved ? 0 : 1;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    std::fprintf(stderr, "x_window_picture: no window \"%s\" was drawn\n", argv[1]);
    XCloseDisplay(pDisplay);
    return 1;
}
