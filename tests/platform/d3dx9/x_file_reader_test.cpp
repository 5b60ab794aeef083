// The .x reader on files made in the test in every encoding: the meshes of good
// files, and for bad ones the failure, its reason and its place, with the heap
// bounded by the file's size.
#include "platform/d3dx9/mesh_load_x.h"
#include "platform/d3dx9/x_file_mszip.h"
#include "platform/d3dx9/x_file_scene.h"

#include "mesh_test_files.h"
#include "x_file_allocation_meter.h"
#include "x_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// The cases are described once through XFileWriter and then written in each of these, so the text
// and binary readers and the inflating step in front of them face the same content.
constexpr XEncoding kEncodings[] = {XEncoding::Text, XEncoding::Binary, XEncoding::CompressedText,
                                    XEncoding::CompressedBinary};

// What a load may take on the heap: a few times the file, and a little more
// for the first allocations of any load.
constexpr size_t kHeapPerFileByte = 16;
// For small files this term decides: a file of 300 bytes may take 16 * 300 + 65536 = 70336 bytes.
// The factor per byte matters for the large ones, such as 100,000 nested frames.
constexpr size_t kHeapBaseBytes = 64 * 1024;

// The outcome of one load. Where a load is expected to fail, the tests look at the status and the
// peak and leave the mesh alone.
struct Loaded
{
    MeshStatus status;
    CpuMesh mesh;
    size_t peakBytes;
};

// Loads under the name test.x, which ExpectFailure expects at the front of every message.
Loaded Load(const std::string& file)
{
    Loaded loaded;
    {
        // Started after the file's bytes exist, so they do not count towards the peak. The mesh is
        // filled while the meter runs, so its memory does count.
        AllocationMeter meter;
        loaded.status =
            LoadMeshFromXMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "test.x", loaded.mesh);
        loaded.peakBytes = meter.PeakBytes();
    }
    return loaded;
}

// The encoding a compressed file inflates to.
XEncoding Uncompressed(XEncoding encoding)
{
    // An uncompressed encoding maps to itself, so callers can use this without asking which kind
    // they have.
    return encoding == XEncoding::CompressedText   ? XEncoding::Text
         : encoding == XEncoding::CompressedBinary ? XEncoding::Binary
                                                   : encoding;
}

// `fileBytes` counts an uncompressed file, or what a compressed one inflates to.
void ExpectBoundedHeap(const Loaded& loaded, size_t fileBytes)
{
    EXPECT_LE(loaded.peakBytes, kHeapPerFileByte * fileBytes + kHeapBaseBytes)
        << "for a file of " << fileBytes << " bytes";
}

// Positions (x, y, z) of the vertices the indices name, corner by corner.
std::vector<float> CornerPositions(const CpuMesh& mesh)
{
    // Going through the indices makes the result independent of how vertices are shared or
    // numbered. A triangle gives nine floats, and a vertex used by two faces appears twice.
    std::vector<float> out;
    for (uint32_t index : mesh.indices)
    {
        const D3DXVECTOR3 p = mesh.Vector3(index, kMeshPosition);
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

// Leaves the mesh open, so that the caller can add child objects and has to call Close itself. The
// last integers are one face of three corners, 0, 1 and 2; a scale of 2 gives (0, 0, 0), (2, 0, 0)
// and (0, 2, 0).
XFileWriter& Triangle(XFileWriter& x, const std::string& name, double scale = 1.0)
{
    return x.Open("Mesh", name).Integers({3}).Floats({0, 0, 0, scale, 0, 0, 0, scale, 0}).Integers({1, 3, 0, 1, 2});
}

// The matrix is written row by row for row vectors, so the move stands in the last row. Unlike
// Triangle this closes its own object, and the frame around it stays open.
XFileWriter& Transform(XFileWriter& x, double tx, double ty, double tz)
{
    return x.Open("FrameTransformMatrix").Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1}).Close();
}

// ---- Good files -----------------------------------------------------------

struct GoodCase
{
    const char* name;
    // Runs once per case on a fresh writer; the files in every encoding and float size then come
    // from that one writer.
    std::function<void(XFileWriter&)> build;
    // The elements expected in each vertex, as kMesh bits. A mesh without normals or texture
    // coordinates has kMeshPosition alone.
    uint32_t layout;
    std::vector<float> cornerPositions;  // empty: not checked
    std::vector<uint32_t> indices;       // empty: not checked
    // Counted after the loader has shared and split vertices, so it can differ from the count in
    // the file: the quad with two normals is written with 4 positions and gives 6 vertices.
    uint32_t vertexCount;
};

