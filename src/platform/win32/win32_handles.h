// The window-system handle types and calling-convention words of the Windows
// API. A handle is an opaque pointer: code outside the platform layer only
// stores and compares it, and a null handle means "none".
#pragma once

struct HWND__;
struct HINSTANCE__;
struct HMENU__;
struct HICON__;
struct HACCEL__;

typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HMENU__* HMENU;
typedef HICON__* HICON;
typedef HACCEL__* HACCEL;

// Windows spells out the calling convention of callbacks and API functions; on
// Linux there is only one, so the words stay for the program's declarations.
#define CALLBACK
#define WINAPI

// Window position meaning "let the window system choose".
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
