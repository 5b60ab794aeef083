// -screenshot: the last presented frame, written as PNG when the loop ends.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <string>

// Writes the device's back buffer; reports a failure on stderr with the path.
bool DXUTWriteScreenshot(IDirect3DDevice9* pDevice, const std::string& path);
