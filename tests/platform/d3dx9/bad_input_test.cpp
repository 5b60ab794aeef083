// Every D3DX loader against bad files: each call fails with its code, writes
// one stderr line that names the file and the reason, hands back no object and
// leaves nothing alive on the device.
#include "dds_test_file.h"
#include "gl_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

// Each value picks one branch of BadInput::Load. A value without a case there would leave the
// result at E_FAIL and the object null.
enum class Loader
{
    Texture,
    CubeTexture,
    Mesh,
    Effect,
};

// The string is built from a pair of iterators, so zero bytes in the header and texels are kept
// and do not end it early.
std::string Bytes(const DdsTestFile& file)
{
    const std::vector<uint8_t> bytes = file.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// A 4 x 4 A8R8G8B8 file with all its texels.
DdsTestFile GoodDds()
{
    DdsTestFile file;
    // 4 x 4 texels of 4 bytes make 64 bytes of payload. The rows that cut the file short count on
    // this size.
    file.payload.assign(4 * 4 * 4, 0x80);
    return file;
}

// Every call starts from a fresh GoodDds, so one row's change cannot reach another row. The
// parameter is a plain function pointer, which means the lambdas in the table must not capture
// anything. The payload stays at 64 bytes unless the change replaces it: a header that claims 64 x
// 64 texels then promises far more than the file holds.
std::string DdsWith(void (*change)(DdsTestFile&))
{
    DdsTestFile file = GoodDds();
    change(file);
    return Bytes(file);
}

// A quad of four vertices and two triangles. The truncated row keeps the first 70 characters,
// which end inside the third vertex, so both the vertex list and the mesh's braces stay open.
const char* const kGoodX = R"(xof 0303txt 0032
Mesh Quad {
 4;
 0.0;1.0;0.0;, 1.0;1.0;0.0;, 1.0;0.0;0.0;, 0.0;0.0;0.0;;
 2;
 3;0,1,2;, 3;0,2,3;;
 MeshTextureCoords { 4; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;; }
}
)";

// Line 9 holds a GLSL error: an undeclared name.
const char* const kGlslErrorEffect = R"(float4 g_Colour;

glsl vertex VS {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
void main() { gl_Position = vec4(inPosition, 1.0); }
}}
glsl fragment PS {{
out vec4 outColor;
void main() { outColor = g_Colour * g_Undeclared; }
}}
technique T { pass P { vertex = VS; fragment = PS; } }
)";

const char* const kEffectBlocks = R"(float4 g_Colour;
glsl vertex VS {{ void main() { gl_Position = vec4(0.0); } }}
glsl fragment PS {{ out vec4 c; void main() { c = g_Colour; } }}
)";

// One row of the table: what to load, through which loader, and how that has to fail.
struct BadInputCase
{
    // Also the source of the test's name through CaseName, so two rows must still differ once
    // punctuation and spaces have become underscores.
    const char* szCase;
    Loader loader;
    // No value and an empty string are different cases: the first passes the path of a missing
    // file, the second writes a file of zero bytes.
    std::optional<std::string> content;  // no file at all when empty
    HRESULT hr;
    const char* szReason;  // a word of the message's reason
};

