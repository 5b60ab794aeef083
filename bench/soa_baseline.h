// The agents' steering arithmetic as a tight structure-of-arrays loop: the
// yardstick that the tree's step is measured against.
#pragma once

#include <cstddef>
#include <vector>

class SoaFlock
{
public:
    // nAgents agents in consecutive groups of nGroupSize, scattered like a built flock.
    SoaFlock(size_t nAgents, size_t nGroupSize);

    // One step of every agent: flocking against the others of its group, wander,
    // the pull toward the group's centre, speed limit and integration.
    void Step(float fElapsedTime);

    float Checksum() const;

private:
    size_t m_nGroupSize;
    std::vector<float> m_px, m_py, m_pz;
    std::vector<float> m_hx, m_hy, m_hz;
    std::vector<float> m_wx, m_wy, m_wz;
    std::vector<float> m_speed;
    std::vector<float> m_gx, m_gy, m_gz;  // the position of each agent's group
};
