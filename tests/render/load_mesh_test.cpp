// The program's mesh preparation (LoadMesh) on the device: what reaches the
// vertex and index buffers that the agents are drawn from, and that every
// failing step leaves nothing behind.
#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/dxut/dxut_errors.h"
#include "render/AgentResources.h"
#include "render/LoadMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <tuple>

namespace {

// A cube from -1 to 1 with one texture coordinate per corner and no normals.
// Corner i sits at x = bit 0, y = bit 1, z = bit 2 of i; each side is
// clockwise seen from outside.
const char* const kCubeCorners = R"(xof 0303txt 0032
Mesh Cube {
 8;
 -1.0;-1.0;-1.0;, 1.0;-1.0;-1.0;, -1.0;1.0;-1.0;, 1.0;1.0;-1.0;,
 -1.0;-1.0;1.0;, 1.0;-1.0;1.0;, -1.0;1.0;1.0;, 1.0;1.0;1.0;;
 6;
 4;2,3,1,0;, 4;4,5,7,6;, 4;0,4,6,2;, 4;1,3,7,5;, 4;0,1,5,4;, 4;2,6,7,3;;
)";

const char* const kCubeTexcoords = R"(
 MeshTextureCoords {
  8;
  0.0;0.0;, 1.0;0.0;, 0.0;1.0;, 1.0;1.0;, 0.25;0.5;, 0.75;0.25;, 0.5;0.75;, 0.9;0.6;;
 }
)";

// Two materials, the cube's sides alternating between them.
const char* const kCubeMaterials = R"(
 MeshMaterialList {
  2; 6; 0, 1, 0, 1, 0, 1;
  Material Red { 1.0;0.0;0.0;1.0;; 10.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; }
  Material Blue { 0.0;0.0;1.0;1.0;; 10.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; }
 }
)";

std::string CubeFile(bool bTexcoords, bool bMaterials)
{
    return std::string(kCubeCorners) + (bTexcoords ? kCubeTexcoords : "") + (bMaterials ? kCubeMaterials : "") + "}\n";
}

// A quad in the plane z = 0 facing -z whose file gives every corner the
// normal (0, 0, -1).
const char* const kQuadWithNormals = R"(xof 0303txt 0032
Mesh Quad {
 4;
 0.0;1.0;0.0;, 1.0;1.0;0.0;, 1.0;0.0;0.0;, 0.0;0.0;0.0;;
 2;
 3;0,1,2;, 3;0,2,3;;
 MeshNormals { 1; 0.0;0.0;-1.0;; 2; 3;0,0,0;, 3;0,0,0;; }
 MeshTextureCoords { 4; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;; }
}
)";

// Two squares folded at a right angle along the y axis, facing -x and -z, with
// the file's normals: along the fold they share the normal between the two.
// u runs away from the fold on both sides, so at the fold the texture's u
// directions add up to a vector straight along the normal.
const char* const kFoldIntoTheNormal = R"(xof 0303txt 0032
Mesh Fold {
 6;
 0.0;0.0;0.0;, 0.0;1.0;0.0;, 0.0;0.0;1.0;, 0.0;1.0;1.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;;
 4;
 3;0,3,1;, 3;0,2,3;, 3;0,5,4;, 3;0,1,5;;
 MeshNormals {
  3; -0.70710678;0.0;-0.70710678;, -1.0;0.0;0.0;, 0.0;0.0;-1.0;;
  4; 3;0,1,0;, 3;0,1,1;, 3;0,2,2;, 3;0,0,2;;
 }
 MeshTextureCoords { 6; 0.0;0.0;, 0.0;1.0;, 1.0;0.0;, 1.0;1.0;, 1.0;0.0;, 1.0;1.0;; }
}
)";

// A triangle strip of n distinct vertices in the plane z = 0 (n - 2 faces,
// every one clockwise seen from -z), with normals and texture coordinates.
std::string StripFile(unsigned n)
{
    std::ostringstream x;
    x << "xof 0303txt 0032\nMesh Strip {\n" << n << ";\n";
    for (unsigned i = 0; i < n; ++i)
        x << (i / 2) << ".0;" << (i % 2) << ".0;0.0;" << (i + 1 < n ? "," : ";") << "\n";
    x << n - 2 << ";\n";
    for (unsigned i = 0; i + 2 < n; ++i)
    {
        // Even faces go (i, i+1, i+2), odd ones the other way round: all clockwise.
        if (i % 2 == 0)
            x << "3;" << i << "," << i + 1 << "," << i + 2;
        else
            x << "3;" << i << "," << i + 2 << "," << i + 1;
        x << (i + 3 < n ? ";," : ";;") << "\n";
    }
    x << "MeshNormals { 1; 0.0;0.0;-1.0;; " << n - 2 << ";\n";
    for (unsigned i = 0; i + 2 < n; ++i)
        x << "3;0,0,0" << (i + 3 < n ? ";," : ";;") << "\n";
    x << "}\nMeshTextureCoords { " << n << ";\n";
    for (unsigned i = 0; i < n; ++i)
        x << (i / 2) * (1.0 / n) << ";" << (i % 2) << ".0" << (i + 1 < n ? ";," : ";;") << "\n";
    x << "}\n}\n";
    return x.str();
}

