#include "render/SkyBox.h"

#include "platform/d3dx9/d3dx9.h"
#include "platform/dxut/dxut.h"
#include "render/SafeRelease.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One triangle whose inside holds the whole of clip space's square, clockwise
// on screen.
constexpr FLOAT kTriangle[3][3] = {{-1.0f, -1.0f, 0.5f}, {-1.0f, 3.0f, 0.5f}, {3.0f, -1.0f, 0.5f}};
constexpr DWORD kTriangleFVF = D3DFVF_XYZ;

// How far from the origin along any axis the free camera's box lets the eye go.
constexpr float kFreeEyeReach = 975.0f;

// How much the cube grows for an eye at vEye: not at all inside the free
// camera's box, and beyond it in proportion to the eye's reach.
float CubeGrowth(const D3DXVECTOR3& vEye)
{
    const float fReach = std::max({std::fabs(vEye.x), std::fabs(vEye.y), std::fabs(vEye.z)});
    return std::max(1.0f, fReach / kFreeEyeReach);
}

// The square projection has 1 on its diagonal in x and y, so a pixel at
// normalised device position (x, y) looks along (x, y, 1) in view space, and a
// point found at t times that vector lies at view depth t.
constexpr const char* kVertexSource = R"(
layout(location = D3D9_POSITION0) in vec4 aPosition;
uniform mat4 uViewToWorld;
out vec3 vRay;
void main()
{
    gl_Position = vec4(aPosition.xy, aPosition.z, 1.0);
    vRay = (uViewToWorld * vec4(aPosition.xy, 1.0, 0.0)).xyz;
}
)";

// The ray from the eye leaves the cube where the first of its three slabs ends;
// it meets the cube at all only when no slab starts after that. The cube map is
// looked up where the ray leaves, as the cube's corners give it: the full half
// size on the face's own axis and 0.99995 of the position on the other two, so
// that at an edge the lookup stays on the face the pixel belongs to. The level
// of detail comes from how that lookup changes across pixels on the pixel's own
// face, as a triangle of that face gives it, so that pixels beside an edge are
// not blurred by their neighbours on the other face.
constexpr const char* kFragmentSource = R"(
uniform samplerCube uSky;
uniform vec3 uEye;
uniform vec4 uCube;   // half size, near plane, far plane, 0
uniform vec4 uDepth;  // window depth x + y / t at view depth t; z, w unused
in vec3 vRay;
out vec4 fragColor;
void main()
{
    vec3 side = vec3(greaterThanEqual(vRay, vec3(0.0))) * 2.0 - 1.0;
    vec3 tLeave = (side * uCube.x - uEye) / vRay;
    vec3 tEnter = (-side * uCube.x - uEye) / vRay;
    float t = min(min(tLeave.x, tLeave.y), tLeave.z);
    float tIn = max(max(tEnter.x, tEnter.y), tEnter.z);
    if (t < tIn || t < uCube.y || t > uCube.z)
        discard;
    int face = t == tLeave.x ? 0 : t == tLeave.y ? 1 : 2;
    float scale = 0.99995 / uCube.x;
    vec3 lookup = (uEye + t * vRay) * scale;
    lookup[face] = side[face];
    // On the face's plane the position is eye + ray * c / ray[face]: its change
    // along the screen, from the ray's (the ray is linear on the screen).
    vec3 dRayX = dFdx(vRay);
    vec3 dRayY = dFdy(vRay);
    vec3 gradX = (t * scale) * (dRayX - vRay * (dRayX[face] / vRay[face]));
    vec3 gradY = (t * scale) * (dRayY - vRay * (dRayY[face] / vRay[face]));
    gradX[face] = 0.0;
    gradY[face] = 0.0;
    fragColor = vec4(textureGrad(uSky, lookup, gradX, gradY).rgb, 0.0);
    gl_FragDepth = uDepth.x + uDepth.y / t;
}
)";

}  // namespace

HRESULT SkyBox::Create(IDirect3DDevice9* pDevice)
{
    HRESULT hr = pDevice->CreateVertexBuffer(sizeof(kTriangle), D3DUSAGE_WRITEONLY, kTriangleFVF, D3DPOOL_MANAGED,
                                             &m_pVB, nullptr);
    if (FAILED(hr))
        return hr;
    void* pVertices = nullptr;
    if (FAILED(hr = m_pVB->Lock(0, 0, &pVertices, 0)))
        return hr;
    std::memcpy(pVertices, kTriangle, sizeof(kTriangle));
    m_pVB->Unlock();
    return pDevice->CreateShaderProgram("sky box", kVertexSource, kFragmentSource, &m_pProgram);
}

HRESULT SkyBox::OnResetDevice(IDirect3DDevice9* pDevice)
{
    HRESULT hr = Create(pDevice);
    if (FAILED(hr))
        return hr;
    WCHAR szPath[MAX_PATH];
    hr = DXUTFindDXSDKMediaFileCch(szPath, MAX_PATH, L"Data\\Textures\\biggerStars.dds");
    if (FAILED(hr))
        return hr;
    return LoadCubeMap(pDevice, szPath);
}

HRESULT SkyBox::LoadCubeMap(IDirect3DDevice9* pDevice, LPCWSTR szPath)
{
    return D3DXCreateCubeTextureFromFileExW(pDevice, szPath, D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                            D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr, nullptr,
                                            &m_pCubeTexture);
}

void SkyBox::OnLostDevice()
{
    SafeRelease(m_pVB);
    SafeRelease(m_pProgram);
    SafeRelease(m_pCubeTexture);
}

bool SkyBox::CoversView(const D3DXMATRIX& mView)
{
    D3DXMATRIX mViewToWorld;
    if (!D3DXMatrixInverse(&mViewToWorld, nullptr, &mView))
        return false;
    const D3DXVECTOR3 vEye(mViewToWorld._41, mViewToWorld._42, mViewToWorld._43);
    const float fInside = kHalfSize * CubeGrowth(vEye) - kNearPlane;
    return std::fabs(vEye.x) < fInside && std::fabs(vEye.y) < fInside && std::fabs(vEye.z) < fInside;
}

void SkyBox::Render(IDirect3DDevice9* pDevice, const D3DXMATRIX* pView)
{
    D3DXMATRIX mViewToWorld;
    if (!m_pVB || !m_pProgram || !D3DXMatrixInverse(&mViewToWorld, nullptr, pView))
        return;
    const float fGrowth = CubeGrowth(D3DXVECTOR3(mViewToWorld._41, mViewToWorld._42, mViewToWorld._43));
    const float fFarPlane = kFarPlane * fGrowth;
    // Depth of the sky's projection, z / w = f / (f - n) - f n / ((f - n) t).
    const float fDepthScale = fFarPlane / (fFarPlane - kNearPlane);
    const FLOAT depth[4] = {fDepthScale, -kNearPlane * fDepthScale, 0.0f, 0.0f};
    const FLOAT cube[4] = {kHalfSize * fGrowth, kNearPlane, fFarPlane, 0.0f};
    m_pProgram->SetMatrix("uViewToWorld", &mViewToWorld.m[0][0]);
    m_pProgram->SetFloat3("uEye", &mViewToWorld._41);
    m_pProgram->SetFloat4("uCube", cube);
    m_pProgram->SetFloat4("uDepth", depth);
    m_pProgram->SetTexture("uSky", m_pCubeTexture);

    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    pDevice->SetFVF(kTriangleFVF);
    pDevice->SetStreamSource(0, m_pVB, 0, sizeof(kTriangle[0]));
    pDevice->SetShaderProgram(m_pProgram);
    pDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    pDevice->SetShaderProgram(nullptr);
}
