// The Direct3D 9 value types and constants that the program and the layers above
// the device use, with their documented values.
#pragma once

#include "platform/d3d9/d3d9_matrix.h"
#include "platform/win32/win32_types.h"

// ---- Result codes ----------------------------------------------------------
constexpr HRESULT MakeD3DHResult(uint32_t code)
{
    // Severity 1 makes these codes fail the FAILED test. Code 2156 is 0x86C, so D3DERR_INVALIDCALL
    // becomes 0x8876086C.
    return MakeHResult(1, 0x876, code);
}
constexpr HRESULT D3DERR_INVALIDCALL = MakeD3DHResult(2156);
constexpr HRESULT D3DERR_NOTAVAILABLE = MakeD3DHResult(2154);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MakeD3DHResult(380);

// ---- Colours -----------------------------------------------------------------
typedef DWORD D3DCOLOR;  // 0xAARRGGBB
// Each argument is cut to its low byte, so 256 becomes 0 and does not spill into the next channel.
// The unsigned mask keeps the shift by 24 out of the sign bit of an int. D3DCOLOR_ARGB(255, 16,
// 32, 48) is 0xFF102030.
#define D3DCOLOR_ARGB(a, r, g, b) \
    (static_cast<D3DCOLOR>((((a)&0xFFu) << 24) | (((r)&0xFFu) << 16) | (((g)&0xFFu) << 8) | ((b)&0xFFu)))
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xFF, r, g, b)

// ---- Formats, pools, usages, locks -------------------------------------------
constexpr DWORD MakeFourCC(char c0, char c1, char c2, char c3)
{
    // The cast to BYTE comes first because char may be signed, and a negative one would fill the
    // higher bytes with ones. 'D', 'X', 'T', '1' gives 0x31545844, which lies in memory as the
    // text DXT1 on a little-endian machine.
    return static_cast<DWORD>(static_cast<BYTE>(c0)) | (static_cast<DWORD>(static_cast<BYTE>(c1)) << 8) |
           (static_cast<DWORD>(static_cast<BYTE>(c2)) << 16) | (static_cast<DWORD>(static_cast<BYTE>(c3)) << 24);
}

// Only the colour and DXT formats have an entry in D3D9TextureFormatOf. Depth, vertex and index
// formats are refused there, so a new texture format needs a case in that function as well.
enum D3DFORMAT : DWORD
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_A8 = 28,
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_X8B8G8R8 = 33,
    D3DFMT_A16B16G16R16 = 36,
    D3DFMT_L8 = 50,
    D3DFMT_D32 = 71,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D16 = 80,
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    D3DFMT_DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    D3DFMT_DXT5 = MakeFourCC('D', 'X', 'T', '5'),
};

// The texture classes distinguish only D3DPOOL_DEFAULT from the rest, for the device's object
// count; the storage reports the pool back in GetLevelDesc.
enum D3DPOOL : DWORD
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum D3DRESOURCETYPE : DWORD
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    // D3D9StorageOf tests for this value before casting and treats every other type as a 2D
    // texture.
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

enum D3DMULTISAMPLE_TYPE : DWORD
{
    D3DMULTISAMPLE_NONE = 0,
};

constexpr DWORD D3DUSAGE_RENDERTARGET = 0x00000001;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008;
// Usages are single bits and may be combined. This one makes a texture keep its lock buffers
// between locks.
constexpr DWORD D3DUSAGE_DYNAMIC = 0x00000200;

constexpr DWORD D3DLOCK_READONLY = 0x00000010;
// A lock with this flag gets no copy of the current contents, so pixels the caller leaves
// unwritten do not keep their old values.
constexpr DWORD D3DLOCK_DISCARD = 0x00002000;

// The values serve as face indices in the texture storage and as offsets from OpenGL's first face
// target, so they must run from 0 to 5 in this order.
enum D3DCUBEMAP_FACES : DWORD
{
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5,
};

// ---- Drawing ---------------------------------------------------------------------
enum D3DPRIMITIVETYPE : DWORD
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    // A list uses three vertices per triangle, while a strip or fan adds one per triangle after
    // the first two: 4 triangles take 12 vertices as a list and 6 as a strip or fan.
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// The clear flags are separate bits: target and depth together are 3.
constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;

// A stream frequency setting is one of these flags combined with a count.
constexpr UINT D3DSTREAMSOURCE_INDEXEDDATA = 1u << 30;
// 2u << 30 is 0x80000000, which needs the unsigned type. The count occupies the lower bits:
// indexed data drawn 100 times is 0x40000064.
constexpr UINT D3DSTREAMSOURCE_INSTANCEDATA = 2u << 30;

struct D3DRECT
{
    LONG x1, y1, x2, y2;
};

