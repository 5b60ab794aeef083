#include "platform/d3dx9/mesh_prepare.h"

#include "platform/d3dx9/mesh_normals.h"
#include "platform/d3dx9/mesh_tangents.h"
#include "platform/d3dx9/mesh_vertex_cache.h"

MeshStatus PrepareMeshVertices(const CpuMesh& loaded, CpuMesh& out)
{
    // Keeping the loaded layout until the tangents are made lets a mesh without
    // texture coordinates fail there, instead of being cloned to zero ones.
    CpuMesh mesh = CloneWithLayout(loaded, loaded.layout | kMeshNormal | kMeshTangent | kMeshBinormal);
    if (!loaded.Has(kMeshNormal))
    {
        const MeshStatus status = ComputeNormals(mesh);
        if (!status.Ok())
            return status;
    }
    OptimizeVertexCache(mesh);
    const MeshStatus status = ComputeTangents(mesh);
    if (!status.Ok())
        return status;
    out = CloneWithLayout(mesh, kMeshVertexLayout);
    return {};
}
