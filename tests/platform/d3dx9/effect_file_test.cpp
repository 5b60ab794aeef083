/*
 * Parses effect text and checks the resulting description, the GLSL built from it and the exact
 * wording of each refusal. No device is needed: ParseEffectFile fills an EffectDescription or an
 * error string, and the lookups and BuildStageSource work on that description. Large inputs are
 * generated with a known number of lines, so the expected line numbers follow from arithmetic.
 * Tests of long lists pass kLongLists to lift the limits, while the others run with the loader's
 * own.
 */
#include "platform/d3dx9/effect_file.h"

#include "effect_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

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
    EXPECT_EQ(effect.techniques[1].passes[1].vertexBlock, "VS_A");

    const EffectCodeBlock* pVertex = effect.FindBlock(EffectStage::Vertex, "VS_A");
    ASSERT_NE(pVertex, nullptr);
    // A block's line is the one its opening braces stand on, not the first line of GLSL after
    // them.
    EXPECT_EQ(pVertex->nFirstLine, 10);
    const std::string source = BuildStageSource(effect, *pVertex);
    // The built source carries no version line, which GLSL wants ahead of any other code, so
    // whoever compiles the source has to put one in front.
    EXPECT_EQ(source.find("#version"), std::string::npos);
    EXPECT_NE(source.find("uniform mat4 g_mViewProj;"), std::string::npos);
    EXPECT_NE(source.find("uniform sampler2D g_MeshTexture;"), std::string::npos);
    EXPECT_NE(source.find("#line 6\n"), std::string::npos);   // the common block
    EXPECT_NE(source.find("#line 10\n"), std::string::npos);  // the vertex block
    // GLSL needs a function declared before it is called, so the common block has to come before
    // the stage's own code.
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
        {"technique cut off", vs + "technique T { pass P { vertex = V;",
         "line 3: expected 'vertex', 'fragment' or '}' in pass 'P'"},
        {"duplicate technique",
         vs + "technique T { pass P { vertex = V; fragment = F; } }\ntechnique T { pass P { vertex = V; fragment = F; "
              "} }",
         "line 4: technique 'T' is defined twice"},
    };
    for (const Case& c : cases)
    {
        EffectDescription effect;
        std::string error;
        EXPECT_FALSE(ParseEffectFile(c.text, &effect, &error)) << c.szName;
        EXPECT_EQ(error, c.expectedError) << c.szName;
        // Holds for the duplicate technique too, where one whole technique was read before the
        // error: a failed parse hands back no part of the effect.
        EXPECT_TRUE(effect.techniques.empty()) << c.szName;
    }
}

// Far above the loader's own: the tests of long lists are of the lookups by
// name, not of the limits.
constexpr EffectLimits kLongLists{.nMaxTechniques = 100000,
                                  .nMaxPasses = 100000,
                                  .nMaxParameters = 100000,
                                  .nMaxPrograms = 100000,
                                  .nMaxProgramSourceBytes = size_t{1} << 30};

// Runs parallel to kTypes: the generator picks the name and the test the type with the same i % 5,
// so both lists must keep the same order and length.
const char* const kTypeNames[] = {"float", "float3", "float4", "float4x4", "texture"};
const EffectParameterType kTypes[] = {EffectParameterType::Float, EffectParameterType::Float3,
                                      EffectParameterType::Float4, EffectParameterType::Float4x4,
                                      EffectParameterType::Texture};

// Five padded digits give every name up to p99999 the same length, which keeps the size of the
// generated text predictable.
std::string ParameterName(int i)
{
    char szName[16];
    std::snprintf(szName, sizeof(szName), "p%05d", i);
    return szName;
}

// One comment line, then nParameters declarations, one a line, of every type
// in turn, then a pass of one vertex and one fragment block.
std::string EffectOfParameters(int nParameters)
{
    // This line moves parameter i to line i + 2.
    std::string text = "// generated\n";
    for (int i = 0; i < nParameters; ++i)
        text += std::string(kTypeNames[i % 5]) + " " + ParameterName(i) + ";\n";
    return text + "glsl vertex V {{ }}\nglsl fragment F {{ }}\ntechnique T { pass P { vertex = V; fragment = F; } }\n";
}

