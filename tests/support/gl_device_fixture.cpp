/*
 * Gives each test a fresh device on one offscreen OpenGL context that the whole process shares.
 * SetUpTestSuite makes the context, SetUp creates the device, and TearDown checks that nothing
 * leaked before and after releasing it. The text fixture builds on this with its own back-buffer
 * size and a scene held open for the whole test. The free functions draw a full-viewport quad,
 * compare pixels and find the bounds of drawn text.
 */
#include "gl_device_fixture.h"

#include "offscreen_gl_context.h"
#include "platform/win32/wide_text.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace {
// Shared by all suites in the process and set only once a context has been made.
bool s_bContextMade = false;

std::string TestFilePath(const std::string& name)
{
    // Tests run as separate processes, possibly at the same time: each writes
    // under its own name.
    const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string("veloran_device_") + pInfo->test_suite_name() + "_" + pInfo->name() + "_";
    // Parameterised test names contain '/', which must not act as a folder separator in the path.
    for (char& c : prefix)
    {
        if (c == '/')
            c = '_';
    }
    return ::testing::TempDir() + prefix + name;
}

void ExpectChannels(const Rgba& pixel, D3DCOLOR expected, int nChannels, int tolerance)
{
    // Reorders 0xAARRGGBB to RGBA: 0x80FF4020 becomes 255, 64, 32, 128. Alpha comes last, so
    // nChannels 3 leaves it out.
    const int wanted[4] = {static_cast<int>((expected >> 16) & 0xFF), static_cast<int>((expected >> 8) & 0xFF),
                           static_cast<int>(expected & 0xFF), static_cast<int>(expected >> 24)};
    for (int c = 0; c < nChannels; ++c)
    {
        EXPECT_NEAR(pixel[c], wanted[c], tolerance) << "channel "
                                                    << "RGBA"[c] << " of a pixel expected 0x" << std::hex << expected;
    }
}
}  // namespace

void GLDeviceTest::SetUpTestSuite()
{
    // gtest calls this for each suite, so later suites reuse the context that the first one made.
    if (s_bContextMade)
    {
        return;
    }
    std::string error;
    s_bContextMade = MakeOffscreenGLContext(static_cast<int>(kSize), static_cast<int>(kSize), &error);
    ASSERT_TRUE(s_bContextMade) << error;
}

void GLDeviceTest::SetUp()
{
    ASSERT_TRUE(s_bContextMade) << "no OpenGL context";
    const D3D9GLDeviceDesc desc = {kSize, kSize, D3DFMT_D16, 3};
    ASSERT_EQ(D3D9GLCreateDevice(desc, &m_pDevice), S_OK);
}

void GLDeviceTest::TearDown()
{
    // gtest runs TearDown even after a fatal failure in SetUp, when there may be no device.
    if (m_pDevice == nullptr)
    {
        return;
    }
    // Has to be asked before the Release below, which is expected to drop the last reference.
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 0u) << "the test left device objects alive";
    EXPECT_EQ(m_pDevice->Release(), 0u);
    // Checked last, so that GL errors raised while releasing the device are caught as well.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

void GLDeviceTest::ResizeBackBuffer(UINT nWidth, UINT nHeight)
{
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = nWidth;
    parameters.BackBufferHeight = nHeight;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(m_pDevice->Reset(&parameters), S_OK);
    // Reached only when the reset succeeded, since ASSERT_EQ returns on failure; Read checks the
    // real size against these values.
    m_nWidth = nWidth;
    m_nHeight = nHeight;
}

void GLDeviceTest::ClearTo(D3DCOLOR color)
{
    ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), S_OK);
}

Picture GLDeviceTest::Read() const
{
    Picture picture;
    UINT nWidth = 0;
    UINT nHeight = 0;
    D3D9GLReadBackBuffer(m_pDevice, &picture.rgba, &nWidth, &nHeight);
    EXPECT_EQ(nWidth, m_nWidth);
    EXPECT_EQ(nHeight, m_nHeight);
    EXPECT_EQ(picture.rgba.size(), static_cast<size_t>(nWidth) * nHeight * 4);
    picture.nWidth = static_cast<int>(nWidth);
    picture.nHeight = static_cast<int>(nHeight);
    return picture;
}

