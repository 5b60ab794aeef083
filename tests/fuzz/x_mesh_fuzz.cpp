// Feeds arbitrary bytes to the .x loader, then through every step of preparing
// the agent mesh. Whatever loads must come out with finite vertices, indices
// inside the vertex array and a sound adjacency.
#include "platform/d3dx9/mesh_adjacency.h"
#include "platform/d3dx9/mesh_load_x.h"
#include "platform/d3dx9/mesh_prepare.h"

#include <cmath>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CpuMesh loaded;
    const MeshStatus loadStatus = LoadMeshFromXMemory(data, size, "fuzz.x", loaded);
    Require(loadStatus.Ok() || !loadStatus.message.empty());
    if (!loadStatus.Ok())
        return 0;
    for (uint32_t index : loaded.indices)
        Require(index < loaded.VertexCount());
    const std::vector<uint32_t> adjacency = AdjacencyFromPointReps(loaded, {});
    Require(adjacency.size() == loaded.indices.size());
    for (uint32_t neighbour : adjacency)
        Require(neighbour == kNoNeighbour || neighbour < loaded.FaceCount());

    CpuMesh mesh;
    const MeshStatus prepareStatus = PrepareMeshVertices(loaded, mesh);
    Require(prepareStatus.Ok() == loaded.Has(kMeshTexcoord0));
    if (!prepareStatus.Ok())
        return 0;
    Require(mesh.FaceCount() == loaded.FaceCount());
    for (float value : mesh.vertices)
        Require(std::isfinite(value));
    for (uint32_t index : mesh.indices)
        Require(index < mesh.VertexCount());
    return 0;
}
