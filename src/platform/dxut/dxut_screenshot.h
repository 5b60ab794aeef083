// Pictures of the back buffer as PNG files: -screenshot (the last presented
// frame, when the loop ends), -record (every presented frame) and the
// program's own DXUTSnapD3D9Screenshot.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <string>

// Writes the device's back buffer to the file. Returns an empty text when the
// whole file is on the disk; otherwise why not, in the system's words for the
// call that failed (e.g. "No space left on device"), and a file begun there is
// removed. Reports nothing itself: each caller says what failed in its terms.
std::string DXUTWriteScreenshot(IDirect3DDevice9* pDevice, const std::string& path);

// -screenshot:PATH once the loop has ended: the last presented frame, if any.
// A picture that cannot be written gives one line on stderr naming the file
// and the reason, and the run's exit code becomes the framework's error code.
void DXUTWriteFinalScreenshot();

// -record:DIR: the frame just drawn, as DIR/frame-NNNNNN.png numbered from 1
// without gaps. The folder is made when missing; when it cannot be made the
// run ends with the framework's error code, and when a frame cannot be
// written the recording stops with one line on stderr naming the file and
// the reason, no part of that frame is left, and the run goes on. A path that
// names a video file records into it instead (dxut_video_record.h).
void DXUTRecordFrame();
