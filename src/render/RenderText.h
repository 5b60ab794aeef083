// The statistics and help lines in the top-left and bottom-left corners.
#pragma once

#include "platform/d3dx9/d3dx9.h"

#include <climits>

// How a note turned out, which its colour tells.
enum class NoteKind
{
    Done,
    Warning,
    Failed,
};

// What the lines say: the program's text callback fills it from its globals.
struct ScreenText
{
    bool bShowStats = true;
    bool bShowHelp = true;
    LPCWSTR szFrameStats = L"";
    LPCWSTR szDeviceStats = L"";
    int nNumAgents = 0;
    long long nPolys = 0;
    int nDrawCalls = 0;
    int nBackBufferHeight = 0;
    float fFlySpeed = 0.0f;  // units per second
    bool bFollowFlock = false;
    bool bPaused = false;
    int nBackBufferWidth = 0;
    // Where the last F12 picture went, shown in the bottom-right corner whether
    // or not the statistics are; empty for none.
    LPCWSTR szScreenshotMessage = L"";
    bool bShowKeyHelp = false;  // the second help page in place of the first
    // What the panel's last button did, under the statistics: green when done,
    // yellow when done with a warning, red when it failed.
    LPCWSTR szPanelNote = L"";
    NoteKind panelNoteKind = NoteKind::Done;
    // Where the panel begins from the left, INT_MAX for none: the note and the
    // first help page keep left of it.
    int nPanelLeft = INT_MAX;
    // A dark translucent rectangle behind each block of text.
    bool bTextBacking = false;
};

// Behind each block of text while ScreenText::bTextBacking is set: dark
// enough that the red and yellow lines read over a bright, dense flock.
constexpr D3DCOLOR kTextBackingColor = D3DCOLOR_ARGB(200, 10, 12, 20);

void RenderText(ID3DXFont* pFont, ID3DXSprite* pSprite, const ScreenText& text);
