#include "platform/d3dx9/mesh_vertex_cache.h"

#include <meshoptimizer.h>

#include <string>
#include <vector>

namespace {

// meshopt_optimizeVertexCache revisits, for every face it emits, the faces of
// each vertex in its cache, so its work grows with the square of how many faces
// share a vertex: a handful in real meshes, thousands in the fan of a huge
// polygon or in copies of one triangle, which would take minutes. The full
// ordering is kept while the faces per vertex, averaged over the mesh's
// corners, stay at most this (always so when no vertex has more faces); past
// it, meshopt_optimizeVertexCacheFifo orders the faces in linear time.
constexpr uint64_t kMaxFacesPerCornerVertex = 64;

// The cache meshoptimizer's FIFO ordering plans for; its own default.
constexpr unsigned kFifoCacheSize = 16;

// The faces of every corner's vertex, summed over the corners: the sum over the
// vertices of the square of their faces, which bounds meshopt_optimizeVertexCache's work.
uint64_t FacesOfCornerVertices(const CpuMesh& mesh)
{
    std::vector<uint32_t> faces(mesh.VertexCount(), 0);
    for (uint32_t index : mesh.indices)
        ++faces[index];
    uint64_t sum = 0;
    for (uint32_t count : faces)
        sum += uint64_t(count) * count;
    return sum;
}

// The widest vertex meshoptimizer's vertex functions take.
constexpr size_t kMaxVertexBytes = 256;

// Why meshoptimizer cannot be given the mesh; empty when it can: it asserts
// whole triangles, indices inside the vertex array and a vertex of at most
// kMaxVertexBytes.
std::string WhyNotOptimizable(const CpuMesh& mesh)
{
    if (mesh.Stride() * sizeof(float) > kMaxVertexBytes)
        return "its vertex of " + std::to_string(mesh.Stride() * sizeof(float)) + " bytes is wider than " +
               std::to_string(kMaxVertexBytes);
    if (mesh.indices.size() % 3 != 0)
        return "its " + std::to_string(mesh.indices.size()) + " indices are not whole triangles";
    const uint32_t vertexCount = mesh.VertexCount();
    for (size_t i = 0; i < mesh.indices.size(); ++i)
    {
        if (mesh.indices[i] >= vertexCount)
            return "index " + std::to_string(i) + " names vertex " + std::to_string(mesh.indices[i]) + " of only " +
                   std::to_string(vertexCount);
    }
    return {};
}

}  // namespace

MeshStatus OptimizeVertexCache(CpuMesh& mesh)
{
    const std::string reason = WhyNotOptimizable(mesh);
    if (!reason.empty())
        return MeshFailure(MeshErrorCode::InvalidData, mesh.sourceName,
                           "cannot order the mesh for the vertex cache: " + reason);
    std::vector<uint32_t> faceOrdered(mesh.indices.size());
    if (FacesOfCornerVertices(mesh) <= kMaxFacesPerCornerVertex * mesh.indices.size())
        meshopt_optimizeVertexCache(faceOrdered.data(), mesh.indices.data(), mesh.indices.size(), mesh.VertexCount());
    else
        meshopt_optimizeVertexCacheFifo(faceOrdered.data(), mesh.indices.data(), mesh.indices.size(),
                                        mesh.VertexCount(), kFifoCacheSize);
    std::vector<float> vertexOrdered(mesh.vertices.size());
    const size_t used =
        meshopt_optimizeVertexFetch(vertexOrdered.data(), faceOrdered.data(), faceOrdered.size(), mesh.vertices.data(),
                                    mesh.VertexCount(), mesh.Stride() * sizeof(float));
    vertexOrdered.resize(used * mesh.Stride());
    mesh.indices = std::move(faceOrdered);
    mesh.vertices = std::move(vertexOrdered);
    return {};
}
