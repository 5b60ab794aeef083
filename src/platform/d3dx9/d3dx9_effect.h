// ID3DXEffect over the device's shader programs: an effect file of our own
// format (effect_file.h) declares parameters, techniques and passes; the passes
// that name the same two code blocks draw with one shader program. Parameters
// are addressed by name.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9_math.h"

#include <string>

// Parameters and techniques are named by strings.
typedef LPCSTR D3DXHANDLE;

struct D3DXMACRO;
struct ID3DXInclude;
struct ID3DXEffectPool;
struct ID3DXBuffer;

constexpr DWORD D3DXSHADER_NO_PRESHADER = 256;

struct ID3DXEffect : IUnknown
{
    // Values are kept by the effect and reach the shaders at BeginPass and at
    // CommitChanges. An unknown name, or a value of the wrong size for its
    // parameter, is D3DERR_INVALIDCALL.
    virtual HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT SetValue(D3DXHANDLE hParameter, const void* pData, UINT nBytes) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) = 0;
    virtual HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) = 0;

    virtual HRESULT SetTechnique(D3DXHANDLE hTechnique) = 0;
    // Starts drawing with the current technique and reports its pass count; the
    // device's shader program is restored by End.
    virtual HRESULT Begin(UINT* pPasses, DWORD dwFlags) = 0;
    virtual HRESULT BeginPass(UINT nPass) = 0;
    // Sends the values changed since the pass began to its shaders.
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;

    virtual HRESULT OnLostDevice() = 0;
};

// Reads, parses and compiles the effect file. A file that cannot be read,
// parsed or compiled fails with one line on stderr naming the file, the line and
// the reason. Macros, include handlers, pools and error buffers are not offered:
// they must be null.
HRESULT D3DXCreateEffectFromFileW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD dwFlags, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                                  ID3DXBuffer** ppCompilationErrors);

// The same from the file's text; szName names it in messages.
HRESULT D3DXCreateEffectFromText(IDirect3DDevice9* pDevice, const std::string& text, const std::string& name,
                                 ID3DXEffect** ppEffect);
