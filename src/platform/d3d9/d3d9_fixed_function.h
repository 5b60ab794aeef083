// The fixed-function pipeline, emulated by one built-in GLSL program: position
// through WORLD x VIEW x PROJECTION (or pretransformed screen positions), no
// lighting (the vertex colour, white when the vertex has none, is the diffuse
// colour), texture stage 0 with its colour and alpha operations, alpha test.
// Later stages are not emulated.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <epoxy/gl.h>

struct D3D9FixedFunctionInputs
{
    const D3DMATRIX* pWorld;
    const D3DMATRIX* pView;
    const D3DMATRIX* pProjection;
    const DWORD* pRenderStates;  // D3DRS_COUNT values
    const DWORD* pStage0States;  // D3DTSS_COUNT values
    IDirect3DBaseTexture9* pTexture0;
    bool bPretransformed;  // positions are XYZRHW screen coordinates
    D3DVIEWPORT9 viewport;
};

class D3D9FixedFunction
{
public:
    D3D9FixedFunction() = default;
    ~D3D9FixedFunction();
    D3D9FixedFunction(const D3D9FixedFunction&) = delete;
    D3D9FixedFunction& operator=(const D3D9FixedFunction&) = delete;

    HRESULT Create();
    // Makes the program current with the state given, its texture on unit 0
    // (2D) or unit 1 (cube).
    void Apply(const D3D9FixedFunctionInputs& inputs) const;

private:
    GLuint m_program = 0;
    GLint m_worldViewProj = -1;
    GLint m_pretransformed = -1;
    GLint m_viewport = -1;
    GLint m_textureKind = -1;
    GLint m_colorOp = -1;
    GLint m_colorArgs = -1;
    GLint m_alphaOp = -1;
    GLint m_alphaArgs = -1;
    GLint m_textureFactor = -1;
    GLint m_alphaTest = -1;
};

// Row-vector product of two matrices: a point goes through a, then b.
D3DMATRIX D3D9Multiply(const D3DMATRIX& a, const D3DMATRIX& b);
// The colour 0xAARRGGBB as r, g, b, a from 0 to 1.
void D3D9ColorToFloats(D3DCOLOR color, FLOAT* pRGBA);
