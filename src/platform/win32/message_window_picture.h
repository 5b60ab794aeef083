// The picture of the message box's own window: the message in black on white,
// and under it a grey strip with the OK button, drawn on the CPU from the glyph
// atlas, so that a window with no device can show it.
#pragma once

#include "platform/win32/message_window_layout.h"

#include <cstdint>
#include <vector>

struct MessageWindowPicture
{
    LONG nWidth = 0;
    LONG nHeight = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

MessageWindowPicture DrawMessageWindow(const MessageWindowLayout& layout, const GlyphAtlas& atlas,
                                       const FontMetrics& metrics);
