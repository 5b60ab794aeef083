// Face adjacency: for every face three words, the face across each of its edges
// (corners 0-1, 1-2, 2-0) or kNoNeighbour.
#pragma once

#include "platform/d3dx9/mesh_cpu.h"

#include <cstdint>
#include <vector>

constexpr uint32_t kNoNeighbour = 0xFFFFFFFF;

// Two faces are neighbours when an edge of one joins the same two point
// representatives as an edge of the other. `pointReps` gives for every vertex
// the vertex that stands for all vertices at its place; empty means every
// vertex stands for itself. Where more than two faces share an edge, each takes
// the first other one in face order.
std::vector<uint32_t> AdjacencyFromPointReps(const CpuMesh& mesh, const std::vector<uint32_t>& pointReps);
