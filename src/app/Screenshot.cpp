#include "app/Screenshot.h"

#include "platform/dxut/dxut.h"
#include "platform/win32/wide_text.h"

#include <ctime>
#include <cwchar>
#include <sys/stat.h>

namespace {

constexpr float kMessageSeconds = 2.0f;
constexpr size_t kMaxFileName = 64;
// The failure's line holds the name and the system's reason too.
constexpr size_t kMaxMessage = 256;

bool g_bScreenshotRequested = false;
float g_fMessageSecondsLeft = 0.0f;
wchar_t g_szMessage[kMaxMessage] = L"";

// Any entry by the name, a symbolic link too, even one that names nothing.
bool NameTaken(const wchar_t* szName)
{
    struct stat info;
    return lstat(Utf8FromWide(szName).c_str(), &info) == 0;
}

// veloran-YYYYMMDD-HHMMSS.png in local time; a second picture within the
// same second gets -2, -3, ... so that none overwrites another.
void NameAfterTheTime(wchar_t (&szName)[kMaxFileName])
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    wchar_t szStamp[32];
    std::wcsftime(szStamp, 32, L"%Y%m%d-%H%M%S", &local);
    std::swprintf(szName, kMaxFileName, L"veloran-%ls.png", szStamp);
    for (int n = 2; NameTaken(szName); ++n)
        std::swprintf(szName, kMaxFileName, L"veloran-%ls-%d.png", szStamp, n);
}

}  // namespace

void RequestScreenshot()
{
    g_bScreenshotRequested = true;
}

void TakeRequestedScreenshot(float fRealElapsedTime)
{
    g_fMessageSecondsLeft -= fRealElapsedTime;
    if (!g_bScreenshotRequested)
        return;
    // Lowered before the write, so a picture that fails is reported once and not tried again in
    // the next frame.
    g_bScreenshotRequested = false;
    wchar_t szName[kMaxFileName];
    NameAfterTheTime(szName);
    std::wstring reason;
    if (SUCCEEDED(DXUTSnapD3D9Screenshot(szName, &reason)))
        std::swprintf(g_szMessage, kMaxMessage, L"Screenshot saved: %ls", szName);
    else
        std::swprintf(g_szMessage, kMaxMessage, L"Screenshot failed: could not write ./%ls: %ls", szName,
                      reason.c_str());
    // Set after this frame's time was taken off, so the message gets its full time: with frames of
    // 0.5 s it stands at 1.5, 1.0, 0.5 and then 0, where the line goes.
    g_fMessageSecondsLeft = kMessageSeconds;
}

LPCWSTR ScreenshotMessage()
{
    return g_fMessageSecondsLeft > 0.0f && !g_bScreenshotRequested ? g_szMessage : L"";
}
