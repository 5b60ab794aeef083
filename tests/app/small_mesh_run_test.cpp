// The program started over a user's own agent mesh of a few triangles, on both
// drawing paths, with far agents as points so that the agents between two and
// eight pixels across would take the small mesh. A mesh the simplifier cannot
// bring below its own triangles is its own small mesh: the run starts, draws
// and ends cleanly, and no agent is counted as a small one.
#include "app_runner.h"
#include "frame_checks.h"
#include "render/SmallMesh.h"
#include "small_mesh_files.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

const std::string kPoints = "NumAgents 2000\nGroupSize 10\nFarAgents points\n";

struct SmallMeshRunCase
{
    const char* szName;
    std::string mesh;
    size_t nFaces;
    bool bSmallMeshMade;
};

void PrintTo(const SmallMeshRunCase& c, std::ostream* pOut)
{
    *pOut << c.szName;
}

const SmallMeshRunCase kCases[] = {
    {"Triangle", TriangleXFile(XEncoding::Text), 1, false},
    {"CubeText", CubeXFile(XEncoding::Text), 12, false},
    {"CubeBinary", CubeXFile(XEncoding::Binary), 12, false},
    {"CubeCompressed", CubeXFile(XEncoding::CompressedText), 12, false},
    {"CubeWithVertexColours", CubeXFile(XEncoding::Text, true), 12, false},
    {"StripOfTheSmallMeshsTriangles", StripXFile(kSmallMeshTriangles), kSmallMeshTriangles, false},
    {"StripOfOneMore", StripXFile(kSmallMeshTriangles + 1), kSmallMeshTriangles + 1, true},
};

enum class Path
{
    Instanced,
    PerAgent,
};

class SmallMeshRun : public testing::TestWithParam<std::tuple<SmallMeshRunCase, Path>>
{
};

TEST_P(SmallMeshRun, StartsDrawsAndCountsEveryAgentOnce)
{
    const SmallMeshRunCase& c = std::get<0>(GetParam());
    const bool bPerAgent = std::get<1>(GetParam()) == Path::PerAgent;
    const AppRun run =
        RunVeloran({.settings = kPoints,
                    .arguments = FixedFrames(30) + (bPerAgent ? " -forcevsversion:2" : ""),
                    .bScreenshot = true,
                    .prepare = [&](const ScratchFolder& folder) { folder.WriteFile("Data/Models/agent.x", c.mesh); }});
    ASSERT_EQ(run.nExitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Int("g_bUseInstancing"), bPerAgent ? 0 : 1);
    EXPECT_EQ(run.Int("g_dwNumMeshFaces"), static_cast<int>(c.nFaces));
    const int nSmallFaces = run.Int("g_dwNumSmallMeshFaces");
    const int nSmall = run.Int("g_nSmallAgents");
    if (c.bSmallMeshMade)
    {
        EXPECT_GT(nSmallFaces, 0);
        EXPECT_LT(nSmallFaces, static_cast<int>(c.nFaces));
        EXPECT_GT(nSmall, 0) << "agents between two and eight pixels take the small mesh";
    }
    else
    {
        EXPECT_EQ(nSmallFaces, 0);
        EXPECT_EQ(nSmall, 0) << "the mesh is its own small mesh";
    }
    // The sky box, then the meshes (full and small apart on the instanced
    // path, one call an agent on the other), then one call for all the points.
    const int nFar = run.Int("g_nFarAgents");
    const int nNear = run.Int("g_nNumAgents") - nFar - run.Int("g_nUnseenAgents");
    EXPECT_GT(nNear, 0);
    EXPECT_GT(nFar, 0);
    const int nInstancedCalls = (nNear - nSmall > 0 ? 1 : 0) + (nSmall > 0 ? 1 : 0);
    EXPECT_EQ(run.Int("g_nDrawCalls"), 1 + (bPerAgent ? nNear : nInstancedCalls) + 1);
    EXPECT_GT(CountAgentPixels(run.picture), 20) << "the flock is drawn";
}

INSTANTIATE_TEST_SUITE_P(, SmallMeshRun,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(Path::Instanced, Path::PerAgent)),
                         [](const testing::TestParamInfo<SmallMeshRun::ParamType>& info) {
                             return std::string(std::get<0>(info.param).szName) +
                                    (std::get<1>(info.param) == Path::PerAgent ? "PerAgent" : "Instanced");
                         });

}  // namespace
