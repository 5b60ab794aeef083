// Object lifetimes, the reset rule for default-pool resources, buffer locks and
// shader-program failures.
#include "gl_device_fixture.h"

#include <cstring>
#include <string>

namespace {
D3DPRESENT_PARAMETERS ResetParameters(UINT nWidth, UINT nHeight)
{
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = nWidth;
    parameters.BackBufferHeight = nHeight;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    return parameters;
}

// The tests in this file draw nothing, so these two need only compile and link together.
constexpr const char* kPassVS = "void main() { gl_Position = vec4(0.0); }\n";
constexpr const char* kWhiteFS = "out vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";
}  // namespace

class D3D9Resource : public GLDeviceTest
{
};

TEST_F(D3D9Resource, EveryObjectIsCountedUntilItsLastRelease)
{
    IDirect3DVertexBuffer9* pVB = nullptr;
    IDirect3DIndexBuffer9* pIB = nullptr;
    IDirect3DTexture9* pTexture = nullptr;
    IDirect3DCubeTexture9* pCube = nullptr;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    IDirect3DShaderProgram9* pProgram = nullptr;
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(64, 0, 0, D3DPOOL_DEFAULT, &pVB, nullptr), S_OK);
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIB, nullptr), S_OK);
    ASSERT_EQ(m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &pTexture, nullptr), S_OK);
    ASSERT_EQ(m_pDevice->CreateCubeTexture(8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &pCube, nullptr), S_OK);
    ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &pDecl), S_OK);
    ASSERT_EQ(m_pDevice->CreateShaderProgram("counted", kPassVS, kWhiteFS, &pProgram), S_OK);
    // One for each of the six Create calls above; a texture counts once, whatever number of levels
    // it has.
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 6u);

    // Bound objects are not kept alive by the device, and unbound when they go.
    m_pDevice->SetStreamSource(0, pVB, 0, 12);
    m_pDevice->SetTexture(0, pCube);
    m_pDevice->SetShaderProgram(pProgram);
    // AddRef returning 2 shows that SetStreamSource took no reference: the count before it was
    // still the 1 from creation.
    EXPECT_EQ(pVB->AddRef(), 2u);
    EXPECT_EQ(pVB->Release(), 1u);
    for (IUnknown* pObject : std::initializer_list<IUnknown*>{pVB, pIB, pTexture, pCube, pDecl, pProgram})
    {
        // Three of the six are still bound at this point, and their count must reach 0 all the
        // same.
        EXPECT_EQ(pObject->Release(), 0u);
    }
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 0u);
    IDirect3DVertexBuffer9* pBound = nullptr;
    UINT nOffset = 0;
    UINT nStride = 0;
    ASSERT_EQ(m_pDevice->GetStreamSource(0, &pBound, &nOffset, &nStride), S_OK);
    EXPECT_EQ(pBound, nullptr);
    // Starts as the old, non-null pointer, so the null below must have been written by
    // GetShaderProgram. The released object is not used through it.
    IDirect3DShaderProgram9* pCurrent = pProgram;
    ASSERT_EQ(m_pDevice->GetShaderProgram(&pCurrent), S_OK);
    EXPECT_EQ(pCurrent, nullptr);
}

