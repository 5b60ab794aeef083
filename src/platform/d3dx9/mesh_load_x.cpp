#include "platform/d3dx9/mesh_load_x.h"

#include "platform/d3dx9/x_file_binary.h"
#include "platform/d3dx9/x_file_header.h"
#include "platform/d3dx9/x_file_mszip.h"
#include "platform/d3dx9/x_file_scene.h"
#include "platform/d3dx9/x_file_text.h"
#include "platform/files/regular_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace {

// The most a compressed file may inflate to: as much as the loader reads of a
// file that is not compressed, and kMaxInflationRatio times its own size.
constexpr size_t kMaxInflatedBytes = kMaxMeshFileBytes;

// The vertices already appended for the meshes of one frame, found by their
// floats. Corners are appended one by one, and a corner equal to an earlier one
// in every element becomes that vertex: one vertex per distinct corner, shared
// between the material subsets of a mesh and between the meshes of a frame, so
// that normals computed later do not break at their borders. Each frame has a
// set of its own: clearing one costs its bucket count, which stays as large as
// the largest frame's, so a big frame followed by many small ones would cost
// their product.
class FrameVertices
{
public:
    explicit FrameVertices(const CpuMesh& mesh) : m_set(64, VertexHash{&mesh}, VertexEqual{&mesh}) {}

    // The vertex equal to the last one of the mesh, if any, else the last one.
    uint32_t Find(uint32_t vertex) { return *m_set.insert(vertex).first; }

private:
    struct VertexHash
    {
        const CpuMesh* pMesh;
        size_t operator()(uint32_t vertex) const
        {
            const float* p = pMesh->vertices.data() + size_t(vertex) * pMesh->Stride();
            return std::hash<std::string_view>()(
                std::string_view(reinterpret_cast<const char*>(p), pMesh->Stride() * sizeof(float)));
        }
    };
    struct VertexEqual
    {
        const CpuMesh* pMesh;
        bool operator()(uint32_t a, uint32_t b) const
        {
            const size_t stride = pMesh->Stride();
            return std::memcmp(pMesh->vertices.data() + a * stride, pMesh->vertices.data() + b * stride,
                               stride * sizeof(float)) == 0;
        }
    };

    std::unordered_set<uint32_t, VertexHash, VertexEqual> m_set;
};

// How one mesh is placed: positions by the frames' transform, normals by its
// inverse transpose.
struct Placement
{
    D3DXMATRIX transform;
    D3DXMATRIX inverse;
    bool bInvertible;
};

Placement PlacementOf(const D3DXMATRIX& transform)
{
    Placement placement{transform, transform, false};
    placement.bInvertible = D3DXMatrixInverse(&placement.inverse, nullptr, &transform) != nullptr;
    return placement;
}

D3DXVECTOR3 PlacePosition(const D3DXVECTOR3& p, const D3DXMATRIX& m)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &p, &m);
    return D3DXVECTOR3(out.x + m._41, out.y + m._42, out.z + m._43);
}

// n times the transpose of the inverse, made unit length again.
D3DXVECTOR3 PlaceNormal(const D3DXVECTOR3& n, const D3DXMATRIX& inverse)
{
    D3DXVECTOR3 out(n.x * inverse._11 + n.y * inverse._12 + n.z * inverse._13,
                    n.x * inverse._21 + n.y * inverse._22 + n.z * inverse._23,
                    n.x * inverse._31 + n.y * inverse._32 + n.z * inverse._33);
    return *D3DXVec3Normalize(&out, &out);
}

// Where each face starts in XMesh::faces, in the order the faces are appended:
// by material, the faces of one material in the file's order.
std::vector<size_t> FaceStarts(const XMesh& mesh)
{
    std::vector<size_t> starts(mesh.faceCount);
    size_t at = 0;
    for (size_t& start : starts)
    {
        start = at;
        at += 1 + mesh.faces[at];
    }
    if (!mesh.faceMaterials.empty())
    {
        std::vector<size_t> byMaterial(starts.size());
        std::vector<uint32_t> order(starts.size());
        for (uint32_t f = 0; f < order.size(); ++f)
            order[f] = f;
        std::stable_sort(order.begin(), order.end(),
                         [&mesh](uint32_t a, uint32_t b) { return mesh.faceMaterials[a] < mesh.faceMaterials[b]; });
        for (size_t i = 0; i < order.size(); ++i)
            byMaterial[i] = starts[order[i]];
        starts = std::move(byMaterial);
    }
    return starts;
}

