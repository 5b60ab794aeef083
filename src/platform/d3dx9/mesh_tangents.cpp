#include "platform/d3dx9/mesh_tangents.h"

#include "platform/d3dx9/mesh_triangle.h"

#include <vector>

namespace {

MeshStatus CheckLayout(const CpuMesh& mesh)
{
    if (!mesh.Has(kMeshTexcoord0) || (mesh.zeroFilled & kMeshTexcoord0))
        return MeshFailure(MeshErrorCode::MissingElement, mesh.sourceName,
                           "cannot compute tangents: the mesh has no texture coordinates");
    const struct
    {
        MeshElement element;
        const char* name;
    } required[] = {{kMeshNormal, "normal"}, {kMeshTangent, "tangent"}, {kMeshBinormal, "binormal"}};
    for (const auto& r : required)
    {
        if (!mesh.Has(r.element))
            return MeshFailure(MeshErrorCode::MissingElement, mesh.sourceName,
                               std::string("cannot compute tangents: the vertex layout has no ") + r.name);
    }
    return {};
}

// Below this fraction of its length, what is left of a vector projected onto a
// plane is taken for rounding noise (about a twentieth of a degree off the normal).
constexpr float kNoiseRatio = 1e-3f;

bool IsUsable(const D3DXVECTOR3& unit)
{
    return IsFiniteVector(unit) && D3DXVec3Length(&unit) > 0.5f;
}

struct TextureAxes
{
    std::vector<D3DXVECTOR3> alongU;
    std::vector<D3DXVECTOR3> alongV;
};

TextureAxes SumTextureAxes(const CpuMesh& mesh)
{
    TextureAxes sums{std::vector<D3DXVECTOR3>(mesh.VertexCount(), D3DXVECTOR3(0, 0, 0)),
                     std::vector<D3DXVECTOR3>(mesh.VertexCount(), D3DXVECTOR3(0, 0, 0))};
    for (uint32_t f = 0; f < mesh.FaceCount(); ++f)
    {
        const uint32_t* corner = &mesh.indices[3 * f];
        D3DXVECTOR3 p[3];
        const float* uv[3];
        for (int c = 0; c < 3; ++c)
        {
            p[c] = mesh.Vector3(corner[c], kMeshPosition);
            uv[c] = mesh.Element(corner[c], kMeshTexcoord0);
        }
        const D3DXVECTOR3 edge1 = p[1] - p[0];
        const D3DXVECTOR3 edge2 = p[2] - p[0];
        const float du1 = uv[1][0] - uv[0][0], dv1 = uv[1][1] - uv[0][1];
        const float du2 = uv[2][0] - uv[0][0], dv2 = uv[2][1] - uv[0][1];
        // Solving edge = du * dP/du + dv * dP/dv for both edges; the common
        // factor 1 / (du1 dv2 - du2 dv1) only scales, but its sign matters.
        const float det = du1 * dv2 - du2 * dv1;
        if (det == 0.0f || !std::isfinite(det))
            continue;
        const float sign = det > 0 ? 1.0f : -1.0f;
        D3DXVECTOR3 dPdu = (edge1 * dv2 - edge2 * dv1) * sign;
        D3DXVECTOR3 dPdv = (edge2 * du1 - edge1 * du2) * sign;
        D3DXVec3Normalize(&dPdu, &dPdu);
        D3DXVec3Normalize(&dPdv, &dPdv);
        if (!IsUsable(dPdu) || !IsUsable(dPdv))
            continue;
        for (int c = 0; c < 3; ++c)
        {
            const float weight = CornerAngle(p[c], p[(c + 1) % 3], p[(c + 2) % 3]);
            sums.alongU[corner[c]] += dPdu * weight;
            sums.alongV[corner[c]] += dPdv * weight;
        }
    }
    return sums;
}

}  // namespace

MeshStatus ComputeTangents(CpuMesh& mesh)
{
    const MeshStatus status = CheckLayout(mesh);
    if (!status.Ok())
        return status;
    const TextureAxes sums = SumTextureAxes(mesh);
    for (uint32_t v = 0; v < mesh.VertexCount(); ++v)
    {
        D3DXVECTOR3 normal = mesh.Vector3(v, kMeshNormal);
        D3DXVec3Normalize(&normal, &normal);
        if (!IsUsable(normal))
            normal = D3DXVECTOR3(0, 1, 0);
        // A sum of u directions that lies along the normal (two faces folded
        // toward each other) projects to rounding noise, whose direction means
        // nothing: normalised, it could come out along the normal itself.
        const D3DXVECTOR3 inPlane = sums.alongU[v] - normal * D3DXVec3Dot(&normal, &sums.alongU[v]);
        D3DXVECTOR3 tangent;
        D3DXVec3Normalize(&tangent, &inPlane);
        if (D3DXVec3Length(&inPlane) <= kNoiseRatio * D3DXVec3Length(&sums.alongU[v]) || !IsUsable(tangent))
            tangent = AnyPerpendicular(normal);
        D3DXVECTOR3 binormal;
        D3DXVec3Cross(&binormal, &normal, &tangent);
        if (D3DXVec3Dot(&binormal, &sums.alongV[v]) < 0)
            binormal = -binormal;
        mesh.SetVector3(v, kMeshTangent, tangent);
        mesh.SetVector3(v, kMeshBinormal, binormal);
    }
    mesh.zeroFilled &= ~uint32_t(kMeshTangent | kMeshBinormal);
    return {};
}
