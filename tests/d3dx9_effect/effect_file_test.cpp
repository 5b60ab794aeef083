/*
 * Feeds effect texts held in memory to ParseEffectFile and checks what comes back. One valid text
 * is followed from its parsed parameters, blocks and techniques to the GLSL that BuildStageSource
 * puts together for a single stage. A table of bad texts then pins the exact message and line
 * number for each kind of mistake.
 */
#include "platform/d3dx9/effect_file.h"

#include <gtest/gtest.h>

namespace {

const char* const kValidEffect = R"(// two techniques sharing a fragment block
float4x4 g_mViewProj;
float4 g_Color;   // tint
texture g_MeshTexture;

glsl common {{
vec4 Tint(vec4 c) { return c * g_Color; }
}}

glsl vertex VS_A {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
void main() { gl_Position = g_mViewProj * vec4(inPosition, 1.0); }
}}
glsl fragment PS {{
out vec4 outColor;
void main() { outColor = Tint(texture(g_MeshTexture, vec2(0.5))); }
}}

technique First { pass P0 { vertex = VS_A; fragment = PS; } }
technique Second
{
    pass P0 { vertex = VS_A; fragment = PS; }
    pass P1 { fragment = PS; vertex = VS_A; }
}
)";

TEST(EffectFile, ParsesParametersBlocksAndTechniques)
{
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(ParseEffectFile(kValidEffect, &effect, &error)) << error;

    ASSERT_EQ(effect.parameters.size(), 3u);
    EXPECT_EQ(effect.parameters[0].name, "g_mViewProj");
    EXPECT_EQ(effect.parameters[0].type, EffectParameterType::Float4x4);
    EXPECT_EQ(effect.parameters[2].type, EffectParameterType::Texture);
    ASSERT_EQ(effect.techniques.size(), 2u);
    EXPECT_EQ(effect.techniques[1].name, "Second");
    ASSERT_EQ(effect.techniques[1].passes.size(), 2u);
    // P1 names its fragment block before its vertex block, so this also shows that the two may
    // come in either order.
    EXPECT_EQ(effect.techniques[1].passes[1].vertexBlock, "VS_A");

    const EffectCodeBlock* pVertex = effect.FindBlock(EffectStage::Vertex, "VS_A");
    ASSERT_NE(pVertex, nullptr);
    EXPECT_EQ(pVertex->nFirstLine, 10);
    const std::string source = BuildStageSource(effect, *pVertex);
    // GLSL accepts #version only ahead of everything but comments and white space, so one has to
    // go in front of this text, not inside a block.
    EXPECT_EQ(source.find("#version"), std::string::npos);
    EXPECT_NE(source.find("uniform mat4 g_mViewProj;"), std::string::npos);
    EXPECT_NE(source.find("uniform sampler2D g_MeshTexture;"), std::string::npos);
    EXPECT_NE(source.find("#line 6\n"), std::string::npos);   // the common block
    EXPECT_NE(source.find("#line 10\n"), std::string::npos);  // the vertex block
    // The common block has to come first, since GLSL needs a function declared before the code
    // that calls it.
    EXPECT_LT(source.find("Tint"), source.find("inPosition"));
}

TEST(EffectFile, ReportsTheLineAndTheReason)
{
    struct Case
    {
        const char* szName;
        std::string text;
        std::string expectedError;
    };
    const std::string vs = "glsl vertex V {{ }}\nglsl fragment F {{ }}\n";
    const Case cases[] = {
        {"empty file", "", "line 1: the effect has no technique"},
        {"no technique", "float a;\n" + vs, "line 4: the effect has no technique"},
        {"unknown type", "float5 a;", "line 1: expected a parameter type, 'glsl' or 'technique', found 'float5'"},
        {"missing semicolon", "float a\nfloat b;", "line 2: expected ';', found 'float'"},
        {"duplicate parameter", "float a;\nfloat a;", "line 2: parameter 'a' is declared twice"},
        {"unclosed code block", "glsl vertex V {{\nvoid main(){}\n", "line 1: the code block is not closed with '}}'"},
        {"bad stage", "glsl geometry G {{ }}", "line 1: expected 'common', 'vertex' or 'fragment' after 'glsl'"},
        {"duplicate block", vs + "glsl vertex V {{ }}", "line 3: the vertex block 'V' is defined twice"},
        {"pass names a missing block", vs + "technique T { pass P { vertex = W; } }",
         "line 3: pass 'P' names no vertex block 'W'"},
        {"pass names a block of the other stage", vs + "technique T { pass P { vertex = F; } }",
         "line 3: pass 'P' names no vertex block 'F'"},
        {"pass without fragment", vs + "technique T {\n pass P { vertex = V; } }",
         "line 4: pass 'P' needs both a vertex and a fragment block"},
        {"technique without pass", vs + "technique T { }", "line 3: technique 'T' has no pass"},
        {"technique cut off", vs + "technique T { pass P { vertex = V;", "line 3: expected 'vertex', 'fragment' or '}' in pass 'P'"},
        {"duplicate technique",
         vs + "technique T { pass P { vertex = V; fragment = F; } }\ntechnique T { pass P { vertex = V; fragment = F; } }",
         "line 4: technique 'T' is defined twice"},
    };
    for (const Case& c : cases)
    {
        EffectDescription effect;
        std::string error;
        EXPECT_FALSE(ParseEffectFile(c.text, &effect, &error)) << c.szName;
        EXPECT_EQ(error, c.expectedError) << c.szName;
        // A failed parse must hand out no techniques, even when a good one came first, as in the
        // duplicate technique case.
        EXPECT_TRUE(effect.techniques.empty()) << c.szName;
    }
}

}  // namespace