// The expected positions are small whole numbers, which 32-bit and 64-bit floats both hold
// exactly, so the test can compare them for equality.
std::vector<GoodCase> GoodCases()
{
    return {
        {"plain mesh",
         [](XFileWriter& x) { Triangle(x, "T").Close(); },
         kMeshPosition,
         {0, 0, 0, 1, 0, 0, 0, 1, 0},
         {0, 1, 2},
         3},
        {"frame tree with transforms accumulated down the tree, the child's first",
         [](XFileWriter& x) {
             // Root turns +x to +y and moves up by 1; Child moves by (10, 0, 5).
             x.Open("Frame", "Root").Open("FrameTransformMatrix");
             // Traced for the corner (1, 0, 0): Child moves it to (11, 0, 5), Root turns that to
             // (0, 11, 5) and lifts it to (0, 12, 5). With Root applied first, the corner at the
             // origin would end at (10, 1, 5) instead of (0, 11, 5).
             x.Floats({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1}).Close();
             x.Open("Frame", "Child");
             Transform(x, 10, 0, 5);
             Triangle(x, "B").Close();
             x.Close().Close();
         },
         kMeshPosition,
         {0, 11, 5, 0, 12, 5, -1, 11, 5},
         {0, 1, 2},
         3},
        {"rows of the matrix are applied to row vectors",
         [](XFileWriter& x) {
             // A quarter turn about z that takes +x to +y, then a move along x.
             x.Open("Frame", "Turn").Open("FrameTransformMatrix");
             // As a row vector (1, 0, 0) takes the first row plus the last, (0, 1, 0) + (3, 0, 0)
             // = (3, 1, 0). Read as columns, the same numbers would turn +x to -y.
             x.Floats({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1}).Close();
             Triangle(x, "T").Close().Close();
         },
         kMeshPosition,
         {3, 0, 0, 3, 1, 0, 2, 0, 0},
         {0, 1, 2},
         3},
        {"a top-level mesh beside a frame keeps its place; the frame's own mesh comes later",
         [](XFileWriter& x) {
             x.Open("Frame", "Root");
             Transform(x, 5, 0, 0);
             Triangle(x, "A").Close().Close();
             // B is written last but expected first, and without Root's move of 5, since it stands
             // outside the frame.
             Triangle(x, "B", 2).Close();
         },
         kMeshPosition,
         {0, 0, 0, 2, 0, 0, 0, 2, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0},
         {0, 1, 2, 3, 4, 5},
         6},
        {"a frame's meshes come before those of its children",
         [](XFileWriter& x) {
             // C and its mesh A are written before F's own mesh B, yet B's corners are expected
             // first. The corner at the origin appears in both and still gets two vertices,
             // because the meshes belong to different frames.
             x.Open("Frame", "F").Open("Frame", "C");
             Triangle(x, "A").Close().Close();
             Triangle(x, "B", 2).Close().Close();
         },
         kMeshPosition,
         {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
         {0, 1, 2, 3, 4, 5},
         6},
        {"meshes of one frame share equal vertices, other frames' do not",
         [](XFileWriter& x) {
             x.Open("Frame", "F");
             Triangle(x, "A").Close();
             // B repeats A's corners (0, 0, 0) and (0, 1, 0) and adds (-1, 0, 0), hence its
             // indices 0, 2, 3. C in frame G equals A corner by corner but gets new vertices 4, 5
             // and 6, which makes 7.
             x.Open("Mesh", "B").Integers({3}).Floats({0, 0, 0, 0, 1, 0, -1, 0, 0}).Integers({1, 3, 0, 1, 2}).Close();
             x.Close().Open("Frame", "G");
             Triangle(x, "C").Close().Close();
         },
         kMeshPosition,
         {},
         {0, 1, 2, 0, 2, 3, 4, 5, 6},
         7},
        {"polygons of 3, 4 and 7 sides become fans around their first corner",
         [](XFileWriter& x) {
             x.Open("Mesh", "P").Integers({7});
             x.Floats({0, 0, 0, 1, 0, 0, 2, 1, 0, 2, 2, 0, 1, 3, 0, 0, 2, 0, -1, 1, 0});
             // Each face is its corner count followed by its corners. A polygon of n corners gives
             // n - 2 triangles, so 3, 4 and 7 give 1 + 2 + 5 = 8 triangles and 24 indices.
             x.Integers({3, 3, 0, 1, 2, 4, 0, 1, 2, 3, 7, 0, 1, 2, 3, 4, 5, 6}).Close();
         },
         kMeshPosition,
         {},
         {0, 1, 2, 0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6},
         7},
        {"normals with their own faces split vertices by normal",
         [](XFileWriter& x) {
             x.Open("Mesh", "Q").Integers({4}).Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
             x.Integers({2, 3, 0, 1, 2, 3, 0, 2, 3});
             // The first face takes normal 0 at all its corners and the second takes normal 1.
             // Positions 0 and 2 lie in both faces and so need two vertices each: 4 + 2 = 6.
             x.Open("MeshNormals").Integers({2}).Floats({0, 0, -2, 0, 1, 0});
             x.Integers({2, 3, 0, 0, 0, 3, 1, 1, 1}).Close();
             x.Open("MeshTextureCoords").Integers({4}).Floats({0, 0, 1, 0, 1, 1, 0, 1}).Close().Close();
         },
         kMeshPosition | kMeshNormal | kMeshTexcoord0,
         {},
         {0, 1, 2, 3, 4, 5},
         6},
        {"a material list orders faces by material and shares their corners",
         [](XFileWriter& x) {
             x.Open("Mesh", "M").Integers({4}).Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
             x.Integers({3, 3, 0, 1, 2, 3, 0, 2, 3, 3, 1, 2, 3});
             // Two materials, three faces, then the material of each face: 1, 0, 1. Sorted by
             // material, the second face comes first and the other two follow in file order.
             // Vertices are numbered in that new order, so the face 0, 2, 3 becomes 0, 1, 2.
             x.Open("MeshMaterialList").Integers({2, 3, 1, 0, 1});
             x.Open("Material", "White").Floats({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
             x.Open("TextureFilename").String("white.dds").Close().Close();
             // No object named Red exists in this file; the reference only fills the second place
             // in the list, and the load must still succeed.
             x.Reference("Red").Close().Close();
         },
         kMeshPosition,
         {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
         {0, 1, 2, 0, 3, 1, 3, 1, 2},
         4},
        {"templates, skinning, animations and unknown objects are passed over",
         [](XFileWriter& x) {
             x.Template("Unused").Open("Header").Integers({1, 0, 1}).Close();
             x.Open("Frame", "Root").Open("Frame", "Bone").Close();
             // Triangle leaves the mesh open, so the skinning objects that follow are its
             // children.
             Triangle(x, "Skinned");
             x.Open("XSkinMeshHeader").Integers({1, 1, 1}).Close();
             x.Open("VertexDuplicationIndices").Integers({3, 3, 0, 1, 2}).Close();
             // Weights are not used: an index past the vertices does no harm.
             x.Open("SkinWeights").String("Bone").Integers({2, 0, 99}).Floats({1, 1});
             x.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).Close();
             x.Open("DeclData").Integers({1, 2, 0, 3, 0, 3, 7, 8, 9}).Close();
             x.Close().Close();
             x.Open("AnimationSet", "Walk").Open("Animation").Reference("Bone");
             x.Open("AnimationKey").Integers({0, 1, 0, 4}).Floats({1, 0, 0, 0}).Close().Close().Close();
             // The inner mesh announces one vertex and ends without a position. It would fail if
             // it were read, so this shows that an unknown object is skipped together with what it
             // contains.
             x.Open("SomethingNew").Open("Mesh").Integers({1}).Close().Close();
         },
         kMeshPosition,
         {0, 0, 0, 1, 0, 0, 0, 1, 0},
         {0, 1, 2},
         3},
        {"a mesh without faces adds nothing; points and lines are not drawn",
         [](XFileWriter& x) {
             // Its three vertices and its texture coordinates must leave no trace: the expected
             // layout has positions alone and the vertex count is that of the next mesh.
             x.Open("Mesh", "Empty").Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers({0});
             x.Open("MeshTextureCoords").Integers({3}).Floats({0, 0, 0, 0, 0, 0}).Close().Close();
             x.Open("Mesh", "Lines").Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
             // Four faces with 3, 0, 1 and 2 corners; only the first one makes a triangle.
             x.Integers({4, 3, 0, 1, 2, 0, 1, 0, 2, 1, 2}).Close();
         },
         kMeshPosition,
         {},
         {0, 1, 2},
         3},
    };
}

// Each case is loaded eight times, from four encodings with two float sizes. The results have to
// be identical, because the expected values are the same for all of them.
TEST(XFileReader, GoodFilesGiveTheirMeshInEveryEncoding)
{
    for (const GoodCase& c : GoodCases())
    {
        XFileWriter writer;
        c.build(writer);
        for (XEncoding encoding : kEncodings)
        {
            for (uint32_t floatBytes : {4u, 8u})
            {
                SCOPED_TRACE(std::string(c.name) + ", " + EncodingName(encoding) + ", " +
                             std::to_string(8 * floatBytes) + "-bit floats");
                const std::string file = writer.Write(encoding, floatBytes);
                const Loaded loaded = Load(file);
                // The same content written without compression gives the size for the heap bound,
                // as the compressed size says little about how much data the loader has to work
                // through.
                const size_t inflatedBytes = writer.Write(Uncompressed(encoding), floatBytes).size();
                ASSERT_TRUE(loaded.status.Ok()) << loaded.status.message;
                EXPECT_EQ(loaded.mesh.layout, c.layout);
                EXPECT_EQ(loaded.mesh.VertexCount(), c.vertexCount);
                if (!c.indices.empty())
                {
                    EXPECT_EQ(loaded.mesh.indices, c.indices);
                }
                if (!c.cornerPositions.empty())
                {
                    EXPECT_EQ(CornerPositions(loaded.mesh), c.cornerPositions);
                }
                ExpectBoundedHeap(loaded, inflatedBytes);
            }
        }
    }
}

TEST(XFileReader, NormalsFollowTheirOwnFacesAndAreScaledToUnitLength)
{
    // The quad of the table above: its first face takes normal 0, (0, 0, -2),
    // and its second normal 1, (0, 1, 0), at corners that share positions.
    XFileWriter x;
    // Scales by 2, 4 and 1. The factors differ so that a normal transformed like a position would
    // come out pointing elsewhere.
    x.Open("Frame", "Scaled")
        .Open("FrameTransformMatrix")
        .Floats({2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
        .Close();
    x.Open("Mesh", "Q")
        .Integers({4})
        .Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})
        .Integers({2, 3, 0, 1, 2, 3, 0, 2, 3});
    // Transformed as a position, the second normal (1, 1, 0) would become (2, 4, 0), leaning
    // towards y. Its correct result leans towards x, so the two methods cannot be confused.
    x.Open("MeshNormals").Integers({2}).Floats({0, 0, -2, 1, 1, 0}).Integers({2, 3, 0, 0, 0, 3, 1, 1, 1}).Close();
    x.Open("MeshTextureCoords").Integers({4}).Floats({0, 0, 0.25, 0, 0.25, 0.5, 0, 0.5}).Close().Close().Close();
    for (XEncoding encoding : kEncodings)
    {
        SCOPED_TRACE(EncodingName(encoding));
        const Loaded loaded = Load(x.Write(encoding));
        ASSERT_TRUE(loaded.status.Ok()) << loaded.status.message;
        const CpuMesh& mesh = loaded.mesh;
        ASSERT_EQ(mesh.indices.size(), 6u);
        // The first face's normal (0, 0, -2) lies along z, where the scale is 1, so only its
        // length changes.
        for (int c = 0; c < 3; ++c)
            ExpectVectorNear(mesh.Vector3(mesh.indices[c], kMeshNormal), D3DXVECTOR3(0, 0, -1));
        // (1, 1, 0) by the inverse transpose of the scale (2, 4, 1): (1/2, 1/4, 0), made unit.
        const float length = std::sqrt(0.25f + 0.0625f);
        // These are the corners of the second face. Without a material list the faces keep their
        // file order, so indices 3 to 5 belong to it.
        for (int c = 3; c < 6; ++c)
            ExpectVectorNear(mesh.Vector3(mesh.indices[c], kMeshNormal), D3DXVECTOR3(0.5f / length, 0.25f / length, 0));
        // Texture coordinates stay with their positions, exactly as written.
        const float* uv = mesh.Element(mesh.indices[4], kMeshTexcoord0);
        EXPECT_EQ(uv[0], 0.25f);
        EXPECT_EQ(uv[1], 0.5f);
        // Index 4 is the second corner of the face 0, 2, 3, which is vertex 2 of the file: (1, 1,
        // 0) scaled to (2, 4, 0), with the texture coordinates (0.25, 0.5).
        ExpectVectorNear(mesh.Vector3(mesh.indices[4], kMeshPosition), D3DXVECTOR3(2, 4, 0));
    }
}

TEST(XFileReader, TextIsReadWhateverTheSeparatorsAndComments)
{
    // Commas, semicolons and blanks are mixed, doubled and left out, and the numbers come with a
    // sign, an exponent or a bare point. The braces in the comment must not count as opening an
    // object. The -0.0 compares equal to the 0 expected below.
    const std::string file = "xof 0303txt 0032\n"
                             "// a comment { with braces }\n"
                             "# another\n"
                             "Mesh Odd { <01234567-89AB-CDEF-0123-456789ABCDEF>\n"
                             " 3 +0.0 0 0, 1e0 0 0; .5;1.;-0.0;;\n"
                             " 1;; 3;0,1,2;;;\n"
                             " MeshTextureCoords { 3; 0.1;0.2;, 0.3;0.4;, 0.5;0.6;; }\n"
                             "}\n";
    const Loaded loaded = Load(file);
    ASSERT_TRUE(loaded.status.Ok()) << loaded.status.message;
    EXPECT_EQ(CornerPositions(loaded.mesh), (std::vector<float>{0, 0, 0, 1, 0, 0, 0.5f, 1, 0}));
    // Numbers are read to the nearest float, as the compiler reads them.
    EXPECT_EQ(loaded.mesh.Element(0, kMeshTexcoord0)[1], 0.2f);
    EXPECT_EQ(loaded.mesh.Element(1, kMeshTexcoord0)[1], 0.4f);
}

// ---- The agent ------------------------------------------------------------

TEST(XFileReader, TheAgentLoadsToItsGoldenVertices)
{
    // The layout, the vertex floats and the indices as the loader has always
    // given them: any change to their values or their order shows here.
    CpuMesh mesh;
    // Read from the source tree and not made by the test, so the test depends on that file staying
    // as it is.
    const std::string path = std::string(VELORAN_SOURCE_DIR) + "/Data/Models/agent.x";
    const MeshStatus status = LoadMeshFromXFile(path, mesh);
    ASSERT_TRUE(status.Ok()) << status.message;
    EXPECT_EQ(mesh.layout, uint32_t(kMeshPosition | kMeshNormal | kMeshTexcoord0));
    EXPECT_EQ(mesh.VertexCount(), 75u);
    EXPECT_EQ(mesh.FaceCount(), 46u);
    // Vertices come in the order the faces first use them.
    const std::vector<float> first(mesh.vertices.begin(), mesh.vertices.begin() + 8);
    // One vertex of eight floats: three for the position, three for the normal, two for the
    // texture coordinates. Comparing bits also shows a change in the last place or in the sign of
    // a zero, which a comparison of values could let through. The first, 0x40000000, is 2.0.
    const std::vector<uint32_t> firstBits = {0x40000000, 0, 0, 0x3e9fc979, 0xbf60b34e, 0xbeba25d9, 0, 0x3d000000};
    for (size_t i = 0; i < first.size(); ++i)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &first[i], 4);
        EXPECT_EQ(bits, firstBits[i]) << "float " << i;
    }
    // The second triangle reuses vertex 2 of the first, which shows that sharing happens across
    // faces.
    EXPECT_EQ(std::vector<uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 6),
              (std::vector<uint32_t>{0, 1, 2, 3, 2, 4}));
    EXPECT_EQ(MeshHash(mesh), 0xa3f63f6312e171fdull);

    // The same file compressed, in one block or in several, gives the same mesh.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An MSZIP block inflates to at most 32768 bytes. At 1000 bytes a block, numbers and names are
    // cut at arbitrary places, so the reader has to join the blocks before it parses.
    for (size_t blockBytes : {size_t(32768), size_t(1000)})
    {
        const Loaded compressed = Load(CompressXFile(text, blockBytes));
        ASSERT_TRUE(compressed.status.Ok()) << compressed.status.message;
        EXPECT_EQ(compressed.mesh.vertices, mesh.vertices);
        EXPECT_EQ(compressed.mesh.indices, mesh.indices);
    }
}

