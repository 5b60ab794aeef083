// The three-component vector of every position, velocity, heading, force and
// offset of the flock. It shares D3DXVECTOR3's layout, so it can be handed to
// D3DX wherever a D3DXVECTOR3 is expected.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"

#include <cmath>
#include <type_traits>

struct Vector3
{
    float x, y, z;

    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}
    Vector3(const Vector3&) = default;
    Vector3& operator=(const Vector3&) = default;

    void Set(float fx, float fy, float fz)
    {
        x = fx;
        y = fy;
        z = fz;
    }

    Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    float LengthSq() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSq()); }

    void Normalize() { *this = Normalized(); }

    // Through a D3DXVECTOR3 copy rather than a cast of this object, which the
    // compiler may assume does not alias a D3DXVECTOR3.
    Vector3 Normalized() const
    {
        D3DXVECTOR3 v(x, y, z);
        D3DXVec3Normalize(&v, &v);
        return Vector3(v.x, v.y, v.z);
    }

    Vector3 Cross(const Vector3& v) const { return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }

    operator D3DXVECTOR3() const { return D3DXVECTOR3(x, y, z); }
};

static_assert(sizeof(Vector3) == sizeof(D3DXVECTOR3) && std::is_standard_layout_v<Vector3>,
              "Vector3 keeps D3DXVECTOR3's layout");

inline Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline Vector3 operator*(const Vector3& v, float s)
{
    return Vector3(v.x * s, v.y * s, v.z * s);
}

inline Vector3 operator-(const Vector3& v)
{
    return Vector3(-v.x, -v.y, -v.z);
}

// 4 arctan(1) as a 32-bit float, and twice that; set during static initialisation.
extern const float PI;
extern const float TWO_PI;
