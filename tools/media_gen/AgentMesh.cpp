#include "AgentMesh.h"

#include <cassert>

#include "AgentLayout.h"

namespace media {
namespace {

namespace L = layout;

// Vertices of one smoothing group share normals where they share a position;
// separate groups meet at a hard edge.
class MeshBuilder
{
public:
    std::uint16_t AddVertex(Vec3 position, float u, float v, int smoothingGroup)
    {
        m_mesh.vertices.push_back({position, {}, u, v});
        m_groups.push_back(smoothingGroup);
        assert(m_mesh.vertices.size() <= 0xFFFF && "The agent mesh must fit 16-bit indices");
        return static_cast<std::uint16_t>(m_mesh.vertices.size() - 1);
    }

    // Orders the corners so the triangle's front (clockwise) side faces `outward`.
    void AddTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, Vec3 outward)
    {
        const Vec3 facing = FaceNormal(a, b, c);
        if (Dot(facing, outward) < 0.0f)
        {
            m_mesh.triangles.push_back({a, c, b});
        }
        else
        {
            m_mesh.triangles.push_back({a, b, c});
        }
    }

    void AddQuad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, Vec3 outward)
    {
        AddTriangle(a, b, c, outward);
        AddTriangle(a, c, d, outward);
    }

    // Each distinct facet around a vertex counts once, so a quad split in two does
    // not weigh twice as much as its neighbour.
    Mesh Finish()
    {
        for (std::size_t i = 0; i < m_mesh.vertices.size(); ++i)
        {
            std::vector<Vec3> facets;
            for (const auto& tri : m_mesh.triangles)
            {
                if (!TouchesSmoothly(tri, i))
                    continue;
                const Vec3 n = Normalize(FaceNormal(tri[0], tri[1], tri[2]));
                bool seen = false;
                for (const Vec3& f : facets)
                    seen = seen || Dot(f, n) > 0.9999f;
                if (!seen)
                    facets.push_back(n);
            }
            Vec3 sum;
            for (const Vec3& f : facets)
                sum += f;
            m_mesh.vertices[i].normal = Normalize(sum);
        }
        return m_mesh;
    }

private:
    Vec3 FaceNormal(std::uint16_t a, std::uint16_t b, std::uint16_t c) const
    {
        const Vec3 pa = m_mesh.vertices[a].position;
        return Cross(m_mesh.vertices[b].position - pa, m_mesh.vertices[c].position - pa);
    }

    bool TouchesSmoothly(const std::array<std::uint16_t, 3>& tri, std::size_t vertex) const
    {
        for (std::uint16_t corner : tri)
        {
            if (m_groups[corner] != m_groups[vertex])
                continue;
            const Vec3 d = m_mesh.vertices[corner].position - m_mesh.vertices[vertex].position;
            if (Dot(d, d) < 1e-10f)
                return true;
        }
        return false;
    }

    Mesh m_mesh;
    std::vector<int> m_groups;
};

enum SmoothingGroup
{
    kNoseGroup = 1,
    kBodyGroup,
    kCapGroup,
    kFirstTipGroup = 100,
    kFirstFinGroup = 200
};

Vec3 HullPoint(float x, int ridge)
{
    return Vec3{x, 0.0f, 0.0f} + L::RadialDirection(ridge) * L::kRadius;
}
float HullV(float ridgeOffset)
{
    return ridgeOffset / static_cast<float>(L::kSides) * L::kHullStripV;
}

// Ring of kSides + 1 vertices: the first and last sit on the same ridge, split at the seam.
std::vector<std::uint16_t> AddHullRing(MeshBuilder& builder, float x, float u, int group)
{
    std::vector<std::uint16_t> ring;
    for (int column = 0; column <= L::kSides; ++column)
    {
        ring.push_back(builder.AddVertex(HullPoint(x, column), u, HullV(static_cast<float>(column)), group));
    }
    return ring;
}

Vec3 SegmentOutward(int segment)
{
    return Normalize(L::RadialDirection(segment) + L::RadialDirection(segment + 1));
}

void AddNose(MeshBuilder& builder)
{
    const float baseU = L::NoseSlant() / L::HullLength();
    const std::vector<std::uint16_t> base = AddHullRing(builder, L::kNoseBaseX, baseU, kNoseGroup);
    for (int segment = 0; segment < L::kSides; ++segment)
    {
        // One tip vertex per segment, at the segment's middle in v, so the strip's
        // texture converges to the point without shearing.
        const std::uint16_t tip = builder.AddVertex(
            {L::kTipX, 0.0f, 0.0f}, 0.0f, HullV(static_cast<float>(segment) + 0.5f), kFirstTipGroup + segment);
        builder.AddTriangle(tip, base[segment], base[segment + 1], SegmentOutward(segment));
    }
}

