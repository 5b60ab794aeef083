// Pictures of the back buffer as PNG files: -screenshot (the last presented
// frame, when the loop ends), -record (every presented frame) and the
// program's own DXUTSnapD3D9Screenshot.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <string>

// Writes the device's back buffer; reports a failure on stderr with the path.
bool DXUTWriteScreenshot(IDirect3DDevice9* pDevice, const std::string& path);

// -record:DIR: the frame just drawn, as DIR/frame-NNNNNN.png numbered from 1
// without gaps. The folder is made when missing; when it cannot be made the
// run ends with the framework's error code, and when a frame cannot be
// written the recording stops with one line on stderr and the run goes on.
void DXUTRecordFrame();
