// The flock's measures: hand-made flocks whose answers are known, the same
// bits on every worker count and after steps on every step path, and the CSV
// row that reads back to the values measured.
#include "flock/FlockMetrics.h"
#include "flock/FlockStateBuild.h"
#include "flock/FlockStepper.h"
#include "flock/MetricsCsv.h"
#include "flock_fixture.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// NaN never compares equal to itself, so the tests look for it with std::isnan, as text or by its
// bits. It serves both as an expected answer and as a bad input position.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Input for OneGroupFlock, which derives the stored heading and speed from vVelocity, so a case
// cannot give a body a speed that disagrees with its velocity.
struct HandBody
{
    Vector3 vPosition;
    Vector3 vVelocity;  // the heading is its direction
};

// One leaf group, the root, holding the bodies as its agents at the origin.
std::unique_ptr<FlockState> OneGroupFlock(const std::vector<HandBody>& bodies)
{
    const uint32_t nAgents = static_cast<uint32_t>(bodies.size());
    // A group size equal to the agent count and a single level of one group make the root the
    // direct parent of every agent.
    auto pState = std::make_unique<FlockState>(nAgents, nAgents, std::vector<uint32_t>{1});
    // Zeroes the group's body as well as the agents. The loop further down sets agents alone, so
    // this is what puts the root at the origin at rest.
    for (int nField = 0; nField < kFlockFieldCount; ++nField)
        for (uint32_t n = 0; n < pState->BodyCount(); ++n)
            pState->Field(nField)[n] = 0.0f;
    // The links start with the first child, the child count and the parent: children 0 to nAgents
    // - 1, and no parent because this group is the root.
    pState->Group(pState->Root()) = FlockGroupLinks{0, nAgents, FlockState::kNoParent, 0, 0, {}};
    for (uint32_t n = 0; n < nAgents; ++n)
    {
        pState->Set(FlockVector::Position, n, bodies[n].vPosition);
        pState->Set(FlockVector::Velocity, n, bodies[n].vVelocity);
        pState->Set(FlockVector::Heading, n, bodies[n].vVelocity.Normalized());
        // Speed is a field of its own beside the velocity, so it has to be filled in to match: a
        // velocity of (3, 0, 0) gets a speed of 3.
        pState->Field(kSpeed)[n] = bodies[n].vVelocity.Length();
    }
    return pState;
}

// Expected values of one level; NaN where the measure has nothing to average.
struct Expected
{
    // The cases fill these by position, so the order here must match their initialisers. In {1,
    // NaN, 0, NaN, 1, 4, 0, 0} the milling and the nearest sibling are the undefined ones.
    float fPolarisation, fMilling, fSpread, fNearestSibling, fAloneShare, fMeanSpeed, fSpeedDeviation;
    uint32_t nNotFinite;
};

// The tolerance grows with the expected value: 1e-5 around 0, about 1.1e-4 around 10. NaN needs
// its own branch because EXPECT_NEAR fails on it even when both sides are NaN.
void ExpectMeasure(float fActual, float fExpected, const char* szWhat, const std::string& name)
{
    if (std::isnan(fExpected))
        EXPECT_TRUE(std::isnan(fActual)) << name << ": " << szWhat << " is " << fActual << ", not NaN";
    else
        EXPECT_NEAR(fActual, fExpected, 1e-5f * (1.0f + std::fabs(fExpected))) << name << ": " << szWhat;
}

// Bodies evenly spaced in the plane z = vCentre.z, each moving along the tangent,
// counter-clockwise. With 24 bodies, i = 6 is a quarter turn: it sits fRadius above the centre in
// y and moves towards negative x. The headings cancel out, while the turning about the centre adds
// up.
std::vector<HandBody> Ring(int nBodies, float fRadius, const Vector3& vCentre, float fSpeed)
{
    std::vector<HandBody> ring;
    for (int i = 0; i < nBodies; ++i)
    {
        const double dAngle = 2.0 * std::numbers::pi * i / nBodies;
        const float c = static_cast<float>(std::cos(dAngle)), s = static_cast<float>(std::sin(dAngle));
        ring.push_back({Vector3(vCentre.x + fRadius * c, vCentre.y + fRadius * s, vCentre.z),
                        Vector3(-s * fSpeed, c * fSpeed, 0.0f)});
    }
    return ring;
}