// ---- Bad files ------------------------------------------------------------

struct BadCase
{
    const char* name;
    std::function<void(XFileWriter&)> build;
    // Also decides, through PlaceWord, whether the test looks for a line or byte number in the
    // message.
    MeshErrorCode code;
    const char* reason;  // a part of the message after the place
};

// A unit square cut into the triangles 0, 1, 2 and 0, 2, 3. It stays open so that a case can add
// the child object that is wrong; its 4 vertices and 2 faces are the counts those objects are
// measured against.
XFileWriter& Quad(XFileWriter& x)
{
    return x.Open("Mesh", "Q")
        .Integers({4})
        .Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})
        .Integers({2, 3, 0, 1, 2, 3, 0, 2, 3});
}

std::vector<BadCase> BadCases()
{
    // ParseFailed goes with files that cannot be read to their end, InvalidData with files that
    // can be read but contradict themselves or pass a limit.
    constexpr auto kParse = MeshErrorCode::ParseFailed;
    constexpr auto kInvalid = MeshErrorCode::InvalidData;
    return {
        {"a face uses a vertex past the positions",
         [](XFileWriter& x) {
             // Three positions allow the indices 0 to 2, so 3 is the first value out of range, and
             // the message gives the index and the count.
             x.Open("Mesh", "M").Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers({1, 3, 0, 1, 3}).Close();
         },
         kInvalid, "face 0 of mesh 'M' uses 3 of 3"},
        {"a normal face uses a normal past the normals",
         [](XFileWriter& x) {
             Quad(x)
                 .Open("MeshNormals")
                 .Integers({1})
                 .Floats({0, 0, 1})
                 .Integers({2, 3, 0, 0, 0, 3, 0, 1, 0})
                 .Close()
                 .Close();
         },
         kInvalid, "face 1 of the normals of mesh 'Q' uses 1 of 1"},
        {"a normal face index of 100,000,000",
         [](XFileWriter& x) {
             // A loader that sized an array by this index would break the heap bound checked after
             // every bad file.
             Quad(x)
                 .Open("MeshNormals")
                 .Integers({1})
                 .Floats({0, 0, 1})
                 .Integers({2, 3, 0, 0, 100000000, 3, 0, 0, 0})
                 .Close()
                 .Close();
         },
         kInvalid, "face 0 of the normals of mesh 'Q' uses 100000000 of 1"},
        {"normals list fewer faces than the mesh",
         [](XFileWriter& x) {
             Quad(x).Open("MeshNormals").Integers({1}).Floats({0, 0, 1}).Integers({1, 3, 0, 0, 0}).Close().Close();
         },
         kInvalid, "the faces of the normals of mesh 'Q' are 1 for its 2 faces"},
        {"a normal face with other corners than the mesh's",
         [](XFileWriter& x) {
             // The counts of faces agree here, 2 and 2; the difference lies inside the second
             // face, which lists four normals for three corners.
             Quad(x)
                 .Open("MeshNormals")
                 .Integers({1})
                 .Floats({0, 0, 1})
                 .Integers({2, 3, 0, 0, 0, 4, 0, 0, 0, 0})
                 .Close()
                 .Close();
         },
         kInvalid, "face 1 of the normals of mesh 'Q' has 4 corners, the mesh's has 3"},
        {"texture coordinates for other vertices than the mesh's",
         [](XFileWriter& x) {
             Quad(x).Open("MeshTextureCoords").Integers({3}).Floats({0, 0, 0, 0, 0, 0}).Close().Close();
         },
         kInvalid, "the texture coordinates of mesh 'Q' are 3 for its 4 vertices"},
        {"a face material past the materials",
         [](XFileWriter& x) {
             // One material, two faces, and the face materials 0 and 1; with a single material
             // only 0 is in range.
             Quad(x).Open("MeshMaterialList").Integers({1, 2, 0, 1}).Close().Close();
         },
         kInvalid, "the face materials of mesh 'Q' use material 1 of 1"},
        {"face materials for other faces than the mesh's",
         [](XFileWriter& x) {
             Quad(x).Open("MeshMaterialList").Integers({1, 3, 0, 0, 0}).Close().Close();
         },
         kInvalid, "the face materials of mesh 'Q' are 3 for its 2 faces"},
        {"a vertex count far past the file",
         [](XFileWriter& x) {
             // At 12 bytes a position this count would ask for 12 GB. It has to be refused by
             // comparing it with what is left of the file, before any room is made for it.
             x.Open("Mesh", "Big").Integers({1000000000}).Floats({0, 0, 0}).Close();
         },
         kParse, "the positions of mesh 'Big' count 1000000000, more than the rest of the file holds"},
        {"a face count far past the file",
         [](XFileWriter& x) {
             // This count does not fit a signed 32-bit integer, so it would turn negative in one
             // and could slip under a check of the upper limit.
             x.Open("Mesh", "M")
                 .Integers({3})
                 .Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})
                 .Integers({4000000000u, 3, 0, 1, 2})
                 .Close();
         },
         kParse, "the faces of mesh 'M' count 4000000000, more than the rest of the file holds"},
        {"a corner count far past the file",
         [](XFileWriter& x) {
             // The largest 32-bit value: adding 1 to it in 32 bits gives 0, which would pass a
             // comparison with the bytes left.
             x.Open("Mesh", "M")
                 .Integers({3})
                 .Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})
                 .Integers({1, 0xFFFFFFFFu, 0, 1, 2})
                 .Close();
         },
         kParse, "the corners of face 0 of mesh 'M' count 4294967295"},
        {"a polygon of more corners than a polygon may have",
         [](XFileWriter& x) {
             // The loop includes its end, so it adds the 4097 corners that the count announces.
             // They are all in the file, which makes the limit on corners the reason for refusal
             // and not a missing rest.
             std::vector<uint32_t> faces = {1, kMaxPolygonCorners + 1};
             for (uint32_t c = 0; c <= kMaxPolygonCorners; ++c)
                 faces.push_back(c % 3);
             x.Open("Mesh", "P").Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers(faces).Close();
         },
         kInvalid, "face 0 of mesh 'P' has 4097 corners, more than the 4096 a polygon may have"},
        {"a normal count far past the file",
         [](XFileWriter& x) {
             Quad(x).Open("MeshNormals").Integers({0x7FFFFFFF}).Floats({0, 0, 1}).Close().Close();
         },
         kParse, "the normals of mesh 'Q' count 2147483647"},
        {"a texture coordinate count far past the file",
         [](XFileWriter& x) {
             Quad(x).Open("MeshTextureCoords").Integers({0x10000000}).Floats({0, 0}).Close().Close();
         },
         kParse, "the texture coordinates of mesh 'Q' count 268435456"},
        {"a face material count far past the file",
         [](XFileWriter& x) {
             // At 4 bytes an index this count comes to 2^32 bytes, which is 0 in 32-bit
             // arithmetic.
             Quad(x).Open("MeshMaterialList").Integers({1, 0x40000000, 0}).Close().Close();
         },
         kParse, "the face materials of mesh 'Q' count 1073741824"},
        {"frames nested 100,000 deep",
         [](XFileWriter& x) {
             // The frames are closed properly, so depth is the only thing wrong. Recursion without
             // a limit could use up the stack here.
             for (int i = 0; i < 100000; ++i)
                 x.Open("Frame");
             Triangle(x, "Deep").Close();
             for (int i = 0; i < 100000; ++i)
                 x.Close();
         },
         kInvalid, "frames nest deeper than 256 levels"},
        {"an unknown object nested 100,000 deep, never closed",
         [](XFileWriter& x) {
             // Unlike frames, unknown objects meet no depth limit: the expected reason is the
             // missing end. They have to be skipped without a stack frame or much memory per
             // level, as the heap bound applies here too.
             for (int i = 0; i < 100000; ++i)
                 x.Open("Deep");
         },
         kParse, "the file ends inside 'Deep'"},
        {"a frame never closed",
         [](XFileWriter& x) {
             x.Open("Frame", "Open");
             Triangle(x, "T").Close();
         },
         kParse, "the file ends inside a frame"},
        {"a mesh never closed", [](XFileWriter& x) { Triangle(x, "T"); }, kParse, "the file ends inside a mesh"},
        {"a brace that closes nothing", [](XFileWriter& x) { Triangle(x, "T").Close().Close(); }, kInvalid,
         "a '}' closes no frame"},
        {"only frames", [](XFileWriter& x) { x.Open("Frame", "F").Close(); }, MeshErrorCode::NoMesh,
         "the file holds no mesh"},
        {"only lines",
         [](XFileWriter& x) {
             // A mesh is present, but its one face has two corners; this tells NoFaces apart from
             // NoMesh.
             x.Open("Mesh", "L").Integers({2}).Floats({0, 0, 0, 1, 0, 0}).Integers({1, 2, 0, 1}).Close();
         },
         MeshErrorCode::NoFaces, "the file's meshes have no triangles"},
        {"a transform that carries a vertex past the float range",
         [](XFileWriter& x) {
             x.Open("Frame", "Far").Open("FrameTransformMatrix");
             // 3e38 is still within the float range, which ends near 3.4e38, and so is the
             // vertex's x of 10. Only their product overflows, so the check has to look at placed
             // positions and not at the numbers read.
             x.Floats({3e38, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).Close();
             x.Open("Mesh", "M")
                 .Integers({3})
                 .Floats({0, 0, 0, 10, 0, 0, 0, 1, 0})
                 .Integers({1, 3, 0, 1, 2})
                 .Close()
                 .Close();
         },
         kInvalid, "vertex 1 of mesh 'M' is not a finite number once placed by its frames"},
        {"a transform that flattens a mesh with normals",
         [](XFileWriter& x) {
             x.Open("Frame", "Flat").Open("FrameTransformMatrix");
             // The third row is zero, which flattens z and leaves the matrix without an inverse.
             // Normals are transformed by the inverse transpose, so they have no result here.
             x.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}).Close();
             Triangle(x, "M")
                 .Open("MeshNormals")
                 .Integers({1})
                 .Floats({0, 0, 1})
                 .Integers({1, 3, 0, 0, 0})
                 .Close()
                 .Close()
                 .Close();
         },
         kInvalid, "the frames of mesh 'M' flatten it, so its normals cannot follow"},
    };
}