TEST(EffectFile, SixtyFourThousandParametersParseInOrderAndAreFoundByName)
{
    constexpr int kParameters = 64000;
    const std::string text = EffectOfParameters(kParameters);
    // Five declarations take 77 bytes, so 64000 take 985600, a little below the 1048576 allowed.
    // Longer names or more parameters would soon go past it.
    ASSERT_LT(text.size(), size_t{1} << 20) << "the loader reads effect files of up to 1 MiB";
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(ParseEffectFile(text, &effect, &error, kLongLists)) << error;

    ASSERT_EQ(effect.parameters.size(), size_t{kParameters});
    for (int i = 0; i < kParameters; ++i)
    {
        const EffectParameter& parameter = effect.parameters[i];
        ASSERT_EQ(parameter.name, ParameterName(i));
        ASSERT_EQ(parameter.type, kTypes[i % 5]) << parameter.name;
        // Compares addresses, so the lookup must return the element inside the vector, not an
        // equal one elsewhere.
        ASSERT_EQ(effect.FindParameter(parameter.name), &parameter);
    }
    // The last parameter is p63999, so this is the first name that does not exist.
    EXPECT_EQ(effect.FindParameter("p64000"), nullptr);
    EXPECT_EQ(effect.FindBlock(EffectStage::Vertex, "V")->nFirstLine, kParameters + 2);
    const std::string source = BuildStageSource(effect, *effect.FindBlock(EffectStage::Fragment, "F"));
    EXPECT_NE(source.find("uniform float p00000;\nuniform vec3 p00001;\n"), std::string::npos);
    // 63998 % 5 is 3, a float4x4 that becomes mat4, and 63999 % 5 is 4, a texture that becomes
    // sampler2D.
    EXPECT_NE(source.find("uniform mat4 p63998;\nuniform sampler2D p63999;\n"), std::string::npos);
}

TEST(EffectFile, DuplicatesAmongSixtyFourThousandParametersAreFound)
{
    constexpr int kParameters = 64000;
    struct Case
    {
        const char* szName;
        std::string duplicate;
        std::string expectedError;
    };
    // The parameter p31415 was declared as a float, since 31415 % 5 is 0, so the third case shows
    // that a name alone makes a duplicate, whatever the type.
    const Case cases[] = {
        {"the first again", "float p00000;", "line 64005: parameter 'p00000' is declared twice"},
        {"the last again", "texture p63999;", "line 64005: parameter 'p63999' is declared twice"},
        {"a middle one as another type", "float4x4 p31415;", "line 64005: parameter 'p31415' is declared twice"},
    };
    for (const Case& c : cases)
    {
        EffectDescription effect;
        std::string error;
        // The duplicate follows the technique, so a declaration is still read, and still checked,
        // after techniques.
        EXPECT_FALSE(ParseEffectFile(EffectOfParameters(kParameters) + c.duplicate, &effect, &error, kLongLists))
            << c.szName;
        EXPECT_EQ(error, c.expectedError) << c.szName;
        EXPECT_TRUE(effect.parameters.empty()) << c.szName;
    }
}

