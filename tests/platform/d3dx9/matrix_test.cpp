/*
 * Checks the matrix and vector functions by arithmetic alone, with no device. Most tests build
 * matrices, carry a few chosen points through them and compare the results with values worked out
 * by hand, within a tolerance. The inverse is instead multiplied back to the identity, and the
 * in-place product is compared byte for byte. Each test makes its own matrices, so their order
 * does not matter.
 */
#include "platform/d3dx9/d3dx9_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

void ExpectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, fTolerance);
    EXPECT_NEAR(actual.y, expected.y, fTolerance);
    EXPECT_NEAR(actual.z, expected.z, fTolerance);
}

// Treats the point as having w = 1 and divides by the resulting w, which the perspective test
// depends on.
D3DXVECTOR3 TransformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

TEST(D3DXMath, RowVectorProductAppliesTheLeftMatrixFirst)
{
    D3DXMATRIX translation, rotation;
    D3DXMatrixTranslation(&translation, 10, 0, 0);
    D3DXMatrixRotationYawPitchRoll(&rotation, float(M_PI) / 2, 0, 0);
    // Yaw turns +z toward +x, the left-handed way.
    ExpectNear(TransformCoord(D3DXVECTOR3(0, 0, 1), rotation), D3DXVECTOR3(1, 0, 0));
    // Translate first, then turn: (10, 0, 0) goes to (0, 0, -10).
    ExpectNear(TransformCoord(D3DXVECTOR3(0, 0, 0), translation * rotation), D3DXVECTOR3(0, 0, -10), 1e-4f);
    // Turning the origin leaves it in place, so only the translation shows.
    ExpectNear(TransformCoord(D3DXVECTOR3(0, 0, 0), rotation * translation), D3DXVECTOR3(10, 0, 0), 1e-4f);

    D3DXMATRIX product = translation;
    // The output is also the left operand, so writing elements before all of them are read would
    // spoil the product.
    D3DXMatrixMultiply(&product, &product, &rotation);
    const D3DXMATRIX expected = translation * rotation;
    EXPECT_EQ(std::memcmp(&product, &expected, sizeof(D3DXMATRIX)), 0);
}

TEST(D3DXMath, TransformNormalIgnoresTheTranslation)
{
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 5, 6, 7);
    D3DXVECTOR3 n(0, 1, 0);
    // A normal has w = 0, so the translation row drops out; with w = 1 the result would be (5, 7,
    // 7).
    D3DXVec3TransformNormal(&n, &n, &m);
    ExpectNear(n, D3DXVECTOR3(0, 1, 0));
}

TEST(D3DXMath, InverseUndoesTheMatrix)
{
    D3DXMATRIX view, projection, rotation, translation;
    const D3DXVECTOR3 eye(100, 200, -300), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, float(M_PI) / 4, 4.0f / 3.0f, 0.1f, 4000.0f);
    D3DXMatrixRotationYawPitchRoll(&rotation, 0.3f, -0.7f, 1.1f);
    D3DXMatrixTranslation(&translation, -3, 4, 9);
    const D3DXMATRIX cases[] = {view, projection, rotation * translation, view * projection};
    for (const D3DXMATRIX& m : cases)
    {
        D3DXMATRIX inverse;
        float fDeterminant = 0;
        ASSERT_EQ(D3DXMatrixInverse(&inverse, &fDeterminant, &m), &inverse);
        EXPECT_NE(fDeterminant, 0.0f);
        const D3DXMATRIX identity = m * inverse;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(identity.m[r][c], r == c ? 1.0f : 0.0f, 1e-3f) << r << "," << c;
    }

    // The second row is twice the first, so the determinant is zero and no inverse exists.
    D3DXMATRIX singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX untouched;
    // Starting from the identity gives a known 1 in _11, which must survive the failed call.
    D3DXMatrixIdentity(&untouched);
    EXPECT_EQ(D3DXMatrixInverse(&untouched, nullptr, &singular), nullptr);
    EXPECT_EQ(untouched._11, 1.0f);
}

TEST(D3DXMath, LookAtPutsTheTargetAheadOnPositiveZ)
{
    D3DXMATRIX view;
    const D3DXVECTOR3 eye(0, 0, -10), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The eye is ten units behind the target, so the target's depth in view space is 10.
    ExpectNear(TransformCoord(at, view), D3DXVECTOR3(0, 0, 10));
    ExpectNear(TransformCoord(D3DXVECTOR3(1, 2, 0), view), D3DXVECTOR3(1, 2, 10));
}

TEST(D3DXMath, PerspectiveMapsNearToZeroAndFarToOne)
{
    D3DXMATRIX projection;
    // Depth at distance z is f / (f - n) * (1 - n / z): at 5 that is about 1.000025 * 0.98, the
    // 0.98 expected below.
    D3DXMatrixPerspectiveFovLH(&projection, float(M_PI) / 2, 1.0f, 0.1f, 4000.0f);
    EXPECT_NEAR(TransformCoord(D3DXVECTOR3(0, 0, 0.1f), projection).z, 0.0f, 1e-5f);
    EXPECT_NEAR(TransformCoord(D3DXVECTOR3(0, 0, 4000), projection).z, 1.0f, 1e-5f);
    // A ninety-degree field of view: the edge of the picture is at x = z.
    ExpectNear(TransformCoord(D3DXVECTOR3(5, -5, 5), projection), D3DXVECTOR3(1, -1, 0.98f), 1e-4f);
}

}  // namespace
