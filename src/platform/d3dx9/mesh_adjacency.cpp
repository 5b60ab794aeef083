/*
 * Matches faces across shared edges by sorting. Each index slot yields an edge record keyed by its
 * two point representatives; after the sort, each run of equal keys is one edge with the faces
 * that use it. The result has one word per index slot, so slot / 3 is the face in both arrays.
 */
#include "platform/d3dx9/mesh_adjacency.h"

#include <algorithm>
#include <cassert>
#include <utility>

std::vector<uint32_t> AdjacencyFromPointReps(const CpuMesh& mesh, const std::vector<uint32_t>& pointReps)
{
    assert((pointReps.empty() || pointReps.size() == mesh.VertexCount()) && "one point representative per vertex");
    auto rep = [&](uint32_t vertex) { return pointReps.empty() ? vertex : pointReps[vertex]; };

    // Every edge keyed by its two representatives, smaller first, so that both
    // windings of a shared edge sort next to each other.
    struct Edge
    {
        uint64_t key;
        uint32_t faceEdge;  // face * 3 + edge slot
    };
    std::vector<Edge> edges;
    edges.reserve(mesh.indices.size());
    for (uint32_t faceEdge = 0; faceEdge < mesh.indices.size(); ++faceEdge)
    {
        const uint32_t face = faceEdge / 3;
        const uint32_t a = rep(mesh.indices[faceEdge]);
        // The third edge wraps to the face's first corner: slot 5 (face 1) ends at slot 3.
        const uint32_t b = rep(mesh.indices[face * 3 + (faceEdge + 1) % 3]);
        // An edge whose ends share a representative is skipped, so its slot stays kNoNeighbour.
        if (a != b)
            edges.push_back(Edge{uint64_t(std::min(a, b)) << 32 | std::max(a, b), faceEdge});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.key != r.key ? l.key < r.key : l.faceEdge < r.faceEdge; });

    std::vector<uint32_t> adjacency(mesh.indices.size(), kNoNeighbour);
    for (size_t first = 0; first < edges.size();)
    {
        size_t last = first;
        while (last < edges.size() && edges[last].key == edges[first].key)
            ++last;
        for (size_t i = first; i < last; ++i)
        {
            const uint32_t face = edges[i].faceEdge / 3;
            for (size_t j = first; j < last; ++j)
            {
                // A face with two equal representatives can occur twice in one run, so faces are
                // compared, not slots.
                if (edges[j].faceEdge / 3 != face)
                {
                    adjacency[edges[i].faceEdge] = edges[j].faceEdge / 3;
                    break;
                }
            }
        }
        first = last;
    }
    return adjacency;
}
