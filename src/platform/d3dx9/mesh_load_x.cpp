#include "platform/d3dx9/mesh_load_x.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

// assimp reads .x into its right-handed convention (z negated, v flipped, faces
// reversed); the left-handed flag undoes all three. It must not generate
// normals: with that flag they would point inward, and ours come from
// ComputeNormals where the file has none. Polygons are cut into triangles here
// rather than by assimp's triangulation, which stops the process on an
// assertion for some malformed faces (one with no indices among triangles).
constexpr unsigned kImportFlags = aiProcess_ConvertToLeftHanded | aiProcess_JoinIdenticalVertices;

struct PlacedMesh
{
    const aiMesh* mesh;
    const aiNode* node;
    aiMatrix4x4 transform;
};

// The vertices already appended for the parts of one frame, by their floats.
// assimp splits a mesh with several materials into one part per material, each
// with its own copy of the corners the parts share, where D3DX keeps one vertex
// per corner whatever the materials: without this, normals computed later
// would break at every material border. assimp does not tell those parts from
// separate meshes of the same frame, whose identical vertices are shared as
// well; vertices that differ in any element stay apart.
using FrameVertices = std::unordered_map<std::string, uint32_t>;

// Real hierarchies are a few frames deep; a hostile file could nest them until
// the recursion below ran out of stack.
constexpr unsigned kMaxFrameDepth = 256;