// Checks the code, the reason, the file name in front and that the message is a single line. A
// null szPlace means that the place is not checked, not that it must be absent.
void ExpectFailure(const Loaded& loaded, MeshErrorCode code, const std::string& reason, const char* szPlace)
{
    EXPECT_EQ(loaded.status.code, code) << loaded.status.message;
    EXPECT_NE(loaded.status.message.find(reason), std::string::npos) << loaded.status.message;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(loaded.status.message.rfind("test.x: ", 0), 0u) << loaded.status.message;
    if (szPlace)
    {
        EXPECT_NE(loaded.status.message.find(szPlace), std::string::npos) << loaded.status.message;
    }
    EXPECT_EQ(loaded.status.message.find('\n'), std::string::npos) << "one line: " << loaded.status.message;
}

// The place a message names: a line in text, a byte in binary.
const char* PlaceWord(XEncoding encoding, MeshErrorCode code)
{
    // For these three codes the bad file test does not insist on a place.
    if (code == MeshErrorCode::NoMesh || code == MeshErrorCode::NoFaces || code == MeshErrorCode::InvalidData)
        return nullptr;
    // Compressed text is reported by line too, since the parser works on the inflated text.
    return encoding == XEncoding::Text || encoding == XEncoding::CompressedText ? ": line " : ": byte ";
}

