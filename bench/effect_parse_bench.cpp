// Parsing effect files of 1,000 to 64,000 parameters (64,000 is about the
// most that fit under the loader's 1 MiB cap), each with one vertex and one
// fragment block and a technique. The per_parameter figure stays flat when the
// parse is linear in the file's size. The loader refuses more than 4,096
// parameters; the parse is measured past that limit, lifted here, to show its
// growth.
#include "platform/d3dx9/effect_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

EffectLimits LiftedLimits()
{
    EffectLimits limits;
    limits.nMaxParameters = 64000;
    limits.nMaxProgramSourceBytes = size_t{64} << 20;
    return limits;
}

std::string EffectOfParameters(int64_t nParameters)
{
    static const char* const kTypes[] = {"float", "float3", "float4", "float4x4", "texture"};
    std::string text = "// generated\n";
    char szLine[64];
    for (int64_t i = 0; i < nParameters; ++i)
    {
        std::snprintf(szLine, sizeof(szLine), "%s p%05lld;\n", kTypes[i % 5], static_cast<long long>(i));
        text += szLine;
    }
    text += "glsl common {{ float Half(float x) { return x * 0.5; } }}\n"
            "glsl vertex VS {{ void main() { gl_Position = vec4(0.0); } }}\n"
            "glsl fragment PS {{ out vec4 c; void main() { c = vec4(Half(1.0)); } }}\n"
            "technique T { pass P0 { vertex = VS; fragment = PS; } }\n";
    return text;
}

void ParseEffect(benchmark::State& state)
{
    const int64_t nParameters = state.range(0);
    const std::string text = EffectOfParameters(nParameters);
    for (auto _ : state)
    {
        EffectDescription effect;
        std::string error;
        if (!ParseEffectFile(text, &effect, &error, LiftedLimits()))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(effect.parameters.data());
    }
    state.counters["per_parameter"] = benchmark::Counter(
        static_cast<double>(nParameters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The uniform declarations of every parameter, written for each stage.
void BuildVertexSource(benchmark::State& state)
{
    const int64_t nParameters = state.range(0);
    EffectDescription effect;
    std::string error;
    if (!ParseEffectFile(EffectOfParameters(nParameters), &effect, &error, LiftedLimits()))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const EffectCodeBlock& vertex = *effect.FindBlock(EffectStage::Vertex, "VS");
    for (auto _ : state)
    {
        const std::string source = BuildStageSource(effect, vertex);
        benchmark::DoNotOptimize(source.data());
    }
    state.counters["per_parameter"] = benchmark::Counter(
        static_cast<double>(nParameters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ParameterCounts(benchmark::internal::Benchmark* pBenchmark)
{
    for (int64_t nParameters = 1000; nParameters <= 64000; nParameters *= 2)
        pBenchmark->Arg(nParameters);
    pBenchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(ParseEffect)->Apply(ParameterCounts);
BENCHMARK(BuildVertexSource)->Apply(ParameterCounts);

}  // namespace
