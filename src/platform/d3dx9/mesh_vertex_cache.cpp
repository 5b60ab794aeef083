#include "platform/d3dx9/mesh_vertex_cache.h"

#include <meshoptimizer.h>

#include <vector>

void OptimizeVertexCache(CpuMesh& mesh)
{
    std::vector<uint32_t> faceOrdered(mesh.indices.size());
    meshopt_optimizeVertexCache(faceOrdered.data(), mesh.indices.data(), mesh.indices.size(), mesh.VertexCount());
    std::vector<float> vertexOrdered(mesh.vertices.size());
    const size_t used =
        meshopt_optimizeVertexFetch(vertexOrdered.data(), faceOrdered.data(), faceOrdered.size(), mesh.vertices.data(),
                                    mesh.VertexCount(), mesh.Stride() * sizeof(float));
    vertexOrdered.resize(used * mesh.Stride());
    mesh.indices = std::move(faceOrdered);
    mesh.vertices = std::move(vertexOrdered);
}