TEST(EffectFile, BlocksAreNamedWithinTheirStageAndTechniquesByName)
{
    // Thousands of blocks and techniques, every pass naming its own pair.
    constexpr int kTechniques = 2000;
    std::string text;
    for (int i = 0; i < kTechniques; ++i)
    {
        const std::string n = std::to_string(i);
        // The same name in both stages is two blocks.
        text += "glsl vertex B" + n + " {{ }}\nglsl fragment B" + n + " {{ }}\n";
        // Each round adds three lines: the vertex block on 3i + 1, the fragment block on 3i + 2
        // and the technique on 3i + 3.
        text += "technique T" + n + " { pass P { vertex = B" + n + "; fragment = B" + n + "; } }\n";
    }
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(ParseEffectFile(text, &effect, &error, kLongLists)) << error;
    ASSERT_EQ(effect.blocks.size(), size_t{2 * kTechniques});
    ASSERT_EQ(effect.techniques.size(), size_t{kTechniques});
    for (int i = 0; i < kTechniques; ++i)
    {
        const std::string n = std::to_string(i);
        const EffectCodeBlock* pVertex = effect.FindBlock(EffectStage::Vertex, "B" + n);
        const EffectCodeBlock* pFragment = effect.FindBlock(EffectStage::Fragment, "B" + n);
        ASSERT_NE(pVertex, nullptr) << n;
        ASSERT_NE(pFragment, nullptr) << n;
        EXPECT_EQ(pVertex->stage, EffectStage::Vertex);
        EXPECT_EQ(pFragment->stage, EffectStage::Fragment);
        EXPECT_EQ(pVertex->nFirstLine, 3 * i + 1);
        EXPECT_EQ(pFragment->nFirstLine, 3 * i + 2);
        ASSERT_EQ(effect.FindTechnique("T" + n), &effect.techniques[i]);
    }
    // B0 exists in both other stages, yet a lookup in the common stage must not fall back to them.
    EXPECT_EQ(effect.FindBlock(EffectStage::Common, "B0"), nullptr);

    const std::string again = "technique T1999 { pass P { vertex = B0; fragment = B0; } }";
    EXPECT_FALSE(ParseEffectFile(text + again, &effect, &error, kLongLists));
    EXPECT_EQ(error, "line 6001: technique 'T1999' is defined twice");
}

TEST(EffectFile, PassesNamingTheSameBlocksShareOneProgram)
{
    // Both pairs begin with the declaration of g_Colour, and a second one would be refused as a
    // duplicate. The sizeof counts the 16 characters and the terminating null, 17 in all, which is
    // exactly the line with its newline.
    const std::string text = EffectBlockPair("V", "F") + EffectBlockPair("W", "G").substr(sizeof("float4 g_Colour;")) +
                             "technique A { pass P0 { vertex = V; fragment = F; }\n"
                             "              pass P1 { fragment = F; vertex = V; } }\n"
                             "technique B { pass P0 { vertex = W; fragment = F; }\n"
                             "              pass P1 { vertex = V; fragment = G; }\n"
                             "              pass P2 { vertex = V; fragment = F; } }\n";
    EffectDescription effect;
    std::string error;
    ASSERT_TRUE(ParseEffectFile(text, &effect, &error)) << error;
    ASSERT_EQ(effect.programs.size(), 3u) << "V+F, W+F and V+G";
    // One row for each technique, one number for each pass: V+F is program 0, W+F is 1, V+G is 2,
    // and the last pass comes back to 0. Technique A has two passes, so the third entry of its row
    // is not read.
    const size_t expected[2][3] = {{0, 0}, {1, 2, 0}};
    for (size_t t = 0; t < 2; ++t)
    {
        for (size_t p = 0; p < effect.techniques[t].passes.size(); ++p)
            EXPECT_EQ(effect.techniques[t].passes[p].nProgram, expected[t][p]) << "technique " << t << ", pass " << p;
    }
    // Each program is of its own pair, and named after the first pass that uses it.
    const EffectProgram& wf = effect.programs[1];
    EXPECT_EQ(effect.blocks[wf.nVertexBlock].name, "W");
    EXPECT_EQ(effect.blocks[wf.nFragmentBlock].name, "F");
    EXPECT_EQ(wf.nFirstTechnique, 1u);
    EXPECT_EQ(wf.nFirstPass, 0u);
    EXPECT_EQ(wf.nFirstLine, 20);
    EXPECT_EQ(effect.blocks[effect.programs[2].nFragmentBlock].name, "G");
}

// The line of the first place where `what` appears in the text.
int LineOf(const std::string& text, const std::string& what)
{
    const size_t nAt = text.find(what);
    EXPECT_NE(nAt, std::string::npos) << what;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nAt), '\n'));
}