// Appends one corner of a face as a vertex and returns the vertex it became.
MeshStatus AppendCorner(const XMesh& mesh, size_t at, const Placement& placement, FrameVertices& frameVertices,
                        CpuMesh& out, uint32_t& vertex)
{
    const uint32_t position = mesh.faces[at];
    vertex = out.VertexCount();
    out.vertices.resize(out.vertices.size() + out.Stride(), 0.0f);
    out.SetVector3(vertex, kMeshPosition, PlacePosition(mesh.positions[position], placement.transform));
    if (out.Has(kMeshNormal))
        out.SetVector3(vertex, kMeshNormal, PlaceNormal(mesh.normals[mesh.normalFaces[at]], placement.inverse));
    if (out.Has(kMeshTexcoord0) && !mesh.texcoords.empty())
    {
        float* uv = out.Element(vertex, kMeshTexcoord0);
        uv[0] = mesh.texcoords[2 * size_t(position)];
        uv[1] = mesh.texcoords[2 * size_t(position) + 1];
    }
    // The file's numbers are finite; a transform can still carry them past
    // the float range, and every later step does arithmetic on them.
    const size_t first = size_t(vertex) * out.Stride();
    for (size_t i = first; i < out.vertices.size(); ++i)
    {
        if (!std::isfinite(out.vertices[i]))
            return MeshFailure(MeshErrorCode::InvalidData, out.sourceName,
                               "vertex " + std::to_string(position) + " of " + MeshLabel(mesh) +
                                   " is not a finite number once placed by its frames");
    }
    const uint32_t found = frameVertices.Find(vertex);
    if (found != vertex)
    {
        out.vertices.resize(first);
        vertex = found;
    }
    return {};
}

MeshStatus AppendMesh(const XMesh& mesh, const Placement& placement, FrameVertices& frameVertices, CpuMesh& out)
{
    if (out.Has(kMeshNormal) && !placement.bInvertible)
        return MeshFailure(MeshErrorCode::InvalidData, out.sourceName,
                           "the frames of " + MeshLabel(mesh) + " flatten it, so its normals cannot follow");
    std::vector<uint32_t> corners;
    for (size_t start : FaceStarts(mesh))
    {
        const uint32_t cornerCount = mesh.faces[start];
        corners.resize(cornerCount);
        for (uint32_t c = 0; c < cornerCount; ++c)
        {
            const MeshStatus status = AppendCorner(mesh, start + 1 + c, placement, frameVertices, out, corners[c]);
            if (!status.Ok())
                return status;
        }
        // A fan around the first corner keeps the polygon's winding; points
        // and lines are not drawn.
        for (uint32_t c = 2; c < cornerCount; ++c)
        {
            for (uint32_t corner : {0u, c - 1, c})
                out.indices.push_back(corners[corner]);
        }
    }
    return {};
}

uint32_t LayoutOf(const XScene& scene)
{
    bool bEveryMeshHasNormals = true;
    bool bAnyMeshHasTexcoords = false;
    for (const XMesh& mesh : scene.meshes)
    {
        bEveryMeshHasNormals = bEveryMeshHasNormals && !mesh.normalFaces.empty();
        bAnyMeshHasTexcoords = bAnyMeshHasTexcoords || !mesh.texcoords.empty();
    }
    // A mesh without texture coordinates gets (0, 0), as a merge of vertex
    // formats would give it; a mesh without normals makes all of them computed.
    return kMeshPosition | (bEveryMeshHasNormals ? uint32_t(kMeshNormal) : 0u) |
           (bAnyMeshHasTexcoords ? uint32_t(kMeshTexcoord0) : 0u);
}

