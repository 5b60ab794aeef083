// The floor for an instanced frame: one instanced draw of the agent mesh with
// the program's effect, textures and instance count, straight through the
// device over an offscreen context, finished before the clock stops. The
// instances are a built flock seen from the program's start-up camera, so the
// same triangles reach the rasteriser as in the program's frame.
#include "app/FrameUpdate.h"
#include "flock/FlockAgent.h"
#include "flock/FlockBuild.h"
#include "foundation/DebugDraw.h"
#include "platform/d3d9/d3d9_gl.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/win32/crt_random.h"
#include "render/LoadMesh.h"
#include "render/MeshLayout.h"
#include "render/SafeRelease.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <string>

namespace {

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;

std::wstring DataPath(const std::string& relative)
{
    const std::string path = std::string(VELORAN_DATA_DIR) + "/" + relative;
    return std::wstring(path.begin(), path.end());
}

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

// Everything the draw needs, made as the program makes it.
struct InstancedScene
{
    IDirect3DDevice9* pDevice = nullptr;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    IDirect3DVertexBuffer9* pMeshVB = nullptr;
    IDirect3DIndexBuffer9* pMeshIB = nullptr;
    IDirect3DVertexBuffer9* pInstanceVB = nullptr;
    IDirect3DTexture9* pColorMap = nullptr;
    IDirect3DTexture9* pNormalMap = nullptr;
    ID3DXEffect* pEffect = nullptr;
    DWORD dwFaces = 0;
    DWORD dwVertices = 0;
    DWORD dwIndices = 0;
    UINT nInstances = 0;

    ~InstancedScene()
    {
        SafeRelease(pEffect);
        SafeRelease(pNormalMap);
        SafeRelease(pColorMap);
        SafeRelease(pInstanceVB);
        SafeRelease(pMeshIB);
        SafeRelease(pMeshVB);
        SafeRelease(pDecl);
        SafeRelease(pDevice);
    }

    bool Create(int nAgents)
    {
        const D3D9GLDeviceDesc desc = {kWidth, kHeight, D3DFMT_D16, 3};
        if (FAILED(D3D9GLCreateDevice(desc, &pDevice)))
            return false;
        pDevice->CreateVertexDeclaration(g_InstanceVertexElements, &pDecl);
        if (FAILED(LoadMesh(pDevice, DataPath("Models/agent.x").c_str(), g_MeshVertexElements, &pMeshVB, &pMeshIB,
                            &dwFaces, &dwVertices, &dwIndices)))
            return false;
        if (FAILED(D3DXCreateEffectFromFileW(pDevice, DataPath("Shaders/Instancing.fx").c_str(), nullptr, nullptr,
                                             D3DXSHADER_NO_PRESHADER, nullptr, &pEffect, nullptr)))
            return false;
        for (auto [szFile, ppTexture] : {std::pair{"Models/missile1-color.dds", &pColorMap},
                                         std::pair{"Models/missile1-normal.dds", &pNormalMap}})
        {
            if (FAILED(D3DXCreateTextureFromFileExW(pDevice, DataPath(szFile).c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                    D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                    D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture)))
                return false;
        }
        return FillInstances(nAgents);
    }

    // The instance records of a freshly built flock, as the frame render writes them.
    bool FillInstances(int nAgents)
    {
        DebugDraw debugDraw;
        crt_srand(1);
        if (BuildFlock(nAgents, 10) != FlockBuildResult::Built)
            return false;
        nInstances = static_cast<UINT>(g_Agents.size());
        pDevice->CreateVertexBuffer(nInstances * sizeof(InstanceData), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                    D3DPOOL_DEFAULT, &pInstanceVB, nullptr);
        void* pLocked = nullptr;
        if (!pInstanceVB || FAILED(pInstanceVB->Lock(0, 0, &pLocked, D3DLOCK_DISCARD)))
            return false;
        InstanceData* pRecords = static_cast<InstanceData*>(pLocked);
        for (UINT i = 0; i < nInstances; ++i)
        {
            const D3DXMATRIX m = InstanceMatrix(*g_Agents[i]);
            const D3DXCOLOR c = g_Agents[i]->GetColor();
            pRecords[i] = InstanceData{{m._11, m._21, m._31, m._41},
                                       {m._12, m._22, m._32, m._42},
                                       {m._13, m._23, m._33, m._43},
                                       {c.r, c.g, c.b, c.a}};
        }
        pInstanceVB->Unlock();
        DestroyFlock();
        return true;
    }

    // The program's start-up view: the angled eye, π/4 and the back buffer's shape.
    void SetCamera()
    {
        const D3DXVECTOR3 vEye(910, 900, -900), vAt(0, 0, 0), vUp(0, 1, 0);
        D3DXMATRIX mView, mProj, mViewInverse;
        D3DXMatrixLookAtLH(&mView, &vEye, &vAt, &vUp);
        D3DXMatrixPerspectiveFovLH(&mProj, 0.785398f, static_cast<float>(kWidth) / kHeight, 1.0f, 5000.0f);
        D3DXMatrixInverse(&mViewInverse, nullptr, &mView);
        const D3DXMATRIX mViewProj = mView * mProj;
        pEffect->SetMatrix("g_mViewProj", &mViewProj);
        pEffect->SetMatrix("g_mViewInverse", &mViewInverse);
        pEffect->SetTexture("g_MeshTexture", pColorMap);
        pEffect->SetTexture("g_MeshBumpTexture", pNormalMap);
        pEffect->SetTechnique("RenderSceneInstance");
    }

    void Draw()
    {
        pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        pDevice->BeginScene();
        pDevice->SetVertexDeclaration(pDecl);
        pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | nInstances);
        pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1u);
        pDevice->SetStreamSource(0, pMeshVB, 0, sizeof(MeshVertex));
        pDevice->SetStreamSource(1, pInstanceVB, 0, sizeof(InstanceData));
        pDevice->SetIndices(pMeshIB);
        UINT nPasses = 0;
        pEffect->Begin(&nPasses, 0);
        for (UINT nPass = 0; nPass < nPasses; ++nPass)
        {
            pEffect->BeginPass(nPass);
            pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, dwVertices, 0, dwIndices / 3);
            pEffect->EndPass();
        }
        pEffect->End();
        pDevice->SetStreamSourceFreq(0, 1);
        pDevice->SetStreamSourceFreq(1, 1);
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
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(scene.dwFaces) * scene.nInstances;
}

}  // namespace

BENCHMARK(BareInstancedDraw)->ArgName("agents")->Arg(1000)->Arg(10000)->UseRealTime()->MinTime(0.5)
    ->Unit(benchmark::kMillisecond);
