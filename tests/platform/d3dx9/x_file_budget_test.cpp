// Hostile .x files, each made here, loaded and prepared as the program does in
// a child process whose CPU time and peak memory must stay within budgets per
// byte of the file (per inflated byte when it is compressed). Each input is
// sized so that the superlinear cost it provokes would pass its budget many
// times over, while a loader linear in its input stays far below it.
#include "platform/d3dx9/mesh_load_x.h"
#include "platform/d3dx9/mesh_prepare.h"
#include "platform/d3dx9/x_file_scene.h"

#include "child_process.h"
#include "x_file_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// The budgets, which the linear loader meets more than ten times over on these
// files: it takes up to about 60 ns of CPU and 10 bytes of memory per byte of
// them in an optimised build.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kSlowdown = 4.0;
#else
constexpr double kSlowdown = 1.0;
#endif
constexpr double kCpuSecondsPerByte = 0.6e-6 * kSlowdown;
constexpr double kCpuBaseSeconds = 0.25 * kSlowdown;
constexpr double kResidentBytesPerByte = 48.0 * kSlowdown;
constexpr long kResidentBaseKiB = 32 * 1024;

struct HostileFile
{
    std::string bytes;
    size_t inflatedBytes;  // what the budgets are counted on
};

HostileFile Plain(std::string bytes)
{
    const size_t size = bytes.size();
    return {std::move(bytes), size};
}

HostileFile Compressed(const std::string& bytes)
{
    return {CompressXFile(bytes), bytes.size()};
}

// One textured triangle, so that the file loads and prepares as a whole.
const char* kTriangle = "Mesh{3;0;0;0;,1;0;0;,0;1;0;;1;3;0,1,2;;MeshTextureCoords{3;0;0;,1;0;,0;1;;}}";

// Text of 3.2 MB without a newline: 800,000 strings inside one object.
std::string StringsWithoutNewlines()
{
    std::string text = XHeader("txt ") + "Info{";
    for (int i = 0; i < 800000; ++i)
        text += "\"a\",";
    return text + "}" + kTriangle;
}

// 80,000 copies of one triangle on three vertices: 720 KB, a few KB compressed.
std::string CopiesOfOneTriangle()
{
    std::string text = XHeader("txt ") + "Mesh{3;0;0;0;,1;0;0;,0;1;0;;80000;";
    for (int i = 0; i < 80000; ++i)
        text += "3;0,1,2;,";
    return text + ";MeshTextureCoords{3;0;0;,1;0;,0;1;;}}";
}

// One polygon of 80,000 corners, going round three vertices.
std::string HugePolygon()
{
    std::string text = XHeader("txt ") + "Mesh P{3;0;0;0;,1;0;0;,0;1;0;;\n1;80000;";
    for (int i = 0; i < 80000; ++i)
        text += std::to_string(i % 3) + ",";
    return text + ";}";
}

// A frame with a mesh of 450,000 vertices, then 450,000 frames of a mesh with
// one face and no corners: 18 MB.
std::string BigMeshThenSmallFrames()
{
    constexpr int kVertices = 450000;
    constexpr int kCorners = 3000;  // polygons well below the limit of corners
    std::string text = XHeader("txt ") + "Frame{Mesh{" + std::to_string(kVertices) + ";";
    for (int i = 0; i < kVertices; ++i)
        text += std::to_string(i) + " 0 0 ";
    text += ";" + std::to_string(kVertices / kCorners) + ";";
    for (int start = 0; start < kVertices; start += kCorners)
    {
        text += std::to_string(kCorners) + ";";
        for (int i = start; i < start + kCorners; ++i)
            text += std::to_string(i) + ",";
        text += ";";
    }
    text += "MeshTextureCoords{" + std::to_string(kVertices) + ";";
    for (int i = 0; i < kVertices; ++i)
        text += "0 0 ";
    text += "}}}";
    for (int i = 0; i < kVertices; ++i)
        text += "Frame{Mesh{0 1 0}}";
    return text;
}

