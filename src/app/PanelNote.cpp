/*
 * Holds one note at a time and starts its clock at the first frame that asks for it, so a slow
 * action before that frame takes nothing from its time on screen.
 */
#include "app/PanelNote.h"

#include "platform/win32/wide_text.h"

namespace {

std::wstring s_NoteText;
NoteKind s_NoteKind = NoteKind::Done;
// Negative until the note's first frame.
double s_fNoteShownSince = -1.0;

}  // namespace

void ShowPanelNote(const std::string& text, NoteKind kind)
{
    s_NoteText = WideFromUtf8(text);
    s_NoteKind = kind;
    s_fNoteShownSince = -1.0;
}

PanelNote PanelNoteAt(double fTime)
{
    if (!s_NoteText.empty() && s_fNoteShownSince < 0.0)
        s_fNoteShownSince = fTime;
    if (!s_NoteText.empty() && fTime - s_fNoteShownSince >= kPanelNoteSeconds)
        s_NoteText.clear();
    // Points into s_NoteText, so the text must be used before the note is next replaced or
    // cleared.
    return {s_NoteText.c_str(), s_NoteKind};
}