struct HandCase
{
    const char* szName;
    std::vector<HandBody> bodies;
    float fViewDistance;
    // Expected answers for level 0, the agents; the root's own level is measured too but not
    // compared.
    Expected agents;
};

TEST(FlockMeasures, HandMadeFlocksGiveTheirKnownAnswers)
{
    // Used as a velocity, next to a NaN position in the same case, so either kind of bad value in
    // either field must get a body left out. The two remaining bodies, at (0, 0, 0) and (6, 8, 0),
    // give a spread of 5 and a nearest sibling at 10.
    const float kInf = std::numeric_limits<float>::infinity();
    // The first case is a square of side 10: each corner is sqrt(50) from the centre and 10 from
    // its nearest sibling. In the ring, neighbours are a chord apart, 2 * 30 * sin(pi / 24), about
    // 7.83. The pair 5 apart is measured with view distances of 50, 5 and 4.99: the limit itself
    // still counts as in view, and just below it the alone share jumps from 0 to 1 while the
    // nearest sibling stays 5, since that distance is not cut off by the view.
    const std::vector<HandCase> cases = {
        {"all aligned",
         {{Vector3(0, 0, 0), Vector3(0, 0, 5)}, {Vector3(10, 0, 0), Vector3(0, 0, 5)},
          {Vector3(0, 10, 0), Vector3(0, 0, 5)}, {Vector3(10, 10, 0), Vector3(0, 0, 5)}},
         50.0f,
         {1.0f, 0.0f, std::sqrt(50.0f), 10.0f, 0.0f, 5.0f, 0.0f, 0}},
        {"a ring turning about its centre",
         Ring(24, 30.0f, Vector3(100, -40, 7), 8.0f),
         50.0f,
         {0.0f, 1.0f, 30.0f, 2.0f * 30.0f * std::sin(std::numbers::pi_v<float> / 24), 0.0f, 8.0f, 0.0f, 0}},
        {"two bodies 5 apart, within view",
         {{Vector3(0, 0, 0), Vector3(3, 0, 0)}, {Vector3(3, 4, 0), Vector3(0, 1, 0)}},
         50.0f,
         {std::sqrt(2.0f) / 2.0f, 0.75f, 2.5f, 5.0f, 0.0f, 2.0f, 1.0f, 0}},
        {"two bodies just the view distance apart are in view",
         {{Vector3(0, 0, 0), Vector3(3, 0, 0)}, {Vector3(3, 4, 0), Vector3(0, 1, 0)}},
         5.0f,
         {std::sqrt(2.0f) / 2.0f, 0.75f, 2.5f, 5.0f, 0.0f, 2.0f, 1.0f, 0}},
        {"two bodies 5 apart, out of view",
         {{Vector3(0, 0, 0), Vector3(3, 0, 0)}, {Vector3(3, 4, 0), Vector3(0, 1, 0)}},
         4.99f,
         {std::sqrt(2.0f) / 2.0f, 0.75f, 2.5f, 5.0f, 1.0f, 2.0f, 1.0f, 0}},
        {"a lone body",
         {{Vector3(1, 2, 3), Vector3(0, 4, 0)}},
         50.0f,
         {1.0f, kNaN, 0.0f, kNaN, 1.0f, 4.0f, 0.0f, 0}},
        {"a body that is not finite is counted and left out",
         {{Vector3(0, 0, 0), Vector3(3, 0, 0)}, {Vector3(kNaN, 0, 0), Vector3(1, 0, 0)},
          {Vector3(6, 8, 0), Vector3(3, 0, 0)}, {Vector3(1, 1, 1), Vector3(kInf, 0, 0)}},
         50.0f,
         {1.0f, 0.0f, 5.0f, 10.0f, 0.0f, 3.0f, 0.0f, 2}},
    };
    WorkerPool workers(2);
    for (const HandCase& c : cases)
    {
        const std::unique_ptr<FlockState> pState = OneGroupFlock(c.bodies);
        FlockMeasurer measurer(*pState, workers);
        FlockMetrics metrics;
        measurer.Measure(*pState, c.fViewDistance, false, Vector3(), &metrics);
        // Two levels, the agents and the root. Stopping here on a mismatch keeps the index below
        // valid.
        ASSERT_EQ(metrics.levels.size(), 2u) << c.szName;
        const LevelMetrics& a = metrics.levels[0];
        const std::string name = c.szName;
        // Bodies left out for not being finite still count here: that case expects 4 bodies, of
        // which 2 are not finite.
        EXPECT_EQ(a.nBodies, c.bodies.size()) << name;
        EXPECT_EQ(a.nNotFinite, c.agents.nNotFinite) << name;
        // Length of the mean heading. For the pair heading along x and y the mean is (0.5, 0.5,
        // 0), whose length is sqrt(2) / 2.
        ExpectMeasure(a.fPolarisation, c.agents.fPolarisation, "polarisation", name);
        // The expected values fit the length of the summed cross products of offset and velocity,
        // divided by the sum of the products of their lengths. For the pair, the offsets from the
        // centre are (-1.5, -2) and (1.5, 2), giving (6 + 1.5) / (2.5 * 3 + 2.5 * 1) = 0.75.
        // Faster bodies thus weigh more; unit headings would give 0.7. A lone body has no offset,
        // so this is 0 / 0 and the answer is NaN.
        ExpectMeasure(a.fMilling, c.agents.fMilling, "milling", name);
        ExpectMeasure(a.fSpread, c.agents.fSpread, "spread", name);
        ExpectMeasure(a.fNearestSibling, c.agents.fNearestSibling, "nearest sibling", name);
        ExpectMeasure(a.fAloneShare, c.agents.fAloneShare, "alone share", name);
        ExpectMeasure(a.fMeanSpeed, c.agents.fMeanSpeed, "mean speed", name);
        // The deviation divides by the number of bodies, not by one less: speeds 3 and 1 have mean
        // 2 and deviation 1. That is also why a lone body gets 0 rather than NaN.
        ExpectMeasure(a.fSpeedDeviation, c.agents.fSpeedDeviation, "speed deviation", name);
        EXPECT_TRUE(std::isnan(metrics.fGoalDistance)) << name << ": not seeking";
    }
}