// A binary object type of 16 MB that starts with a newline and a terminal escape.
std::string LongTypeWithControlBytes()
{
    const std::string type = "Bad\n\x1b[2J" + std::string(16 << 20, 'x');
    return XHeader("bin ") + BinaryToken(1) + BinaryU32(uint32_t(type.size())) + type + BinaryToken(11);
}

struct HostileCase
{
    const char* name;
    std::function<HostileFile()> make;
    const char* expected;  // part of the message; empty when the file loads and prepares
};

const HostileCase kCases[] = {
    {"text without newlines", [] { return Plain(StringsWithoutNewlines()); }, ""},
    // Both compress several hundred times: more than a file may inflate to.
    {"compressed text without newlines", [] { return Compressed(StringsWithoutNewlines()); },
     "hostile.x: cannot parse the .x file: byte 16: the compressed data declares"},
    {"copies of one triangle, compressed", [] { return Compressed(CopiesOfOneTriangle()); },
     "hostile.x: cannot parse the .x file: byte 16: the compressed data declares"},
    {"a polygon of 80,000 corners", [] { return Plain(HugePolygon()); },
     "hostile.x: line 2: face 0 of mesh 'P' has 80000 corners, more than the 4096 a polygon may have"},
    {"a big mesh, then many small frames", [] { return Plain(BigMeshThenSmallFrames()); }, ""},
    {"a long type with control bytes", [] { return Plain(LongTypeWithControlBytes()); },
     "hostile.x: cannot parse the .x file: byte 16777246: 'Bad\\n\\x1b[2Jxxx"},
};

// Loads and prepares the file; the message, if any, goes to stdout.
int LoadAndPrepare(const std::string& file)
{
    CpuMesh loaded;
    MeshStatus status =
        LoadMeshFromXMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "hostile.x", loaded);
    if (status.Ok())
    {
        CpuMesh prepared;
        status = PrepareMeshVertices(loaded, prepared);
    }
    std::fputs(status.message.c_str(), stdout);
    return status.Ok() ? 0 : 1;
}

TEST(XFileBudget, HostileFilesStayWithinTimeAndMemoryPerByte)
{
    for (const HostileCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        const HostileFile file = c.make();
        // What a child of this process holds before it does anything.
        const long nBaseKiB = CallInChild([] { return 0; }).nMaxResidentKiB;
        const double dCpuBudget = kCpuBaseSeconds + kCpuSecondsPerByte * double(file.inflatedBytes);
        const long nResidentBudgetKiB =
            nBaseKiB + kResidentBaseKiB + long(kResidentBytesPerByte * double(file.inflatedBytes) / 1024);
        const ChildRun run = CallInChild([&file] { return LoadAndPrepare(file.bytes); },
                                         {.nTimeoutSeconds = 120, .nCpuSeconds = int(2 * dCpuBudget) + 1});
        const bool bExpectOk = c.expected[0] == '\0';
        EXPECT_EQ(run.nExitStatus, bExpectOk ? 0 : 1) << run.Describe();
        if (bExpectOk)
        {
            EXPECT_EQ(run.out, "");
        }
        else
        {
            EXPECT_EQ(run.out.rfind(c.expected, 0), 0u) << run.out.substr(0, 300);
        }
        // One short line, whatever the file holds.
        EXPECT_LT(run.out.size(), 400u);
        EXPECT_EQ(run.out.find_first_of("\n\x1b"), std::string::npos) << run.out.substr(0, 300);
        EXPECT_LE(run.dCpuSeconds, dCpuBudget) << "for " << file.inflatedBytes << " bytes: " << run.Describe();
        EXPECT_LE(run.nMaxResidentKiB, nResidentBudgetKiB)
            << "for " << file.inflatedBytes << " bytes: " << run.Describe();
    }
}

}  // namespace
