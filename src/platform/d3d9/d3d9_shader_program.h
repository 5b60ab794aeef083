// The device's stand-in for compiled shaders: one program made from GLSL 330
// vertex and fragment source. Vertex inputs are bound to the fixed attribute
// locations (d3d9_attribute_locations.h); uniforms are addressed by name.
// A program set on the device (IDirect3DDevice9::SetShaderProgram) draws every
// following primitive until it is replaced or cleared with null.
#pragma once

#include "platform/d3d9/d3d9_unknown.h"

struct IDirect3DBaseTexture9;

// Every setter takes the name of a uniform of the program. A name the linked
// program does not use (absent, or removed by the compiler because nothing reads
// it) is no error: the call returns S_FALSE and changes nothing, so one set of
// parameters can feed programs that use only some of them.
struct IDirect3DShaderProgram9 : IUnknown
{
    // A mat4 from 16 floats in D3DMATRIX / D3DXMATRIX order, uploaded unchanged:
    // `M * v` in GLSL then computes the row-vector product v x M.
    virtual HRESULT SetMatrix(LPCSTR pName, const FLOAT* pMatrix16) = 0;
    virtual HRESULT SetFloat4(LPCSTR pName, const FLOAT* pValue4) = 0;
    virtual HRESULT SetFloat3(LPCSTR pName, const FLOAT* pValue3) = 0;
    virtual HRESULT SetFloat(LPCSTR pName, FLOAT fValue) = 0;
    virtual HRESULT SetInt(LPCSTR pName, INT nValue) = 0;
    // Binds a 2D or cube texture to a sampler uniform; the program holds a
    // reference until the texture is replaced or the program is destroyed.
    virtual HRESULT SetTexture(LPCSTR pName, IDirect3DBaseTexture9* pTexture) = 0;
};
