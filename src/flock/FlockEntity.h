// The abstract moving body of the flock: all the state of one agent or group,
// and the steering operations that both kinds share.
#pragma once

#include "foundation/Vector3.h"
#include "platform/d3dx9/d3dx9_math.h"

#include <cstdint>
#include <vector>

// The wander target's jitter takes this many draws of the generator, z first:
// a step draws this many values for every body, which the stepper's jumps
// count on.
constexpr uint64_t kWanderDraws = 3;

class FlockEntity;

// A group's children in attachment order: the order of update and of the
// neighbour search.
typedef std::vector<FlockEntity*> FlockEntityList;

class FlockEntity
{
public:
    FlockEntity();
    virtual ~FlockEntity() = default;

    // One step of this body (and, for a group, of its subtree). pParent is null
    // for the root only; pSiblings is the parent's child list, empty for the root.
    virtual void Update(float fElapsedTime, FlockEntity* pParent, FlockEntityList* pSiblings) = 0;

    // Attaches a child; false when this body takes no (more) children.
    virtual bool AddChild(FlockEntity* pChild) = 0;

    // Clears the steering force, then adds separation, cohesion and alignment
    // against the siblings within the view distance.
    void Flock(const FlockEntityList* pSiblings, float fSeparationScale, float fSeparationDistanceSq);

    // Jitters the wander target on its sphere and adds the pull toward it.
    void Wander(float fWeight);

    // Adds a spring toward the origin while the body is outside the world cube.
    void StayInWorld();

    // Turns the summed force into velocity, heading and position, with the speed limit.
    void Integrate(float fElapsedTime);

    D3DXCOLOR GetColor() const { return m_Color; }

    D3DXCOLOR m_Color;
    int32_t m_nColorIndex;
    Vector3 m_vPosition;
    Vector3 m_vVelocity;
    Vector3 m_vHeading;  // of unit length once the body has taken its first step
    Vector3 m_vSteeringForce;
    Vector3 m_vWanderTarget;  // relative to the wander sphere's centre
    float m_fSpeed;           // cruise speed: every step starts from heading times this
};