// What LoadMesh made, read back from its buffers.
struct LoadedMesh
{
    DWORD dwFaces = 0, dwVertices = 0, dwIndices = 0;
    D3DVERTEXBUFFER_DESC vbDesc = {};
    D3DINDEXBUFFER_DESC ibDesc = {};
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

D3DXVECTOR3 Vec(const FLOAT* p)
{
    return D3DXVECTOR3(p[0], p[1], p[2]);
}

class LoadMeshTest : public GLDeviceTest
{
protected:
    LoadedMesh Load(const std::wstring& path)
    {
        LoadedMesh mesh;
        IDirect3DVertexBuffer9* pVB = nullptr;
        IDirect3DIndexBuffer9* pIB = nullptr;
        EXPECT_EQ(LoadMesh(m_pDevice, path.c_str(), g_MeshVertexElements, &pVB, &pIB, &mesh.dwFaces, &mesh.dwVertices,
                           &mesh.dwIndices),
                  S_OK);
        if (!pVB || !pIB)
        {
            ADD_FAILURE() << "LoadMesh made no buffers";
            return mesh;
        }
        pVB->GetDesc(&mesh.vbDesc);
        pIB->GetDesc(&mesh.ibDesc);
        void* pData = nullptr;
        // The device keeps a copy of every buffer, so even write-only ones read back.
        EXPECT_EQ(pVB->Lock(0, 0, &pData, D3DLOCK_READONLY), S_OK);
        mesh.vertices.resize(mesh.vbDesc.Size / sizeof(MeshVertex));
        std::memcpy(mesh.vertices.data(), pData, mesh.vertices.size() * sizeof(MeshVertex));
        pVB->Unlock();
        EXPECT_EQ(pIB->Lock(0, 0, &pData, D3DLOCK_READONLY), S_OK);
        const UINT nIndexSize = mesh.ibDesc.Format == D3DFMT_INDEX16 ? 2 : 4;
        mesh.indices.resize(mesh.ibDesc.Size / nIndexSize);
        for (size_t i = 0; i < mesh.indices.size(); ++i)
        {
            uint32_t index = 0;
            std::memcpy(&index, static_cast<const uint8_t*>(pData) + i * nIndexSize, nIndexSize);
            mesh.indices[i] = index;
        }
        pIB->Unlock();
        pVB->Release();
        pIB->Release();
        return mesh;
    }

