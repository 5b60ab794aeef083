// dxut-demo: the smallest program hosted by the framework. It opens a window
// (or runs with -headless), clears it and draws a 5 x 5 grid of turning,
// lit cubes with one instanced draw: the cube's vertices and indices in stream
// 0, one record per cube (three columns of its world matrix and its colour) in
// stream 1, refilled every frame through a discarding lock. The framework's
// options and hot keys all work: PAUSE stops the cubes, F3 swaps devices, a
// resize resets the device, ESC quits.
#include "platform/d3dx9/d3dx9_math.h"
#include "platform/dxut/dxut.h"

#include <cmath>
#include <cstdint>

namespace {

struct MeshVertex
{
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
};

// The world matrix without its last column (always 0, 0, 0, 1 for a rigid
// placement): the shader takes the dot product of (x, y, z, 1) with each.
struct InstanceRecord
{
    float worldColumns[3][4];
    D3DXCOLOR colour;  // r, g, b, a: the float4 that COLOR0 reads
};
static_assert(sizeof(InstanceRecord) == 64, "the declaration's stream 1 expects 64-byte records");

const D3DVERTEXELEMENT9 kInstancedDeclaration[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {1, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {1, 32, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    {1, 48, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END(),
};

constexpr const char* kInstancedVertexShader = R"(
layout(location = D3D9_POSITION0) in vec3 inPosition;
layout(location = D3D9_NORMAL0) in vec3 inNormal;
layout(location = D3D9_TEXCOORD1) in vec4 inWorldColumn0;
layout(location = D3D9_TEXCOORD2) in vec4 inWorldColumn1;
layout(location = D3D9_TEXCOORD3) in vec4 inWorldColumn2;
layout(location = D3D9_COLOR0) in vec4 inColour;
uniform mat4 g_mViewProj;
out vec3 vWorldNormal;
out vec4 vColour;
void main()
{
    vec4 position = vec4(inPosition, 1.0);
    vec4 normal = vec4(inNormal, 0.0);
    vec3 world = vec3(dot(position, inWorldColumn0), dot(position, inWorldColumn1), dot(position, inWorldColumn2));
    vWorldNormal = vec3(dot(normal, inWorldColumn0), dot(normal, inWorldColumn1), dot(normal, inWorldColumn2));
    vColour = inColour;
    gl_Position = g_mViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kLambertFragmentShader = R"(
in vec3 vWorldNormal;
in vec4 vColour;
uniform vec3 g_vLightDir;
out vec4 fragColor;
void main()
{
    const float kAmbient = 0.25;
    float fDiffuse = max(dot(normalize(vWorldNormal), -g_vLightDir), 0.0);
    fragColor = vec4(vColour.rgb * (kAmbient + (1.0 - kAmbient) * fDiffuse), vColour.a);
}
)";

constexpr int kGridSide = 5;
constexpr UINT kInstanceCount = kGridSide * kGridSide;
constexpr float kGridSpacing = 2.2f;
constexpr float kCubeHalfSize = 0.6f;
constexpr UINT kCubeFaces = 6;
constexpr UINT kCubeVertices = kCubeFaces * 4;
constexpr UINT kCubeTriangles = kCubeFaces * 2;
constexpr float kTurnsPerSecond = 0.1f;
constexpr float kTwoPi = 6.28318531f;

IDirect3DVertexDeclaration9* g_pInstancedDeclaration = nullptr;
IDirect3DShaderProgram9* g_pInstancedProgram = nullptr;
IDirect3DVertexBuffer9* g_pCubeVertices = nullptr;
IDirect3DIndexBuffer9* g_pCubeIndices = nullptr;
IDirect3DVertexBuffer9* g_pInstanceRecords = nullptr;

template <class T>
void ReleaseAndClear(T*& pObject)
{
    if (pObject)
        pObject->Release();
    pObject = nullptr;
}

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT, D3DFORMAT, bool, void*)
{
    return pCaps->PixelShaderVersion >= D3DPS_VERSION(2, 0);
}

bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pSettings, const D3DCAPS9*, void*)
{
    pSettings->pp.AutoDepthStencilFormat = D3DFMT_D16;
    return true;
}

// Four corners per face so that each face has its own normal. Seen from outside
// (looking along -normal), `right` points right and right x normal points up;
// the corners run clockwise, the front-face winding of Direct3D's default culling.
void WriteCubeFace(const D3DXVECTOR3& normal, const D3DXVECTOR3& right, MeshVertex* pCorners)
{
    D3DXVECTOR3 up;
    D3DXVec3Cross(&up, &right, &normal);
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (int i = 0; i < 4; ++i)
        pCorners[i] = {(normal + right * corners[i][0] + up * corners[i][1]) * kCubeHalfSize, normal};
}

void WriteCubeVertices(MeshVertex* pVertices)
{
    // Each face's normal and its right-hand direction: front, back, left, right, top, bottom.
    const D3DXVECTOR3 faces[kCubeFaces][2] = {
        {{0, 0, -1}, {1, 0, 0}}, {{0, 0, 1}, {-1, 0, 0}}, {{-1, 0, 0}, {0, 0, -1}},
        {{1, 0, 0}, {0, 0, 1}},  {{0, 1, 0}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}},
    };
    for (UINT face = 0; face < kCubeFaces; ++face)
        WriteCubeFace(faces[face][0], faces[face][1], pVertices + face * 4);
}

void WriteCubeIndices(uint16_t* pIndices)
{
    for (UINT face = 0; face < kCubeFaces; ++face)
    {
        const uint16_t first = static_cast<uint16_t>(face * 4);
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            pIndices[face * 6 + i] = static_cast<uint16_t>(first + quad[i]);
    }
}

HRESULT CreateCubeVertices(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(kCubeVertices * sizeof(MeshVertex), D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                             &g_pCubeVertices, nullptr);
    void* pLocked = nullptr;
    if (SUCCEEDED(hr))
        hr = g_pCubeVertices->Lock(0, 0, &pLocked, 0);
    if (FAILED(hr))
        return hr;
    WriteCubeVertices(static_cast<MeshVertex*>(pLocked));
    return g_pCubeVertices->Unlock();
}

HRESULT CreateCubeIndices(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateIndexBuffer(kCubeTriangles * 3 * sizeof(uint16_t), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                            D3DPOOL_MANAGED, &g_pCubeIndices, nullptr);
    void* pLocked = nullptr;
    if (SUCCEEDED(hr))
        hr = g_pCubeIndices->Lock(0, 0, &pLocked, 0);
    if (FAILED(hr))
        return hr;
    WriteCubeIndices(static_cast<uint16_t*>(pLocked));
    return g_pCubeIndices->Unlock();
}

// The cube, the declaration and the program survive device resets; only the
// instance buffer lives in the default pool.
HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*, void*)
{
    HRESULT hr = pDevice->CreateVertexDeclaration(kInstancedDeclaration, &g_pInstancedDeclaration);
    if (SUCCEEDED(hr))
        hr = pDevice->CreateShaderProgram("instanced cubes", kInstancedVertexShader, kLambertFragmentShader,
                                          &g_pInstancedProgram);
    if (SUCCEEDED(hr))
        hr = CreateCubeVertices(pDevice);
    if (SUCCEEDED(hr))
        hr = CreateCubeIndices(pDevice);
    return hr;
}

