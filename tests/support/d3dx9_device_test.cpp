/*
 * Implements the fixture helpers for D3DX tests: files under names unique to the running test,
 * back buffers resized, cleared and read back as RGBA bytes, and pixel comparisons. A test
 * typically clears, draws, calls Read and then inspects the Picture. Colours arrive as 0xAARRGGBB
 * and are split into channels to match the byte order of the picture.
 */
#include "d3dx9_device_test.h"

#include "platform/win32/wide_text.h"

#include <filesystem>
#include <fstream>

namespace {

std::string TestFilePath(const std::string& name)
{
    // Tests run as separate processes, possibly at the same time: each writes
    // under its own name.
    const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    // Needs a running test, since current_test_info is null outside one.
    std::string prefix = std::string("veloran_d3dx9_") + pInfo->test_suite_name() + "_" + pInfo->name() + "_";
    // Names of parameterised tests contain '/', which would otherwise be taken for folders in the
    // path.
    for (char& c : prefix)
    {
        if (c == '/')
            c = '_';
    }
    return ::testing::TempDir() + prefix + name;
}

}  // namespace

std::array<uint8_t, 4> Picture::At(UINT x, UINT y) const
{
    // Rows lie one after another at four bytes per pixel: with nWidth 10, pixel (3, 2) starts at
    // (2 * 10 + 3) * 4 = 92. Coordinates are not range-checked.
    const size_t i = (static_cast<size_t>(y) * nWidth + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

size_t Picture::CountNot(D3DCOLOR background) const
{
    const uint8_t r = static_cast<uint8_t>(background >> 16), g = static_cast<uint8_t>(background >> 8),
                  b = static_cast<uint8_t>(background);
    size_t nCount = 0;
    // Adds 1 for each pixel with a differing colour channel and ignores alpha. An empty picture
    // counts 0.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        nCount += rgba[i] != r || rgba[i + 1] != g || rgba[i + 2] != b;
    return nCount;
}

std::wstring D3DXDeviceTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::string path = TestFilePath(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << "cannot write " << path;
    return WideFromUtf8(path);
}

std::wstring D3DXDeviceTest::MissingFile(const std::string& name) const
{
    const std::string path = TestFilePath(name);
    std::error_code error;
    // The error_code overload does not throw, and a file that is already absent is fine here.
    std::filesystem::remove(path, error);
    return WideFromUtf8(path);
}

void D3DXDeviceTest::ResizeBackBuffer(UINT nWidth, UINT nHeight)
{
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = nWidth;
    parameters.BackBufferHeight = nHeight;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    ASSERT_EQ(m_pDevice->Reset(&parameters), S_OK);
}

Picture D3DXDeviceTest::Read() const
{
    Picture picture;
    D3D9GLReadBackBuffer(m_pDevice, &picture.rgba, &picture.nWidth, &picture.nHeight);
    // An ASSERT cannot be used in a function that returns a value, so a wrong size is recorded and
    // the picture still returned.
    EXPECT_EQ(picture.rgba.size(), static_cast<size_t>(picture.nWidth) * picture.nHeight * 4);
    return picture;
}

void D3DXDeviceTest::ClearTo(D3DCOLOR color)
{
    ASSERT_EQ(m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), S_OK);
}

std::wstring DataPath(const char* szRelative)
{
    return (std::filesystem::path(VELORAN_SOURCE_DIR) / "Data" / szRelative).wstring();
}

std::string Narrow(const std::wstring& text)
{
    return Utf8FromWide(text.c_str());
}

void ExpectRgb(const std::array<uint8_t, 4>& pixel, D3DCOLOR expected, int tolerance)
{
    const int wanted[3] = {static_cast<int>((expected >> 16) & 0xFF), static_cast<int>((expected >> 8) & 0xFF),
                           static_cast<int>(expected & 0xFF)};
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(pixel[c], wanted[c], tolerance)
            << "channel " << "RGB"[c] << " of a pixel expected 0x" << std::hex << expected;
    }
}

HRESULT DrawClipQuad(IDirect3DDevice9* pDevice)
{
    const ClipVertex tl{-1, 1, 0.5f, 0, 0}, tr{1, 1, 0.5f, 1, 0}, br{1, -1, 0.5f, 1, 1}, bl{-1, -1, 0.5f, 0, 1};
    // Both triangles share the diagonal from top left to bottom right.
    const ClipVertex vertices[6] = {tl, tr, br, tl, br, bl};
    pDevice->SetFVF(kClipVertexFVF);
    return pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(ClipVertex));
}
