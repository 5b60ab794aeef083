/*
 * Builds the whole .x text in one string and returns it, leaving the writing to the caller.
 * Normals and texture coordinates are nested inside the Mesh block, and each list starts with its
 * count, which must match the entries that follow.
 */
#include "XFileWriter.h"

#include <cstdio>

namespace media {
namespace {

// Fixed six decimals: the text is the same on every run and every C library.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

// In .x text, list items end with ',' and the last one with ';' instead.
const char* ListEnd(std::size_t index, std::size_t count)
{
    return index + 1 == count ? ";" : ",";
}

// The member pointer selects positions or normals. Each component closes with its own ';' before
// the list separator, so an entry ends in ';,' and the last one in ';;'. An empty mesh writes just
// the count 0.
void AppendVectors(std::string& out, const Mesh& mesh, Vec3 MeshVertex::*member)
{
    const std::size_t count = mesh.vertices.size();
    out += "  " + std::to_string(count) + ";\n";
    for (std::size_t i = 0; i < count; ++i)
    {
        const Vec3 v = mesh.vertices[i].*member;
        out += "  " + Number(v.x) + ";" + Number(v.y) + ";" + Number(v.z) + ";" + ListEnd(i, count) + "\n";
    }
}

void AppendFaces(std::string& out, const Mesh& mesh)
{
    const std::size_t count = mesh.triangles.size();
    out += "  " + std::to_string(count) + ";\n";
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& t = mesh.triangles[i];
        out += "  3;" + std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + ";" +
               ListEnd(i, count) + "\n";
    }
}

}  // namespace

std::string WriteXFile(const Mesh& mesh, const std::string& meshName)
{
    std::string out = "xof 0303txt 0032\n\n";
    out += "Mesh " + meshName + " {\n";
    AppendVectors(out, mesh, &MeshVertex::position);
    AppendFaces(out, mesh);

    out += "\n  MeshNormals {\n";
    AppendVectors(out, mesh, &MeshVertex::normal);
    // The normals block carries its own face list. Each vertex holds one normal, so the position
    // indices serve again unchanged.
    AppendFaces(out, mesh);
    out += "  }\n";

    out += "\n  MeshTextureCoords {\n";
    const std::size_t count = mesh.vertices.size();
    out += "  " + std::to_string(count) + ";\n";
    for (std::size_t i = 0; i < count; ++i)
    {
        const MeshVertex& v = mesh.vertices[i];
        out += "  " + Number(v.u) + ";" + Number(v.v) + ";" + ListEnd(i, count) + "\n";
    }
    // Closes the texture coordinate block, then the Mesh block opened at the top.
    out += "  }\n}\n";
    return out;
}

}  // namespace media