// Most DDS rows spoil one property of a good file, so that the failure can be put down to that
// property. The texels begin at byte 128, after 4 bytes of magic and a 124-byte header: a cut at
// 70 ends inside the header, and one at 128 + 40 leaves 40 of the 64 texel bytes.
const BadInputCase kBadInputs[] = {
    // DDS files.
    {"DDS missing", Loader::Texture, std::nullopt, D3DXERR_FILENOTFOUND, "cannot open"},
    {"DDS empty", Loader::Texture, std::string(), D3DXERR_INVALIDDATA, "DDS"},
    {"DDS header cut short", Loader::Texture, Bytes(GoodDds()).substr(0, 70), D3DXERR_INVALIDDATA, ""},
    {"DDS texels cut short", Loader::Texture, Bytes(GoodDds()).substr(0, 128 + 40), D3DXERR_INVALIDDATA, ""},
    {"DDS wrong magic", Loader::Texture, "DDX " + Bytes(GoodDds()).substr(4), D3DXERR_INVALIDDATA, "magic"},
    {"DDS wrong header size", Loader::Texture, DdsWith([](DdsTestFile& f) { f.headerSize = 100; }), D3DXERR_INVALIDDATA,
     ""},
    {"DDS size that overflows", Loader::Texture, DdsWith([](DdsTestFile& f) { f.width = f.height = 0x80000000u; }),
     D3DXERR_INVALIDDATA, ""},
    {"DDS size larger than the file", Loader::Texture, DdsWith([](DdsTestFile& f) { f.width = f.height = 64; }),
     D3DXERR_INVALIDDATA, ""},
    {"DDS zero size", Loader::Texture, DdsWith([](DdsTestFile& f) { f.width = 0; }), D3DXERR_INVALIDDATA, ""},
    {"DDS mip count beyond the chain", Loader::Texture, DdsWith([](DdsTestFile& f) { f.mipCount = 40; }),
     D3DXERR_INVALIDDATA, ""},
    {"DDS unknown FourCC", Loader::Texture, DdsWith([](DdsTestFile& f) { f.Compressed("ABCD"); }), D3DXERR_INVALIDDATA,
     "unsupported"},
    {"DDS 16-bit texels", Loader::Texture, DdsWith([](DdsTestFile& f) {
         // The masks split 16 bits into 5, 6 and 5 with none for alpha. The 64 payload bytes are
         // more than the 32 such texels need, so a short file cannot be the reason for the
         // refusal.
         f.rgbBits = 16;
         f.pixelFormatFlags = 0x40;
         f.masks[0] = 0xF800, f.masks[1] = 0x07E0, f.masks[2] = 0x001F, f.masks[3] = 0;
     }),
     D3DXERR_INVALIDDATA, "unsupported"},
    {"DDS cube map for a 2D texture", Loader::Texture, DdsWith([](DdsTestFile& f) {
         f.CubeWithFaces(kAllCubeFaces);
         // Texels for all six faces, 6 * 64 = 384 bytes, so the only thing wrong is that a cube
         // map is loaded as a 2D texture.
         f.payload.assign(6 * 4 * 4 * 4, 0x80);
     }),
     D3DXERR_INVALIDDATA, "cube"},
    {"DDS 2D texture for a cube map", Loader::CubeTexture, Bytes(GoodDds()), D3DXERR_INVALIDDATA, "cube"},
    {"DDS cube map with one face", Loader::CubeTexture, DdsWith([](DdsTestFile& f) { f.CubeWithFaces(0x400); }),
     D3DXERR_INVALIDDATA, ""},
    {"DDS cube map missing", Loader::CubeTexture, std::nullopt, D3DXERR_FILENOTFOUND, "cannot open"},
    {"DDS wider than the device takes", Loader::Texture, DdsWith([](DdsTestFile& f) {
         f.Compressed("DXT1");
         // Only the width passes the limit of 4096, so one side that is too large has to be
         // enough. The code is D3DERR_NOTAVAILABLE because the device sets this limit, not the
         // file format.
         f.width = 8192;
     }),
     D3DERR_NOTAVAILABLE, "larger than the device's largest texture, 4096 x 4096"},
    {"DDS cube map taller than the device takes", Loader::CubeTexture, DdsWith([](DdsTestFile& f) {
         f.Compressed("DXT1");
         f.CubeWithFaces(kAllCubeFaces);
         // Both sides change together because the faces of a cube map are square.
         f.width = f.height = 8192;
     }),
     D3DERR_NOTAVAILABLE, "8192 x 8192 is larger"},
    // .x files.
    {".x missing", Loader::Mesh, std::nullopt, D3DXERR_FILENOTFOUND, "cannot open"},
    {".x garbage", Loader::Mesh, std::string("\x01\x02 this is not a mesh \xff\xfe", 24), D3DXERR_INVALIDDATA, ""},
    {".x empty", Loader::Mesh, std::string(), D3DXERR_INVALIDDATA, ""},
    {".x truncated", Loader::Mesh, std::string(kGoodX).substr(0, 70), D3DXERR_INVALIDDATA, ""},
    {".x face beyond the vertices", Loader::Mesh,
     "xof 0303txt 0032\nMesh M { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,7;; }\n", D3DXERR_INVALIDDATA,
     ""},
    {".x without a mesh", Loader::Mesh, "xof 0303txt 0032\nFrame Empty { }\n", D3DXERR_INVALIDDATA, ""},
    // Effect files.
    {"effect missing", Loader::Effect, std::nullopt, D3DXERR_FILENOTFOUND, "cannot open"},
    {"effect syntax error", Loader::Effect, "float4 g_Colour;\nfloat4x4\n  g_mWorld\ntechnique", D3DXERR_INVALIDDATA,
     "line 4"},
    {"effect unknown type", Loader::Effect, "\n\nfloat2 g_Pair;\n", D3DXERR_INVALIDDATA, "line 3"},
    {"effect code block not closed", Loader::Effect, "glsl vertex VS {{\nvoid main() {}\n", D3DXERR_INVALIDDATA,
     "line 1"},
    {"effect without a technique", Loader::Effect, kEffectBlocks, D3DXERR_INVALIDDATA, "no technique"},
    {"effect pass naming a missing block", Loader::Effect,
     std::string(kEffectBlocks) + "technique T { pass P { vertex = VS; fragment = PS_Missing; } }\n",
     D3DXERR_INVALIDDATA, "line 4"},
    {"effect GLSL error", Loader::Effect, kGlslErrorEffect, E_FAIL, "g_Undeclared"},
};

