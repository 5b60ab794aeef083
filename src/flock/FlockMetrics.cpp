/*
 * Reduces a flock state to one set of statistics per level, in two parallel passes over fixed
 * pieces of sibling lists. The first pass marks the finite bodies and sums counts, headings,
 * positions, speeds and neighbour distances; from these the calling thread derives each level's
 * centre and mean speed. The second pass needs both, so it can only start once every piece of the
 * first is added up. Piece sums, level sums and finite marks are scratch storage kept in the
 * measurer between calls, so one measurer serves one Measure at a time.
 */
#include "flock/FlockMetrics.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Sibling lists a piece: enough work that a piece outweighs taking it, few
// enough bodies that the pieces spread over every worker at 1,000 agents.
constexpr uint32_t kParentsPerPiece = 64;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Checks every field, including the steering force and wander target that no measure reads, so a
// body that has gone bad anywhere is left out of all the averages.
bool IsFiniteBody(const FlockState& state, uint32_t nBody)
{
    for (int nField = 0; nField < kFlockFieldCount; ++nField)
        if (!std::isfinite(state.Field(nField)[nBody]))
            return false;
    return true;
}

float Ratio(double dNumerator, double dDenominator)
{
    // A NaN denominator also fails this comparison, so it gives NaN just as zero does.
    return dDenominator > 0.0 ? static_cast<float>(dNumerator / dDenominator) : kNaN;
}

// Taken in double, where the squares of even the largest finite floats do not overflow.
double Length(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// The bodies of one sibling list, and the parent they belong to.
struct SiblingList
{
    uint32_t nBegin, nEnd;
    uint32_t nParent;  // FlockState::kNoParent for the root
};

// Hides the root's special case: it has no parent whose links could name it, so it forms a list of
// one by itself.
SiblingList ListOf(const FlockState& state, uint32_t nParent)
{
    if (nParent == FlockState::kNoParent)
        return {state.Root(), state.Root() + 1, FlockState::kNoParent};
    const FlockGroupLinks& links = state.Group(nParent);
    return {links.nFirstChild, links.nFirstChild + links.nChildCount, nParent};
}
}  // namespace

FlockMeasurer::FlockMeasurer(const FlockState& state, WorkerPool& workers)
    : m_Workers(workers), m_nLevels(state.LevelCount() + 1)
{
    // The bodies of level n are the children of the groups of the state's
    // level n (the agents those of the leaf groups); the root's level has no parent.
    for (size_t nLevel = 0; nLevel < m_nLevels; ++nLevel)
    {
        if (nLevel + 1 == m_nLevels)
        {
            // The root's piece is recognised by kNoParent as its begin; both passes then handle
            // one list and stop.
            m_Pieces.push_back({static_cast<uint32_t>(nLevel), FlockState::kNoParent, FlockState::kNoParent});
            continue;
        }
        const uint32_t nEnd = state.LevelEnd(nLevel);
        for (uint32_t nParent = state.LevelBegin(nLevel); nParent < nEnd; nParent += kParentsPerPiece)
        {
            // The last piece of a level takes what is left: parents 100 to 229 give [100, 164),
            // [164, 228) and [228, 230).
            const uint32_t nPieceEnd = nEnd - nParent < kParentsPerPiece ? nEnd : nParent + kParentsPerPiece;
            m_Pieces.push_back({static_cast<uint32_t>(nLevel), nParent, nPieceEnd});
        }
    }
    m_PieceSums.resize(m_Pieces.size());
    m_Centres.resize(m_nLevels);
    m_LevelSums.resize(m_nLevels);
    // Left uninitialised: the first pass writes a body's mark before anything reads it.
    m_pFinite.reset(new uint8_t[state.BodyCount()]);
}

