/*
 * Turns entries of the device's render-state table into OpenGL calls. D3D9ApplyRenderState picks
 * the call from the state number, and D3D9ApplyAllRenderStates runs it over the whole table. The
 * helpers translate comparison, blend factor and blend equation values, and give a default for
 * values they do not list instead of failing. Nothing is remembered here: a new value must be in
 * the table before the call, and the OpenGL context must be current.
 */
#include "platform/d3d9/d3d9_render_state_gl.h"

#include <epoxy/gl.h>

namespace {
// D3DCMP_ALWAYS (8) has no case of its own. It shares the default with unlisted values, so a zero
// entry also passes every comparison.
GLenum CompareFunction(DWORD func)
{
    switch (func)
    {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// D3DBLEND_ONE (2) comes out of the default, as does any value not listed.
GLenum BlendFactor(DWORD blend)
{
    switch (blend)
    {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// D3DBLENDOP_ADD (1) is the default, so a zero entry adds as well.
GLenum BlendEquation(DWORD op)
{
    switch (op)
    {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

void Enable(GLenum capability, bool bOn)
{
    if (bOn)
    {
        glEnable(capability);
    }
    else
    {
        glDisable(capability);
    }
}

// Without separate alpha blending the colour factors apply to alpha as well.
void ApplyBlend(const DWORD* pStates)
{
    const bool bSeparate = pStates[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    const DWORD srcAlpha = bSeparate ? pStates[D3DRS_SRCBLENDALPHA] : pStates[D3DRS_SRCBLEND];
    const DWORD destAlpha = bSeparate ? pStates[D3DRS_DESTBLENDALPHA] : pStates[D3DRS_DESTBLEND];
    const DWORD opAlpha = bSeparate ? pStates[D3DRS_BLENDOPALPHA] : pStates[D3DRS_BLENDOP];
    // With separate alpha off, SRCBLEND 5 and DESTBLEND 6 give GL_SRC_ALPHA and
    // GL_ONE_MINUS_SRC_ALPHA for both colour and alpha.
    glBlendFuncSeparate(BlendFactor(pStates[D3DRS_SRCBLEND]), BlendFactor(pStates[D3DRS_DESTBLEND]),
                        BlendFactor(srcAlpha), BlendFactor(destAlpha));
    glBlendEquationSeparate(BlendEquation(pStates[D3DRS_BLENDOP]), BlendEquation(opAlpha));
}
}  // namespace

void D3D9ApplyRenderState(D3DRENDERSTATETYPE state, const DWORD* pStates)
{
    // The state indexes the table directly, so it must be below D3DRS_COUNT.
    const DWORD value = pStates[state];
    switch (state)
    {
    case D3DRS_ZENABLE: Enable(GL_DEPTH_TEST, value != D3DZB_FALSE); break;
    case D3DRS_ZWRITEENABLE: glDepthMask(value != FALSE ? GL_TRUE : GL_FALSE); break;
    case D3DRS_ZFUNC: glDepthFunc(CompareFunction(value)); break;
    case D3DRS_FILLMODE:
        glPolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_POINT       ? GL_POINT
                                         : value == D3DFILL_WIREFRAME ? GL_LINE
                                                                      : GL_FILL);
        break;
    // Clockwise triangles are front faces (glFrontFace(GL_CW) at creation), so
    // D3DCULL_CCW, culling counter-clockwise ones, culls OpenGL's back faces.
    case D3DRS_CULLMODE:
        Enable(GL_CULL_FACE, value != D3DCULL_NONE);
        // This also runs for D3DCULL_NONE, where it selects GL_BACK without effect because culling
        // was just disabled.
        glCullFace(value == D3DCULL_CW ? GL_FRONT : GL_BACK);
        break;
    case D3DRS_ALPHABLENDENABLE: Enable(GL_BLEND, value != FALSE); break;
    // OpenGL takes the factors together, so a change to one of these states sends the whole blend
    // setup again from the table.
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
    case D3DRS_BLENDOPALPHA: ApplyBlend(pStates); break;
    case D3DRS_COLORWRITEENABLE:
        // Each bit opens one channel: a value of 7 writes red, green and blue and leaves alpha
        // untouched.
        glColorMask((value & D3DCOLORWRITEENABLE_RED) != 0, (value & D3DCOLORWRITEENABLE_GREEN) != 0,
                    (value & D3DCOLORWRITEENABLE_BLUE) != 0, (value & D3DCOLORWRITEENABLE_ALPHA) != 0);
        break;
    case D3DRS_STENCILWRITEMASK: glStencilMask(value); break;
    default: break;
    }
}

void D3D9ApplyAllRenderStates(const DWORD* pStates)
{
    // The loop also passes numbers that name no state, which end in the default case. Blending is
    // sent once for each of its seven states, always from the same finished table, so the order of
    // the states does not matter.
    for (DWORD state = 0; state < D3DRS_COUNT; ++state)
    {
        D3D9ApplyRenderState(static_cast<D3DRENDERSTATETYPE>(state), pStates);
    }
}
