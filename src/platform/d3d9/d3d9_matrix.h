// The device's 4 x 4 matrix: row-major, row vectors (p' = p x M), translation in
// _41, _42, _43. It has the memory layout of D3DXMATRIX, 16 floats row by row.
#pragma once

#include "platform/win32/win32_types.h"

struct D3DMATRIX
{
    union
    {
        struct
        {
            FLOAT _11, _12, _13, _14;
            FLOAT _21, _22, _23, _24;
            FLOAT _31, _32, _33, _34;
            FLOAT _41, _42, _43, _44;
        };
        FLOAT m[4][4];
    };
};
