/*
 * Runs each step in place on a widened copy, which replaces the result only after all succeed.
 */
#include "platform/d3dx9/mesh_prepare.h"

#include "platform/d3dx9/mesh_normals.h"
#include "platform/d3dx9/mesh_tangents.h"
#include "platform/d3dx9/mesh_vertex_cache.h"

MeshStatus PrepareMeshVertices(const CpuMesh& loaded, CpuMesh& out)
{
    CpuMesh mesh = CloneWithLayout(loaded, kMeshVertexLayout);
    // Ask the source mesh: the clone's layout has normals even when the file brought none.
    if (!loaded.Has(kMeshNormal))
    {
        const MeshStatus status = ComputeNormals(mesh);
        if (!status.Ok())
            return status;
    }
    MeshStatus status = OptimizeVertexCache(mesh);
    if (!status.Ok())
        return status;
    status = ComputeTangents(mesh);
    if (!status.Ok())
        return status;
    out = std::move(mesh);
    return {};
}
