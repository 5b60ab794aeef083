// An inner node of the flock: a body that flocks with its sibling groups and
// holds its children together, and owns them.
#pragma once

#include "flock/FlockEntity.h"

#include <cstddef>
#include <cstdint>

class FlockGroup : public FlockEntity
{
public:
    FlockGroup() = default;
    // Destroys every child first, each through its own pool.
    ~FlockGroup() override;

    // Steers this group, updates its children in order, then integrates.
    void Update(float fElapsedTime, FlockEntity* pParent, FlockEntityList* pSiblings) override;

    // The two halves of Update around its children. The first reads only the
    // siblings, the parent and this group; the second reads the children's new
    // positions. A stepper may therefore move the children earlier, as long as
    // the group's position has not changed in between.
    void SteerAmongSiblings(FlockEntity* pParent, FlockEntityList* pSiblings);
    void CentreOnChildrenAndIntegrate(float fElapsedTime);

    // Appends the child unless the group already holds g_nGroupSize children.
    bool AddChild(FlockEntity* pChild) override;

    // Fills an empty group with n new agents placed near it, each taking the
    // group's heading, speed and colour and appended to g_Agents; the group then
    // moves to their centre. False when an agent cannot be created: the agents
    // made so far stay children of the group.
    bool Populate(int n);

    static void* operator new(std::size_t nSize) noexcept;
    static void operator delete(void* pElement);

    FlockEntityList m_Children;
};

// The most children a group accepts through AddChild; set once at start-up.
extern int32_t g_nGroupSize;