// ---- Render states ---------------------------------------------------------------
enum D3DRENDERSTATETYPE : DWORD
{
    // The values are indices into the device's state table. They are sparse, and the unnamed
    // entries between them are never given an OpenGL call.
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_STENCILENABLE = 52,
    D3DRS_STENCILFAIL = 53,
    D3DRS_STENCILZFAIL = 54,
    D3DRS_STENCILPASS = 55,
    D3DRS_STENCILFUNC = 56,
    D3DRS_STENCILMASK = 58,
    D3DRS_STENCILWRITEMASK = 59,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_CLIPPING = 136,
    D3DRS_LIGHTING = 137,
    D3DRS_COLORVERTEX = 141,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_BLENDOPALPHA = 209,
};
// One past the largest render-state value; the device keeps a table this long.
constexpr DWORD D3DRS_COUNT = 210;

// D3D9ApplyRenderState turns the depth test on for any value other than D3DZB_FALSE.
enum D3DZBUFFERTYPE : DWORD
{
    D3DZB_FALSE = 0,
    D3DZB_TRUE = 1
};
enum D3DFILLMODE : DWORD
{
    D3DFILL_POINT = 1,
    D3DFILL_WIREFRAME = 2,
    // Solid is also what an unlisted fill mode gives.
    D3DFILL_SOLID = 3
};
enum D3DSHADEMODE : DWORD
{
    D3DSHADE_GOURAUD = 2
};
enum D3DCULL : DWORD
{
    // None is 1, not 0: a zero entry in the state table would turn culling on, because only this
    // value disables it.
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3
};

// The values start at 1, so a zeroed table entry is none of these functions.
enum D3DCMPFUNC : DWORD
{
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

// Factors are named from the blend's point of view: source is the incoming pixel, destination the
// one already in the target, and INV means one minus the factor.
enum D3DBLEND : DWORD
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};

enum D3DBLENDOP : DWORD
{
    D3DBLENDOP_ADD = 1,
    // Subtract takes the destination from the source; the reversed form takes the source from the
    // destination.
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};

enum D3DSTENCILOP : DWORD
{
    D3DSTENCILOP_KEEP = 1
};

// The channels are combined with OR, so writing all four is 0xF.
constexpr DWORD D3DCOLORWRITEENABLE_RED = 1u << 0;
constexpr DWORD D3DCOLORWRITEENABLE_GREEN = 1u << 1;
constexpr DWORD D3DCOLORWRITEENABLE_BLUE = 1u << 2;
constexpr DWORD D3DCOLORWRITEENABLE_ALPHA = 1u << 3;

// ---- Texture-stage states ---------------------------------------------------------
enum D3DTEXTURESTAGESTATETYPE : DWORD
{
    // Like render states, these numbers are sparse indices, here into a table of D3DTSS_COUNT
    // entries for each stage.
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_COLORARG0 = 26,
    D3DTSS_ALPHAARG0 = 27,
    D3DTSS_RESULTARG = 28,
};
// One past the largest texture-stage-state value, and the number of stages kept.
constexpr DWORD D3DTSS_COUNT = 33;
constexpr DWORD D3D9_TEXTURE_STAGES = 8;

enum D3DTEXTUREOP : DWORD
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_MODULATE = 4,
};

// These are values to compare, not bits to test: D3DTA_TFACTOR (3) equals the other two combined
// with OR.
constexpr DWORD D3DTA_CURRENT = 0x00000001;
constexpr DWORD D3DTA_TEXTURE = 0x00000002;
constexpr DWORD D3DTA_TFACTOR = 0x00000003;

enum D3DTEXTURETRANSFORMFLAGS : DWORD
{
    D3DTTFF_DISABLE = 0,
    D3DTTFF_COUNT3 = 3,
};

// ---- Transforms -------------------------------------------------------------------
enum D3DTRANSFORMSTATETYPE : DWORD
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    // World is far from the other two values, so an array indexed directly by them would need 257
    // entries.
    D3DTS_WORLD = 256,
};

// ---- Flexible vertex formats -------------------------------------------------------
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_XYZRHW = 0x004;
// Position kinds are values within this mask and must be compared after masking. For XYZ, diffuse
// and one texture set the format is 0x142, and 0x142 & 0x400E is 0x002, D3DFVF_XYZ.
constexpr DWORD D3DFVF_POSITION_MASK = 0x400E;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_PSIZE = 0x020;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xF00;
// The number of texture sets is (fvf & 0xF00) >> 8: 0x142 has one, 0x242 has two.
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
// This is a count of one in that field, not a flag, so it cannot be combined with another count.
constexpr DWORD D3DFVF_TEX1 = 0x100;

// Per texture set, two bits above bit 16 give its number of coordinates; 0,
// the default, is two.
constexpr DWORD D3DFVF_TEXTUREFORMAT1 = 3;
// The codes do not follow the number of coordinates: one coordinate is 3, three are 1 and four are
// 2.
constexpr DWORD D3DFVF_TEXTUREFORMAT3 = 1;
constexpr DWORD D3DFVF_TEXTUREFORMAT4 = 2;
// For set 1 the shift is 18, which gives 0x40000. The eighth set, i = 7, reaches bits 30 and 31.
#define D3DFVF_TEXCOORDSIZE3(i) (D3DFVF_TEXTUREFORMAT3 << ((i)*2 + 16))

