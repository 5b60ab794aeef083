// -record:FILE.mp4 (or .mkv, .webm): every presented frame as raw RGBA on the
// standard input of an ffmpeg found on PATH, which encodes the video FILE at
// the frame rate of -constantframetime (60 frames a second without it). It
// writes a new file beside FILE, which takes FILE's place once ffmpeg has
// finished it, so a recording that fails leaves FILE as it was.
#pragma once

#include "platform/files/file_replace.h"

#include <cstdint>
#include <string>
#include <vector>

// The ffmpeg that encodes -record's video while it runs.
struct DXUTVideoPipe
{
    int nProcess = -1;  // its process id; -1 when none runs
    int nInput = -1;    // the write end of its standard input
    unsigned int nWidth = 0;
    unsigned int nHeight = 0;
    std::vector<uint8_t> frame;  // the last frame read back, its storage kept for the next
    FileReplacement video;       // the new file ffmpeg writes, put in place when it is finished
};

// Whether -record's path names a video file, by its ending (any case), rather
// than a folder of pictures.
bool DXUTIsVideoRecordPath(const std::string& path);

// The frame just drawn, sent to ffmpeg; the first frame starts it with the
// back buffer's size. When ffmpeg is not on PATH or fails before it has taken
// a frame, the run ends with the framework's error code after one line; a
// later failure, or a back buffer that changes size, stops the recording with
// one line and the run goes on with the frames sent so far in the video.
void DXUTRecordVideoFrame();

// Closes ffmpeg's input, waits for it to finish the video and puts the video
// in FILE's place, with one line when either fails (FILE is then as it was);
// nothing when no video is being recorded.
void DXUTFinishVideoRecording();
