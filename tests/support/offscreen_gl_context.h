// A hidden window on SDL's offscreen driver with a current OpenGL 3.3 core
// context: what a device needs to exist, in a test or a probe program.
#pragma once

#include <string>

// Makes the window and its context current; false with SDL's reason in *pError
// when either cannot be made. They live until the process ends.
bool MakeOffscreenGLContext(int nWidth, int nHeight, std::string* pError);

// Whether this process has made one. A process forked after that cannot use it
// (nor make one of its own), so a child that draws must be forked by a process
// that has made none.
bool OffscreenGLContextMade();
