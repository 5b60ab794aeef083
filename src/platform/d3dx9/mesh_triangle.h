// Geometry of one triangle that several mesh operations share.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"

#include <cmath>

inline bool IsFiniteVector(const D3DXVECTOR3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The interior angle at `corner` between the edges to `a` and `b`, in radians; 0
// when an edge has no length, so a degenerate corner weighs nothing.
inline float CornerAngle(const D3DXVECTOR3& corner, const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 toA = a - corner;
    D3DXVECTOR3 toB = b - corner;
    D3DXVec3Normalize(&toA, &toA);
    D3DXVec3Normalize(&toB, &toB);
    const float cosine = D3DXVec3Dot(&toA, &toB);
    if (!std::isfinite(cosine) || (toA.x == 0 && toA.y == 0 && toA.z == 0) || (toB.x == 0 && toB.y == 0 && toB.z == 0))
        return 0.0f;
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine)));
}

// The unit normal of the front side of triangle (p0, p1, p2) under Direct3D's
// convention: clockwise as seen from the front in a left-handed world, so
// cross(p1 - p0, p2 - p0) points out of the front. Zero for a triangle with no
// area or with coordinates too large to give a finite normal.
inline D3DXVECTOR3 FrontNormal(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2)
{
    const D3DXVECTOR3 edge1 = p1 - p0;
    const D3DXVECTOR3 edge2 = p2 - p0;
    D3DXVECTOR3 normal;
    D3DXVec3Cross(&normal, &edge1, &edge2);
    D3DXVec3Normalize(&normal, &normal);
    return IsFiniteVector(normal) ? normal : D3DXVECTOR3(0, 0, 0);
}

// A unit vector at right angles to the unit vector `n`.
inline D3DXVECTOR3 AnyPerpendicular(const D3DXVECTOR3& n)
{
    // Crossing with the axis least aligned with n keeps the result well away from zero.
    const D3DXVECTOR3 axis = std::fabs(n.x) < 0.57f
                               ? D3DXVECTOR3(1, 0, 0)
                               : (std::fabs(n.y) < 0.57f ? D3DXVECTOR3(0, 1, 0) : D3DXVECTOR3(0, 0, 1));
    D3DXVECTOR3 perpendicular;
    D3DXVec3Cross(&perpendicular, &n, &axis);
    D3DXVec3Normalize(&perpendicular, &perpendicular);
    return perpendicular;
}
