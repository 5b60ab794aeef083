// The arithmetic of one step of a body, stated once for every kind of lane: a
// lane type L is a plain float (ScalarLanes) or a register of floats, one body
// in each lane (LanesSse2.h, LanesAvx2.h). Each lane does exactly the float
// operations of the walk of the tree, in the walk's order, with its branches
// turned into selects, so every path gives the same bits.
//
// A lane type provides F (the floats), M (a mask of lanes), U (32-bit
// unsigned integers), F from a float, the operators + - * / and unary - on F,
// the comparisons > < <= == giving M, and the functions Sqrt, Select, And, Or,
// Any (whether any lane of a mask is set) and NextDraw (one value of the
// generator in each lane, from each lane's state).
//
// Everything here is in an unnamed namespace: each instruction set's file
// compiles its own copy, so no copy built for one instruction set can be
// linked into another path.
#pragma once

#include "flock/FlockEntity.h"
#include "flock/StepParams.h"
#include "foundation/RandomFloat.h"
#include "platform/win32/crt_random.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

struct ScalarLanes
{
    static constexpr int kWidth = 1;
    using F = float;
    using M = bool;
    using U = uint32_t;
};

inline float Sqrt(float f)
{
    return std::sqrt(f);
}
inline float Select(bool bMask, float fIfSet, float fOtherwise)
{
    return bMask ? fIfSet : fOtherwise;
}
inline bool And(bool a, bool b)
{
    return a && b;
}
inline bool Or(bool a, bool b)
{
    return a || b;
}
inline bool Any(bool b)
{
    return b;
}
inline float NextDraw(uint32_t& nState)
{
    nState = nState * kCrtRandMultiplier + kCrtRandIncrement;
    return static_cast<float>((nState >> 16) & 0x7FFF);
}

template <typename F>
struct Vec3
{
    F x, y, z;
};