void FlockMeasurer::FirstPass(const FlockState& state, const Piece& piece, float fViewDistanceSq, Sums* pSums) const
{
    // This also clears the second pass's fields, which SecondPass adds to without clearing them
    // itself.
    std::memset(pSums, 0, sizeof(*pSums));
    const float* px = state.Field(kPositionX);
    const float* py = state.Field(kPositionY);
    const float* pz = state.Field(kPositionZ);
    const float* vx = state.Field(kVelocityX);
    const float* vy = state.Field(kVelocityY);
    const float* vz = state.Field(kVelocityZ);
    const float* hx = state.Field(kHeadingX);
    const float* hy = state.Field(kHeadingY);
    const float* hz = state.Field(kHeadingZ);
    uint8_t* pFinite = m_pFinite.get();
    const bool bRoot = piece.nParentBegin == FlockState::kNoParent;
    const uint32_t nParentEnd = bRoot ? FlockState::kNoParent : piece.nParentEnd;
    // The end is tested at the bottom because the root's kNoParent is the largest uint32_t: it
    // must run once, and incrementing it would wrap to 0.
    for (uint32_t nParent = piece.nParentBegin;; ++nParent)
    {
        const SiblingList list = ListOf(state, nParent);
        // Worked out from the fields and not read from pFinite, because the parent belongs to the
        // next level and its mark is written by another piece, perhaps at the same moment.
        const bool bParentFinite = !bRoot && IsFiniteBody(state, nParent);
        // Marked first, so that a body that is not finite is nobody's nearest sibling.
        for (uint32_t n = list.nBegin; n < list.nEnd; ++n)
            pFinite[n] = IsFiniteBody(state, n);
        for (uint32_t n = list.nBegin; n < list.nEnd; ++n)
        {
            if (!pFinite[n])
            {
                ++pSums->nNotFinite;
                continue;
            }
            ++pSums->nFinite;
            pSums->heading[0] += hx[n];
            pSums->heading[1] += hy[n];
            pSums->heading[2] += hz[n];
            pSums->position[0] += px[n];
            pSums->position[1] += py[n];
            pSums->position[2] += pz[n];
            pSums->dSpeed += Length(vx[n], vy[n], vz[n]);
            if (bParentFinite)
            {
                // Widened before subtracting, so that the difference is not rounded to float.
                pSums->dChildDistance +=
                    Length(static_cast<double>(px[n]) - px[nParent], static_cast<double>(py[n]) - py[nParent],
                           static_cast<double>(pz[n]) - pz[nParent]);
                ++pSums->nWithParent;
            }
            // The nearest sibling by squared distance in float, as the step
            // sees its neighbours.
            float fNearestSq = std::numeric_limits<float>::infinity();
            // Compares every ordered pair of the list, so the cost grows with the square of the
            // sibling count.
            for (uint32_t m = list.nBegin; m < list.nEnd; ++m)
            {
                if (m == n || !pFinite[m])
                    continue;
                const float dx = px[m] - px[n], dy = py[m] - py[n], dz = pz[m] - pz[n];
                const float fDistanceSq = dx * dx + dy * dy + dz * dz;
                if (fDistanceSq < fNearestSq)
                    fNearestSq = fDistanceSq;
            }
            // Still infinite when the body has no finite sibling, or when every squared distance
            // overflowed float; such a body stays out of the mean.
            if (fNearestSq != std::numeric_limits<float>::infinity())
            {
                pSums->dNearest += std::sqrt(static_cast<double>(fNearestSq));
                ++pSums->nWithSibling;
            }
            // A body without siblings counts as alone too, since infinity exceeds any finite
            // limit. With a view distance of 10 the limit is 100: a nearest squared distance of
            // 100 is not alone, 101 is.
            if (!(fNearestSq <= fViewDistanceSq))
                ++pSums->nAlone;
        }
        if (bRoot || nParent + 1 == nParentEnd)
            break;
    }
}

void FlockMeasurer::SecondPass(const FlockState& state, const Piece& piece, const Centre& centre, Sums* pSums) const
{
    const float* px = state.Field(kPositionX);
    const float* py = state.Field(kPositionY);
    const float* pz = state.Field(kPositionZ);
    const float* vx = state.Field(kVelocityX);
    const float* vy = state.Field(kVelocityY);
    const float* vz = state.Field(kVelocityZ);
    const bool bRoot = piece.nParentBegin == FlockState::kNoParent;
    for (uint32_t nParent = piece.nParentBegin;; ++nParent)
    {
        const SiblingList list = ListOf(state, nParent);
        for (uint32_t n = list.nBegin; n < list.nEnd; ++n)
        {
            if (!m_pFinite[n])
                continue;
            const double rx = px[n] - centre.position[0];
            const double ry = py[n] - centre.position[1];
            const double rz = pz[n] - centre.position[2];
            const double dRadiusSq = rx * rx + ry * ry + rz * rz;
            const double dSpeed = Length(vx[n], vy[n], vz[n]);
            pSums->dRadiusSq += dRadiusSq;
            // The cross product r x v, summed as a vector so that bodies circling in opposite
            // directions cancel out.
            pSums->momentum[0] += ry * vz[n] - rz * vy[n];
            pSums->momentum[1] += rz * vx[n] - rx * vz[n];
            pSums->momentum[2] += rx * vy[n] - ry * vx[n];
            // The most that this body could add to the length of the momentum sum, which keeps the
            // milling ratio within 0..1 apart from rounding.
            pSums->dRadiusSpeed += std::sqrt(dRadiusSq) * dSpeed;
            const double dOff = dSpeed - centre.dMeanSpeed;
            pSums->dSpeedDeviationSq += dOff * dOff;
        }
        if (bRoot || nParent + 1 == piece.nParentEnd)
            break;
    }
}

