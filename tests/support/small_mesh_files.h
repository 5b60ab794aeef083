// Agent meshes of a few triangles, as users make them: .x files in any
// encoding, each with texture coordinates so that the program can prepare
// them, fewer triangles than the program's small mesh or about as many.
#pragma once

#include "x_file_writer.h"

#include <string>

// One triangle, 3 units wide, facing -z.
std::string TriangleXFile(XEncoding encoding);

// A cube from -1.5 to 1.5: eight shared corners, six quads, so 12 triangles;
// with a MeshVertexColors object when bVertexColours.
std::string CubeXFile(XEncoding encoding, bool bVertexColours = false);

// A flat strip of nTriangles triangles in the plane z = 0, 4 units long,
// every one facing -z.
std::string StripXFile(unsigned nTriangles, XEncoding encoding = XEncoding::Text);
