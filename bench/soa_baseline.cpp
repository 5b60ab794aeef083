/*
 * Steps a flock held as one float array per component, on the calling thread alone. The
 * constructor scatters the groups and their agents; Step then gathers flocking, wander and goal
 * forces for each agent in turn, integrates them and writes the result back at once. Agents later
 * in the loop therefore see the moved positions and new headings of earlier ones in their group.
 * Both draw random numbers but never seed the generator, so a run depends on its state at
 * construction.
 */
#include "soa_baseline.h"

#include "flock/SteeringParams.h"
#include "foundation/RandomFloat.h"
#include "platform/win32/crt_random.h"

#include <cfloat>
#include <cmath>

// The group arrays get one more entry than the whole groups, to hold a partial last group: 25
// agents in tens need 25 / 10 + 1 = 3. nGroupSize is a divisor and must not be zero.
SoaFlock::SoaFlock(size_t nAgents, size_t nGroupSize)
    : m_nGroupSize(nGroupSize), m_px(nAgents), m_py(nAgents), m_pz(nAgents), m_hx(nAgents), m_hy(nAgents),
      m_hz(nAgents), m_wx(nAgents, 5.0f), m_wy(nAgents), m_wz(nAgents), m_speed(nAgents, 50.0f),
      m_gx(nAgents / nGroupSize + 1), m_gy(nAgents / nGroupSize + 1), m_gz(nAgents / nGroupSize + 1)
{
    for (size_t i = 0; i < nAgents; ++i)
    {
        const size_t g = i / nGroupSize;
        // A group's first agent draws the centre, which the offsets below then read for it and the
        // agents after it.
        if (i % nGroupSize == 0)
        {
            m_gx[g] = RandomFloat(-800.0f, 800.0f);
            m_gy[g] = RandomFloat(-800.0f, 800.0f);
            m_gz[g] = RandomFloat(-800.0f, 800.0f);
        }
        m_px[i] = m_gx[g] + static_cast<float>(crt_rand() % 5);
        m_py[i] = m_gy[g] + static_cast<float>(crt_rand() % 10) * 0.1f;
        m_pz[i] = m_gz[g] + static_cast<float>(crt_rand() % 5);
        m_hx[i] = 1.0f;
    }
}

void SoaFlock::Step(float dt)
{
    const size_t n = m_px.size();
    for (size_t i = 0; i < n; ++i)
    {
        const size_t g = i / m_nGroupSize;
        const size_t nFirst = g * m_nGroupSize;
        // The last group may be short: with 25 agents in tens, agent 23 scans 20 to 24.
        const size_t nEnd = nFirst + m_nGroupSize < n ? nFirst + m_nGroupSize : n;

        float fx = 0, fy = 0, fz = 0;
        float sx = 0, sy = 0, sz = 0, cx = 0, cy = 0, cz = 0, ax = 0, ay = 0, az = 0;
        int nNeighbours = 0;
        for (size_t j = nFirst; j < nEnd; ++j)
        {
            if (j == i)
                continue;
            const float dx = m_px[i] - m_px[j], dy = m_py[i] - m_py[j], dz = m_pz[i] - m_pz[j];
            const float d2 = dx * dx + dy * dy + dz * dz;
            // Skipping near-zero distances keeps the division by d below finite.
            if (!(d2 > FLT_EPSILON && d2 <= g_fViewDistanceSq))
                continue;
            cx += m_px[j], cy += m_py[j], cz += m_pz[j];
            ax += m_hx[j], ay += m_hy[j], az += m_hz[j];
            ++nNeighbours;
            if (d2 <= g_fSeparationDistanceSq)
            {
                const float d = std::sqrt(d2);
                const float s = 1.0f / d;
                // The unit vector away from the neighbour, weighted by 1 / d: a neighbour 4 units
                // off pushes with 0.25, one 2 units off with 0.5.
                sx += dx / d * s, sy += dy / d * s, sz += dz / d * s;
            }
        }
        if (nNeighbours > 0)
        {
            const float inv = 1.0f / static_cast<float>(nNeighbours);
            float tx = cx * inv - m_px[i], ty = cy * inv - m_py[i], tz = cz * inv - m_pz[i];
            const float tl = std::sqrt(tx * tx + ty * ty + tz * tz);
            // An agent exactly at its neighbours' centre has no direction to normalise, so the
            // target stays zero.
            if (tl > 0)
                tx = tx / tl * g_fMaxSpeed, ty = ty / tl * g_fMaxSpeed, tz = tz / tl * g_fMaxSpeed;
            fx = sx * g_fSeparationWeight + (tx - m_hx[i]) * g_fCohesionWeight +
                 (ax * inv - m_hx[i]) * g_fAlignmentWeight;
            fy = sy * g_fSeparationWeight + (ty - m_hy[i]) * g_fCohesionWeight +
                 (ay * inv - m_hy[i]) * g_fAlignmentWeight;
            fz = sz * g_fSeparationWeight + (tz - m_hz[i]) * g_fCohesionWeight +
                 (az * inv - m_hz[i]) * g_fAlignmentWeight;
        }

        // Each component moves by up to 1 either way, then the vector is scaled back to length 5,
        // so the wander direction drifts instead of jumping.
        float wz = m_wz[i] + RandomFloat(0, 2) - 1, wy = m_wy[i] + RandomFloat(0, 2) - 1;
        float wx = m_wx[i] + RandomFloat(0, 2) - 1;
        const float wl = std::sqrt(wx * wx + wy * wy + wz * wz);
        if (wl > 0)
            wx = wx / wl * 5.0f, wy = wy / wl * 5.0f, wz = wz / wl * 5.0f;
        m_wx[i] = wx, m_wy[i] = wy, m_wz[i] = wz;
        fx += (wx + m_hx[i] * 10.0f) * g_fWanderWeight + (m_gx[g] - m_px[i]) * g_fGoalWeight;
        fy += (wy + m_hy[i] * 10.0f) * g_fWanderWeight + (m_gy[g] - m_py[i]) * g_fGoalWeight;
        fz += (wz + m_hz[i] * 10.0f) * g_fWanderWeight + (m_gz[g] - m_pz[i]) * g_fGoalWeight;

        float vx = m_hx[i] * m_speed[i] + fx * dt, vy = m_hy[i] * m_speed[i] + fy * dt;
        float vz = m_hz[i] * m_speed[i] + fz * dt;
        float vl = std::sqrt(vx * vx + vy * vy + vz * vz);
        if (vl * vl > g_fMaxSpeedSq)
        {
            vx = vx / vl * g_fMaxSpeed, vy = vy / vl * g_fMaxSpeed, vz = vz / vl * g_fMaxSpeed;
            m_speed[i] = g_fMaxSpeed;
            vl = g_fMaxSpeed;
        }
        // At zero velocity the old heading stays, which avoids a division by zero.
        if (vl > 0)
            m_hx[i] = vx / vl, m_hy[i] = vy / vl, m_hz[i] = vz / vl;
        m_px[i] += vx * dt, m_py[i] += vy * dt, m_pz[i] += vz * dt;
    }
}

// Reads every position, so a caller that consumes the sum makes the steps' results observable to
// the optimiser.
float SoaFlock::Checksum() const
{
    float fSum = 0;
    for (size_t i = 0; i < m_px.size(); ++i)
        fSum += m_px[i] + m_py[i] + m_pz[i];
    return fSum;
}