TEST_F(D3D9Resource, ResetFailsWhileADefaultPoolBufferLivesThenWorks)
{
    IDirect3DVertexBuffer9* pDefault = nullptr;
    IDirect3DVertexBuffer9* pManaged = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &pDefault,
                                            nullptr),
              S_OK);
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pManaged, nullptr), S_OK);
    // Unequal sides, so that swapped width and height would show in the checks.
    D3DPRESENT_PARAMETERS parameters = ResetParameters(32, 16);
    // The refusal is expected to write to stderr; capturing it lets the test check that it names
    // the pool.
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_pDevice->Reset(&parameters), D3DERR_INVALIDCALL);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("D3DPOOL_DEFAULT"), std::string::npos);

    pDefault->Release();
    // Both values differ from the defaults, so the checks after Reset can tell a restored state
    // from one left alone.
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    // pManaged is still alive here: only default-pool resources block a reset.
    ASSERT_EQ(m_pDevice->Reset(&parameters), S_OK);
    pManaged->Release();

    // The back buffer has the new size, the viewport covers it, and the state is
    // the default again.
    std::vector<uint8_t> rgba;
    UINT nWidth = 0;
    UINT nHeight = 0;
    D3D9GLReadBackBuffer(m_pDevice, &rgba, &nWidth, &nHeight);
    EXPECT_EQ(nWidth, 32u);
    EXPECT_EQ(nHeight, 16u);
    D3DVIEWPORT9 viewport;
    ASSERT_EQ(m_pDevice->GetViewport(&viewport), S_OK);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 16u);
    DWORD dwCull = 0;
    DWORD dwZFunc = 0;
    m_pDevice->GetRenderState(D3DRS_CULLMODE, &dwCull);
    m_pDevice->GetRenderState(D3DRS_ZFUNC, &dwZFunc);
    EXPECT_EQ(dwCull, static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(dwZFunc, static_cast<DWORD>(D3DCMP_LESSEQUAL));
    // D24S8 brought a stencil buffer.
    EXPECT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0), S_OK);
}

TEST_F(D3D9Resource, LocksNestAndReadBackWhatWasWritten)
{
    IDirect3DIndexBuffer9* pIB = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(8, 0, D3DFMT_INDEX16, D3DPOOL_SYSTEMMEM, &pIB, nullptr), S_OK);
    void* pWhole = nullptr;
    void* pTail = nullptr;
    ASSERT_EQ(pIB->Lock(0, 0, &pWhole, D3DLOCK_DISCARD), S_OK);
    // A second lock while the first is open points into the same memory, so the write through
    // pWhole below also fills what pTail sees.
    ASSERT_EQ(pIB->Lock(4, 4, &pTail, 0), S_OK);
    EXPECT_EQ(static_cast<BYTE*>(pTail), static_cast<BYTE*>(pWhole) + 4);
    const uint16_t indices[4] = {7, 8, 9, 10};
    std::memcpy(pWhole, indices, sizeof(indices));
    EXPECT_EQ(pIB->Unlock(), S_OK);
    EXPECT_EQ(pIB->Unlock(), S_OK);
    // Two locks allow two unlocks; the third has no lock to close.
    EXPECT_EQ(pIB->Unlock(), D3DERR_INVALIDCALL);
    void* pRead = nullptr;
    ASSERT_EQ(pIB->Lock(0, 0, &pRead, D3DLOCK_READONLY), S_OK);
    EXPECT_EQ(std::memcmp(pRead, indices, sizeof(indices)), 0);
    pIB->Unlock();
    // Bytes 6 to 9 run past the end of the 8-byte buffer.
    EXPECT_EQ(pIB->Lock(6, 4, &pRead, 0), D3DERR_INVALIDCALL);
    pIB->Release();
}

TEST_F(D3D9Resource, BytesNoLockHasWrittenReadAsZeros)
{
    // The copy in main memory starts uninitialised: a buffer made where a
    // released one was filled wholly must not show those bytes.
    constexpr UINT kBytes = 4096;
    IDirect3DVertexBuffer9* pVB = nullptr;
    // The first pass fills a whole buffer with 0xAB. The second releases it, makes one of the same
    // size, where the allocator may hand back the same memory, and writes 0xCD to bytes 1024 to
    // 2047 only. That second buffer is the one read below.
    for (BYTE nFill : {BYTE{0xAB}, BYTE{0xCD}})
    {
        if (pVB != nullptr)
        {
            pVB->Release();
        }
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(kBytes, 0, 0, D3DPOOL_MANAGED, &pVB, nullptr), S_OK);
        void* pWritten = nullptr;
        const UINT nOffset = nFill == 0xAB ? 0 : kBytes / 4;
        const UINT nSize = nFill == 0xAB ? kBytes : kBytes / 4;
        ASSERT_EQ(pVB->Lock(nOffset, nSize, &pWritten, 0), S_OK);
        std::memset(pWritten, nFill, nSize);
        pVB->Unlock();
    }
    void* pRead = nullptr;
    ASSERT_EQ(pVB->Lock(0, 0, &pRead, D3DLOCK_READONLY), S_OK);
    const BYTE* pBytes = static_cast<const BYTE*>(pRead);
    for (UINT i = 0; i < kBytes; ++i)
    {
        // The second quarter, the range the last pass locked.
        const bool bWritten = i >= kBytes / 4 && i < kBytes / 2;
        // ASSERT stops at the first wrong byte instead of reporting up to 4096 of them.
        ASSERT_EQ(pBytes[i], bWritten ? 0xCD : 0) << "byte " << i;
    }
    pVB->Unlock();
    pVB->Release();
}

