// The D3DX math types and helpers, with Direct3D's conventions: row vectors,
// row-major matrices (p' = p x M), a left-handed world.
#pragma once

#include "platform/d3d9/d3d9_matrix.h"
#include "platform/win32/win32_types.h"

#include <cmath>

struct D3DXVECTOR2
{
    FLOAT x, y;

    D3DXVECTOR2() = default;
    D3DXVECTOR2(FLOAT fx, FLOAT fy) : x(fx), y(fy) {}
};

struct D3DXVECTOR3
{
    FLOAT x, y, z;

    D3DXVECTOR3() = default;
    D3DXVECTOR3(FLOAT fx, FLOAT fy, FLOAT fz) : x(fx), y(fy), z(fz) {}

    D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const { return D3DXVECTOR3(x + v.x, y + v.y, z + v.z); }
    D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const { return D3DXVECTOR3(x - v.x, y - v.y, z - v.z); }
    D3DXVECTOR3 operator*(FLOAT s) const { return D3DXVECTOR3(x * s, y * s, z * s); }
    D3DXVECTOR3 operator-() const { return D3DXVECTOR3(-x, -y, -z); }
    D3DXVECTOR3& operator+=(const D3DXVECTOR3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
};

struct D3DXVECTOR4
{
    FLOAT x, y, z, w;

    D3DXVECTOR4() = default;
    D3DXVECTOR4(FLOAT fx, FLOAT fy, FLOAT fz, FLOAT fw) : x(fx), y(fy), z(fz), w(fw) {}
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

// 4 x 4 floats, row-major; _41, _42, _43 hold the translation. It is the
// device's D3DMATRIX with arithmetic, so it can be handed to SetTransform.
struct D3DXMATRIX : D3DMATRIX
{
    D3DXMATRIX() = default;
    // clang-format off
    D3DXMATRIX(FLOAT f11, FLOAT f12, FLOAT f13, FLOAT f14,
               FLOAT f21, FLOAT f22, FLOAT f23, FLOAT f24,
               FLOAT f31, FLOAT f32, FLOAT f33, FLOAT f34,
               FLOAT f41, FLOAT f42, FLOAT f43, FLOAT f44)
    // clang-format on
    {
        _11 = f11, _12 = f12, _13 = f13, _14 = f14;
        _21 = f21, _22 = f22, _23 = f23, _24 = f24;
        _31 = f31, _32 = f32, _33 = f33, _34 = f34;
        _41 = f41, _42 = f42, _43 = f43, _44 = f44;
    }

    FLOAT operator()(UINT row, UINT col) const { return m[row][col]; }

    // The row-vector product: transforming by (*this * m) applies this matrix first.
    D3DXMATRIX operator*(const D3DXMATRIX& other) const;
};

static_assert(sizeof(D3DXMATRIX) == 64, "D3DXMATRIX is sixteen floats");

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

inline FLOAT D3DXVec3Dot(const D3DXVECTOR3* pA, const D3DXVECTOR3* pB)
{
    return pA->x * pB->x + pA->y * pB->y + pA->z * pB->z;
}

inline FLOAT D3DXVec3Length(const D3DXVECTOR3* pV)
{
    return std::sqrt(D3DXVec3Dot(pV, pV));
}

inline D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pA, const D3DXVECTOR3* pB)
{
    *pOut = D3DXVECTOR3(pA->y * pB->z - pA->z * pB->y, pA->z * pB->x - pA->x * pB->z, pA->x * pB->y - pA->y * pB->x);
    return pOut;
}

// (x, y, z, 0) x M: a direction, unaffected by the translation.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);

// (x, y, z, 1) x M, divided by the resulting w.
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM);

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);

// pOut = pA x pB; pOut may be either input.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pA, const D3DXMATRIX* pB);

// The inverse of pM, and its determinant when pDeterminant is given. Null, with
// pOut untouched, when pM is singular.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, const D3DXMATRIX* pM);

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z);

// Roll about z, then pitch about x, then yaw about y (angles in radians).
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT fYaw, FLOAT fPitch, FLOAT fRoll);

// A left-handed view matrix from the eye toward the look-at point.
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp);

// A left-handed perspective projection: vertical field of view in radians,
// width / height, near and far planes; depth runs from 0 at the near plane to 1
// at the far one.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fFovY, FLOAT fAspect, FLOAT fNear, FLOAT fFar);