// Two leaf groups of two agents under a root: the agents' distance from their
// own group, the groups' nearest sibling, the root alone with no parent.
TEST(FlockMeasures, LevelsOfGroupsMeasureTheirChildrenAgainstTheirParent)
{
    // Four agents in groups of two: bodies 0 to 3 are the agents, 4 and 5 the leaf groups, 6 the
    // root.
    FlockState state(4, 2, {2, 1});
    for (int nField = 0; nField < kFlockFieldCount; ++nField)
        for (uint32_t n = 0; n < state.BodyCount(); ++n)
            state.Field(nField)[n] = 0.0f;
    // The leaf groups are laid out last agent's first: agents 0 and 1 belong to body 5.
    state.Group(5) = FlockGroupLinks{0, 2, 6, 0, 0, {}};
    state.Group(4) = FlockGroupLinks{2, 2, 6, 0, 0, {}};
    state.Group(6) = FlockGroupLinks{4, 2, FlockState::kNoParent, 0, 0, {}};
    // Guards the layout the expected distances rest on; with the two leaf groups swapped, agents
    // would be measured against the group 200 away.
    ASSERT_EQ(state.LeafOf(0), 5u);
    state.Set(FlockVector::Position, 5, Vector3(100, 0, 0));
    state.Set(FlockVector::Position, 4, Vector3(-100, 0, 0));
    state.Set(FlockVector::Position, 6, Vector3(0, 0, 0));
    state.Set(FlockVector::Position, 0, Vector3(103, 4, 0));   // 5 from body 5
    state.Set(FlockVector::Position, 1, Vector3(100, 0, 3));   // 3 from body 5
    state.Set(FlockVector::Position, 2, Vector3(-100, 6, 8));  // 10 from body 4
    state.Set(FlockVector::Position, 3, Vector3(-100, 0, 0));  // 0 from body 4
    for (uint32_t n = 0; n < state.BodyCount(); ++n)
        state.Set(FlockVector::Heading, n, Vector3(1, 0, 0));

    WorkerPool workers(0);
    FlockMeasurer measurer(state, workers);
    ASSERT_EQ(measurer.LevelCount(), 3u);
    FlockMetrics metrics;
    // The view distance of 50 lies between the spacing of the agents, at most 10, and that of the
    // leaf groups, 200, so the alone share differs between the levels.
    measurer.Measure(state, 50.0f, true, Vector3(0, 30, 40), &metrics);
    ASSERT_EQ(metrics.levels.size(), 3u);
    EXPECT_FLOAT_EQ(metrics.levels[0].fChildDistance, (5.0f + 3.0f + 10.0f + 0.0f) / 4.0f);
    // Siblings share a parent. Agents 0 and 1 differ by (3, 4, -3), so each has its nearest at
    // sqrt(34); agents 2 and 3 are 10 apart. The mean is about 7.92.
    EXPECT_FLOAT_EQ(metrics.levels[0].fNearestSibling, (2.0f * std::sqrt(34.0f) + 10.0f + 10.0f) / 4.0f);
    EXPECT_FLOAT_EQ(metrics.levels[0].fAloneShare, 0.0f);
    EXPECT_EQ(metrics.levels[1].nBodies, 2u);
    EXPECT_FLOAT_EQ(metrics.levels[1].fChildDistance, 100.0f);
    EXPECT_FLOAT_EQ(metrics.levels[1].fNearestSibling, 200.0f);
    EXPECT_FLOAT_EQ(metrics.levels[1].fAloneShare, 1.0f);
    EXPECT_FLOAT_EQ(metrics.levels[1].fSpread, 100.0f);
    EXPECT_EQ(metrics.levels[2].nBodies, 1u);
    // The root has neither parent nor sibling, so both distances have nothing to average and are
    // NaN, yet it counts as alone.
    EXPECT_TRUE(std::isnan(metrics.levels[2].fChildDistance));
    EXPECT_TRUE(std::isnan(metrics.levels[2].fNearestSibling));
    EXPECT_FLOAT_EQ(metrics.levels[2].fAloneShare, 1.0f);
    // Measured from the root's position at the origin: (0, 30, 40) has length 50. The mean
    // position of the agents would give about 46.3.
    EXPECT_FLOAT_EQ(metrics.fGoalDistance, 50.0f);
}

