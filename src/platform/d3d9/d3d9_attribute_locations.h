// The vertex attribute location of each declaration usage. The device feeds
// vertex data to these locations and every shader program reads them there.
#pragma once

#include "platform/win32/win32_types.h"

enum D3D9AttributeLocation : UINT
{
    D3D9_ATTRIB_POSITION0 = 0,
    D3D9_ATTRIB_NORMAL0 = 1,
    D3D9_ATTRIB_TANGENT0 = 2,
    D3D9_ATTRIB_BINORMAL0 = 3,
    D3D9_ATTRIB_TEXCOORD0 = 4,  // TEXCOORDn is at 4 + n, n = 0..3
    D3D9_ATTRIB_COLOR0 = 8,
    D3D9_ATTRIB_COUNT = 9,
};
