// Measures of the flock, level by level: how aligned, how rotating, how spread
// and how close its bodies are, for the agents and for every level of groups.
//
// Every measure but the two counts is taken over the level's finite bodies
// (a body with any non-finite field is counted in nNotFinite and left out),
// summed in double and rounded once to float at the end, so that "%.9g"
// writes it in a form that reads back to the same float. A measure with
// nothing to average over is NaN.
#pragma once

#include "flock/FlockState.h"
#include "foundation/Vector3.h"
#include "foundation/WorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One level of bodies: the agents, or every group of one depth.
struct LevelMetrics
{
    uint32_t nBodies;  // bodies of the level, finite or not
    // |mean heading|, 0..1: 1 when every body heads the same way.
    float fPolarisation;
    // |sum of r x v| / sum of |r| |v|, r a body's position from the level's
    // centre of mass and v its velocity, 0..1: near 1 for a mill turning about
    // the centre.
    float fMilling;
    // Root-mean-square distance of the bodies from the level's centre of mass,
    // world units.
    float fSpread;
    // Mean distance of a body from its parent group, world units; NaN for the
    // root's level.
    float fChildDistance;
    // Mean distance from a body to its nearest sibling (another child of the
    // same parent), over the bodies that have one, world units; NaN where none has.
    float fNearestSibling;
    // Share of the bodies with no sibling within the view distance, 0..1.
    float fAloneShare;
    // Mean and standard deviation (of the population) of |velocity|, world
    // units per second.
    float fMeanSpeed;
    float fSpeedDeviation;
    uint32_t nNotFinite;  // bodies with any non-finite field
};

struct FlockMetrics
{
    // levels[0] the agents, levels[1] the leaf groups, ..., the last the root alone.
    std::vector<LevelMetrics> levels;
    // The root's distance to the goal while the flock seeks it, world units;
    // NaN otherwise.
    float fGoalDistance;
};

// Measures one flock on the workers of a pool: the work is cut into fixed
// pieces of whole sibling lists, each piece's sums are kept apart and added in
// piece order on the calling thread, so every worker count gives the same bits.
class FlockMeasurer
{
public:
    // All the storage Measure needs, made for the tree of this state (the same
    // tree must be measured). Throws std::bad_alloc.
    FlockMeasurer(const FlockState& state, WorkerPool& workers);

    // The flock's levels: the agents and every level of groups.
    size_t LevelCount() const { return m_nLevels; }

    // Measures state into *pOut. Allocates nothing once pOut->levels holds
    // LevelCount() entries (it is resized to that otherwise).
    void Measure(const FlockState& state, float fViewDistance, bool bSeeking, const Vector3& vGoal, FlockMetrics* pOut);

private:
    // Sums of one piece, or of one level once its pieces are added.
    struct Sums
    {
        double nFinite, nNotFinite;
        double heading[3], position[3];
        double dSpeed;
        double dChildDistance, nWithParent;
        double dNearest, nWithSibling, nAlone;
        // Second pass, about the level's centre of mass and mean speed.
        double dRadiusSq, momentum[3], dRadiusSpeed, dSpeedDeviationSq;
    };
    // Whole sibling lists of one level: the children of the parents
    // [nParentBegin, nParentEnd), or the root alone where nParentBegin is kNoParent.
    struct Piece
    {
        uint32_t nLevel;
        uint32_t nParentBegin, nParentEnd;
    };
    struct Centre
    {
        double position[3];
        double dMeanSpeed;
    };

    void FirstPass(const FlockState& state, const Piece& piece, float fViewDistanceSq, Sums* pSums) const;
    void SecondPass(const FlockState& state, const Piece& piece, const Centre& centre, Sums* pSums) const;

    WorkerPool& m_Workers;
    size_t m_nLevels;
    std::vector<Piece> m_Pieces;  // level by level, parents in order
    std::vector<Sums> m_PieceSums;
    std::vector<Centre> m_Centres;  // one a level
    std::vector<Sums> m_LevelSums;  // one a level
    // Whether each body is finite, marked by the first pass for the second;
    // each piece marks only its own bodies.
    std::unique_ptr<uint8_t[]> m_pFinite;
};