void AddBody(MeshBuilder& builder)
{
    const float frontU = L::NoseSlant() / L::HullLength();
    const std::vector<std::uint16_t> front = AddHullRing(builder, L::kNoseBaseX, frontU, kBodyGroup);
    const std::vector<std::uint16_t> back = AddHullRing(builder, L::kTailX, 1.0f, kBodyGroup);
    for (int segment = 0; segment < L::kSides; ++segment)
    {
        builder.AddQuad(front[segment], front[segment + 1], back[segment + 1], back[segment], SegmentOutward(segment));
    }
}

// Seen from behind: v grows downwards (-y) and u grows towards -z, the unmirrored view.
void AddTailCap(MeshBuilder& builder)
{
    std::vector<std::uint16_t> rim;
    for (int ridge = 0; ridge < L::kSides; ++ridge)
    {
        const Vec3 p = HullPoint(L::kTailX, ridge);
        rim.push_back(builder.AddVertex(p, L::kCapCentreU - p.z * L::kCapUvPerUnit,
                                        L::kCapCentreV - p.y * L::kCapUvPerUnit, kCapGroup));
    }
    for (int k = 1; k + 1 < L::kSides; ++k)
        builder.AddTriangle(rim[0], rim[k], rim[k + 1], {-1.0f, 0.0f, 0.0f});
}

struct FinCorner
{
    float x;
    float span;
};

// A fin is a thin plate with two faces, each with its own vertices (opposite
// normals) and its own texture panel, laid out so both read unmirrored.
void AddFin(MeshBuilder& builder, int finIndex)
{
    const int ridge = 1 + 2 * finIndex;
    const Vec3 radial = L::RadialDirection(ridge);
    const Vec3 sideA = Cross(radial, {1.0f, 0.0f, 0.0f});
    const FinCorner corners[4] = {{L::kFinRootLeadX, 0.0f},
                                  {L::kFinRootTrailX, 0.0f},
                                  {L::kFinTipTrailX, L::kFinSpan},
                                  {L::kFinTipLeadX, L::kFinSpan}};
    for (int side = 0; side < 2; ++side)
    {
        const float u0 = side == 0 ? L::kFinSideAU : L::kFinSideBU;
        const float uPerChord = side == 0 ? L::kFinUvPerUnit : -L::kFinUvPerUnit;
        std::uint16_t ids[4];
        for (int i = 0; i < 4; ++i)
        {
            const Vec3 p = Vec3{corners[i].x, 0.0f, 0.0f} + radial * (L::kRadius + corners[i].span);
            const float chord = L::kFinRootLeadX - corners[i].x;
            ids[i] = builder.AddVertex(p, u0 + chord * uPerChord, L::kFinV + corners[i].span * L::kFinUvPerUnit,
                                       kFirstFinGroup + 2 * finIndex + side);
        }
        builder.AddQuad(ids[0], ids[1], ids[2], ids[3], side == 0 ? sideA : sideA * -1.0f);
    }
}

}  // namespace

Mesh BuildAgentMesh()
{
    MeshBuilder builder;
    AddNose(builder);
    AddBody(builder);
    AddTailCap(builder);
    for (int fin = 0; fin < 4; ++fin)
        AddFin(builder, fin);
    return builder.Finish();
}

std::string FindMeshFault(const Mesh& mesh)
{
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
    {
        const auto& tri = mesh.triangles[t];
        const MeshVertex& a = mesh.vertices[tri[0]];
        const MeshVertex& b = mesh.vertices[tri[1]];
        const MeshVertex& c = mesh.vertices[tri[2]];
        const Vec3 facing = Cross(b.position - a.position, c.position - a.position);
        const std::string name = "triangle " + std::to_string(t);
        if (Length(facing) < 1e-6f)
            return name + " is degenerate";
        for (const MeshVertex* corner : {&a, &b, &c})
        {
            if (Dot(facing, corner->normal) <= 0.0f)
                return name + " is wound against its vertex normals";
        }
        // dP/du x dP/dv has the sign of this determinant times the facing normal.
        const float det = (b.u - a.u) * (c.v - a.v) - (c.u - a.u) * (b.v - a.v);
        if (det <= 0.0f)
            return name + " has a mirrored or collapsed unwrap";
    }
    return {};
}

}  // namespace media