TEST_F(D3D9Resource, ABrokenProgramFailsNamingItselfAndTheCompilersWords)
{
    struct Case
    {
        const char* pVertex;
        const char* pFragment;
        const char* pExpectedWords;
    };
    // An undeclared name, a syntax error, and a pair that compiles shader by shader but disagrees
    // on vColour, vec3 against vec4, which only linking can find.
    const Case cases[] = {
        {"void main() { gl_Position = undeclared; }\n", kWhiteFS, "vertex shader does not compile"},
        {kPassVS, "out vec4 fragColor;\nvoid main() { fragColor = 1.0 +; }\n", "fragment shader does not compile"},
        {"out vec3 vColour;\nvoid main() { vColour = vec3(1.0); gl_Position = vec4(0.0); }\n",
         "in vec4 vColour;\nout vec4 fragColor;\nvoid main() { fragColor = vColour; }\n", "does not link"},
    };
    for (const Case& c : cases)
    {
        IDirect3DShaderProgram9* pProgram = nullptr;
        // Captured anew for each case, so one case's message cannot satisfy the next.
        testing::internal::CaptureStderr();
        const HRESULT hr = m_pDevice->CreateShaderProgram("Broken.fx", c.pVertex, c.pFragment, &pProgram);
        const std::string message = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(c.pExpectedWords);
        EXPECT_TRUE(FAILED(hr));
        EXPECT_EQ(pProgram, nullptr);
        EXPECT_NE(message.find("Broken.fx"), std::string::npos) << message;
        EXPECT_NE(message.find(c.pExpectedWords), std::string::npos) << message;
        // The first newline must be the last character, so the whole message is one line. An empty
        // message would pass this check alone, as npos equals 0 - 1, but the two searches above
        // already fail for it.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    }
}

TEST_F(D3D9Resource, ProgramUniformsAreFoundByNameAndTypeChecked)
{
    IDirect3DShaderProgram9* pProgram = nullptr;
    // g_Offset feeds gl_Position, which keeps it active; a GLSL linker may drop an unused uniform,
    // and its name would then not be found.
    const char* pVertex = "uniform vec4 g_Offset;\nvoid main() { gl_Position = g_Offset; }\n";
    ASSERT_EQ(m_pDevice->CreateShaderProgram("uniforms", pVertex, kWhiteFS, &pProgram), S_OK);
    const float value[4] = {0, 0, 0, 1};
    EXPECT_EQ(pProgram->SetFloat4("g_Offset", value), S_OK);
    // S_FALSE is a success code, so FAILED() is false for an unknown name and a caller may set
    // uniforms a program lacks.
    EXPECT_EQ(pProgram->SetFloat4("g_NotThere", value), S_FALSE);
    testing::internal::CaptureStderr();
    // A float for a vec4 is refused as an error, unlike an unknown name, and the message carries
    // the program's name.
    EXPECT_EQ(pProgram->SetFloat("g_Offset", 1.0f), D3DERR_INVALIDCALL);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("uniforms"), std::string::npos);
    pProgram->Release();
}
