// The part of a .x file that becomes a mesh: the frame tree with its transforms
// and the meshes in it, with their normals, texture coordinates and the
// materials of their faces. Templates, skinning, animations and every other
// object are passed over. The reader walks the file's nesting with a loop and
// a stack bounded by kMaxFrameDepth; every count is checked against the bytes
// left before anything is stored for it, and every index against its array.
#pragma once

#include "platform/d3dx9/d3dx9_math.h"
#include "platform/d3dx9/mesh_cpu.h"
#include "platform/d3dx9/x_file_tokens.h"

#include <cstdint>
#include <string>
#include <vector>

// Real hierarchies are a few dozen frames deep.
constexpr unsigned kMaxFrameDepth = 256;

// Real polygons have a handful of corners. A polygon becomes a fan of triangles
// that all share its first corner, and what is done with a mesh later costs
// more the more faces share a vertex.
constexpr uint32_t kMaxPolygonCorners = 4096;

constexpr uint32_t kNoTransform = UINT32_MAX;

struct XFrame
{
    uint32_t parent;     // frame 0, the root, is its own parent
    uint32_t transform;  // into XScene::transforms, or kNoTransform
};

struct XMesh
{
    std::string name;  // as messages show it

    uint32_t frame = 0;
    std::vector<D3DXVECTOR3> positions;
    uint32_t faceCount = 0;
    // Per face its corner count, then that many indices into `positions`.
    std::vector<uint32_t> faces;
    std::vector<D3DXVECTOR3> normals;
    // Shaped like `faces`, indexing `normals`; empty when the mesh has none.
    std::vector<uint32_t> normalFaces;
    // u, v per position; empty when the mesh has none.
    std::vector<float> texcoords;
    // The material of every face; empty when the mesh has one material.
    std::vector<uint32_t> faceMaterials;
};

struct XScene
{
    // In the order the frames open, so a parent comes before its children.
    // Frame 0 is the root: meshes outside every frame hang from it.
    std::vector<XFrame> frames;
    // Row-major, row vectors, as FrameTransformMatrix holds them.
    std::vector<D3DXMATRIX> transforms;
    // Meshes with at least one face, in the order of the file.
    std::vector<XMesh> meshes;
};

// "mesh 'name'", or "an unnamed mesh", for messages.
std::string MeshLabel(const XMesh& mesh);

// Reads the objects of `tokens` into `out`; `name` names the file in a failure.
MeshStatus ReadXScene(XTokenStream& tokens, const std::string& name, XScene& out);