// A camera above and in front of the grid; the aspect follows the back buffer.
D3DXMATRIX ViewProjection(const D3DSURFACE_DESC& desc)
{
    const D3DXVECTOR3 eye(0.0f, 8.0f, -12.5f);
    const D3DXVECTOR3 at(0.0f, -0.5f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, kTwoPi / 8.0f, static_cast<float>(desc.Width) / desc.Height, 0.5f, 100.0f);
    return view * projection;
}

void SetLighting()
{
    D3DXVECTOR3 lightDir(0.5f, -1.0f, 0.7f);
    D3DXVec3Normalize(&lightDir, &lightDir);
    g_pInstancedProgram->SetFloat3("g_vLightDir", &lightDir.x);
}

HRESULT CALLBACK OnResetDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pBackBufferDesc, void*)
{
    const D3DXMATRIX viewProjection = ViewProjection(*pBackBufferDesc);
    g_pInstancedProgram->SetMatrix("g_mViewProj", &viewProjection._11);
    SetLighting();
    return pDevice->CreateVertexBuffer(kInstanceCount * sizeof(InstanceRecord), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                       0, D3DPOOL_DEFAULT, &g_pInstanceRecords, nullptr);
}

void CALLBACK OnLostDevice(void*)
{
    ReleaseAndClear(g_pInstanceRecords);
}