// Every float and count of the measures as raw bits, for comparisons bit for bit.
std::vector<uint32_t> MetricsBits(const FlockMetrics& metrics)
{
    // Bits are compared instead of floats because NaN, such as the root's child distance, would
    // differ from itself and 0 would equal -0. The goal distance comes first, then ten entries for
    // each level.
    std::vector<uint32_t> bits{std::bit_cast<uint32_t>(metrics.fGoalDistance)};
    for (const LevelMetrics& l : metrics.levels)
    {
        for (float f : {l.fPolarisation, l.fMilling, l.fSpread, l.fChildDistance, l.fNearestSibling, l.fAloneShare,
                        l.fMeanSpeed, l.fSpeedDeviation})
            bits.push_back(std::bit_cast<uint32_t>(f));
        bits.push_back(l.nBodies);
        bits.push_back(l.nNotFinite);
    }
    return bits;
}

using MeasuredSteps = FlockTest;

// The same flock stepped on each path and worker count, measured after every
// step: every measure holds the same bits as on one worker on the scalar path.
TEST_F(MeasuredSteps, GiveTheSameBitsOnEveryWorkerCountAndStepPath)
{
    // None of these agent counts is a multiple of its group size: the remainders are 1, 21 and 3.
    for (auto [nAgents, nGroupSize] : {std::pair{37, 4}, std::pair{1001, 70}, std::pair{100003, 10}})
    {
        std::vector<std::vector<uint32_t>> reference;
        // One worker has to come first, because the first combination that runs becomes the
        // reference for the rest.
        for (int nWorkers : {1, 2, 0})
        {
            WorkerPool workers(nWorkers);
            for (StepPath path : AvailableStepPaths())
            {
                // Seeding again before each build restarts the random sequence, so that the
                // combinations begin from the same flock.
                crt_srand(1);
                g_bSeekToGoal = true;
                std::unique_ptr<FlockState> pState;
                ASSERT_EQ(BuildFlockState(nAgents, nGroupSize, workers, &pState), FlockBuildResult::Built);
                FlockStepper stepper(*pState, workers, path);
                FlockMeasurer measurer(*pState, workers);
                FlockMetrics metrics;
                std::vector<std::vector<uint32_t>> measured;
                for (int nStep = 0; nStep < 4; ++nStep)
                {
                    const StepParams params = CurrentStepParams(1.0f / 60.0f);
                    // Measuring before stepping makes the four records show the flock after 0, 1,
                    // 2 and 3 steps. The same params serve both calls, so the goal measured
                    // against is the one the step is given.
                    measurer.Measure(*pState, g_fViewDistance, true, params.vGoal, &metrics);
                    measured.push_back(MetricsBits(metrics));
                    stepper.Step(params);
                }
                if (reference.empty())
                    reference = measured;
                EXPECT_EQ(measured, reference) << nAgents << " agents in groups of " << nGroupSize << ", "
                                               << StepPathName(path) << " on " << workers.WorkerCount() << " workers";
                // Matching bits alone would also pass for flocks broken in the same way; these two
                // checks demand finite agents with some common direction. A NaN polarisation fails
                // the comparison as well.
                EXPECT_EQ(metrics.levels[0].nNotFinite, 0u);
                EXPECT_GT(metrics.levels[0].fPolarisation, 0.0f);
            }
        }
    }
}