// ---- Vertex declarations ------------------------------------------------------------
enum D3DDECLTYPE : BYTE
{
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    // Four bytes in D3DCOLOR order, so memory holds blue first. D3DDECLTYPE_UBYTE4N has the same
    // size but takes its bytes in order.
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_SHORT2 = 6,
    D3DDECLTYPE_SHORT4 = 7,
    // The N types are normalised: a byte of 255 reads as 1.0, while in D3DDECLTYPE_UBYTE4 it reads
    // as 255.
    D3DDECLTYPE_UBYTE4N = 8,
    D3DDECLTYPE_SHORT2N = 9,
    D3DDECLTYPE_SHORT4N = 10,
    D3DDECLTYPE_USHORT2N = 11,
    D3DDECLTYPE_USHORT4N = 12,
    D3DDECLTYPE_UNUSED = 17,
};

enum D3DDECLMETHOD : BYTE
{
    D3DDECLMETHOD_DEFAULT = 0,
};

enum D3DDECLUSAGE : BYTE
{
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    // A position that is already transformed to the screen, the counterpart of D3DFVF_XYZRHW.
    D3DDECLUSAGE_POSITIONT = 9,
    D3DDECLUSAGE_COLOR = 10,
};

// One vertex attribute: which stream it comes from and its byte offset within that stream's
// vertex. The last four fields are plain bytes holding the values of the enums above, so the
// structure takes 8 bytes.
struct D3DVERTEXELEMENT9
{
    WORD Stream;
    WORD Offset;
    BYTE Type;
    BYTE Method;
    BYTE Usage;
    // Separates attributes of the same usage, such as texture coordinate sets 0 and 1.
    BYTE UsageIndex;
};

// Ends an element array, which carries no length of its own. A reader stops at stream 0xFF;
// without this entry it would run past the array.
#define D3DDECL_END()                        \
    {                                        \
        0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0 \
    }
constexpr UINT MAXD3DDECLLENGTH = 64;

// ---- Descriptions ---------------------------------------------------------------------
struct D3DSURFACE_DESC
{
    // GetLevelDesc fills this structure by position, so the order of the fields must match its
    // initialiser list.
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

struct D3DVERTEXBUFFER_DESC
{
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    // The size is in bytes, not in vertices.
    UINT Size;
    DWORD FVF;
};

struct D3DINDEXBUFFER_DESC
{
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
};

struct D3DLOCKED_RECT
{
    // Row n starts n * Pitch bytes after pBits. For compressed textures a row is a row of blocks,
    // so a 64-pixel-high DXT level has 16 of them.
    INT Pitch;
    void* pBits;
};

struct D3DVIEWPORT9
{
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

enum D3DSWAPEFFECT : DWORD
{
    D3DSWAPEFFECT_DISCARD = 1,
};

// The value uses the top bit, so it must be held and compared as unsigned.
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

// The window handle of the original is left out: the framework presents the back
// buffer itself (D3D9GLPresent).
struct D3DPRESENT_PARAMETERS
{
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    UINT PresentationInterval;
};

// ---- Device types, creation flags and caps ------------------------------------------------
enum D3DDEVTYPE : DWORD
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};

// Creation flags are single bits; the software, hardware and mixed vertex processing flags are
// alternatives to each other.
constexpr DWORD D3DCREATE_PUREDEVICE = 0x00000010;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;

constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x00080000;
constexpr DWORD D3DDEVCAPS_PUREDEVICE = 0x00100000;

// Version 3.0 gives 0xFFFE0300. Pixel shader versions begin with 0xFFFF instead, so a version
// should be compared only with one of its own kind.
#define D3DVS_VERSION(major, minor) (0xFFFE0000u | ((major) << 8) | (minor))
#define D3DPS_VERSION(major, minor) (0xFFFF0000u | ((major) << 8) | (minor))
// Works for both kinds: 0xFFFE0300 shifted right by 8 and masked with 0xFF is 3.
#define D3DSHADER_VERSION_MAJOR(version) (((version) >> 8) & 0xFF)

// The capabilities the program and the framework read; the rest of the original
// structure is left out.
struct D3DCAPS9
{
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD DevCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    // Both versions are in the form the macros above build, so they can be compared with
    // D3DVS_VERSION or D3DPS_VERSION.
    DWORD VertexShaderVersion;
    DWORD PixelShaderVersion;
};

// The length includes the terminating zero, which leaves 511 characters of text.
constexpr UINT MAX_DEVICE_IDENTIFIER_STRING = 512;

// What the adapter says of itself; the rest of the original structure (vendor
// and device ids, versions, the WHQL level) is left out.
struct D3DADAPTER_IDENTIFIER9
{
    char Driver[MAX_DEVICE_IDENTIFIER_STRING];
    char Description[MAX_DEVICE_IDENTIFIER_STRING];
};
