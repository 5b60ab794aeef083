/*
 * Collects textured or solid rectangles between Begin and End and draws them as triangles in pixel
 * coordinates. Draw only queues a quad and takes a reference to its texture; End does the drawing,
 * merging neighbouring quads of the same texture into one call, and then drops those references.
 * With the sort flag the quads are first grouped by texture, which saves calls but changes which
 * quad lies on top where different textures overlap. The vectors are cleared rather than freed, so
 * their storage carries over to the next batch.
 */
#include "platform/d3dx9/d3dx9_sprite.h"

#include "platform/d3dx9/d3dx9_device_state.h"
#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_object.h"

#include <algorithm>
#include <vector>

namespace {

// Pixel positions become clip space here rather than through a matrix, so a
// corner on a whole pixel lands exactly on a pixel edge.
const char* const kSpriteVertexShader = R"(
uniform vec4 uViewport;
layout(location = D3D9_POSITION0) in vec3 inPosition;
layout(location = D3D9_TEXCOORD0) in vec2 inTexCoord;
layout(location = D3D9_COLOR0) in vec4 inColor;
out vec2 vTexCoord;
out vec4 vColor;
void main()
{
    vec2 ndc = (inPosition.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    vTexCoord = inTexCoord;
    vColor = inColor;
}
)";

// A solid quad uses a white texel, so its colour is the vertex colour alone.
const char* const kSpriteFragmentShader = R"(
uniform sampler2D uTexture;
uniform int uTextured;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 outColor;
void main()
{
    vec4 texel = uTextured != 0 ? texture(uTexture, vTexCoord) : vec4(1.0);
    outColor = texel * vColor;
}
)";

// The field order and the 24-byte size must match kSpriteFVF: position (12), diffuse colour (4),
// one texture coordinate pair (8). Change both together, since the draw call passes
// sizeof(SpriteVertex) as the stride.
struct SpriteVertex
{
    FLOAT x, y, z;
    D3DCOLOR color;
    FLOAT u, v;
};
constexpr DWORD kSpriteFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Two triangles; culling is off while the batch draws, so winding is free.
struct SpriteQuad
{
    IDirect3DTexture9* pTexture;  // referenced until the quad is drawn; null for a solid quad
    SpriteVertex vertices[6];
};

// Flat 2D drawing over whatever is there: no depth or stencil test, both
// windings, blending only when the batch asks for it. DrawBatch saves exactly
// these states.
void SetBatchStates(IDirect3DDevice9* pDevice, bool bBlend)
{
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, bBlend ? TRUE : FALSE);
    // Ordinary transparency: source times alpha plus destination times (1 - alpha). The factors
    // have no effect while blending is off.
    pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    pDevice->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    // With separate alpha off, the alpha channel is blended by the same factors as the colour.
    pDevice->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    pDevice->SetRenderState(D3DRS_STENCILENABLE, FALSE);
}

constexpr DWORD kKnownFlags = D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE;

// Alternates between idle and begun. Each non-null texture in m_Quads carries one reference, taken
// in Draw and given back in ReleaseBatch.
class Sprite final : public D3DXObject<ID3DXSprite>
{
public:
    // Takes over the caller's reference to pProgram without adding one; the destructor releases
    // it.
    Sprite(IDirect3DDevice9* pDevice, IDirect3DShaderProgram9* pProgram) : D3DXObject(pDevice), m_pProgram(pProgram) {}

    HRESULT Begin(DWORD dwFlags) override
    {
        if (m_bBegun)
            return D3DXFail(D3DERR_INVALIDCALL, "ID3DXSprite::Begin", "sprite", "Begin called twice without End");
        // Checked before any member changes, so a refused Begin leaves the sprite idle and can be
        // repeated with other flags.
        if (dwFlags & ~kKnownFlags)
            return D3DXFail(D3DERR_INVALIDCALL, "ID3DXSprite::Begin", "sprite",
                            "only D3DXSPRITE_ALPHABLEND and D3DXSPRITE_SORT_TEXTURE are supported");
        m_bBegun = true;
        m_dwFlags = dwFlags;
        return S_OK;
    }

    HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                 const D3DXVECTOR3* pPosition, D3DCOLOR color) override
    {
        if (!m_bBegun)
            return D3DXFail(D3DERR_INVALIDCALL, "ID3DXSprite::Draw", "sprite", "called outside Begin and End");
        RECT source = {};
        // Divisors of 1 let the code below run unchanged for a solid quad, whose texture
        // coordinates the shader ignores.
        FLOAT fTexWidth = 1.0f;
        FLOAT fTexHeight = 1.0f;
        if (pTexture)
        {
            D3DSURFACE_DESC desc;
            const HRESULT hr = pTexture->GetLevelDesc(0, &desc);
            if (FAILED(hr))
                return hr;
            fTexWidth = static_cast<FLOAT>(desc.Width);
            fTexHeight = static_cast<FLOAT>(desc.Height);
            // Without a source rectangle the whole top level of the texture is used.
            source = pSrcRect ? *pSrcRect : RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        }
        else if (pSrcRect)
            source = *pSrcRect;
        else
            return D3DXFail(D3DERR_INVALIDCALL, "ID3DXSprite::Draw", "sprite",
                            "a solid rectangle (null texture) needs a source rectangle for its size");

        // The centre is the point of the sprite that lands on the position: position (100, 50)
        // with centre (16, 16) puts the top left corner at (84, 34).
        const D3DXVECTOR3 origin =
            (pPosition ? *pPosition : D3DXVECTOR3(0, 0, 0)) - (pCenter ? *pCenter : D3DXVECTOR3(0, 0, 0));
        // The source rectangle sets the size on screen as well, one texel to one pixel. In a
        // texture 128 wide, left 32 and right 64 give a width of 32 and u from 0.25 to 0.5.
        const FLOAT fWidth = static_cast<FLOAT>(source.right - source.left);
        const FLOAT fHeight = static_cast<FLOAT>(source.bottom - source.top);
        const FLOAT u0 = source.left / fTexWidth, u1 = source.right / fTexWidth;
        const FLOAT v0 = source.top / fTexHeight, v1 = source.bottom / fTexHeight;
        const SpriteVertex topLeft = Corner(origin, 0, 0, u0, v0, color);
        const SpriteVertex topRight = Corner(origin, fWidth, 0, u1, v0, color);
        const SpriteVertex bottomLeft = Corner(origin, 0, fHeight, u0, v1, color);
        const SpriteVertex bottomRight = Corner(origin, fWidth, fHeight, u1, v1, color);
        // Lets the caller release the texture before End. It comes after the error returns, so a
        // failed Draw holds no reference.
        if (pTexture)
            pTexture->AddRef();
        m_Quads.push_back({pTexture, {topLeft, topRight, bottomLeft, bottomLeft, topRight, bottomRight}});
        return S_OK;
    }

    HRESULT End() override
    {
        if (!m_bBegun)
            return D3DXFail(D3DERR_INVALIDCALL, "ID3DXSprite::End", "sprite", "End called without Begin");
        // The batch is dropped and the sprite goes idle even when drawing fails, so the next Begin
        // starts clean; the drawing error is still returned.
        const HRESULT hr = DrawBatch();
        ReleaseBatch();
        m_bBegun = false;
        return hr;
    }

