// Our effect file format: parameter declarations, named GLSL 330 code blocks
// and techniques whose passes pair a vertex block with a fragment block.
//
//     // a comment runs to the end of its line
//     float4x4 g_mViewProj;          // also float4, float3, float, texture
//     glsl common {{ ...code shared by every stage... }}
//     glsl vertex VS_Main {{ ... }}
//     glsl fragment PS_Main {{ ... }}
//     technique Render { pass P0 { vertex = VS_Main; fragment = PS_Main; } }
//
// A code block runs from the "{{" that opens it to the next "}}". Every
// parameter becomes a uniform of that name in every stage; vertex inputs read
// the device's fixed attribute locations, D3D9_POSITION0 ... D3D9_COLOR0.
// Passes that name the same two blocks share one program.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

enum class EffectParameterType
{
    Float,
    Float3,
    Float4,
    Float4x4,
    Texture,
};

struct EffectParameter
{
    std::string name;
    EffectParameterType type;
};

enum class EffectStage
{
    Common,
    Vertex,
    Fragment,
};

struct EffectCodeBlock
{
    EffectStage stage;
    std::string name;  // empty for the common block
    std::string code;
    int nFirstLine;  // line of the file on which the code starts
};

struct EffectPass
{
    std::string name;
    std::string vertexBlock;
    std::string fragmentBlock;
    int nLine;
    size_t nProgram;  // place in EffectDescription::programs
};

// The pair of blocks one program is compiled from, made once for every pass
// that names it; places in EffectDescription::blocks.
struct EffectProgram
{
    size_t nVertexBlock;
    size_t nFragmentBlock;
    // The first pass that names the pair, which names the program in messages.
    size_t nFirstTechnique;
    size_t nFirstPass;
    int nFirstLine;
};

// The most one effect file may declare. Each is far above what a real effect
// holds (the program's own has 3 techniques, 3 passes, 3 programs and 12
// parameters); together they bound the time and memory of a load by a small
// multiple of the file's size, whatever the file holds.
struct EffectLimits
{
    size_t nMaxTechniques = 64;
    size_t nMaxPasses = 256;  // in all techniques together
    size_t nMaxParameters = 4096;
    size_t nMaxPrograms = 64;
    // The GLSL of every program's two stages together: compiling is the
    // costliest part of a load (a few microseconds a byte), and each program
    // compiles the parameters and the common block again. As much as the
    // largest effect file the loader reads.
    size_t nMaxProgramSourceBytes = size_t{1} << 20;
};

struct EffectTechnique
{
    std::string name;
    std::vector<EffectPass> passes;
};

// What a file declares, in the file's order. The Add functions keep an index by
// name beside each list, so that a lookup costs the same however long the list
// is; outside them the lists are only read.
struct EffectDescription
{
    std::vector<EffectParameter> parameters;
    std::vector<EffectCodeBlock> blocks;
    std::vector<EffectTechnique> techniques;
    std::vector<EffectProgram> programs;

    // The name must be free (for blocks: in their stage); look it up first.
    void AddParameter(EffectParameter parameter);
    void AddBlock(EffectCodeBlock block);
    void AddTechnique(EffectTechnique technique);

    const EffectParameter* FindParameter(const std::string& name) const;
    const EffectCodeBlock* FindBlock(EffectStage stage, const std::string& name) const;
    const EffectTechnique* FindTechnique(const std::string& name) const;

private:
    using NameIndex = std::unordered_map<std::string, size_t>;  // name to place in its list

    NameIndex m_ParameterIndex;
    std::array<NameIndex, 3> m_BlockIndex;  // by EffectStage
    NameIndex m_TechniqueIndex;
};

// Parses and checks the whole file: every name unique, every pass naming an
// existing block of the right stage, at least one technique, each with a pass,
// nothing beyond the limits. False with "line N: reason" in *pError otherwise;
// names and tokens of the file in the reason are quoted with QuoteFileText.
bool ParseEffectFile(const std::string& text, EffectDescription* pEffect, std::string* pError,
                     const EffectLimits& limits = EffectLimits());

// The GLSL source of one stage of a pass as the device's shader programs take it
// (the device adds the version line and the attribute locations): a uniform per
// parameter, the common block and the stage's block, with #line directives so
// that compiler messages name lines of the file.
std::string BuildStageSource(const EffectDescription& effect, const EffectCodeBlock& stageBlock);

// The GLSL type that a parameter of this type is declared with.
const char* GlslTypeName(EffectParameterType type);
