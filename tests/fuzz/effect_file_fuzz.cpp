// Feeds arbitrary text to the effect file parser, then builds the source of
// every stage of every pass, as an effect's creation does.
#include "platform/d3dx9/effect_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    EffectDescription effect;
    std::string error;
    if (!ParseEffectFile(text, &effect, &error))
    {
        // Every refusal says where and why, and leaves no half-read effect.
        if (error.rfind("line ", 0) != 0 || !effect.techniques.empty())
            std::abort();
        return 0;
    }
    for (const EffectTechnique& technique : effect.techniques)
    {
        for (const EffectPass& pass : technique.passes)
        {
            const EffectCodeBlock* pVertex = effect.FindBlock(EffectStage::Vertex, pass.vertexBlock);
            const EffectCodeBlock* pFragment = effect.FindBlock(EffectStage::Fragment, pass.fragmentBlock);
            if (!pVertex || !pFragment)
                std::abort();
            BuildStageSource(effect, *pVertex);
            BuildStageSource(effect, *pFragment);
        }
    }
    return 0;
}
