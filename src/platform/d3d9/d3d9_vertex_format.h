// How vertex elements reach OpenGL: the attribute format of each declaration
// type, the attribute location of each usage, and the elements an FVF stands for.
#pragma once

#include "platform/d3d9/d3d9_types.h"

#include <epoxy/gl.h>

#include <vector>

struct D3D9AttributeFormat
{
    GLint nComponents;  // GL_BGRA for D3DCOLOR, whose bytes are stored B, G, R, A
    GLenum type;
    GLboolean bNormalized;
    UINT nBytes;
};

// False for a type the device cannot feed to OpenGL.
bool D3D9AttributeFormatOf(BYTE declType, D3D9AttributeFormat* pFormat);

// The fixed location of a usage (POSITION0 and POSITIONT0 share location 0);
// false for a usage that has none.
bool D3D9AttributeLocationOf(BYTE usage, BYTE usageIndex, GLuint* pLocation);

// Checks every element up to the end marker and copies them, marker excluded.
// pObject names the caller in the error message.
HRESULT D3D9ReadElements(const char* pObject, const D3DVERTEXELEMENT9* pElements, std::vector<D3DVERTEXELEMENT9>* pOut);

// The stream-0 elements of a flexible vertex format, in the order the FVF lays
// them out. Fails for FVF bits the device does not draw.
HRESULT D3D9ElementsFromFVF(DWORD dwFVF, std::vector<D3DVERTEXELEMENT9>* pOut);
