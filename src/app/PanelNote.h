// The line that the panel's buttons leave on screen to say what they did, or
// why they could not: shown from the next frame for kPanelNoteSeconds of the
// frames' time.
#pragma once

#include "render/RenderText.h"

#include <string>

constexpr double kPanelNoteSeconds = 8.0;

struct PanelNote
{
    const wchar_t* szText;  // empty when there is no note; a line break between lines
    NoteKind kind;
};

// Replaces the note shown.
void ShowPanelNote(const std::string& text, NoteKind kind);

// The note for the frame at fTime; the first frame that asks starts its time.
PanelNote PanelNoteAt(double fTime);