// Each limit with the loader's own numbers: the most it allows loads, one more
// is refused at the line that goes past it.
TEST(EffectFile, RefusesWhatGoesPastALimitAtItsLine)
{
    struct Case
    {
        const char* szName;
        std::string atLimit;
        std::string pastLimit;
        // Ends in a space where a number could go on, so that "technique T1 " does not match T10.
        std::string where;   // the text of a line at or before the one that goes past the limit
        int nLinesAfter;     // from that line to the one past the limit
        std::string reason;  // after "line N: "
    };
    // Two techniques of 129 passes show that passes are counted over the whole effect: T0 uses
    // 129, T1 may add 127 (P0 to P126), and P127 is refused, 1 + 127 lines below the start of T1.
    // For parameters, g_Colour comes after the extra ones: 4095 and itself make 4096, and with one
    // more extra it is the 4097th. In the last case the first program fits alone and the second
    // takes the sum past the limit.
    const Case cases[] = {
        {"techniques", EffectOfTechniques(64, 1), EffectOfTechniques(65, 1), "technique T64 ", 0,
         "technique 'T64' is past the limit of 64 techniques an effect may define"},
        {"passes in one technique", EffectOfTechniques(1, 256), EffectOfTechniques(1, 257), "pass P256 ", 0,
         "pass 'P256' is past the limit of 256 passes an effect may define"},
        {"passes of all techniques", EffectOfTechniques(64, 4), EffectOfTechniques(2, 129), "technique T1 ", 1 + 127,
         "pass 'P127' is past the limit of 256 passes an effect may define"},
        {"parameters", EffectOfExtraParameters(4095), EffectOfExtraParameters(4096), "float4 g_Colour;", 0,
         "parameter 'g_Colour' is past the limit of 4096 parameters an effect may declare"},
        {"programs", EffectOfPrograms(64), EffectOfPrograms(65), "pass P64 ", 0,
         "the program of pass 'P64' (a pair of vertex and fragment blocks of its own) is past the limit of 64 "
         "programs an effect may compile"},
        {"GLSL of the programs", EffectOfPrograms(1, 500 * 1000), EffectOfPrograms(2, 300 * 1000), "pass P1 ", 0,
         "the GLSL of the programs up to the one of this pass is past the limit of 1048576 bytes an effect may "
         "compile"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        EffectDescription effect;
        std::string error;
        EXPECT_TRUE(ParseEffectFile(c.atLimit, &effect, &error)) << error;
        EXPECT_FALSE(ParseEffectFile(c.pastLimit, &effect, &error));
        const int nLine = LineOf(c.pastLimit, c.where) + c.nLinesAfter;
        EXPECT_EQ(error, "line " + std::to_string(nLine) + ": " + c.reason);
        // The parse at the limit had just filled this same effect, so the failed one must also
        // clear what was there before.
        EXPECT_TRUE(effect.techniques.empty());
    }
}

// Tokens and names of the file reach a message escaped and cut, however long
// they are and whatever bytes they hold.
TEST(EffectFile, NamesAndTokensInMessagesAreEscapedAndCut)
{
    const std::string longName(1 << 20, 'N');
    // A name is cut to 80 characters and marked with three dots, so a name of a mebibyte cannot
    // swell the message.
    const std::string shown = std::string(80, 'N') + "...";
    const std::string pair = EffectBlockPair();
    struct Case
    {
        const char* szName;
        std::string text;
        std::string expectedError;
    };
    const Case cases[] = {
        {"an escape byte", "\x1b[2J", "line 1: expected a parameter type, 'glsl' or 'technique', found '\\x1b'"},
        {"a delete byte", "float4 a;\n\x7f", "line 2: expected a parameter type, 'glsl' or 'technique', found '\\x7f'"},
        {"a control byte where a semicolon belongs", "float a\x07", "line 1: expected ';', found '\\x07'"},
        {"a long type", longName + " a;",
         "line 1: expected a parameter type, 'glsl' or 'technique', found '" + shown + "'"},
        {"a long parameter declared twice", "float " + longName + ";\nfloat " + longName + ";",
         "line 2: parameter '" + shown + "' is declared twice"},
        {"a long technique defined twice",
         pair + "technique " + longName + " { " + PassOf("P") + "}\ntechnique " + longName + " { " + PassOf("P") + "}",
         "line 12: technique '" + shown + "' is defined twice"},
        {"a long block name that is missing", pair + "technique T { pass P { vertex = " + longName + "; } }",
         "line 10: pass 'P' names no vertex block '" + shown + "'"},
    };
    for (const Case& c : cases)
    {
        EffectDescription effect;
        std::string error;
        EXPECT_FALSE(ParseEffectFile(c.text, &effect, &error)) << c.szName;
        EXPECT_EQ(error, c.expectedError) << c.szName;
    }
}

}  // namespace