TEST(XFileReader, BadFilesFailWithTheirReasonAndPlaceInEveryEncoding)
{
    for (const BadCase& c : BadCases())
    {
        XFileWriter writer;
        c.build(writer);
        for (XEncoding encoding : kEncodings)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + EncodingName(encoding));
            const std::string file = writer.Write(encoding);
            // For an uncompressed encoding this equals the size of the file, a ratio of 1. Where
            // the ratio is passed, the place is a byte even for text, as the refusal concerns the
            // compressed stream and no line has been read yet.
            const size_t nInflatedBytes = writer.Write(Uncompressed(encoding)).size();
            const Loaded loaded = Load(file);
            // The repetitive bodies of some cases deflate past the ratio a
            // compressed file may inflate to, which refuses them first.
            if (nInflatedBytes > kMaxInflationRatio * file.size())
                ExpectFailure(loaded, MeshErrorCode::ParseFailed, "a file may inflate to", ": byte ");
            else
                ExpectFailure(loaded, c.code, c.reason, PlaceWord(encoding, c.code));
            ExpectBoundedHeap(loaded, nInflatedBytes);
        }
    }
}

TEST(XFileReader, NumbersThatAreNotFiniteOrNotNumbersAreRefused)
{
    const struct
    {
        const char* number;
        const char* reason;
    } texts[] = {
        {"nan", "'nan' is not a finite number"},   {"-inf", "'-inf' is not a finite number"},
        {"1e39", "'1e39' is not a finite number"}, {"1.5x", "'1.5x' is not a number"},
        {"0x10", "'0x10' is not a number"},        {"1.0.0", "'1.0.0' is not a number"},
    };
    for (const auto& t : texts)
    {
        SCOPED_TRACE(t.number);
        // The number is the y of the third vertex and stands on the fifth line of the text, which
        // is the line the message has to name. 1e39 is an ordinary double but lies past the float
        // range, so it counts as not finite.
        const Loaded loaded = Load(std::string("xof 0303txt 0032\nMesh M {\n 3;\n 0;0;0;, 1;0;0;,\n 0;") + t.number +
                                   ";0;;\n 1; 3;0,1,2;;\n}\n");
        ExpectFailure(loaded, MeshErrorCode::ParseFailed, std::string("line 5: ") + t.reason, nullptr);
    }
    const struct
    {
        const char* text;
        const char* reason;
    } counts[] = {
        {"-3", "'-3' is not a count or index"},
        {"3.0", "'3.0' is not a count or index"},
        {"4294967296", "'4294967296' is not a count or index"},
    };
    // A count must be plain digits that fit 32 bits: 3.0 is refused although it is whole, and
    // 4294967296 is 2^32, one more than the largest value.
    for (const auto& c : counts)
    {
        SCOPED_TRACE(c.text);
        const Loaded loaded = Load(std::string("xof 0303txt 0032\nMesh M {\n ") + c.text + ";\n}\n");
        ExpectFailure(loaded, MeshErrorCode::ParseFailed, std::string("line 3: ") + c.reason, nullptr);
    }
    // Binary floats: NaN and infinity in 32 bits, and a double past the float range.
    for (double bad : {std::nan(""), double(INFINITY), 1e300})
    {
        for (uint32_t floatBytes : {4u, 8u})
        {
            SCOPED_TRACE(std::to_string(bad) + " in " + std::to_string(8 * floatBytes) + " bits");
            XFileWriter x;
            // The bad value is the y of the third vertex. Stored in 64 bits, 1e300 is finite in
            // the file, so the check has to hold for the value as a float.
            x.Open("Mesh", "M").Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, bad, 0}).Integers({1, 3, 0, 1, 2}).Close();
            ExpectFailure(Load(x.Write(XEncoding::Binary, floatBytes)), MeshErrorCode::ParseFailed,
                          "a float that is not a finite number", ": byte ");
        }
    }
}

