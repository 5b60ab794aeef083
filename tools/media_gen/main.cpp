// media_gen: writes the program's media (agent mesh, its colour and normal maps,
// the star cube map) into a directory laid out like Data/. The same bytes come
// out on every run: all randomness is a fixed-seed generator of our own.
//
//   media_gen OUTPUT_DIR [--preview PREVIEW_DIR]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AgentMesh.h"
#include "DdsWriter.h"
#include "MipChain.h"
#include "Preview.h"
#include "StarSky.h"
#include "SurfaceMaps.h"
#include "XFileWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace media;

constexpr int kAgentMapSize = 512;
constexpr int kStarFaceSize = 512;
// Passed to RenderStarCube on each run; a different value would change the bytes of
// biggerStars.dds.
constexpr std::uint64_t kStarSeed = 0x5EED0F57A25ull;

bool WriteBytes(const fs::path& path, const void* data, std::size_t size)
{
    // An error here is dropped on purpose of flow: if the directory is missing the stream fails to
    // open, the write does nothing, and the one check below reports it.
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file)
        std::fprintf(stderr, "media_gen: cannot write %s\n", path.string().c_str());
    return static_cast<bool>(file);
}

bool WriteDds(const fs::path& path, const DdsTexture& texture)
{
    const std::vector<std::uint8_t> bytes = EncodeDds(texture);
    return WriteBytes(path, bytes.data(), bytes.size());
}

bool WritePreview(const fs::path& directory, const char* name, const Image<Rgba8>& image)
{
    std::error_code error;
    fs::create_directories(directory, error);
    const fs::path path = directory / name;
    if (WritePng(path.string(), image))
        return true;
    std::fprintf(stderr, "media_gen: cannot write preview %s\n", path.string().c_str());
    return false;
}

struct Options
{
    fs::path output;
    fs::path preview;  // empty: no previews
};

// Takes one output directory and an optional preview directory, in either order. A second
// positional argument, an unknown option or a missing output directory returns false, and main
// prints the usage line.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // A trailing --preview with no value fails this test, then fails the next one because it
        // starts with two dashes, so it is rejected rather than taken as the output directory.
        if (arg == "--preview" && i + 1 < argc)
        {
            options.preview = argv[++i];
        }
        else if (options.output.empty() && arg.rfind("--", 0) != 0)
        {
            options.output = arg;
        }
        else
        {
            return false;
        }
    }
    return !options.output.empty();
}

bool GenerateAgent(const Options& options)
{
    const Mesh mesh = BuildAgentMesh();
    // Checked before anything is written, so an inconsistent mesh leaves no agent files from this
    // run.
    if (const std::string fault = FindMeshFault(mesh); !fault.empty())
    {
        std::fprintf(stderr, "media_gen: agent mesh is inconsistent: %s\n", fault.c_str());
        return false;
    }
    const std::string xFile = WriteXFile(mesh, "Agent");
    // Both chains stay as Vec3 images, since the previews below need level 0 as well as the
    // encoded copies.
    std::vector<Image<Vec3>> colour = BuildColourMipChain(BakeColourMap(kAgentMapSize));
    std::vector<Image<Vec3>> normal = BuildNormalMipChain(BakeNormalMap(kAgentMapSize));

    const fs::path models = options.output / "Models";
    bool ok = WriteBytes(models / "agent.x", xFile.data(), xFile.size());
    // The write stands to the left of ok: with ok first, one failed file would short-circuit the
    // later writes. One image chain in the list makes this a plain texture, where the star cube
    // has one for each face.
    ok = WriteDds(models / "missile1-color.dds", {DdsFormat::Dxt1, {EncodeColourChain(colour)}}) && ok;
    // A8R8G8B8 takes 4 bytes a texel, so the 512 by 512 top level is 1 MiB; the DXT1 colour map
    // needs half a byte a texel, 128 KiB.
    ok = WriteDds(models / "missile1-normal.dds", {DdsFormat::A8R8G8B8, {EncodeNormalChain(normal)}}) && ok;
    if (!options.preview.empty())
    {
        ok = WritePreview(options.preview, "agent-color.png", EncodeColour(colour[0])) && ok;
        ok = WritePreview(options.preview, "agent-normal.png", EncodeNormal(normal[0])) && ok;
        ok = WritePreview(options.preview, "agent-views.png", RenderMeshPreview(mesh, colour[0], normal[0], 400)) && ok;
    }
    return ok;
}

bool GenerateStars(const Options& options)
{
    const std::array<Image<Vec3>, kCubeFaceCount> faces = RenderStarCube(kStarFaceSize, kStarSeed);
    DdsTexture cube{DdsFormat::Dxt1, {}};
    std::array<Image<Rgba8>, kCubeFaceCount> topLevels;
    for (int f = 0; f < kCubeFaceCount; ++f)
    {
        // Faces are appended in index order, so the order RenderStarCube returns is the order
        // EncodeDds receives.
        cube.faces.push_back(EncodeColourChain(BuildColourMipChain(faces[f])));
        topLevels[f] = cube.faces.back()[0];
    }
    bool ok = WriteDds(options.output / "Textures" / "biggerStars.dds", cube);
    if (!options.preview.empty())
        ok = WritePreview(options.preview, "stars-cross.png", CubeCross(topLevels)) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: media_gen OUTPUT_DIR [--preview PREVIEW_DIR]\n");
        return 2;
    }
    // Both results are taken before they are combined, so the stars are still made when the agent
    // fails. Either failure gives exit code 1; bad arguments give 2.
    const bool agentOk = GenerateAgent(options);
    const bool starsOk = GenerateStars(options);
    return agentOk && starsOk ? 0 : 1;
}