    // The faces of the file as D3DXLoadMeshFromXW reads them, before any step.
    DWORD FacesInFile(const std::wstring& path)
    {
        ID3DXMesh* pMesh = nullptr;
        EXPECT_EQ(
            D3DXLoadMeshFromXW(path.c_str(), D3DXMESH_MANAGED, m_pDevice, nullptr, nullptr, nullptr, nullptr, &pMesh),
            S_OK);
        const DWORD dwFaces = pMesh ? pMesh->GetNumFaces() : 0;
        if (pMesh)
            pMesh->Release();
        return dwFaces;
    }
};

// Counts, buffer sizes and formats agree with each other, and every vertex
// carries a unit normal, tangent and binormal at right angles to each other.
void ExpectConsistentMesh(const LoadedMesh& mesh)
{
    EXPECT_EQ(mesh.dwIndices, mesh.dwFaces * 3);
    EXPECT_EQ(mesh.vbDesc.Size, mesh.dwVertices * 56);
    EXPECT_EQ(mesh.vbDesc.FVF, 0u);
    EXPECT_EQ(mesh.vbDesc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(mesh.ibDesc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(mesh.ibDesc.Size, mesh.dwIndices * (mesh.ibDesc.Format == D3DFMT_INDEX16 ? 2u : 4u));
    ASSERT_EQ(mesh.indices.size(), mesh.dwIndices);
    for (uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.dwVertices);
    // Front faces are clockwise seen from the side their normals point to.
    for (size_t f = 0; f < mesh.dwFaces; ++f)
    {
        const MeshVertex* corner[3] = {&mesh.vertices[mesh.indices[3 * f]], &mesh.vertices[mesh.indices[3 * f + 1]],
                                       &mesh.vertices[mesh.indices[3 * f + 2]]};
        const D3DXVECTOR3 edge1 = Vec(corner[1]->position) - Vec(corner[0]->position);
        const D3DXVECTOR3 edge2 = Vec(corner[2]->position) - Vec(corner[0]->position);
        D3DXVECTOR3 front;
        D3DXVec3Cross(&front, &edge1, &edge2);
        const D3DXVECTOR3 normals = Vec(corner[0]->normal) + Vec(corner[1]->normal) + Vec(corner[2]->normal);
        ASSERT_GT(D3DXVec3Dot(&front, &normals), 0.0f) << "face " << f << " is wound against its normals";
    }
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
    {
        SCOPED_TRACE(testing::Message() << "vertex " << v);
        const D3DXVECTOR3 n = Vec(mesh.vertices[v].normal), t = Vec(mesh.vertices[v].tangent),
                          b = Vec(mesh.vertices[v].binormal);
        EXPECT_NEAR(D3DXVec3Length(&n), 1.0f, 1e-4f);
        EXPECT_NEAR(D3DXVec3Length(&t), 1.0f, 1e-4f);
        EXPECT_NEAR(D3DXVec3Length(&b), 1.0f, 1e-4f);
        EXPECT_NEAR(D3DXVec3Dot(&n, &t), 0.0f, 1e-4f);
        EXPECT_NEAR(D3DXVec3Dot(&n, &b), 0.0f, 1e-4f);
        EXPECT_NEAR(D3DXVec3Dot(&t, &b), 0.0f, 1e-4f);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST_F(LoadMeshTest, TheAgentGets16BitIndicesAnd56ByteOrthonormalVertices)
{
    const LoadedMesh mesh = Load(DataPath("Models/agent.x"));
    ExpectConsistentMesh(mesh);
    EXPECT_EQ(mesh.dwFaces, FacesInFile(DataPath("Models/agent.x")));
    EXPECT_EQ(mesh.ibDesc.Format, D3DFMT_INDEX16);
    // The drawing path keeps the agent near 48 triangles for llvmpipe.
    EXPECT_GT(mesh.dwFaces, 20u);
    EXPECT_LE(mesh.dwFaces, 64u);
    // Every vertex is used by some face: the cache reorder leaves no strays.
    std::vector<bool> used(mesh.dwVertices, false);
    for (uint32_t index : mesh.indices)
        used[index] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
}

TEST_F(LoadMeshTest, FramesStayOrthonormalWhereTheTextureRunsIntoTheNormal)
{
    const LoadedMesh fold = Load(WriteFile("fold.x", kFoldIntoTheNormal));
    EXPECT_EQ(fold.dwFaces, 4u);
    ExpectConsistentMesh(fold);
}

TEST_F(LoadMeshTest, NormalsAreComputedOutwardWhenMissingAndKeptOtherwise)
{
    // The cube's corners, each shared by three sides, get the smooth normal
    // pointing away from the centre.
    const LoadedMesh cube = Load(WriteFile("cube.x", CubeFile(true, false)));
    ExpectConsistentMesh(cube);
    EXPECT_EQ(cube.dwFaces, 12u);
    EXPECT_EQ(cube.dwVertices, 8u);
    for (const MeshVertex& vertex : cube.vertices)
    {
        D3DXVECTOR3 outward = Vec(vertex.position);
        D3DXVec3Normalize(&outward, &outward);
        const D3DXVECTOR3 normal = Vec(vertex.normal);
        EXPECT_GT(D3DXVec3Dot(&normal, &outward), 0.99f)
            << "corner " << vertex.position[0] << ", " << vertex.position[1] << ", " << vertex.position[2];
    }

    const LoadedMesh quad = Load(WriteFile("quad.x", kQuadWithNormals));
    ExpectConsistentMesh(quad);
    for (const MeshVertex& vertex : quad.vertices)
    {
        EXPECT_NEAR(vertex.normal[0], 0.0f, 1e-6f);
        EXPECT_NEAR(vertex.normal[1], 0.0f, 1e-6f);
        EXPECT_NEAR(vertex.normal[2], -1.0f, 1e-6f);
        // u runs along +x and v down the quad (-y): the frame follows them.
        EXPECT_NEAR(vertex.tangent[0], 1.0f, 1e-5f);
        EXPECT_NEAR(vertex.binormal[1], -1.0f, 1e-5f);
    }
}

TEST_F(LoadMeshTest, IndexFormatFollowsTheVertexCount)
{
    // 0xFFFF stays out of 16-bit buffers, so 65535 vertices is the most they hold.
    const struct
    {
        unsigned nVertices;
        D3DFORMAT format;
    } cases[] = {{65535, D3DFMT_INDEX16}, {65536, D3DFMT_INDEX32}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nVertices << " vertices");
        const LoadedMesh mesh = Load(WriteFile("strip.x", StripFile(c.nVertices)));
        EXPECT_EQ(mesh.ibDesc.Format, c.format);
        EXPECT_EQ(mesh.dwVertices, c.nVertices);
        EXPECT_EQ(mesh.dwFaces, c.nVertices - 2);
        EXPECT_EQ(mesh.dwIndices, mesh.ibDesc.Size / (c.format == D3DFMT_INDEX16 ? 2u : 4u));
        ExpectConsistentMesh(mesh);
        EXPECT_EQ(*std::max_element(mesh.indices.begin(), mesh.indices.end()), c.nVertices - 1);
    }
}

TEST_F(LoadMeshTest, MaterialsAndSubsetsLeaveTheMeshAsItIs)
{
    // The same cube with and without a material list of two materials: one
    // mesh with the same triangles and the same vertices either way.
    const LoadedMesh plain = Load(WriteFile("plain.x", CubeFile(true, false)));
    const LoadedMesh subsets = Load(WriteFile("subsets.x", CubeFile(true, true)));
    ExpectConsistentMesh(subsets);
    EXPECT_EQ(subsets.dwFaces, plain.dwFaces);
    EXPECT_EQ(subsets.dwVertices, plain.dwVertices);

    // Vertex order may differ; compare each corner's normal and texture coordinate.
    using Key = std::tuple<float, float, float>;
    std::map<Key, const MeshVertex*> plainByPosition;
    for (const MeshVertex& vertex : plain.vertices)
        plainByPosition[Key(vertex.position[0], vertex.position[1], vertex.position[2])] = &vertex;
    for (const MeshVertex& vertex : subsets.vertices)
    {
        const auto found = plainByPosition.find(Key(vertex.position[0], vertex.position[1], vertex.position[2]));
        ASSERT_NE(found, plainByPosition.end());
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(vertex.normal[a], found->second->normal[a], 1e-5f);
        EXPECT_EQ(vertex.texCoord[0], found->second->texCoord[0]);
        EXPECT_EQ(vertex.texCoord[1], found->second->texCoord[1]);
    }
}

// Every failing step hands back its code, names the file on stderr and leaves
// no buffer made (the fixture checks that nothing at all is alive).
TEST_F(LoadMeshTest, EveryFailingStepReturnsItsCodeAndReleasesEverything)
{
    const D3DVERTEXELEMENT9 colourDeclaration[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        D3DDECL_END(),
    };
    const struct
    {
        const char* szStep;
        std::wstring path;
        const D3DVERTEXELEMENT9* pDeclaration;
        HRESULT hr;
        const char* szMessage;  // what the stderr line says besides the file
    } cases[] = {
        {"media search", MissingFile("absent.x"), g_MeshVertexElements, DXUTERR_MEDIANOTFOUND, "not found"},
        {"D3DXLoadMeshFromXW", WriteFile("malformed.x", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;"), g_MeshVertexElements,
         D3DXERR_INVALIDDATA, "D3DXLoadMeshFromXW"},
        {"D3DXComputeTangent", WriteFile("untextured.x", CubeFile(false, false)), g_MeshVertexElements,
         D3DXERR_INVALIDDATA, "texture coordinates"},
        {"CloneMesh", WriteFile("cube.x", CubeFile(true, false)), colourDeclaration, D3DERR_INVALIDCALL, "CloneMesh"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szStep);
        IDirect3DVertexBuffer9* pVB = nullptr;
        IDirect3DIndexBuffer9* pIB = nullptr;
        DWORD dwFaces = 7, dwVertices = 7, dwIndices = 7;
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadMesh(m_pDevice, c.path.c_str(), c.pDeclaration, &pVB, &pIB, &dwFaces, &dwVertices, &dwIndices),
                  c.hr);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pVB, nullptr);
        EXPECT_EQ(pIB, nullptr);
        EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 0u);
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(Narrow(c.path)), std::string::npos) << message;
        EXPECT_NE(message.find(c.szMessage), std::string::npos) << message;
    }
}

}  // namespace
