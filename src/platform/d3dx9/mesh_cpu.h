// A triangle mesh held on the CPU, between the file and the device's buffers:
// interleaved float vertices with a described layout, and 32-bit indices, three
// per face, clockwise front faces in Direct3D's left-handed world.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"

#include <cstdint>
#include <string>
#include <vector>

// The elements a vertex may carry. Present elements are stored in this order, so
// a mesh with all of them has the 56-byte MeshVertex layout: POSITION, NORMAL,
// TANGENT, BINORMAL, TEXCOORD0.
enum MeshElement : uint32_t
{
    kMeshPosition = 1u << 0,
    kMeshNormal = 1u << 1,
    kMeshTangent = 1u << 2,
    kMeshBinormal = 1u << 3,
    kMeshTexcoord0 = 1u << 4,
};

constexpr uint32_t kMeshVertexLayout = kMeshPosition | kMeshNormal | kMeshTangent | kMeshBinormal | kMeshTexcoord0;

struct CpuMesh
{
    // Names the mesh's file in the messages of failing operations.
    std::string sourceName;
    // Bits of MeshElement; position is always present.
    uint32_t layout = kMeshPosition;
    // Elements that CloneWithLayout added as zeros and no file or computation
    // has filled since. Texture coordinates added this way are not texture
    // coordinates: tangents refuse them.
    uint32_t zeroFilled = 0;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;

    bool Has(MeshElement element) const { return (layout & element) != 0; }
    uint32_t Stride() const;  // floats per vertex
    uint32_t VertexCount() const { return uint32_t(vertices.size() / Stride()); }
    uint32_t FaceCount() const { return uint32_t(indices.size() / 3); }

    // The floats of one element of one vertex; the element must be present.
    float* Element(uint32_t vertex, MeshElement element);
    const float* Element(uint32_t vertex, MeshElement element) const;
    D3DXVECTOR3 Vector3(uint32_t vertex, MeshElement element) const;
    void SetVector3(uint32_t vertex, MeshElement element, const D3DXVECTOR3& value);
};

// The same vertices and faces in another layout: elements of both layouts are
// copied, new ones are zero and marked in `zeroFilled`.
CpuMesh CloneWithLayout(const CpuMesh& mesh, uint32_t layout);

// Whether every index fits a 16-bit index buffer. 0xFFFF is kept out of it, so a
// device that restarts primitives at that index never sees it as a vertex.
bool FitsIndex16(const CpuMesh& mesh);

enum class MeshErrorCode
{
    None,
    FileNotFound,
    ParseFailed,
    NoMesh,
    NoFaces,
    InvalidData,
    MissingElement,
};

// The outcome of a mesh operation: a code the caller can map to an HRESULT and one
// message that names the file and the reason.
struct MeshStatus
{
    MeshErrorCode code = MeshErrorCode::None;
    std::string message;

    bool Ok() const { return code == MeshErrorCode::None; }
};

MeshStatus MeshFailure(MeshErrorCode code, const std::string& sourceName, const std::string& reason);