Rgba GLDeviceTest::Pixel(UINT x, UINT y) const
{
    // Reads back the whole buffer on each call, so a test that looks at many pixels does better to
    // call Read once.
    return Read().At(static_cast<int>(x), static_cast<int>(y));
}

std::wstring GLDeviceTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::string path = TestFilePath(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << "cannot write " << path;
    return WideFromUtf8(path);
}

std::wstring GLDeviceTest::MissingFile(const std::string& name) const
{
    const std::string path = TestFilePath(name);
    std::error_code error;
    std::filesystem::remove(path, error);
    return WideFromUtf8(path);
}

void TextDeviceTest::SetUp()
{
    GLDeviceTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so the device has to be
    // checked again here.
    ASSERT_NE(m_pDevice, nullptr);
    ResizeBackBuffer(kWidth, kHeight);
    // The scene stays open throughout the test, so the resize, which resets the device, comes
    // before it.
    ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
    ClearTo(0xFF000000u);
}

void TextDeviceTest::TearDown()
{
    if (m_pDevice)
    {
        // Ends the scene while the device still exists; the base TearDown releases it.
        EXPECT_EQ(m_pDevice->EndScene(), S_OK);
    }
    GLDeviceTest::TearDown();
}

ID3DXFont* TextDeviceTest::CreateArial()
{
    ID3DXFont* pFont = nullptr;
    // The caller receives the reference and has to release the font.
    EXPECT_EQ(D3DXCreateFontW(m_pDevice, 15, 0, FW_BOLD, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, L"Arial", &pFont),
              S_OK);
    return pFont;
}

RECT InkBox(const Picture& picture, D3DCOLOR background)
{
    const Rgba bg = {static_cast<int>((background >> 16) & 0xFF), static_cast<int>((background >> 8) & 0xFF),
                     static_cast<int>(background & 0xFF), static_cast<int>(background >> 24)};
    // Starts inside out so that the first differing pixel sets all four edges. Right and bottom
    // are exclusive: a lone pixel at (5, 7) gives {5, 7, 6, 8}. With no ink the box stays {width,
    // height, 0, 0}.
    RECT box = {picture.nWidth, picture.nHeight, 0, 0};
    for (LONG y = 0; y < picture.nHeight; ++y)
        for (LONG x = 0; x < picture.nWidth; ++x)
        {
            const Rgba pixel = picture.At(x, y);
            // Alpha is left out, so a pixel that differs only there is not ink.
            if (pixel.r == bg.r && pixel.g == bg.g && pixel.b == bg.b)
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
        }
    return box;
}

// gtest uses this to print rectangles in failure messages.
std::ostream& operator<<(std::ostream& out, const RECT& rect)
{
    return out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

void ExpectColour(const Rgba& pixel, D3DCOLOR expected)
{
    // Compares alpha too, within 2 steps per channel.
    ExpectChannels(pixel, expected, 4, 2);
}

void ExpectRgb(const Rgba& pixel, D3DCOLOR expected, int tolerance)
{
    ExpectChannels(pixel, expected, 3, tolerance);
}

std::wstring DataPath(const char* szRelative)
{
    return (std::filesystem::path(VELORAN_SOURCE_DIR) / "Data" / szRelative).wstring();
}

std::string Narrow(const std::wstring& text)
{
    return Utf8FromWide(text.c_str());
}

HRESULT DrawClipQuad(IDirect3DDevice9* pDevice)
{
    const ClipVertex tl{-1, 1, 0.5f, 0, 0}, tr{1, 1, 0.5f, 1, 0}, br{1, -1, 0.5f, 1, 1}, bl{-1, -1, 0.5f, 0, 1};
    // The triangles meet along the diagonal from top left to bottom right, so together they cover
    // the viewport.
    const ClipVertex vertices[6] = {tl, tr, br, tl, br, bl};
    pDevice->SetFVF(kClipVertexFVF);
    return pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(ClipVertex));
}
