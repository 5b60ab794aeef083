/*
 * Turns Direct3D vertex layouts into terms OpenGL can take. Two lookup functions map a declaration
 * type to an attribute format and a usage to an attribute location. D3D9ReadElements runs each
 * element of a caller's array through both, so a list it accepts can be bound without further
 * checks of type or usage. D3D9ElementsFromFVF instead builds the list from FVF bits, adding up
 * byte offsets as it goes. The functions share no state and report problems through their return
 * value.
 */
#include "platform/d3d9/d3d9_vertex_format.h"

#include "platform/d3d9/d3d9_attribute_locations.h"
#include "platform/d3d9/d3d9_log.h"

// Leaves *pFormat unwritten when it returns false, so callers must test the result before reading
// it.
bool D3D9AttributeFormatOf(BYTE declType, D3D9AttributeFormat* pFormat)
{
    switch (declType)
    {
    case D3DDECLTYPE_FLOAT1: *pFormat = {1, GL_FLOAT, GL_FALSE, 4}; return true;
    case D3DDECLTYPE_FLOAT2: *pFormat = {2, GL_FLOAT, GL_FALSE, 8}; return true;
    case D3DDECLTYPE_FLOAT3: *pFormat = {3, GL_FLOAT, GL_FALSE, 12}; return true;
    case D3DDECLTYPE_FLOAT4: *pFormat = {4, GL_FLOAT, GL_FALSE, 16}; return true;
    // OpenGL accepts GL_BGRA as a component count only for normalized data, so GL_TRUE is required
    // here; 255 reaches the shader as 1.0.
    case D3DDECLTYPE_D3DCOLOR: *pFormat = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
    // Not normalized, so a byte of 255 stays 255, which suits indices; UBYTE4N below turns the
    // same byte into 1.0.
    case D3DDECLTYPE_UBYTE4: *pFormat = {4, GL_UNSIGNED_BYTE, GL_FALSE, 4}; return true;
    case D3DDECLTYPE_SHORT2: *pFormat = {2, GL_SHORT, GL_FALSE, 4}; return true;
    case D3DDECLTYPE_SHORT4: *pFormat = {4, GL_SHORT, GL_FALSE, 8}; return true;
    case D3DDECLTYPE_UBYTE4N: *pFormat = {4, GL_UNSIGNED_BYTE, GL_TRUE, 4}; return true;
    case D3DDECLTYPE_SHORT2N: *pFormat = {2, GL_SHORT, GL_TRUE, 4}; return true;
    case D3DDECLTYPE_SHORT4N: *pFormat = {4, GL_SHORT, GL_TRUE, 8}; return true;
    case D3DDECLTYPE_USHORT2N: *pFormat = {2, GL_UNSIGNED_SHORT, GL_TRUE, 4}; return true;
    case D3DDECLTYPE_USHORT4N: *pFormat = {4, GL_UNSIGNED_SHORT, GL_TRUE, 8}; return true;
    default: return false;
    }
}

// *pLocation may be written even when the result is false: TEXCOORD with index 5 stores
// D3D9_ATTRIB_TEXCOORD0 + 5 and then fails. Only a true result makes the location usable.
bool D3D9AttributeLocationOf(BYTE usage, BYTE usageIndex, GLuint* pLocation)
{
    switch (usage)
    {
    case D3DDECLUSAGE_POSITION:
    case D3DDECLUSAGE_POSITIONT: *pLocation = D3D9_ATTRIB_POSITION0; return usageIndex == 0;
    case D3DDECLUSAGE_NORMAL: *pLocation = D3D9_ATTRIB_NORMAL0; return usageIndex == 0;
    case D3DDECLUSAGE_TANGENT: *pLocation = D3D9_ATTRIB_TANGENT0; return usageIndex == 0;
    case D3DDECLUSAGE_BINORMAL: *pLocation = D3D9_ATTRIB_BINORMAL0; return usageIndex == 0;
    case D3DDECLUSAGE_TEXCOORD: *pLocation = D3D9_ATTRIB_TEXCOORD0 + usageIndex; return usageIndex <= 3;
    case D3DDECLUSAGE_COLOR: *pLocation = D3D9_ATTRIB_COLOR0; return usageIndex == 0;
    default: return false;
    }
}