void CALLBACK OnDestroyDevice(void*)
{
    ReleaseAndClear(g_pCubeIndices);
    ReleaseAndClear(g_pCubeVertices);
    ReleaseAndClear(g_pInstancedProgram);
    ReleaseAndClear(g_pInstancedDeclaration);
}

// Each cube turns about its own centre, a little out of step with its
// neighbours.
D3DXMATRIX GridCubeWorld(int column, int row, double fTime)
{
    const float fPhase = 0.15f * static_cast<float>(column + row);
    const float fAngle = static_cast<float>(std::fmod(fTime * kTurnsPerSecond + fPhase, 1.0)) * kTwoPi;
    const float fCentre = 0.5f * (kGridSide - 1);
    D3DXMATRIX rotation, translation;
    D3DXMatrixRotationYawPitchRoll(&rotation, fAngle, 0.5f * fAngle, 0.0f);
    D3DXMatrixTranslation(&translation, (column - fCentre) * kGridSpacing, 0.0f, (row - fCentre) * kGridSpacing);
    return rotation * translation;
}

// Blue to red across the grid, brighter towards the back.
D3DXCOLOR GridCubeColour(int column, int row)
{
    const float fAcross = static_cast<float>(column) / (kGridSide - 1);
    const float fAlong = static_cast<float>(row) / (kGridSide - 1);
    return D3DXCOLOR(0.35f + 0.6f * fAcross, 0.45f + 0.4f * fAlong, 0.95f - 0.6f * fAcross, 1.0f);
}

void WriteInstance(const D3DXMATRIX& world, const D3DXCOLOR& colour, InstanceRecord* pRecord)
{
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 4; ++row)
            pRecord->worldColumns[column][row] = world(row, column);
    }
    pRecord->colour = colour;
}

HRESULT WriteInstances(double fTime)
{
    void* pLocked = nullptr;
    const HRESULT hr = g_pInstanceRecords->Lock(0, 0, &pLocked, D3DLOCK_DISCARD);
    if (FAILED(hr))
        return hr;
    InstanceRecord* pRecords = static_cast<InstanceRecord*>(pLocked);
    for (int row = 0; row < kGridSide; ++row)
    {
        for (int column = 0; column < kGridSide; ++column)
            WriteInstance(GridCubeWorld(column, row, fTime), GridCubeColour(column, row),
                          &pRecords[row * kGridSide + column]);
    }
    return g_pInstanceRecords->Unlock();
}

// One indexed draw repeats the cube kInstanceCount times, stream 1 advancing one
// record per copy. The frequencies go back to 1 so later draws are not instanced.
void DrawInstancedCubes(IDirect3DDevice9* pDevice)
{
    pDevice->SetVertexDeclaration(g_pInstancedDeclaration);
    pDevice->SetShaderProgram(g_pInstancedProgram);
    pDevice->SetStreamSource(0, g_pCubeVertices, 0, sizeof(MeshVertex));
    pDevice->SetStreamSource(1, g_pInstanceRecords, 0, sizeof(InstanceRecord));
    pDevice->SetIndices(g_pCubeIndices);
    pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | kInstanceCount);
    pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kCubeVertices, 0, kCubeTriangles);
    pDevice->SetStreamSourceFreq(0, 1);
    pDevice->SetStreamSourceFreq(1, 1);
    pDevice->SetShaderProgram(nullptr);
}

void CALLBACK OnFrameRender(IDirect3DDevice9* pDevice, double fTime, float, void*)
{
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(16, 20, 32), 1.0f, 0);
    if (FAILED(WriteInstances(fTime)) || FAILED(pDevice->BeginScene()))
        return;
    DrawInstancedCubes(pDevice);
    pDevice->EndScene();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    DXUTSetCallbackDeviceCreated(OnCreateDevice);
    DXUTSetCallbackDeviceReset(OnResetDevice);
    DXUTSetCallbackDeviceLost(OnLostDevice);
    DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
    DXUTSetCallbackFrameRender(OnFrameRender);
    DXUTInit(true, true, true, true);
    DXUTCreateWindow(L"Veloran framework demo");
    DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, IsDeviceAcceptable, ModifyDeviceSettings);
    DXUTMainLoop();
    return DXUTGetExitCode();
}
