/*
 * Turns float colours into packed pixels, transforms vectors and builds, multiplies and inverts
 * matrices under the row-vector rule, so in a product the left matrix acts first. The
 * pointer-style functions write through pOut and return it, which lets calls be nested;
 * D3DXMatrixInverse can also return null, so its result needs a test. Products written with the
 * operator go through D3DXMatrixMultiply, which the rotation builder relies on.
 */
#include "platform/d3dx9/d3dx9_math.h"

namespace {
// Clamps before scaling, so an overbright channel such as 1.7 gives 255 and cannot spill into the
// neighbouring byte once shifted. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
DWORD ChannelToByte(FLOAT fChannel)
{
    if (fChannel >= 1.0f)
        return 0xFF;
    if (fChannel <= 0.0f)
        return 0;
    return static_cast<DWORD>(fChannel * 255.0f + 0.5f);
}
}  // namespace

D3DXCOLOR::operator DWORD() const
{
    return (ChannelToByte(a) << 24) | (ChannelToByte(r) << 16) | (ChannelToByte(g) << 8) | ChannelToByte(b);
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const
{
    D3DXMATRIX result;
    D3DXMatrixMultiply(&result, this, &other);
    return result;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    // The copy lets pOut and pV be the same vector; without it the new x would feed into y and z.
    const D3DXVECTOR3 v = *pV;
    pOut->x = v.x * pM->_11 + v.y * pM->_21 + v.z * pM->_31;
    pOut->y = v.x * pM->_12 + v.y * pM->_22 + v.z * pM->_32;
    pOut->z = v.x * pM->_13 + v.y * pM->_23 + v.z * pM->_33;
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    const D3DXVECTOR3 v = *pV;
    const FLOAT w = v.x * pM->_14 + v.y * pM->_24 + v.z * pM->_34 + pM->_44;
    // A point with w = 0 has no finite image; the zero factor makes the result (0, 0, 0) instead
    // of dividing by zero.
    const FLOAT fInverseW = w != 0.0f ? 1.0f / w : 0.0f;
    pOut->x = (v.x * pM->_11 + v.y * pM->_21 + v.z * pM->_31 + pM->_41) * fInverseW;
    pOut->y = (v.x * pM->_12 + v.y * pM->_22 + v.z * pM->_32 + pM->_42) * fInverseW;
    pOut->z = (v.x * pM->_13 + v.y * pM->_23 + v.z * pM->_33 + pM->_43) * fInverseW;
    return pOut;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pA, const D3DXMATRIX* pB)
{
    // Built in a local because pOut may be pA or pB, whose entries are still being read until the
    // last cell is done.
    D3DXMATRIX result;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            result.m[row][col] = pA->m[row][0] * pB->m[0][col] + pA->m[row][1] * pB->m[1][col] +
                                 pA->m[row][2] * pB->m[2][col] + pA->m[row][3] * pB->m[3][col];
        }
    }
    *pOut = result;
    return pOut;
}

D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, const D3DXMATRIX* pM)
{
    // Cofactor expansion through the 2 x 2 minors of the top and bottom row pairs,
    // in double precision: a view-projection matrix mixes entries of very
    // different sizes, and single precision loses the small ones.
    double a[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = pM->m[r][c];
    // s0 to s5 are the 2 x 2 minors of rows 0 and 1, c0 to c5 those of rows 2 and 3. Each s is
    // paired below with the c of the two complementary columns.
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

    // For a diagonal matrix 2, 2, 2, 1 only s0 = 4 and c5 = 2 are non-zero, giving 8; the first
    // inverse entry is then 2 * 2 / 8 = 0.5.
    const double dDeterminant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Stored before the singularity test, so the caller gets the determinant even when the
    // function returns null.
    if (pDeterminant)
        *pDeterminant = static_cast<FLOAT>(dDeterminant);
    if (dDeterminant == 0.0 || !std::isfinite(dDeterminant))
        return nullptr;
    const double d = 1.0 / dDeterminant;

    // The entries come from the double copy, so pOut may be pM.
    const double inv[4][4] = {
        {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * d, (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * d,
         (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * d, (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * d},
        {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * d, (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * d,
         (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * d, (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * d},
        {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * d, (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * d,
         (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * d, (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * d},
        {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * d, (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * d,
         (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * d, (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * d},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pOut->m[r][c] = static_cast<FLOAT>(inv[r][c]);
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z)
{
    *pOut = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT fYaw, FLOAT fPitch, FLOAT fRoll)
{
    const FLOAT cr = std::cos(fRoll), sr = std::sin(fRoll);
    const FLOAT cp = std::cos(fPitch), sp = std::sin(fPitch);
    const FLOAT cy = std::cos(fYaw), sy = std::sin(fYaw);
    // Each factor turns about one axis. With yaw alone at 90 degrees, (0, 0, 1) picks out the
    // third row (sy, 0, cy) and becomes (1, 0, 0).
    const D3DXMATRIX roll(cr, sr, 0, 0, -sr, cr, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const D3DXMATRIX pitch(1, 0, 0, 0, 0, cp, sp, 0, 0, -sp, cp, 0, 0, 0, 0, 1);
    const D3DXMATRIX yaw(cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1);
    *pOut = roll * pitch * yaw;
    return pOut;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp)
{
    // The axes depend on each other in this order: z from the view direction, x from up and z, y
    // from z and x. pEye must differ from pAt and pUp must not be parallel to the view direction,
    // or a cross product of zero leaves zero axes. y needs no normalising, being the product of
    // two perpendicular unit vectors.
    D3DXVECTOR3 zAxis = *pAt - *pEye;
    D3DXVec3Normalize(&zAxis, &zAxis);
    D3DXVECTOR3 xAxis;
    D3DXVec3Cross(&xAxis, pUp, &zAxis);
    D3DXVec3Normalize(&xAxis, &xAxis);
    D3DXVECTOR3 yAxis;
    D3DXVec3Cross(&yAxis, &zAxis, &xAxis);

    // clang-format off
    *pOut = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0,
                       xAxis.y, yAxis.y, zAxis.y, 0,
                       xAxis.z, yAxis.z, zAxis.z, 0,
                       -D3DXVec3Dot(&xAxis, pEye), -D3DXVec3Dot(&yAxis, pEye), -D3DXVec3Dot(&zAxis, pEye), 1);
    // clang-format on
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fFovY, FLOAT fAspect, FLOAT fNear, FLOAT fFar)
{
    // A 90 degree field of view gives yScale 1, and an aspect of 2 then gives xScale 0.5. The 1 in
    // the third row copies view z into w for the perspective divide. With near 1 and far 101 the
    // depth scale is 1.01, so z = 1 gives 0 and z = 101 gives (102.01 - 1.01) / 101 = 1. fNear and
    // fFar must differ.
    const FLOAT yScale = 1.0f / std::tan(fFovY * 0.5f);
    const FLOAT xScale = yScale / fAspect;
    const FLOAT fDepthScale = fFar / (fFar - fNear);
    // clang-format off
    *pOut = D3DXMATRIX(xScale, 0, 0, 0,
                       0, yScale, 0, 0,
                       0, 0, fDepthScale, 1,
                       0, 0, -fNear * fDepthScale, 0);
    // clang-format on
    return pOut;
}
