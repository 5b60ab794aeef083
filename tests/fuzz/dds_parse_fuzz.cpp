// Feeds arbitrary bytes to the DDS parser, then through everything a loaded
// image goes through on its way to the device: mip-chain building, which
// decodes compressed images.
#include "platform/d3dx9/dds_mip_chain.h"
#include "platform/d3dx9/dds_parse.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DdsImage image;
    const DdsStatus status = ParseDds(data, size, "fuzz.dds", image);
    if (!status.Ok())
    {
        if (status.message.empty())
            std::abort();
        return 0;
    }
    if (image.levels.size() != size_t(image.faceCount) * image.levelCount)
        std::abort();
    const DdsImage chain = WithMipLevels(image, 0);
    const DdsLevel& last = chain.Level(chain.faceCount - 1, chain.levelCount - 1);
    if (last.width != 1 || last.height != 1 || last.bytes.size() != LevelByteSize(chain.format, 1, 1))
        std::abort();
    return 0;
}
