// Compiling and linking GLSL 330 programs, for the shader-program object and
// for the device's built-in fixed-function program.
#pragma once

#include "platform/win32/win32_types.h"

#include <epoxy/gl.h>

// Sources come without a #version line: the first line of the program becomes
// "#version 330 core", followed by D3D9_POSITION0 ... D3D9_COLOR0 defined as the
// fixed attribute locations, and line numbering restarts at 1 for the caller's
// text. On failure writes one line naming pName and the compiler's words.
HRESULT D3D9LinkProgram(const char* pName, const char* pVertexSource, const char* pFragmentSource, GLuint* pProgram);
