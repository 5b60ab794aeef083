// Pictures of the back buffer as PNG files: -screenshot (the last presented
// frame, when the loop ends), -record (every presented frame) and the
// program's own DXUTSnapD3D9Screenshot.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/files/file_replace.h"

#include <string>

// Writes the device's back buffer to the file, through a new file beside it
// renamed over it when whole and on the disk (file_replace.h); target says
// which entry it may replace. Returns an empty text on success; otherwise what
// failed, naming the file and giving the system's words for it (e.g.
// "veloran.png.saving-k3XhQ2: cannot write: No space left on device"), and
// whatever was at the path is as it was. Reports nothing itself: each caller
// says what failed in its terms.
std::string DXUTWriteScreenshot(IDirect3DDevice9* pDevice, const std::string& path, ReplaceTarget target);

// -screenshot:PATH once the loop has ended: the last presented frame, if any,
// replacing the file at PATH (the one it names, when PATH is a link). A picture that cannot be written gives one line
// on stderr naming the file and the reason, and the run's exit code becomes the framework's error code.
void DXUTWriteFinalScreenshot();

// -record:DIR: the frame just drawn, as DIR/frame-NNNNNN.png numbered from 1
// without gaps. The folder is made when missing; when it cannot be made the
// run ends with the framework's error code, and when a frame cannot be
// written the recording stops with one line on stderr naming the file and
// the reason, what was at the frame's name is as it was, and the run goes on.
// A frame of an earlier recording is replaced; a symbolic link or anything
// else that is not a regular file under a frame's name is never written
// through and stops the recording. A path that
// names a video file records into it instead (dxut_video_record.h).
void DXUTRecordFrame();
