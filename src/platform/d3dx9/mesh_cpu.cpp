/*
 * Stores and reshapes interleaved vertices whose element offsets follow from the layout bits
 * alone. Stride and offsets are recomputed from those bits on each access and counted in floats,
 * not bytes. Changing a mesh's layout without rebuilding its vertices would therefore misread
 * them, which is why CloneWithLayout builds a new mesh.
 */
#include "platform/d3dx9/mesh_cpu.h"

#include <cassert>
#include <cstring>

namespace {

// Both the stride and the offsets walk this table, so its order is the order in memory.
constexpr MeshElement kElementOrder[] = {kMeshPosition, kMeshNormal, kMeshTangent, kMeshBinormal, kMeshTexcoord0};

uint32_t ElementFloats(MeshElement element)
{
    return element == kMeshTexcoord0 ? 2 : 3;
}

uint32_t StrideOf(uint32_t layout)
{
    uint32_t floats = 0;
    for (MeshElement element : kElementOrder)
        floats += (layout & element) ? ElementFloats(element) : 0;
    return floats;
}

uint32_t OffsetOf(uint32_t layout, MeshElement element)
{
    assert((layout & element) && "the mesh layout lacks this element; clone it with CloneWithLayout first");
    uint32_t offset = 0;
    for (MeshElement before : kElementOrder)
    {
        if (before == element)
            break;
        // With position, normal and texture coordinates present, the texture coordinates start at
        // 3 + 3 = 6.
        offset += (layout & before) ? ElementFloats(before) : 0;
    }
    return offset;
}

}  // namespace

uint32_t CpuMesh::Stride() const
{
    return StrideOf(layout);
}

float* CpuMesh::Element(uint32_t vertex, MeshElement element)
{
    return &vertices[size_t(vertex) * Stride() + OffsetOf(layout, element)];
}

const float* CpuMesh::Element(uint32_t vertex, MeshElement element) const
{
    return &vertices[size_t(vertex) * Stride() + OffsetOf(layout, element)];
}

D3DXVECTOR3 CpuMesh::Vector3(uint32_t vertex, MeshElement element) const
{
    const float* value = Element(vertex, element);
    return D3DXVECTOR3(value[0], value[1], value[2]);
}

void CpuMesh::SetVector3(uint32_t vertex, MeshElement element, const D3DXVECTOR3& value)
{
    float* target = Element(vertex, element);
    target[0] = value.x;
    target[1] = value.y;
    target[2] = value.z;
}

CpuMesh CloneWithLayout(const CpuMesh& mesh, uint32_t layout)
{
    CpuMesh out;
    out.sourceName = mesh.sourceName;
    out.layout = layout | kMeshPosition;
    // An element stays marked if the source had it marked, and becomes marked if the source lacks
    // it. Cloning position and normal to the full layout marks tangent, binormal and texture
    // coordinates.
    out.zeroFilled = (mesh.zeroFilled | ~mesh.layout) & out.layout;
    out.indices = mesh.indices;
    const uint32_t vertexCount = mesh.VertexCount();
    // Needs out.layout already set, since Stride() reads it.
    out.vertices.assign(size_t(vertexCount) * out.Stride(), 0.0f);
    for (MeshElement element : kElementOrder)
    {
        if (!mesh.Has(element) || !out.Has(element))
            continue;
        for (uint32_t v = 0; v < vertexCount; ++v)
            std::memcpy(out.Element(v, element), mesh.Element(v, element), ElementFloats(element) * sizeof(float));
    }
    return out;
}

bool FitsIndex16(const CpuMesh& mesh)
{
    // 65535 vertices still fit, as their highest index is 65534.
    return mesh.VertexCount() <= 0xFFFF;
}

MeshStatus MeshFailure(MeshErrorCode code, const std::string& sourceName, const std::string& reason)
{
    return MeshStatus{code, sourceName + ": " + reason};
}
