#include "Preview.h"

#include <stb_image_write.h>

namespace media {

bool WritePng(const std::string& path, const Image<Rgba8>& image)
{
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

Image<Rgba8> CubeCross(const std::array<Image<Rgba8>, kCubeFaceCount>& faces)
{
    const int n = faces[0].width;
    // Cell (column, row) of each face in a 4 x 3 grid, in face order +X, -X, +Y, -Y, +Z, -Z.
    const int cells[kCubeFaceCount][2] = {{2, 1}, {0, 1}, {1, 0}, {1, 2}, {1, 1}, {3, 1}};
    Image<Rgba8> cross(4 * n, 3 * n);
    for (Rgba8& p : cross.pixels)
        p = {40, 40, 48, 255};
    for (int f = 0; f < kCubeFaceCount; ++f)
    {
        for (int y = 0; y < n; ++y)
        {
            for (int x = 0; x < n; ++x)
                cross.At(cells[f][0] * n + x, cells[f][1] * n + y) = faces[f].At(x, y);
        }
    }
    return cross;
}

}  // namespace media