template <typename F>
Vec3<F> Zero()
{
    return Vec3<F>{F(0.0f), F(0.0f), F(0.0f)};
}
template <typename F>
Vec3<F> operator+(const Vec3<F>& a, const Vec3<F>& b)
{
    return Vec3<F>{a.x + b.x, a.y + b.y, a.z + b.z};
}
template <typename F>
Vec3<F> operator-(const Vec3<F>& a, const Vec3<F>& b)
{
    return Vec3<F>{a.x - b.x, a.y - b.y, a.z - b.z};
}
template <typename F>
Vec3<F> operator*(const Vec3<F>& v, F s)
{
    return Vec3<F>{v.x * s, v.y * s, v.z * s};
}
template <typename F>
Vec3<F> operator-(const Vec3<F>& v)
{
    return Vec3<F>{-v.x, -v.y, -v.z};
}
template <typename F>
F LengthSq(const Vec3<F>& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
template <typename M, typename F>
Vec3<F> Select(M mask, const Vec3<F>& vIfSet, const Vec3<F>& vOtherwise)
{
    return Vec3<F>{Select(mask, vIfSet.x, vOtherwise.x), Select(mask, vIfSet.y, vOtherwise.y),
                   Select(mask, vIfSet.z, vOtherwise.z)};
}
// Unit length, or the zero vector for the zero vector.
template <typename F>
Vec3<F> Normalized(const Vec3<F>& v)
{
    const F fLength = Sqrt(LengthSq(v));
    const Vec3<F> vUnit{v.x / fLength, v.y / fLength, v.z / fLength};
    return Select(fLength == F(0.0f), Zero<F>(), vUnit);
}

template <typename L>
struct Body
{
    using F = typename L::F;
    Vec3<F> vPosition;
    Vec3<F> vVelocity;
    Vec3<F> vHeading;
    Vec3<F> vSteeringForce;
    Vec3<F> vWanderTarget;
    F fSpeed;
};

// What the siblings within the view distance add up to.
template <typename L>
struct NeighbourSums
{
    using F = typename L::F;
    Vec3<F> vSeparation = Zero<F>();
    Vec3<F> vPositionSum = Zero<F>();
    Vec3<F> vHeadingSum = Zero<F>();
    F fCount = F(0.0f);
};

// One sibling, in list order. A sibling on (nearly) the same spot is ignored:
// it has no direction to push away from. The separation push falls off as one
// over the distance.
template <typename L>
void AddSibling(NeighbourSums<L>& sums, const Vec3<typename L::F>& vPosition,
                const Vec3<typename L::F>& vSiblingPosition, const Vec3<typename L::F>& vSiblingHeading,
                typename L::F fSeparationScale, typename L::F fSeparationDistanceSq, typename L::F fViewDistanceSq)
{
    using F = typename L::F;
    const Vec3<F> vAway = vPosition - vSiblingPosition;
    const F fDistanceSq = LengthSq(vAway);
    const auto bSeen = And(fDistanceSq > F(FLT_EPSILON), fDistanceSq <= fViewDistanceSq);
    // What no lane takes need not be computed: sibling groups are mostly out of sight.
    if (!Any(bSeen))
        return;
    sums.vPositionSum = Select(bSeen, sums.vPositionSum + vSiblingPosition, sums.vPositionSum);
    sums.vHeadingSum = Select(bSeen, sums.vHeadingSum + vSiblingHeading, sums.vHeadingSum);
    sums.fCount = Select(bSeen, sums.fCount + F(1.0f), sums.fCount);

    const auto bRepels = And(bSeen, fDistanceSq <= fSeparationDistanceSq);
    if (!Any(bRepels))
        return;
    const F fDistance = Sqrt(LengthSq(vAway));
    const Vec3<F> vDirection{vAway.x / fDistance, vAway.y / fDistance, vAway.z / fDistance};
    const Vec3<F> vPush = vDirection * fSeparationScale * (F(1.0f) / fDistance);
    sums.vSeparation = Select(bRepels, sums.vSeparation + vPush, sums.vSeparation);
}

// Separation, cohesion and alignment, in that order, from a zero force; zero
// when no sibling was seen.
template <typename L>
Vec3<typename L::F> FlockForce(const NeighbourSums<L>& sums, const Body<L>& body, const StepParams& params)
{
    using F = typename L::F;
    const auto bSeenAny = sums.fCount > F(0.0f);
    if (!Any(bSeenAny))
        return Zero<F>();
    const F fInverseCount = F(1.0f) / sums.fCount;
    Vec3<F> vForce = Zero<F>() + sums.vSeparation * F(params.fSeparationWeight);

    const Vec3<F> vCentre = sums.vPositionSum * fInverseCount;
    const Vec3<F> vDesired = Normalized(vCentre - body.vPosition) * F(params.fMaxSpeed);
    vForce = vForce + (vDesired - body.vHeading) * F(params.fCohesionWeight);

    const Vec3<F> vMeanHeading = sums.vHeadingSum * fInverseCount;
    vForce = vForce + (vMeanHeading - body.vHeading) * F(params.fAlignmentWeight);
    return Select(bSeenAny, vForce, Zero<F>());
}

// Jitters the wander target along the world axes, keeps it on its sphere and
// adds the pull toward it, a sphere g_fWanderDistance ahead.
template <typename L>
void Wander(Body<L>& body, typename L::U& draws, typename L::F fWeight, const StepParams& params)
{
    using F = typename L::F;
    F jitter[kWanderDraws];
    for (uint64_t i = kWanderDraws; i-- > 0;)
        jitter[i] = RandomFloatFromDraw(NextDraw(draws), 0.0f, 2.0f) - F(1.0f);
    body.vWanderTarget = body.vWanderTarget + Vec3<F>{jitter[0], jitter[1], jitter[2]};
    body.vWanderTarget = Normalized(body.vWanderTarget);
    body.vWanderTarget = body.vWanderTarget * F(params.fWanderRadius);

    const Vec3<F> vAhead = body.vHeading * F(params.fWanderDistance);
    body.vSteeringForce = body.vSteeringForce + (body.vWanderTarget + vAhead) * fWeight;
}

// A pull toward a point, linear in the distance.
template <typename L>
void Seek(Body<L>& body, const Vec3<typename L::F>& vTarget, typename L::F fWeight)
{
    body.vSteeringForce = body.vSteeringForce + (vTarget - body.vPosition) * fWeight;
}

// A spring toward the origin outside the world cube, then the force into
// velocity, heading and position, with the speed limit.
template <typename L>
void Integrate(Body<L>& body, const StepParams& params)
{
    using F = typename L::F;
    const F w(params.fWorldSize);
    const F fMinusW(-params.fWorldSize);
    const Vec3<F>& p = body.vPosition;
    const auto bOutside = Or(Or(Or(p.x > w, p.x < fMinusW), Or(p.y > w, p.y < fMinusW)), Or(p.z > w, p.z < fMinusW));
    body.vSteeringForce = Select(bOutside, body.vSteeringForce + (-body.vPosition) * F(0.5f), body.vSteeringForce);

    const F fElapsedTime(params.fElapsedTime);
    const F fMaxSpeed(params.fMaxSpeed);
    body.vVelocity = body.vHeading * body.fSpeed + body.vSteeringForce * fElapsedTime;
    const auto bTooFast = LengthSq(body.vVelocity) > F(params.fMaxSpeedSq);
    body.vVelocity = Select(bTooFast, Normalized(body.vVelocity) * fMaxSpeed, body.vVelocity);
    body.fSpeed = Select(bTooFast, fMaxSpeed, body.fSpeed);
    body.vHeading = Normalized(body.vVelocity);
    body.vPosition = body.vPosition + body.vVelocity * fElapsedTime;
}

}  // namespace
