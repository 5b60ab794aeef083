// The D3DX math types and helpers, with Direct3D's conventions: row vectors,
// row-major matrices (p' = p x M), a left-handed world.
#pragma once

#include "platform/win32/win32_types.h"

#include <cmath>

struct D3DXVECTOR3
{
    FLOAT x, y, z;

    D3DXVECTOR3() = default;
    D3DXVECTOR3(FLOAT fx, FLOAT fy, FLOAT fz) : x(fx), y(fy), z(fz) {}
};

// Four channels r, g, b, a, nominally 0 to 1.
struct D3DXCOLOR
{
    FLOAT r, g, b, a;

    D3DXCOLOR() = default;
    D3DXCOLOR(FLOAT fr, FLOAT fg, FLOAT fb, FLOAT fa) : r(fr), g(fg), b(fb), a(fa) {}

    // The packed 32-bit ARGB value: alpha in the top byte, then red, green, blue.
    operator DWORD() const;
};

// 4 x 4 floats, row-major; _41, _42, _43 hold the translation.
struct D3DXMATRIX
{
    union {
        struct {
            FLOAT _11, _12, _13, _14;
            FLOAT _21, _22, _23, _24;
            FLOAT _31, _32, _33, _34;
            FLOAT _41, _42, _43, _44;
        };
        FLOAT m[4][4];
    };

    D3DXMATRIX() = default;
    D3DXMATRIX(FLOAT f11, FLOAT f12, FLOAT f13, FLOAT f14,
               FLOAT f21, FLOAT f22, FLOAT f23, FLOAT f24,
               FLOAT f31, FLOAT f32, FLOAT f33, FLOAT f34,
               FLOAT f41, FLOAT f42, FLOAT f43, FLOAT f44)
        : _11(f11), _12(f12), _13(f13), _14(f14),
          _21(f21), _22(f22), _23(f23), _24(f24),
          _31(f31), _32(f32), _33(f33), _34(f34),
          _41(f41), _42(f42), _43(f43), _44(f44) {}

    FLOAT& operator()(UINT row, UINT col) { return m[row][col]; }
    FLOAT operator()(UINT row, UINT col) const { return m[row][col]; }
};

// Writes pV scaled to unit length into pOut (the two may be the same vector) and
// returns pOut. The zero vector normalises to the zero vector.
inline D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV)
{
    const FLOAT fLength = std::sqrt(pV->x * pV->x + pV->y * pV->y + pV->z * pV->z);
    if (fLength == 0.0f)
    {
        *pOut = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        return pOut;
    }
    *pOut = D3DXVECTOR3(pV->x / fLength, pV->y / fLength, pV->z / fLength);
    return pOut;
}