// An empty field in the middle is kept, but one after a final comma is lost: "a,,b" gives three
// fields and "a,b," gives two.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        fields.push_back(field);
    return fields;
}

// A row of a real flock's measures, split at its commas and read with strtof and
// strtod, gives back every value measured, bit for bit, under its own column.
TEST_F(MeasuredSteps, ACsvRowReadsBackToTheValuesMeasured)
{
    WorkerPool workers(2);
    crt_srand(1);
    std::unique_ptr<FlockState> pState;
    ASSERT_EQ(BuildFlockState(2000, 10, workers, &pState), FlockBuildResult::Built);
    FlockStepper stepper(*pState, workers);
    for (int nStep = 0; nStep < 3; ++nStep)
        stepper.Step(CurrentStepParams(1.0f / 60.0f));
    FlockMeasurer measurer(*pState, workers);
    FlockMetrics metrics;
    measurer.Measure(*pState, g_fViewDistance, true, Vector3(1.0f / 3.0f, 2e-7f, -123456.789f), &metrics);
    metrics.levels.back().fMilling = kNaN;  // the root's, as it always is: written nan
    // A NaN with the other sign, which printf-style output may write as "-nan"; expectFloat
    // accepts nothing but "nan".
    metrics.levels.back().fSpread = -kNaN;
    // Values that expose lost precision: 0.1 + 0.2 differs from 0.3 only in its last bits, the
    // frame number does not fit in 32 bits, and 0.7f has no exact binary form.
    const MetricsRunInfo run = {7, 0.1 + 0.2, 123456789012ull, 2000, 42, {50, 60, 788, 12, 5, 0.7f, 10, 50}};

    const std::string header = MetricsCsvHeader(metrics.levels.size());
    const std::string row = MetricsCsvRow(run, metrics);
    ASSERT_EQ(header.back(), '\n');
    ASSERT_EQ(row.back(), '\n');
    // The newline is cut off first, since it would otherwise become part of the last name and the
    // last value.
    const std::vector<std::string> names = Fields(header.substr(0, header.size() - 1));
    const std::vector<std::string> values = Fields(row.substr(0, row.size() - 1));
    ASSERT_EQ(values.size(), names.size()) << header << row;
    // Five run columns, eight weights and the goal distance make 14; each level adds eight floats
    // and its count of bodies that are not finite. Three levels would give 41.
    ASSERT_EQ(names.size(), 14 + 9 * metrics.levels.size());

    // Finds a value by its header name. The equal sizes asserted above keep values[i] in range; an
    // unknown name records a failure and returns the first value, so the remaining columns are
    // still checked.
    auto column = [&](const std::string& name) -> const std::string& {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return values[i];
        ADD_FAILURE() << "no column " << name << " in " << header;
        return values[0];
    };
    auto expectFloat = [&](const std::string& name, float fExpected) {
        const std::string& text = column(name);
        char* pEnd = nullptr;
        const float f = std::strtof(text.c_str(), &pEnd);
        // strtof stops at the first character it cannot use, so the end check is what rejects a
        // field with trailing text.
        EXPECT_EQ(*pEnd, '\0') << name << " = " << text;
        if (std::isnan(fExpected))
            EXPECT_EQ(text, "nan") << name;
        else
            EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(fExpected)) << name << " = " << text;
    };
    EXPECT_EQ(column("run"), "7");
    EXPECT_EQ(std::bit_cast<uint64_t>(std::strtod(column("time").c_str(), nullptr)), std::bit_cast<uint64_t>(0.1 + 0.2));
    EXPECT_EQ(column("frame"), "123456789012");
    EXPECT_EQ(column("agents"), "2000");
    EXPECT_EQ(column("seed"), "42");
    const char* const weightNames[8] = {"ViewDistance",   "SeparationDistance", "SeparationWeight", "AlignmentWeight",
                                        "CohesionWeight", "GoalWeight",         "WanderWeight",     "MaxSpeed"};
    for (int i = 0; i < 8; ++i)
        expectFloat(weightNames[i], run.weights[i]);
    // Nine significant digits are enough to bring any float back exactly; a shorter "0.7" would
    // read back to the same bits but is not the format expected here.
    EXPECT_EQ(column("GoalWeight"), "0.699999988");
    expectFloat("goal_distance", metrics.fGoalDistance);
    for (size_t nLevel = 0; nLevel < metrics.levels.size(); ++nLevel)
    {
        const LevelMetrics& l = metrics.levels[nLevel];
        // Level 0 is named for the agents and the levels above by number, so level 1 has columns
        // such as "groups1_milling".
        const std::string prefix = nLevel == 0 ? "agents_" : "groups" + std::to_string(nLevel) + "_";
        expectFloat(prefix + "polarisation", l.fPolarisation);
        expectFloat(prefix + "milling", l.fMilling);
        expectFloat(prefix + "spread", l.fSpread);
        expectFloat(prefix + "child_distance", l.fChildDistance);
        expectFloat(prefix + "nearest_sibling", l.fNearestSibling);
        expectFloat(prefix + "alone_share", l.fAloneShare);
        expectFloat(prefix + "mean_speed", l.fMeanSpeed);
        expectFloat(prefix + "speed_sd", l.fSpeedDeviation);
        EXPECT_EQ(column(prefix + "not_finite"), std::to_string(l.nNotFinite));
    }
    // The lookups by name do not notice the order of the columns, so the first, the last and the
    // one before the levels are pinned here.
    EXPECT_EQ(names.front(), "run");
    EXPECT_EQ(names[13], "goal_distance");
    EXPECT_EQ(names.back(), "groups" + std::to_string(metrics.levels.size() - 1) + "_not_finite");
}

}  // namespace
