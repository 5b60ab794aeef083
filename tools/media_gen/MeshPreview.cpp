/*
 * Renders a mesh in software as a strip of four square panels, one per fixed orthographic camera.
 * In each panel DrawTriangle projects, culls and depth-tests the triangles and shades covered
 * pixels from the colour and normal maps; DrawEdges may then lay wireframe lines on top. Both
 * share one Canvas, whose depth buffer starts afresh for each panel, and the edges must come last
 * because they are tested against the finished depths.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Preview.h"

namespace media {
namespace {

// A left-handed camera: right x up = forward, as in Direct3D.
struct View
{
    Vec3 forward;
    Vec3 up;
    Vec3 right;
    Vec3 tint;
    bool edges;
};

// upHint need only be roughly up: the first cross product gives a right axis square to forward,
// and the second rebuilds the true up from those two. A hint parallel to forward would make right
// zero and collapse the picture to a point.
View MakeView(Vec3 forward, Vec3 upHint, Vec3 tint, bool edges)
{
    const Vec3 f = Normalize(forward);
    const Vec3 right = Normalize(Cross(upHint, f));
    return {f, Cross(f, right), right, tint, edges};
}

Vec3 Sample(const Image<Vec3>& image, float u, float v)
{
    const auto wrap = [](float t, int size) {
        const int i = static_cast<int>(std::floor(t * static_cast<float>(size)));
        return ((i % size) + size) % size;
    };
    return image.At(wrap(u, image.width), wrap(v, image.height));
}

struct Canvas
{
    Image<Rgba8>& image;
    // Indexed by panel pixel, without left; only writes to the shared image add that offset.
    std::vector<float> depth;
    int left;
    int size;
};

struct Projected
{
    float x, y, z;
};

// The panel spans 4.6 model units with the origin at its centre. With size 460 the scale is 100,
// so a point one unit up lands at y = 130. z stays in model units and grows away from the camera.
Projected Project(const View& view, Vec3 p, int size)
{
    const float scale = static_cast<float>(size) / 4.6f;
    const float half = 0.5f * static_cast<float>(size);
    return {half + Dot(p, view.right) * scale, half - Dot(p, view.up) * scale, Dot(p, view.forward)};
}

// Twice the signed area of a, b and the point, so the sign tells which side of the edge the point
// lies on.
float EdgeFunction(Projected a, Projected b, float x, float y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Tangent-space basis of one triangle: dP/du and dP/dv.
void TriangleTangents(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, Vec3& t, Vec3& bt)
{
    const Vec3 e1 = b.position - a.position;
    const Vec3 e2 = c.position - a.position;
    const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = c.u - a.u, dv2 = c.v - a.v;
    const float det = du1 * dv2 - du2 * dv1;
    // Degenerate texture coordinates give zero tangents instead of a division by zero, leaving the
    // vertex normal alone to steer the shading.
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    t = Normalize((e1 * dv2 - e2 * dv1) * inv);
    bt = Normalize((e2 * du1 - e1 * du2) * inv);
}

Rgba8 Shade(const View& view, Vec3 albedo, Vec3 normal)
{
    const Vec3 toLight = Normalize({-0.45f, 0.75f, -0.5f});
    const float diffuse = std::max(0.0f, Dot(normal, toLight));
    // The direction to the viewer is -forward at every pixel, since the view rays are parallel.
    const Vec3 halfway = Normalize(toLight - view.forward);
    const float specular = std::pow(std::max(0.0f, Dot(normal, halfway)), 40.0f) * 0.3f;
    const Vec3 c = albedo * view.tint * (0.2f + 0.85f * diffuse) + Vec3{specular, specular, specular};
    const auto byte = [](float f) { return static_cast<std::uint8_t>(Clamp01(f) * 255.0f + 0.5f); };
    return {byte(c.x), byte(c.y), byte(c.z), 255};
}

void DrawTriangle(Canvas& canvas, const View& view, const Mesh& mesh, const std::array<std::uint16_t, 3>& tri,
                  const Image<Vec3>& colour, const Image<Vec3>& normalMap)
{
    const MeshVertex* v[3] = {&mesh.vertices[tri[0]], &mesh.vertices[tri[1]], &mesh.vertices[tri[2]]};
    const Projected p[3] = {Project(view, v[0]->position, canvas.size), Project(view, v[1]->position, canvas.size),
                            Project(view, v[2]->position, canvas.size)};
    // Image rows grow downwards, so a clockwise triangle on screen has positive area here.
    const float area = EdgeFunction(p[0], p[1], p[2].x, p[2].y);
    // Drops faces turned away and those with no area, which also keeps the divisions by area below
    // valid.
    if (area <= 0.0f)
        return;
    Vec3 tangent, binormal;
    TriangleTangents(*v[0], *v[1], *v[2], tangent, binormal);

    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(canvas.size - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(canvas.size - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Each weight comes from the edge opposite its vertex, and the three sum to one.
            // Without perspective, plain linear blending of depth and texture coordinates is
            // exact.
            const float w0 = EdgeFunction(p[1], p[2], px, py) / area;
            const float w1 = EdgeFunction(p[2], p[0], px, py) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f)
                continue;
            const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
            float& stored = canvas.depth[static_cast<std::size_t>(y) * canvas.size + x];
            if (z >= stored)
                continue;
            stored = z;
            const float u = w0 * v[0]->u + w1 * v[1]->u + w2 * v[2]->u;
            const float tv = w0 * v[0]->v + w1 * v[1]->v + w2 * v[2]->v;
            const Vec3 n = Normalize(v[0]->normal * w0 + v[1]->normal * w1 + v[2]->normal * w2);
            // The tangents are constant over the triangle while n varies, so the part along n is
            // removed at each pixel.
            const Vec3 t = Normalize(tangent - n * Dot(n, tangent));
            const Vec3 b = Normalize(binormal - n * Dot(n, binormal));
            const Vec3 m = Sample(normalMap, u, tv);
            const Vec3 world = Normalize(t * m.x + b * m.y + n * m.z);
            canvas.image.At(canvas.left + x, y) = Shade(view, Sample(colour, u, tv), world);
        }
    }
}

void DrawEdges(Canvas& canvas, const View& view, const Mesh& mesh)
{
    for (const auto& tri : mesh.triangles)
    {
        Projected p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = Project(view, mesh.vertices[tri[i]].position, canvas.size);
        if (EdgeFunction(p[0], p[1], p[2].x, p[2].y) <= 0.0f)
            continue;
        for (int i = 0; i < 3; ++i)
        {
            const Projected a = p[i], b = p[(i + 1) % 3];
            // The added 1 keeps an edge seen end-on from dividing by zero below.
            const int steps = static_cast<int>(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))) + 1;
            for (int s = 0; s <= steps; ++s)
            {
                const float f = static_cast<float>(s) / static_cast<float>(steps);
                const int x = static_cast<int>(a.x + (b.x - a.x) * f), y = static_cast<int>(a.y + (b.y - a.y) * f);
                if (x < 0 || y < 0 || x >= canvas.size || y >= canvas.size)
                    continue;
                const float z = a.z + (b.z - a.z) * f;
                // Edges lie in the very surfaces that filled the depth buffer, so the 0.02 unit
                // allowance stops rounding from breaking the lines, while edges well behind a
                // nearer surface stay hidden.
                if (z <= canvas.depth[static_cast<std::size_t>(y) * canvas.size + x] + 0.02f)
                {
                    canvas.image.At(canvas.left + x, y) = {20, 90, 200, 255};
                }
            }
        }
    }
}

}  // namespace

Image<Rgba8> RenderMeshPreview(const Mesh& mesh, const Image<Vec3>& colour, const Image<Vec3>& normal, int viewSize)
{
    const Vec3 up{0.0f, 1.0f, 0.0f};
    const Vec3 white{1.0f, 1.0f, 1.0f};
    // The view from above looks along the y axis, so it needs a different up hint.
    const View views[4] = {
        MakeView({0.0f, 0.0f, 1.0f}, up, white, true),                       // from -z, nose to the right
        MakeView({0.0f, -1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, white, true),      // from above, nose up
        MakeView({1.0f, 0.0f, 0.0f}, up, white, true),                       // from behind
        MakeView({-0.75f, -0.45f, 0.55f}, up, {1.0f, 0.62f, 0.35f}, false),  // front quarter, tinted
    };
    Image<Rgba8> image(4 * viewSize, viewSize);
    for (Rgba8& p : image.pixels)
        p = {24, 30, 38, 255};
    for (int i = 0; i < 4; ++i)
    {
        Canvas canvas{
            image, std::vector<float>(static_cast<std::size_t>(viewSize) * viewSize, std::numeric_limits<float>::max()),
            i * viewSize, viewSize};
        for (const auto& tri : mesh.triangles)
            DrawTriangle(canvas, views[i], mesh, tri, colour, normal);
        if (views[i].edges)
            DrawEdges(canvas, views[i], mesh);
    }
    return image;
}

}  // namespace media