MeshStatus MeshFromScene(const XScene& scene, const std::string& name, CpuMesh& out)
{
    if (scene.meshes.empty())
        return MeshFailure(MeshErrorCode::NoMesh, name, "the file holds no mesh");
    CpuMesh mesh;
    mesh.sourceName = name;
    mesh.layout = LayoutOf(scene);

    // Meshes go frame by frame, in the order the frames open: a frame's own
    // meshes before those of its children.
    std::vector<uint32_t> order(scene.meshes.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&scene](uint32_t a, uint32_t b) { return scene.meshes[a].frame < scene.meshes[b].frame; });

    // The accumulated transforms of the frames from the root to the current one.
    std::vector<std::pair<uint32_t, D3DXMATRIX>> path;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    path.emplace_back(0, identity);
    size_t next = 0;
    for (uint32_t frame = 0; frame < scene.frames.size() && next < order.size(); ++frame)
    {
        if (frame > 0)
        {
            const XFrame& node = scene.frames[frame];
            while (path.back().first != node.parent)
                path.pop_back();
            D3DXMATRIX transform = path.back().second;
            if (node.transform != kNoTransform)
                D3DXMatrixMultiply(&transform, &scene.transforms[node.transform], &path.back().second);
            path.emplace_back(frame, transform);
        }
        if (scene.meshes[order[next]].frame != frame)
            continue;
        const Placement placement = PlacementOf(path.back().second);
        FrameVertices frameVertices(mesh);
        for (; next < order.size() && scene.meshes[order[next]].frame == frame; ++next)
        {
            const MeshStatus status = AppendMesh(scene.meshes[order[next]], placement, frameVertices, mesh);
            if (!status.Ok())
                return status;
        }
    }
    if (mesh.indices.empty())
        return MeshFailure(MeshErrorCode::NoFaces, name, "the file's meshes have no triangles");
    out = std::move(mesh);
    return {};
}

MeshStatus ReadScene(const XFileHeader& header, std::string_view body, const std::string& name, XScene& scene)
{
    std::unique_ptr<XTokenStream> pTokens;
    if (header.bBinary)
        pTokens = std::make_unique<XBinaryTokens>(body, header.floatBytes);
    else
        pTokens = std::make_unique<XTextTokens>(body);
    return ReadXScene(*pTokens, name, scene);
}

}  // namespace

MeshStatus LoadMeshFromXFile(const std::string& path, CpuMesh& out)
{
    std::string bytes;
    const FileReadStatus status = ReadRegularFile(path, kMaxMeshFileBytes, &bytes);
    if (!status.Ok())
    {
        const MeshErrorCode code =
            status.error == FileReadError::TooLarge ? MeshErrorCode::InvalidData : MeshErrorCode::FileNotFound;
        return MeshFailure(code, path, status.reason);
    }
    return LoadMeshFromXMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, out);
}

MeshStatus LoadMeshFromXMemory(const uint8_t* data, size_t size, const std::string& name, CpuMesh& out)
{
    XFileHeader header;
    const std::string headerError = ReadXFileHeader(data, size, header);
    if (!headerError.empty())
        return MeshFailure(MeshErrorCode::ParseFailed, name, "cannot parse the .x file: " + headerError);
    std::string_view body(reinterpret_cast<const char*>(data) + kXHeaderBytes, size - kXHeaderBytes);
    std::string inflated;
    if (header.bCompressed)
    {
        const std::string inflateError = InflateMsZip(data + kXHeaderBytes, size - kXHeaderBytes,
                                                      std::min(kMaxInflatedBytes, kMaxInflationRatio * size), inflated);
        if (!inflateError.empty())
            return MeshFailure(MeshErrorCode::ParseFailed, name, "cannot parse the .x file: " + inflateError);
        body = inflated;
    }
    XScene scene;
    const MeshStatus status = ReadScene(header, body, name, scene);
    if (!status.Ok())
        return status;
    return MeshFromScene(scene, name, out);
}
