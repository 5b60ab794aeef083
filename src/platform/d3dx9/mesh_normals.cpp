/*
 * Accumulates weighted face normals per vertex in a separate array, then normalises each sum into
 * the mesh. Vertices are joined only through shared indices, so duplicates at one position get
 * separate normals.
 */
#include "platform/d3dx9/mesh_normals.h"

#include "platform/d3dx9/mesh_triangle.h"

#include <vector>

MeshStatus ComputeNormals(CpuMesh& mesh)
{
    if (!mesh.Has(kMeshNormal))
        return MeshFailure(MeshErrorCode::MissingElement, mesh.sourceName,
                           "cannot compute normals: the vertex layout has no normal");
    std::vector<D3DXVECTOR3> sums(mesh.VertexCount(), D3DXVECTOR3(0, 0, 0));
    for (uint32_t f = 0; f < mesh.FaceCount(); ++f)
    {
        const uint32_t* corner = &mesh.indices[3 * f];
        const D3DXVECTOR3 p[3] = {mesh.Vector3(corner[0], kMeshPosition), mesh.Vector3(corner[1], kMeshPosition),
                                  mesh.Vector3(corner[2], kMeshPosition)};
        const D3DXVECTOR3 normal = FrontNormal(p[0], p[1], p[2]);
        // A square's corner weighs 90 degrees whole, or 45 + 45 when the diagonal splits it.
        for (int c = 0; c < 3; ++c)
            sums[corner[c]] += normal * CornerAngle(p[c], p[(c + 1) % 3], p[(c + 2) % 3]);
    }
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
    {
        D3DXVECTOR3 normal;
        D3DXVec3Normalize(&normal, &sums[v]);
        // A normalised vector has length near 1 or 0, so 0.5 separates the two.
        if (!IsFiniteVector(normal) || D3DXVec3Length(&normal) < 0.5f)
            normal = D3DXVECTOR3(0, 1, 0);
        mesh.SetVector3(v, kMeshNormal, normal);
    }
    mesh.zeroFilled &= ~uint32_t(kMeshNormal);
    return {};
}
