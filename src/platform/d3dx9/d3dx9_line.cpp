/*
 * Draws a connected line strip in one colour with a small shader program of its own. Creation
 * compiles the program and hands it to the Line object, which keeps it until it is destroyed.
 * Drawing sets the program, its transform and colour and the vertex format before sending the
 * caller's points directly, without a vertex buffer.
 */
#include "platform/d3dx9/d3dx9_line.h"

#include "platform/d3dx9/d3dx9_device_state.h"
#include "platform/d3dx9/d3dx9_object.h"

namespace {

const char* const kLineVertexShader = R"(
uniform mat4 uTransform;
layout(location = D3D9_POSITION0) in vec3 inPosition;
void main() { gl_Position = uTransform * vec4(inPosition, 1.0); }
)";

const char* const kLineFragmentShader = R"(
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

class Line final : public D3DXObject<ID3DXLine>
{
public:
    Line(IDirect3DDevice9* pDevice, IDirect3DShaderProgram9* pProgram) : D3DXObject(pDevice), m_pProgram(pProgram) {}

    HRESULT DrawTransform(const D3DXVECTOR3* pVertexList, DWORD dwVertexListCount, const D3DXMATRIX* pTransform,
                          D3DCOLOR color) override
    {
        if (!pVertexList || !pTransform)
            return D3DERR_INVALIDCALL;
        // Fewer than two points make no segment; returning here also keeps the primitive count
        // below from being zero or wrapping.
        if (dwVertexListCount < 2)
            return S_OK;
        // Unpacks ARGB into the shader's red, green, blue, alpha order: 0xFF804000 becomes about
        // 0.5, 0.25, 0, 1.
        const FLOAT rgba[4] = {((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f,
                               ((color >> 24) & 0xFF) / 255.0f};
        SavedDeviceState saved(m_pDevice, {});
        m_pDevice->SetShaderProgram(m_pProgram);
        m_pProgram->SetMatrix("uTransform", &pTransform->_11);
        m_pProgram->SetFloat4("uColor", rgba);
        m_pDevice->SetFVF(D3DFVF_XYZ);
        return m_pDevice->DrawPrimitiveUP(D3DPT_LINESTRIP, dwVertexListCount - 1, pVertexList, sizeof(D3DXVECTOR3));
    }

private:
    // Releases the reference that D3DXCreateLine handed over.
    ~Line() override { m_pProgram->Release(); }

    IDirect3DShaderProgram9* m_pProgram;
};

}  // namespace

HRESULT D3DXCreateLine(IDirect3DDevice9* pDevice, ID3DXLine** ppLine)
{
    if (!pDevice || !ppLine)
        return D3DERR_INVALIDCALL;
    *ppLine = nullptr;
    IDirect3DShaderProgram9* pProgram = nullptr;
    const HRESULT hr = pDevice->CreateShaderProgram("D3DXLine", kLineVertexShader, kLineFragmentShader, &pProgram);
    if (FAILED(hr))
        return hr;
    *ppLine = new Line(pDevice, pProgram);
    return S_OK;
}