// Joins the device fixture with one row of kBadInputs as the parameter.
class BadInput : public GLDeviceTest, public ::testing::WithParamInterface<BadInputCase>
{
protected:
    // Calls the loader; the object it made, if any, is released.
    HRESULT Load(Loader loader, const std::wstring& path, bool* pGaveNothing)
    {
        // The common base interface lets the code after the switch check and release all four
        // kinds of object alike.
        IUnknown* pObject = nullptr;
        HRESULT hr = E_FAIL;
        switch (loader)
        {
        case Loader::Texture:
        {
            // The out pointer starts at a bogus non-null address. A loader that fails without
            // writing to it leaves 0x1 there, and the test sees that it was not set to null;
            // starting from null would hide this.
            IDirect3DTexture9* pTexture = reinterpret_cast<IDirect3DTexture9*>(0x1);
            hr = D3DXCreateTextureFromFileExW(m_pDevice, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                              D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                              nullptr, &pTexture);
            pObject = pTexture;
            break;
        }
        case Loader::CubeTexture:
        {
            IDirect3DCubeTexture9* pCube = reinterpret_cast<IDirect3DCubeTexture9*>(0x1);
            hr = D3DXCreateCubeTextureFromFileExW(m_pDevice, path.c_str(), D3DX_DEFAULT, 0, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_LINEAR, 0, nullptr,
                                                  nullptr, &pCube);
            pObject = pCube;
            break;
        }
        case Loader::Mesh:
        {
            ID3DXMesh* pMesh = reinterpret_cast<ID3DXMesh*>(0x1);
            // The four null arguments decline the adjacency, materials, effect instances and
            // material count.
            hr = D3DXLoadMeshFromXW(path.c_str(), D3DXMESH_MANAGED, m_pDevice, nullptr, nullptr, nullptr, nullptr,
                                    &pMesh);
            pObject = pMesh;
            break;
        }
        case Loader::Effect:
        {
            ID3DXEffect* pEffect = reinterpret_cast<ID3DXEffect*>(0x1);
            // The last argument declines the buffer for compile errors, so the test reads the
            // reason from stderr alone.
            hr = D3DXCreateEffectFromFileW(m_pDevice, path.c_str(), nullptr, nullptr, D3DXSHADER_NO_PRESHADER, nullptr,
                                           &pEffect, nullptr);
            pObject = pEffect;
            break;
        }
        }
        *pGaveNothing = pObject == nullptr;
        // Release only after success: after a failure the pointer may still be 0x1, and a call
        // through it would crash.
        if (pObject && SUCCEEDED(hr))
            pObject->Release();
        return hr;
    }
};

TEST_P(BadInput, FailsNamingTheFile)
{
    const BadInputCase& input = GetParam();
    const std::wstring path = input.content ? WriteFile("input", *input.content) : MissingFile("absent");
    // Capturing starts once the input file is written, so the message holds only what is printed
    // from the load onwards.
    testing::internal::CaptureStderr();
    bool bGaveNothing = false;
    const HRESULT hr = Load(input.loader, path, &bGaveNothing);
    const std::string message = testing::internal::GetCapturedStderr();

    EXPECT_EQ(hr, input.hr) << message;
    EXPECT_TRUE(bGaveNothing) << "the out pointer must be null after a failure";
    // Catches objects made on the way to the failure and then forgotten.
    EXPECT_EQ(D3D9GLLiveObjectCount(m_pDevice), 0u);
    // Exactly one line break, so a compiler log of several lines must be folded into one, as in
    // the GLSL error row.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find(Narrow(path)), std::string::npos) << message;
    EXPECT_NE(message.find(input.szReason), std::string::npos) << message;
}

// GoogleTest allows no spaces or punctuation in these names. Each run of other characters becomes
// one underscore, and a leading run is dropped: ".x face beyond the vertices" gives
// "x_face_beyond_the_vertices".
std::string CaseName(const ::testing::TestParamInfo<BadInputCase>& info)
{
    std::string name;
    for (const char* p = info.param.szCase; *p; ++p)
    {
        // The cast matters because isalnum is undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(, BadInput, ::testing::ValuesIn(kBadInputs), CaseName);

// A fixture without a parameter, since a TEST_F on BadInput would have no row for GetParam to
// return.
class GlslError : public GLDeviceTest
{
};

// The compiler's words come with the line of the effect file they are about.
TEST_F(GlslError, NamesTheLineOfTheEffectFile)
{
    const std::wstring path = WriteFile("glsl_error.fx", kGlslErrorEffect);
    ID3DXEffect* pEffect = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(D3DXCreateEffectFromFileW(m_pDevice, path.c_str(), nullptr, nullptr, 0, nullptr, &pEffect, nullptr),
              E_FAIL);
    const std::string message = testing::internal::GetCapturedStderr();
    // Mesa writes "0:9(33): error: ...", other compilers "0(9) : error ...".
    EXPECT_TRUE(message.find(":9(") != std::string::npos || message.find("(9)") != std::string::npos) << message;
    // The message must also place the error by technique, pass and shader stage.
    EXPECT_NE(message.find("technique T, pass P"), std::string::npos) << message;
    EXPECT_NE(message.find("fragment"), std::string::npos) << message;
}

}  // namespace
