/*
 * Steers one body for one step by summing forces and then moving it. Flock has to come first
 * because it clears the steering force that Wander, the callers' own pulls and StayInWorld add to.
 * Integrate comes last and turns the sum into motion. Callers update siblings in list order, so a
 * body sees earlier siblings already moved, and changing the order changes the result.
 */
#include "flock/FlockEntity.h"

#include "flock/InitialState.h"
#include "flock/SteeringParams.h"
#include "foundation/RandomFloat.h"

#include <cfloat>
#include <cmath>

FlockEntity::FlockEntity() : m_vWanderTarget(DrawWanderTarget()), m_fSpeed(0.1f)
{
}

void FlockEntity::Flock(const FlockEntityList* pSiblings, float fSeparationScale, float fSeparationDistanceSq)
{
    m_vSteeringForce = Vector3();

    Vector3 vSeparation;
    Vector3 vPositionSum;
    Vector3 vHeadingSum;
    int nNeighbours = 0;

    const size_t nSiblings = pSiblings->size();
    for (size_t i = 0; i < nSiblings; ++i)
    {
        const FlockEntity* pSibling = (*pSiblings)[i];
        if (pSibling == this)
            continue;

        const Vector3 vAway = m_vPosition - pSibling->m_vPosition;
        const float fDistanceSq = vAway.LengthSq();
        // A sibling on (nearly) the same spot is ignored: it has no direction to
        // push away from.
        if (!(fDistanceSq > FLT_EPSILON && fDistanceSq <= g_fViewDistanceSq))
            continue;

        vPositionSum = vPositionSum + pSibling->m_vPosition;
        vHeadingSum = vHeadingSum + pSibling->m_vHeading;
        ++nNeighbours;

        if (fDistanceSq <= fSeparationDistanceSq)
        {
            // A push straight away from the sibling that falls off as one over the
            // distance. The direction divides by the length just as Normalized
            // would, without taking the same square root twice.
            const float fDistance = vAway.Length();
            const Vector3 vDirection(vAway.x / fDistance, vAway.y / fDistance, vAway.z / fDistance);
            // With a scale of 1, a sibling 2 units away pushes with 0.5; with a scale of 10, with
            // 5.
            vSeparation = vSeparation + vDirection * fSeparationScale * (1.0f / fDistance);
        }
    }

    // Leaves the force at zero and keeps the division below from dividing by zero.
    if (nNeighbours == 0)
        return;

    const float fInverseCount = 1.0f / static_cast<float>(nNeighbours);
    m_vSteeringForce = m_vSteeringForce + vSeparation * g_fSeparationWeight;

    const Vector3 vCentre = vPositionSum * fInverseCount;
    const Vector3 vDesired = (vCentre - m_vPosition).Normalized() * g_fMaxSpeed;
    m_vSteeringForce = m_vSteeringForce + (vDesired - m_vHeading) * g_fCohesionWeight;

    const Vector3 vMeanHeading = vHeadingSum * fInverseCount;
    m_vSteeringForce = m_vSteeringForce + (vMeanHeading - m_vHeading) * g_fAlignmentWeight;
}

void FlockEntity::Wander(float fWeight)
{
    float jitter[kWanderDraws];
    // Runs 2, 1, 0, so z takes the first draw; another order would give a different flock from the
    // same seed.
    for (uint64_t i = kWanderDraws; i-- > 0;)
        jitter[i] = RandomFloat(0.0f, 2.0f) - 1.0f;
    m_vWanderTarget = m_vWanderTarget + Vector3(jitter[0], jitter[1], jitter[2]);
    m_vWanderTarget.Normalize();
    m_vWanderTarget *= g_fWanderRadius;

    // Both terms are relative to the body, so its position is not needed.
    m_vSteeringForce = m_vSteeringForce + (m_vWanderTarget + m_vHeading * g_fWanderDistance) * fWeight;
}

void FlockEntity::StayInWorld()
{
    const float w = g_fWorldSize;
    const Vector3& p = m_vPosition;
    const bool bOutside = p.x > w || p.x < -w || p.y > w || p.y < -w || p.z > w || p.z < -w;
    // The pull acts on all three axes, even those still inside: at (60, 10, 0) in a world of 50 it
    // adds (-30, -5, 0).
    if (bOutside)
        m_vSteeringForce = m_vSteeringForce + (-m_vPosition) * 0.5f;
}

void FlockEntity::Integrate(float fElapsedTime)
{
    StayInWorld();

    // Starts from the cruise speed, not the last velocity, so a push below the limit changes later
    // steps only through the heading.
    m_vVelocity = m_vHeading * m_fSpeed + m_vSteeringForce * fElapsedTime;
    if (m_vVelocity.LengthSq() > g_fMaxSpeedSq)
    {
        m_vVelocity = m_vVelocity.Normalized() * g_fMaxSpeed;
        // Nothing here lowers the cruise speed again, so a body that once hits the limit keeps
        // cruising at it.
        m_fSpeed = g_fMaxSpeed;
    }
    m_vHeading = m_vVelocity.Normalized();
    m_vPosition = m_vPosition + m_vVelocity * fElapsedTime;
}