private:
    // A sprite destroyed between Begin and End still holds queued textures, so they are released
    // here. The base destructor runs afterwards, so the device outlives the program's release.
    ~Sprite() override
    {
        ReleaseBatch();
        m_pProgram->Release();
    }

    static SpriteVertex Corner(const D3DXVECTOR3& origin, FLOAT fX, FLOAT fY, FLOAT u, FLOAT v, D3DCOLOR color)
    {
        // origin.z is stored but does not affect the picture, as the vertex shader writes a depth
        // of 0.
        return {origin.x + fX, origin.y + fY, origin.z, color, u, v};
    }

    // Groups the quads by texture, keeping the order in which the textures
    // first appear and the order of the quads within each texture. A batch
    // holds few textures, so one pass per texture is cheap; unlike
    // std::stable_sort, which takes a buffer from the heap on every call, the
    // passes reuse the storage kept from the last batch.
    void SortByTexture()
    {
        // Textures A, B, A give the order A, B and the quads A, A, B. Solid quads share the null
        // pointer and so form a group of their own.
        std::vector<IDirect3DTexture9*>& order = m_TextureOrder;
        order.clear();
        for (const SpriteQuad& quad : m_Quads)
            if (std::find(order.begin(), order.end(), quad.pTexture) == order.end())
                order.push_back(quad.pTexture);
        m_SortedQuads.clear();
        for (IDirect3DTexture9* pTexture : order)
            for (const SpriteQuad& quad : m_Quads)
                if (quad.pTexture == pTexture)
                    m_SortedQuads.push_back(quad);
        // The copies add no references, so only m_Quads may be released. The old sequence left in
        // m_SortedQuads is just cleared before the next sort.
        m_Quads.swap(m_SortedQuads);
    }

    HRESULT DrawBatch()
    {
        // An empty batch returns before any device state is touched.
        if (m_Quads.empty())
            return S_OK;
        if (m_dwFlags & D3DXSPRITE_SORT_TEXTURE)
            SortByTexture();

        // Must be built before SetBatchStates so that it records the caller's values. A state
        // added there has to be added to this list too.
        SavedDeviceState saved(m_pDevice,
                               {D3DRS_ZENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_BLENDOP,
                                D3DRS_SEPARATEALPHABLENDENABLE, D3DRS_CULLMODE, D3DRS_FILLMODE, D3DRS_STENCILENABLE});
        SetBatchStates(m_pDevice, (m_dwFlags & D3DXSPRITE_ALPHABLEND) != 0);

        D3DVIEWPORT9 viewport;
        // Read at End, so the viewport set at that moment applies to the whole batch. In one of
        // 800 x 600 at the origin, x = 400 maps to 0 and x = 800 to 1.
        m_pDevice->GetViewport(&viewport);
        const FLOAT viewportRect[4] = {static_cast<FLOAT>(viewport.X), static_cast<FLOAT>(viewport.Y),
                                       static_cast<FLOAT>(viewport.Width), static_cast<FLOAT>(viewport.Height)};
        m_pDevice->SetShaderProgram(m_pProgram);
        m_pDevice->SetFVF(kSpriteFVF);
        m_pProgram->SetFloat4("uViewport", viewportRect);

        HRESULT hr = S_OK;
        // Each pass draws one run of neighbouring quads with the same texture and stops the loop
        // if the call fails. Unsorted textures A, B, A take three calls, sorted ones two.
        for (size_t nFirst = 0; nFirst < m_Quads.size() && SUCCEEDED(hr);)
        {
            IDirect3DTexture9* pTexture = m_Quads[nFirst].pTexture;
            m_Vertices.clear();
            size_t nEnd = nFirst;
            for (; nEnd < m_Quads.size() && m_Quads[nEnd].pTexture == pTexture; ++nEnd)
                m_Vertices.insert(m_Vertices.end(), std::begin(m_Quads[nEnd].vertices),
                                  std::end(m_Quads[nEnd].vertices));
            m_pProgram->SetInt("uTextured", pTexture ? 1 : 0);
            m_pProgram->SetTexture("uTexture", pTexture);
            // Two triangles per quad: a run of 3 quads is 6 primitives from 18 vertices.
            hr = m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>((nEnd - nFirst) * 2),
                                            m_Vertices.data(), sizeof(SpriteVertex));
            // The run holds at least the quad at nFirst, so the loop always advances.
            nFirst = nEnd;
        }
        // The program would otherwise keep the last texture alive after its owner let go.
        m_pProgram->SetTexture("uTexture", nullptr);
        return hr;
    }

    // Clearing the list along with the references makes a second call harmless, such as the
    // destructor's after End.
    void ReleaseBatch()
    {
        for (SpriteQuad& quad : m_Quads)
            if (quad.pTexture)
                quad.pTexture->Release();
        m_Quads.clear();
    }

    // An owned reference, released in the destructor.
    IDirect3DShaderProgram9* m_pProgram;
    bool m_bBegun = false;
    DWORD m_dwFlags = 0;
    // Kept between batches so that a frame's drawing reuses their storage.
    std::vector<SpriteQuad> m_Quads;
    std::vector<SpriteVertex> m_Vertices;
    std::vector<IDirect3DTexture9*> m_TextureOrder;
    std::vector<SpriteQuad> m_SortedQuads;
};

}  // namespace

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite)
{
    if (!pDevice || !ppSprite)
        return D3DXFail(D3DERR_INVALIDCALL, "D3DXCreateSprite", "sprite", "null device or out-pointer");
    *ppSprite = nullptr;
    // On success this reference passes to the Sprite, which starts with a count of one belonging
    // to the caller. If the shaders cannot be built, the error is returned and *ppSprite stays
    // null.
    IDirect3DShaderProgram9* pProgram = nullptr;
    const HRESULT hr =
        pDevice->CreateShaderProgram("D3DXSprite", kSpriteVertexShader, kSpriteFragmentShader, &pProgram);
    if (FAILED(hr))
        return hr;
    *ppSprite = new Sprite(pDevice, pProgram);
    return S_OK;
}