// A null array leaves *pOut untouched, while a later failure leaves in it the elements accepted so
// far, so callers should use it only on success. An array holding just the end marker succeeds
// with an empty list.
HRESULT D3D9ReadElements(const char* pObject, const D3DVERTEXELEMENT9* pElements, std::vector<D3DVERTEXELEMENT9>* pOut)
{
    if (pElements == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pObject, "no elements given");
    }
    pOut->clear();
    UINT nUsedLocations = 0;
    for (UINT i = 0; pElements[i].Stream != 0xFF; ++i)
    {
        const D3DVERTEXELEMENT9& element = pElements[i];
        D3D9AttributeFormat format;
        GLuint location;
        // Bounds the walk when the marker is missing. With a limit of 64, elements 0 to 62 can
        // pass and anything but the marker at index 63 fails, so index 64 is never read.
        if (i + 1 >= MAXD3DDECLLENGTH)
        {
            return D3D9Fail(D3DERR_INVALIDCALL, pObject, "more than %u elements, or no end marker",
                            MAXD3DDECLLENGTH - 1);
        }
        if (!D3D9AttributeFormatOf(element.Type, &format))
        {
            return D3D9Fail(D3DERR_INVALIDCALL, pObject, "element %u has type %u, which cannot be drawn", i,
                            element.Type);
        }
        if (!D3D9AttributeLocationOf(element.Usage, element.UsageIndex, &location))
        {
            return D3D9Fail(D3DERR_INVALIDCALL, pObject,
                            "element %u has usage %u index %u, which has no attribute location", i, element.Usage,
                            element.UsageIndex);
        }
        // One bit per location. POSITION0 and POSITIONT0 share a location, so a declaration with
        // both is refused here although their usages differ.
        if ((nUsedLocations & (1u << location)) != 0)
        {
            return D3D9Fail(D3DERR_INVALIDCALL, pObject, "element %u repeats attribute location %u", i, location);
        }
        nUsedLocations |= 1u << location;
        pOut->push_back(element);
    }
    return S_OK;
}

namespace {
// The coordinate count of texture set i: two bits per set above bit 16.
BYTE TexCoordDeclType(DWORD dwFVF, UINT i)
{
    // Set 1 uses bits 18 and 19: 0x00040000 shifted right by 18 gives 1, which is
    // D3DFVF_TEXTUREFORMAT3, hence FLOAT3. Zero bits mean two coordinates and take the default.
    switch ((dwFVF >> (16 + 2 * i)) & 3)
    {
    case D3DFVF_TEXTUREFORMAT1: return D3DDECLTYPE_FLOAT1;
    case D3DFVF_TEXTUREFORMAT3: return D3DDECLTYPE_FLOAT3;
    case D3DFVF_TEXTUREFORMAT4: return D3DDECLTYPE_FLOAT4;
    default: return D3DDECLTYPE_FLOAT2;
    }
}

// Adds one stream-0 element at *pOffset, then advances the offset by the element's size. The type
// must be one D3D9AttributeFormatOf knows, because the size comes from there.
void Append(std::vector<D3DVERTEXELEMENT9>* pOut, WORD* pOffset, BYTE type, BYTE usage, BYTE usageIndex)
{
    pOut->push_back({0, *pOffset, type, D3DDECLMETHOD_DEFAULT, usage, usageIndex});
    D3D9AttributeFormat format;
    D3D9AttributeFormatOf(type, &format);
    *pOffset = static_cast<WORD>(*pOffset + format.nBytes);
}
}  // namespace

// For XYZ, DIFFUSE and one two-coordinate texture set, the position lands at 0, the colour at 12
// and the coordinates at 16, in a vertex of 24 bytes. *pOut is cleared only once the format has
// been accepted.
HRESULT D3D9ElementsFromFVF(DWORD dwFVF, std::vector<D3DVERTEXELEMENT9>* pOut)
{
    constexpr DWORD kDrawnBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                                 D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | 0xFFFF0000u;
    const DWORD dwPosition = dwFVF & D3DFVF_POSITION_MASK;
    const UINT nTexSets = (dwFVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    // The position is a field of several bits, so it is compared as a whole rather than tested bit
    // by bit. The limit of 4 sets matches the texture coordinate indices 0 to 3 that have
    // locations.
    if ((dwFVF & ~kDrawnBits) != 0 || (dwPosition != D3DFVF_XYZ && dwPosition != D3DFVF_XYZRHW) || nTexSets > 4)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, "device",
                        "SetFVF 0x%X: only XYZ or XYZRHW positions, normal, "
                        "colours and up to 4 texture sets are drawn",
                        dwFVF);
    }
    pOut->clear();
    WORD offset = 0;
    if (dwPosition == D3DFVF_XYZ)
    {
        Append(pOut, &offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
    }
    else
    {
        Append(pOut, &offset, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0);
    }
    if ((dwFVF & D3DFVF_NORMAL) != 0)
    {
        Append(pOut, &offset, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    }
    // The bytes are present in each vertex, so the offset must move: with XYZ and PSIZE the
    // diffuse colour sits at 16, not 12.
    if ((dwFVF & D3DFVF_PSIZE) != 0)
    {
        offset += 4;  // point size: not drawn, only stepped over
    }
    if ((dwFVF & D3DFVF_DIFFUSE) != 0)
    {
        Append(pOut, &offset, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    }
    if ((dwFVF & D3DFVF_SPECULAR) != 0)
    {
        offset += 4;  // specular colour: the fixed-function emulation does not light
    }
    for (UINT i = 0; i < nTexSets; ++i)
    {
        Append(pOut, &offset, TexCoordDeclType(dwFVF, i), D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(i));
    }
    return S_OK;
}
