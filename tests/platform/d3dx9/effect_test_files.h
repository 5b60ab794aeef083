// Effect files made by the tests: the constructs a hostile file repeats, by
// count, each naming blocks that compile.
#pragma once

#include <cstddef>
#include <string>

// One vertex block and one fragment block, with the parameter they read.
inline std::string EffectBlockPair(const std::string& vertexName = "V", const std::string& fragmentName = "F")
{
    return "float4 g_Colour;\n"
           "glsl vertex " +
           vertexName +
           " {{\nlayout(location = D3D9_POSITION0) in vec3 inPosition;\n"
           "void main() { gl_Position = vec4(inPosition, 1.0); }\n}}\n"
           "glsl fragment " +
           fragmentName + " {{\nout vec4 outColor;\nvoid main() { outColor = g_Colour; }\n}}\n";
}

inline std::string PassOf(const std::string& name, const std::string& vertexName = "V")
{
    return "pass " + name + " { vertex = " + vertexName + "; fragment = F; }\n";
}

// nTechniques techniques of nPasses passes each, every pass naming V and F.
inline std::string EffectOfTechniques(size_t nTechniques, size_t nPasses)
{
    std::string text = EffectBlockPair();
    for (size_t t = 0; t < nTechniques; ++t)
    {
        text += "technique T" + std::to_string(t) + " {\n";
        for (size_t p = 0; p < nPasses; ++p)
            text += PassOf("P" + std::to_string(p));
        text += "}\n";
    }
    return text;
}

// nParameters declarations that no block reads.
inline std::string UnreadParameters(size_t nParameters)
{
    std::string text;
    for (size_t i = 0; i < nParameters; ++i)
        text += "float4x4 g_m" + std::to_string(i) + ";\n";
    return text;
}

// nExtra parameters besides g_Colour, then one technique of one pass.
inline std::string EffectOfExtraParameters(size_t nExtra)
{
    return UnreadParameters(nExtra) + EffectOfTechniques(1, 1);
}

// One technique whose nPrograms passes each name a vertex block of their own,
// after a common block of nCommonBytes bytes of functions.
inline std::string EffectOfPrograms(size_t nPrograms, size_t nCommonBytes = 0)
{
    std::string text = EffectBlockPair("V");
    if (nCommonBytes > 0)
    {
        text += "glsl common {{\n";
        const size_t nEnd = text.size() + nCommonBytes;
        for (size_t i = 0; text.size() < nEnd; ++i)
            text += "float Twice" + std::to_string(i) + "(float x) { return 2.0 * x; }\n";
        text += "}}\n";
    }
    for (size_t i = 1; i < nPrograms; ++i)
    {
        text += "glsl vertex V" + std::to_string(i) +
                " {{\nlayout(location = D3D9_POSITION0) in vec3 inPosition;\n"
                "void main() { gl_Position = vec4(inPosition, " +
                std::to_string(i) + ".0); }\n}}\n";
    }
    text += "technique T {\n" + PassOf("P0");
    for (size_t i = 1; i < nPrograms; ++i)
        text += PassOf("P" + std::to_string(i), "V" + std::to_string(i));
    return text + "}\n";
}
