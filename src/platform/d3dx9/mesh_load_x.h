// Loading DirectX .x files into a CpuMesh: text, binary and their MSZIP-
// compressed forms, with 32- or 64-bit floats. Every mesh of the frame hierarchy
// is placed by its frame's accumulated transform and the meshes are joined into
// one; materials and subsets are ignored, since the whole mesh is drawn with one
// call. Positions and the first texture coordinates are kept, and normals when
// every mesh of the file has them. Polygons become fans of triangles around
// their first corner. Nothing in the file is trusted: a bad file gives a status
// whose message names the file, the line or byte and the reason.
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The largest .x file the loader reads: meshes are small, and a larger file is
// not read at all.
constexpr size_t kMaxMeshFileBytes = 64u << 20;

// A compressed file may inflate to at most this many times its own size (and
// no more than an uncompressed file may hold). Meshes deflate to a fifth or a
// tenth; a far higher ratio is a small file that would take as long to load as
// one of its inflated size.
constexpr size_t kMaxInflationRatio = 128;

// Reads the regular file at path (at most kMaxMeshFileBytes) and loads it.
MeshStatus LoadMeshFromXFile(const std::string& path, CpuMesh& out);

// The same from bytes in memory; `name` names them in messages.
MeshStatus LoadMeshFromXMemory(const uint8_t* data, size_t size, const std::string& name, CpuMesh& out);
