// A leaf of the flock: the individual that is drawn. It steers against the other
// agents of its group and is pulled toward the group's position.
#pragma once

#include "flock/FlockEntity.h"

#include <cstddef>

class FlockAgent : public FlockEntity
{
public:
    ~FlockAgent() override = default;

    void Update(float fElapsedTime, FlockEntity* pParent, FlockEntityList* pSiblings) override;

    // Agents have no children.
    bool AddChild(FlockEntity* pChild) override;

    // Agents live in the agent pool. A creation that cannot get an element even
    // after growing the pool yields null and runs no constructor.
    static void* operator new(std::size_t nSize) noexcept;
    static void operator delete(void* pElement);
};

// Every agent in creation order. It does not own them.
extern std::vector<FlockAgent*> g_Agents;