namespace {
// Takes its types as auto because Sums is a private member of FlockMeasurer and cannot be named
// here.
void AddFirst(const auto& from, auto* pTo)
{
    pTo->nFinite += from.nFinite;
    pTo->nNotFinite += from.nNotFinite;
    for (int i = 0; i < 3; ++i)
    {
        pTo->heading[i] += from.heading[i];
        pTo->position[i] += from.position[i];
    }
    pTo->dSpeed += from.dSpeed;
    pTo->dChildDistance += from.dChildDistance;
    pTo->nWithParent += from.nWithParent;
    pTo->dNearest += from.dNearest;
    pTo->nWithSibling += from.nWithSibling;
    pTo->nAlone += from.nAlone;
}

// Adds the second pass's fields alone: the piece sums still hold the first pass's values, which
// would otherwise be counted twice.
void AddSecond(const auto& from, auto* pTo)
{
    pTo->dRadiusSq += from.dRadiusSq;
    for (int i = 0; i < 3; ++i)
        pTo->momentum[i] += from.momentum[i];
    pTo->dRadiusSpeed += from.dRadiusSpeed;
    pTo->dSpeedDeviationSq += from.dSpeedDeviationSq;
}
}  // namespace

void FlockMeasurer::Measure(const FlockState& state, float fViewDistance, bool bSeeking, const Vector3& vGoal,
                            FlockMetrics* pOut)
{
    const float fViewDistanceSq = fViewDistance * fViewDistance;
    // Each piece writes only its own entry of m_PieceSums, so the workers need no lock.
    m_Workers.ForEachRange(m_Pieces.size(), 1, [&](size_t nBegin, size_t nEnd) {
        for (size_t n = nBegin; n < nEnd; ++n)
            FirstPass(state, m_Pieces[n], fViewDistanceSq, &m_PieceSums[n]);
    });
    // The level sums still hold the previous call's totals.
    for (Sums& sums : m_LevelSums)
        std::memset(&sums, 0, sizeof(sums));
    for (size_t n = 0; n < m_Pieces.size(); ++n)
        AddFirst(m_PieceSums[n], &m_LevelSums[m_Pieces[n].nLevel]);
    for (size_t nLevel = 0; nLevel < m_nLevels; ++nLevel)
    {
        const Sums& sums = m_LevelSums[nLevel];
        Centre& centre = m_Centres[nLevel];
        // The zero for a level without finite bodies only avoids dividing by zero; the second pass
        // skips all of that level's bodies and never uses it.
        for (int i = 0; i < 3; ++i)
            centre.position[i] = sums.nFinite > 0.0 ? sums.position[i] / sums.nFinite : 0.0;
        centre.dMeanSpeed = sums.nFinite > 0.0 ? sums.dSpeed / sums.nFinite : 0.0;
    }

    m_Workers.ForEachRange(m_Pieces.size(), 1, [&](size_t nBegin, size_t nEnd) {
        for (size_t n = nBegin; n < nEnd; ++n)
            SecondPass(state, m_Pieces[n], m_Centres[m_Pieces[n].nLevel], &m_PieceSums[n]);
    });
    for (size_t n = 0; n < m_Pieces.size(); ++n)
        AddSecond(m_PieceSums[n], &m_LevelSums[m_Pieces[n].nLevel]);

    pOut->levels.resize(m_nLevels);
    for (size_t nLevel = 0; nLevel < m_nLevels; ++nLevel)
    {
        const Sums& s = m_LevelSums[nLevel];
        LevelMetrics& out = pOut->levels[nLevel];
        // The counts are summed as doubles, which hold every uint32_t value exactly, so the casts
        // lose nothing.
        out.nBodies = static_cast<uint32_t>(s.nFinite + s.nNotFinite);
        out.nNotFinite = static_cast<uint32_t>(s.nNotFinite);
        // Two bodies heading along (1, 0, 0) and (0, 1, 0) sum to a length of 1.414, giving 0.707;
        // opposite headings give 0.
        out.fPolarisation = Ratio(Length(s.heading[0], s.heading[1], s.heading[2]), s.nFinite);
        // NaN when no body both moves and lies off the centre, as on the root's level, where the
        // single body is its own centre.
        out.fMilling = Ratio(Length(s.momentum[0], s.momentum[1], s.momentum[2]), s.dRadiusSpeed);
        // Not passed through Ratio, which would round to float before the square root.
        out.fSpread = s.nFinite > 0.0 ? static_cast<float>(std::sqrt(s.dRadiusSq / s.nFinite)) : kNaN;
        out.fChildDistance = Ratio(s.dChildDistance, s.nWithParent);
        out.fNearestSibling = Ratio(s.dNearest, s.nWithSibling);
        out.fAloneShare = Ratio(s.nAlone, s.nFinite);
        out.fMeanSpeed = Ratio(s.dSpeed, s.nFinite);
        out.fSpeedDeviation = s.nFinite > 0.0 ? static_cast<float>(std::sqrt(s.dSpeedDeviationSq / s.nFinite)) : kNaN;
    }
    const uint32_t nRoot = state.Root();
    // The root is not checked for being finite here, so a bad position carries through to this
    // distance.
    pOut->fGoalDistance = bSeeking ? static_cast<float>(Length(static_cast<double>(state.Position(nRoot).x) - vGoal.x,
                                                               static_cast<double>(state.Position(nRoot).y) - vGoal.y,
                                                               static_cast<double>(state.Position(nRoot).z) - vGoal.z))
                                   : kNaN;
}
