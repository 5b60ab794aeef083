// The floor for an instanced frame: the program's own agent draw alone (no
// sky, overlay, panel or text), with its effect, textures and instance count,
// straight through the device over an offscreen context, finished before the
// clock stops. The instances are a built flock seen from the program's start-up
// camera, so the same triangles reach the rasteriser as in the program's frame.
#include "app/AgentRenderer.h"
#include "flock/FlockStateBuild.h"
#include "foundation/DebugDraw.h"
#include "foundation/WorkerPool.h"
#include "platform/d3d9/d3d9_gl.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/win32/crt_random.h"
#include "render/AgentDraw.h"
#include "render/LoadMesh.h"
#include "render/SafeRelease.h"
#include "render/SceneView.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;

// The offscreen window and context, made once for the benchmark program.
bool MakeContext()
{
    static bool s_bMade = false;
    if (s_bMade)
        return true;
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* pWindow = SDL_CreateWindow("bare draw", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = pWindow ? SDL_GL_CreateContext(pWindow) : nullptr;
    s_bMade = context && SDL_GL_MakeCurrent(pWindow, context) == 0;
    return s_bMade;
}

std::wstring DataPath(const std::string& relative)
{
    const std::string path = std::string(VELORAN_DATA_DIR) + "/" + relative;
    return std::wstring(path.begin(), path.end());
}

// Everything the draw needs, made as the program's device callbacks make it.
struct InstancedScene
{
    IDirect3DDevice9* pDevice = nullptr;
    AgentResources resources;
    DWORD dwFaces = 0;
    std::vector<D3DXMATRIX> matrices;
    std::vector<D3DXCOLOR> colors;

    ~InstancedScene()
    {
        SafeRelease(resources.pEffect);
        SafeRelease(resources.pMeshBumpTexture);
        SafeRelease(resources.pMeshTexture);
        SafeRelease(resources.pInstanceVB);
        SafeRelease(resources.pMeshIB);
        SafeRelease(resources.pMeshVB);
        SafeRelease(resources.pInstanceDecl);
        SafeRelease(pDevice);
    }

    bool Create(int nAgents)
    {
        const D3D9GLDeviceDesc desc = {kWidth, kHeight, D3DFMT_D16, 3};
        if (FAILED(D3D9GLCreateDevice(desc, &pDevice)))
            return false;
        AgentResources& r = resources;
        return SUCCEEDED(pDevice->CreateVertexDeclaration(g_InstanceVertexElements, &r.pInstanceDecl)) &&
               SUCCEEDED(LoadMesh(pDevice, DataPath("Models/agent.x").c_str(), g_MeshVertexElements, &r.pMeshVB,
                                  &r.pMeshIB, &dwFaces, &r.dwNumMeshVertices, &r.dwNumMeshIndices)) &&
               SUCCEEDED(CreateInstanceBuffer(pDevice, nAgents, &r.pInstanceVB)) &&
               SUCCEEDED(LoadAgentEffect(pDevice, DataPath("Shaders/Instancing.fx").c_str(), &r.pEffect)) &&
               SUCCEEDED(LoadAgentTexture(pDevice, DataPath("Models/missile1-color.dds").c_str(), &r.pMeshTexture)) &&
               SUCCEEDED(
                   LoadAgentTexture(pDevice, DataPath("Models/missile1-normal.dds").c_str(), &r.pMeshBumpTexture)) &&
               SUCCEEDED(SetAgentAmbient(r.pEffect)) && BuildInstances(nAgents);
    }

    // The world matrices and colours of a freshly built flock, as the frame move makes them.
    bool BuildInstances(int nAgents)
    {
        DebugDraw debugDraw;
        crt_srand(1);
        WorkerPool workers(0);
        std::unique_ptr<FlockState> pFlock;
        if (BuildFlockState(nAgents, 10, workers, &pFlock) != FlockBuildResult::Built)
            return false;
        for (uint32_t nAgent = 0; nAgent < pFlock->AgentCount(); ++nAgent)
        {
            matrices.push_back(InstanceMatrix(pFlock->Heading(nAgent), pFlock->Position(nAgent)));
            colors.push_back(debugDraw.ColorFromIndex(static_cast<UINT>(pFlock->ColorIndexOf(nAgent))));
        }
        return true;
    }

    // The program's start-up view: the angled eye, pi/4 and the back buffer's shape.
    void SetCamera()
    {
        const D3DXVECTOR3 vEye(910, 900, -900), vAt(0, 0, 0), vUp(0, 1, 0);
        D3DXMATRIX mView, mProj;
        D3DXMatrixLookAtLH(&mView, &vEye, &vAt, &vUp);
        D3DXMatrixPerspectiveFovLH(&mProj, 0.785398f, static_cast<float>(kWidth) / kHeight, 1.0f, 5000.0f);
        SetSceneConstants(resources.pEffect, MakeSceneView(mView, mProj));
    }

    void Draw()
    {
        pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        pDevice->BeginScene();
        const AgentInstances instances{matrices.data(), colors.data(), static_cast<int>(matrices.size())};
        DrawAgents(pDevice, resources, instances, AgentDrawPath::Instanced);
        pDevice->EndScene();
        // llvmpipe works behind the call; the frame is done when the pixels are.
        glFinish();
    }
};

void BareInstancedDraw(benchmark::State& state)
{
    if (!MakeContext())
    {
        state.SkipWithError("no offscreen OpenGL context");
        return;
    }
    InstancedScene scene;
    if (!scene.Create(static_cast<int>(state.range(0))))
    {
        state.SkipWithError("the mesh, effect, textures or flock could not be made");
        return;
    }
    scene.SetCamera();
    for (auto _ : state)
        scene.Draw();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(scene.dwFaces) * static_cast<double>(scene.matrices.size());
}

}  // namespace

BENCHMARK(BareInstancedDraw)
    ->ArgName("agents")
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Unit(benchmark::kMillisecond);