TEST(XFileReader, TextThatDoesNotHoldTogetherIsRefused)
{
    const struct
    {
        const char* body;
        const char* reason;
    } cases[] = {
        {"Mesh A B C", "line 2: 'Mesh' is not followed by '{'"},
        {"Clear\x1bScreen A B", "line 2: 'Clear\\x1bScreen' is not followed by '{'"},
        {"Mesh M {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n MeshNormals\n",
         "line 6: 'MeshNormals' is not followed by '{'"},
        {"Info { \"never closed; }\n", "line 2: a string is never closed"},
        {"Info { <0123-4567\n }\n", "line 2: a '<' opens a class id that is never closed"},
        {"Frame F {\n Mesh M {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n}\n",
         "line 7: the file ends inside a frame"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        ExpectFailure(Load(std::string("xof 0303txt 0032\n") + c.body), MeshErrorCode::ParseFailed,
                      std::string("cannot parse the .x file: ") + c.reason, nullptr);
    }
}

TEST(XFileReader, BinaryTokensOutOfPlaceAreRefused)
{
    const std::string header = XHeader("bin ");
    // An object opened in binary: token 1 is a name with its length and bytes, token 10 the
    // opening brace. That is 2 + 4 + 4 + 2 = 12 bytes after the 16 of the header, so the next
    // token starts at byte 28, as the first case expects.
    const std::string mesh = BinaryToken(1) + BinaryU32(4) + "Mesh" + BinaryToken(10);
    // An object the reader does not know. A broken token has to be noticed while such an object is
    // being passed over too.
    const std::string unknown = BinaryToken(1) + BinaryU32(4) + "Info" + BinaryToken(10);
    const struct
    {
        const char* name;
        // Lengths in the good part of each body are exact, so that the reader reaches the token
        // meant to fail. In the case of integers where floats belong, the list holds four values:
        // the first is taken as the vertex count and the next stands where the first position
        // should.
        std::string body;
        const char* reason;
    } cases[] = {
        {"unknown token", mesh + BinaryToken(99), "byte 28: unknown token 99"},
        {"a list longer than the file", mesh + BinaryToken(6) + BinaryU32(1000) + BinaryU32(3),
         "a list of 1000 values runs past the end of the file"},
        {"a name longer than the file", BinaryToken(1) + BinaryU32(0x7FFFFFFF) + "Mesh",
         "a name or string of 2147483647 bytes runs past"},
        {"a string without its separator", unknown + BinaryToken(2) + BinaryU32(2) + "ab",
         "runs past the end of the file"},
        {"floats where an integer belongs", mesh + BinaryToken(7) + BinaryU32(1) + BinaryU32(0),
         "a float list stands where an integer belongs"},
        {"integers where floats belong", mesh + BinaryToken(6) + BinaryU32(4) + BinaryU32(1) + std::string(12, '\0'),
         "an integer stands where a float belongs"},
        {"a half token", mesh + "\x06", "the file ends inside a token"},
        {"a truncated class id", mesh + BinaryToken(5) + "12345", "the file ends inside a class id"},
        {"a name of control bytes, shown on one line",
         BinaryToken(1) + BinaryU32(4) + "Mesh" + BinaryToken(1) + BinaryU32(9) + "two\nlines" + BinaryToken(10) +
             BinaryToken(6) + BinaryU32(1) + BinaryU32(1000),
         "the positions of mesh 'two\\nlines' count 1000"},
        {"a type of control bytes, quoted", BinaryToken(1) + BinaryU32(9) + "Bad\n\x1b[2J!" + BinaryToken(11),
         "'Bad\\n\\x1b[2J!' is not followed by '{'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Places are in bytes, counted from the start of the file with its header.
        ExpectFailure(Load(header + c.body), MeshErrorCode::ParseFailed, c.reason, ": byte ");
    }
}

TEST(XFileReader, HeadersThatAreNotOursAreRefused)
{
    const struct
    {
        // The cases go through the header field by field: the length, the opening 'xof ', the four
        // digits of the version, the four characters of the encoding and the float size. Each
        // keeps the fields in front of the bad one correct, so that its own reason is the one
        // reported.
        std::string file;
        const char* reason;
    } cases[] = {
        {"", "the file is empty"},
        {"xof 0303txt", "the file is shorter than the 16-byte .x header"},
        {"this is not a .x file", "the file is not an XFile: it does not start with 'xof '"},
        {"xof 03a3txt 0032 Mesh", "the header's version '03a3' is not four digits"},
        {"xof 0303zip 0032 Mesh", "the header's encoding 'zip ' is none of"},
        {"xof 0303txt 0016 Mesh", "the header's float size '0016' is neither '0032' nor '0064'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        ExpectFailure(Load(c.file), MeshErrorCode::ParseFailed, std::string("cannot parse the .x file: ") + c.reason,
                      nullptr);
    }
}

TEST(XFileReader, CompressedDataThatDoesNotHoldTogetherIsRefused)
{
    XFileWriter x;
    Triangle(x, "T").Close();
    const std::string good = x.Write(XEncoding::CompressedText);
    // The patched copies below show something only if the untouched file loads.
    ASSERT_TRUE(Load(good).status.Ok());
    // Overwrites as many bytes as it is given, so the length of the file and the offsets behind
    // the patch stay as they were.
    const auto patched = [&good](size_t at, const std::string& bytes) {
        std::string file = good;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    // The total size takes the 4 bytes after the 16-byte header. The first block begins right
    // behind it: 2 bytes of inflated size, 2 bytes of compressed size, the letters CK, then the
    // deflate data at offset 6.
    constexpr size_t kTotalAt = 16;
    constexpr size_t kBlockAt = 20;
    const struct
    {
        const char* name;
        // Sizes in the patches are little-endian: FF 00 is 255 bytes, more than the small triangle
        // file's block gives, and FF FF is 65535. The file without a total is cut at 18, in the
        // middle of its 4 bytes.
        std::string file;
        const char* reason;
    } cases[] = {
        {"a total far past what the blocks hold", patched(kTotalAt, BinaryU32(0xFFFFFFFF)),
         "declares 4294967295 bytes, more than its blocks can hold"},
        {"a total the blocks do not give", patched(kTotalAt, BinaryU32(40)), "declares 40 bytes; its blocks give"},
        {"a block that says it inflates to more", patched(kBlockAt, std::string("\xFF\x00", 2)),
         "inflates to fewer than its declared 255 bytes"},
        {"a block longer than the file", patched(kBlockAt + 2, std::string("\xFF\xFF", 2)),
         "a compressed block of 65535 bytes runs past the end of the file"},
        {"a block without its signature", patched(kBlockAt + 4, "XX"), "a compressed block does not start with 'CK'"},
        {"a block that is not deflate data", patched(kBlockAt + 6, std::string("\xFF\xFF\xFF\xFF", 4)),
         "is not valid deflate data"},
        {"a half block header", good + "\x01\x00", "the file ends inside a compressed block's header"},
        {"no total", good.substr(0, 18), "the file ends inside the compressed data's total size"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Loaded loaded = Load(c.file);
        ExpectFailure(loaded, MeshErrorCode::ParseFailed, c.reason, ": byte ");
        // Bounded by the compressed size here: a false total or block size must not lead to memory
        // that the file's own length does not justify.
        ExpectBoundedHeap(loaded, c.file.size());
    }
}

TEST(XFileReader, InflatingStopsAtTheCapBeforeTakingTheMemory)
{
    // Blank text compresses a thousandfold; the reader caps what it inflates
    // (at 64 MB for files), here at 10,000 bytes.
    const std::string file = CompressXFile(XHeader("txt ") + std::string(30000, ' '), 4096);
    // Skips the file header, so that the data begins with the total size. InflateMsZip returns an
    // empty string on success and the reason otherwise.
    const auto inflate = [](const std::string& compressed, size_t maxBytes, std::string& out) {
        return InflateMsZip(reinterpret_cast<const uint8_t*>(compressed.data()) + 16, compressed.size() - 16, maxBytes,
                            out);
    };
    std::string inflated;
    // The cap applies to the data without the header: the file declares 30016 bytes, 16 of them
    // for the header, and passes under a cap of 30000.
    EXPECT_EQ(inflate(file, 30000, inflated), "");
    EXPECT_EQ(inflated, std::string(30000, ' '));

    // A total past the cap is refused before a block is inflated, and blocks
    // that go past it under a smaller total stop at the first that would.
    std::string lyingTotal = file;
    // A total of 100 passes the first check, so the blocks themselves have to be counted. At 4096
    // bytes each, two give 8192 and the third would reach 12288, past the cap of 10000.
    lyingTotal.replace(16, 4, BinaryU32(100));
    const struct
    {
        const std::string* pFile;
        const char* reason;
    } cases[] = {
        {&file, "byte 16: the compressed data declares 30016 bytes, more than the 10000 a file may inflate to"},
        {&lyingTotal, "the inflated data would pass 10000 bytes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reason);
        std::string capped;
        // Starts after both files exist, so the peak covers the inflating alone.
        AllocationMeter meter;
        const std::string error = inflate(*c.pFile, 10000, capped);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Leaves room for working memory above the cap, but not for the 30000 bytes the file would
        // inflate to.
        EXPECT_LT(meter.PeakBytes(), 20000u);
        // A failed call hands back nothing, not even the blocks that were inflated before it
        // stopped.
        EXPECT_TRUE(capped.empty());
    }
}

TEST(XFileReader, EveryTruncationOfAGoodFileFailsCleanly)
{
    XFileWriter x;
    // The frame opened here stays open until the last Close, so the end of the file closes the
    // material list, the mesh and the frame in turn, and a cut before it leaves at least one of
    // them open.
    x.Template("Unused").Open("Frame", "Root");
    Transform(x, 1, 2, 3);
    Quad(x).Open("MeshNormals").Integers({1}).Floats({0, 0, -1}).Integers({2, 3, 0, 0, 0, 3, 0, 0, 0}).Close();
    x.Open("MeshTextureCoords").Integers({4}).Floats({0, 0, 1, 0, 1, 1, 0, 1}).Close();
    x.Open("MeshMaterialList").Integers({1, 1, 0}).Reference("Red").Close().Close().Close();
    for (XEncoding encoding : kEncodings)
    {
        SCOPED_TRACE(EncodingName(encoding));
        const std::string file = x.Write(encoding);
        // Shows that the whole file is good, so that each failure below comes from the cut.
        ASSERT_TRUE(Load(file).status.Ok());
        // The last '}' of the file; text may end in blanks after it.
        const size_t complete = encoding == XEncoding::Text ? file.rfind('}') + 1 : file.size();
        // Cuts at every byte up to 40, which covers the header and the first fields behind it,
        // then at every tenth. The bound itself is left out, because a cut there would give the
        // complete file.
        for (size_t cut = 0; cut < complete; cut += (cut < 40 ? 1 : 10))
        {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            const Loaded loaded = Load(file.substr(0, cut));
            EXPECT_FALSE(loaded.status.Ok());
            EXPECT_NE(loaded.status.code, MeshErrorCode::None);
            EXPECT_EQ(loaded.status.message.find('\n'), std::string::npos) << loaded.status.message;
            // Counted on the bytes that are left, also for compressed files. An empty file may
            // still take the base of 65536 bytes.
            ExpectBoundedHeap(loaded, cut);
        }
    }
}

}  // namespace