// Returns false when the frames nest deeper than kMaxFrameDepth.
bool CollectPlacedMeshes(const aiScene& scene, const aiNode& node, const aiMatrix4x4& parent, std::vector<PlacedMesh>& out,
                         unsigned depth)
{
    if (depth > kMaxFrameDepth)
        return false;
    // assimp's matrices multiply column vectors, so the parent goes on the left.
    const aiMatrix4x4 transform = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
    {
        if (node.mMeshes[i] < scene.mNumMeshes)
            out.push_back(PlacedMesh{scene.mMeshes[node.mMeshes[i]], &node, transform});
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
    {
        if (!CollectPlacedMeshes(scene, *node.mChildren[i], transform, out, depth + 1))
            return false;
    }
    return true;
}

// Appends one part, transformed into the space of the root frame, sharing the
// vertices it has in common with earlier parts of its frame.
MeshStatus AppendPart(const PlacedMesh& part, FrameVertices& frameVertices, CpuMesh& out)
{
    const aiMesh& mesh = *part.mesh;
    std::vector<uint32_t> remap(mesh.mNumVertices);
    aiMatrix3x3 normalTransform(part.transform);
    normalTransform.Inverse().Transpose();
    for (unsigned v = 0; v < mesh.mNumVertices; ++v)
    {
        const aiVector3D p = part.transform * mesh.mVertices[v];
        const uint32_t vertex = out.VertexCount();
        out.vertices.resize(out.vertices.size() + out.Stride(), 0.0f);
        out.SetVector3(vertex, kMeshPosition, D3DXVECTOR3(p.x, p.y, p.z));
        if (out.Has(kMeshNormal))
        {
            aiVector3D n = normalTransform * mesh.mNormals[v];
            n.NormalizeSafe();
            out.SetVector3(vertex, kMeshNormal, D3DXVECTOR3(n.x, n.y, n.z));
        }
        if (out.Has(kMeshTexcoord0) && mesh.HasTextureCoords(0))
        {
            float* uv = out.Element(vertex, kMeshTexcoord0);
            uv[0] = mesh.mTextureCoords[0][v].x;
            uv[1] = mesh.mTextureCoords[0][v].y;
        }
        // Every later step does arithmetic on these floats; NaN or infinity from
        // the file would spread into the whole mesh.
        for (uint32_t i = 0; i < out.Stride(); ++i)
        {
            if (!std::isfinite(out.vertices[size_t(vertex) * out.Stride() + i]))
                return MeshFailure(MeshErrorCode::InvalidData, out.sourceName,
                                   "vertex " + std::to_string(v) + " of mesh '" + mesh.mName.C_Str() +
                                       "' holds a value that is not a finite number");
        }
        const size_t nFirst = size_t(vertex) * out.Stride();
        const std::string key(reinterpret_cast<const char*>(&out.vertices[nFirst]), out.Stride() * sizeof(float));
        const auto [found, bNew] = frameVertices.emplace(key, vertex);
        if (!bNew)
            out.vertices.resize(nFirst);
        remap[v] = found->second;
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
    {
        const aiFace& face = mesh.mFaces[f];
        for (unsigned c = 0; c < face.mNumIndices; ++c)
        {
            if (face.mIndices[c] >= mesh.mNumVertices)
                return MeshFailure(MeshErrorCode::InvalidData, out.sourceName,
                                   "face " + std::to_string(f) + " of mesh '" + mesh.mName.C_Str() + "' uses vertex " +
                                       std::to_string(face.mIndices[c]) + " of " + std::to_string(mesh.mNumVertices));
        }
        // A polygon of the file becomes a fan of triangles around its first
        // corner, keeping its winding; points and lines are not drawn.
        for (unsigned c = 2; c < face.mNumIndices; ++c)
        {
            for (unsigned corner : {0u, c - 1, c})
                out.indices.push_back(remap[face.mIndices[corner]]);
        }
    }
    return {};
}

MeshStatus MeshFromScene(const aiScene& scene, const std::string& name, CpuMesh& out)
{
    std::vector<PlacedMesh> parts;
    if (scene.mRootNode && !CollectPlacedMeshes(scene, *scene.mRootNode, aiMatrix4x4(), parts, 0))
        return MeshFailure(MeshErrorCode::InvalidData, name,
                           "frames nest deeper than " + std::to_string(kMaxFrameDepth) + " levels");
    if (parts.empty())
        return MeshFailure(MeshErrorCode::NoMesh, name, "the file holds no mesh");

    CpuMesh mesh;
    mesh.sourceName = name;
    bool everyPartHasNormals = true;
    bool anyPartHasTexcoords = false;
    for (const PlacedMesh& part : parts)
    {
        everyPartHasNormals = everyPartHasNormals && part.mesh->HasNormals();
        anyPartHasTexcoords = anyPartHasTexcoords || part.mesh->HasTextureCoords(0);
    }
    // A part without texture coordinates gets (0, 0), as a merge of vertex
    // formats would give it; a part without normals makes all of them computed.
    mesh.layout = kMeshPosition | (everyPartHasNormals ? uint32_t(kMeshNormal) : 0u) |
                  (anyPartHasTexcoords ? uint32_t(kMeshTexcoord0) : 0u);
    FrameVertices frameVertices;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // CollectPlacedMeshes lists the parts of one frame one after another.
        if (i > 0 && parts[i].node != parts[i - 1].node)
            frameVertices.clear();
        const MeshStatus status = AppendPart(parts[i], frameVertices, mesh);
        if (!status.Ok())
            return status;
    }
    if (mesh.indices.empty())
        return MeshFailure(MeshErrorCode::NoFaces, name, "the file's meshes have no triangles");
    out = std::move(mesh);
    return {};
}

MeshStatus ParseFailure(const std::string& name, const Assimp::Importer& importer)
{
    return MeshFailure(MeshErrorCode::ParseFailed, name, std::string("cannot parse the .x file: ") + importer.GetErrorString());
}

} // namespace

MeshStatus LoadMeshFromXFile(const std::string& path, CpuMesh& out)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return MeshFailure(MeshErrorCode::FileNotFound, path, "file not found");
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, kImportFlags);
    if (!scene)
        return ParseFailure(path, importer);
    return MeshFromScene(*scene, path, out);
}

MeshStatus LoadMeshFromXMemory(const uint8_t* data, size_t size, const std::string& name, CpuMesh& out)
{
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(data, size, kImportFlags, "x");
    if (!scene)
        return ParseFailure(name, importer);
    return MeshFromScene(*scene, name, out);
}
