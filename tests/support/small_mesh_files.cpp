/*
 * Builds three small meshes as .x files in memory. Each function lists the vertices and faces of
 * one Mesh object through XFileWriter, nests the texture coordinates inside it, and lets Write
 * turn the same tokens into the encoding asked for. The last Close ends the Mesh itself, so nested
 * objects must be closed before it.
 */
#include "small_mesh_files.h"

#include <cstdint>
#include <vector>

std::string TriangleXFile(XEncoding encoding)
{
    XFileWriter x;
    // The last list reads as one face with 3 corners: vertices 0, 1 and 2.
    x.Open("Mesh", "Triangle").Integers({3}).Floats({-1.5, -1, 0, 0, 1.5, 0, 1.5, -1, 0}).Integers({1, 3, 0, 1, 2});
    x.Open("MeshTextureCoords").Integers({3}).Floats({0, 1, 0.5, 0, 1, 1}).Close();
    return x.Close().Write(encoding);
}

std::string CubeXFile(XEncoding encoding, bool bVertexColours)
{
    // Corner i sits at x = bit 0, y = bit 1, z = bit 2 of i; each side is
    // clockwise seen from outside.
    std::vector<double> corners;
    for (int i = 0; i < 8; ++i)
        corners.insert(corners.end(), {i & 1 ? 1.5 : -1.5, i & 2 ? 1.5 : -1.5, i & 4 ? 1.5 : -1.5});
    XFileWriter x;
    x.Open("Mesh", "Cube").Integers({8}).Floats(corners);
    // The leading 6 counts the faces; each face is a corner count and its indices, so 4, 2, 3, 1,
    // 0 is the side z = -1.5.
    x.Integers({6, 4, 2, 3, 1, 0, 4, 4, 5, 7, 6, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5, 4, 0, 1, 5, 4, 4, 2, 6, 7, 3});
    x.Open("MeshTextureCoords")
        .Integers({8})
        .Floats({0, 0, 1, 0, 0, 1, 1, 1, 0.25, 0.5, 0.75, 0.25, 0.5, 0.75, 0.9, 0.6});
    x.Close();
    if (bVertexColours)
    {
        x.Open("MeshVertexColors").Integers({8});
        // The factors scale each masked bit to 0 or 1: corner 6 gets 0, 1, 1 and alpha 1.
        for (uint32_t i = 0; i < 8; ++i)
            x.Integers({i}).Floats({(i & 1) * 1.0, (i & 2) * 0.5, (i & 4) * 0.25, 1.0});
        x.Close();
    }
    return x.Close().Write(encoding);
}

std::string StripXFile(unsigned nTriangles, XEncoding encoding)
{
    const unsigned nVertices = nTriangles + 2;
    // Two vertices share each x. 3 triangles give 5 vertices, a step of 4 / 2 = 2 and x = -2, -2,
    // 0, 0, 2.
    const double fStep = 4.0 / (nVertices / 2);
    std::vector<double> positions, texcoords;
    for (unsigned i = 0; i < nVertices; ++i)
    {
        positions.insert(positions.end(), {(i / 2) * fStep - 2.0, (i % 2) * 1.0, 0.0});
        texcoords.insert(texcoords.end(), {(i / 2) * fStep / 4.0, (i % 2) * 1.0});
    }
    std::vector<uint32_t> faces = {nTriangles};
    for (unsigned i = 0; i < nTriangles; ++i)
    {
        // Even faces go (i, i+1, i+2), odd ones the other way round: all clockwise from -z.
        if (i % 2 == 0)
            faces.insert(faces.end(), {3, i, i + 1, i + 2});
        else
            faces.insert(faces.end(), {3, i, i + 2, i + 1});
    }
    XFileWriter x;
    x.Open("Mesh", "Strip").Integers({nVertices}).Floats(positions).Integers(faces);
    x.Open("MeshTextureCoords").Integers({nVertices}).Floats(texcoords).Close();
    return x.Close().Write(encoding);
}
