#include "platform/d3dx9/d3dx9_effect.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_file.h"
#include "platform/d3dx9/d3dx9_object.h"
#include "platform/d3dx9/effect_file.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Effect files are small text files; anything larger is not one.
constexpr size_t kMaxEffectFileBytes = 1 << 20;

size_t ValueBytes(EffectParameterType type)
{
    switch (type)
    {
    case EffectParameterType::Float: return 4;
    case EffectParameterType::Float3: return 12;
    case EffectParameterType::Float4: return 16;
    case EffectParameterType::Float4x4: return 64;
    case EffectParameterType::Texture: return 0;
    }
    return 0;
}

struct ParameterValue
{
    EffectParameter declaration;
    float values[16] = {};
    IDirect3DBaseTexture9* pTexture = nullptr;  // held with a reference
    unsigned nVersion = 0;                      // raised by every set
};

struct Pass
{
    IDirect3DShaderProgram9* pProgram = nullptr;
    // The version of each parameter last sent to this pass's program; programs
    // keep their uniforms, so only what changed since needs sending.
    std::vector<unsigned> sentVersions;
};

struct Technique
{
    std::string name;
    std::vector<Pass> passes;
};

class Effect final : public D3DXObject<ID3DXEffect>
{
public:
    explicit Effect(IDirect3DDevice9* pDevice) : D3DXObject(pDevice) {}

    HRESULT Create(const EffectDescription& description, const std::string& name)
    {
        for (const EffectParameter& declaration : description.parameters)
            m_Parameters.push_back(ParameterValue{declaration});
        // Each program joins the effect as soon as it exists, so that a later
        // failure releases it with the effect.
        for (const EffectTechnique& declared : description.techniques)
        {
            m_Techniques.push_back(Technique{declared.name, {}});
            for (const EffectPass& declaredPass : declared.passes)
            {
                const std::string vertex = BuildStageSource(
                    description, *description.FindBlock(EffectStage::Vertex, declaredPass.vertexBlock));
                const std::string fragment = BuildStageSource(
                    description, *description.FindBlock(EffectStage::Fragment, declaredPass.fragmentBlock));
                const std::string programName = name + ": technique " + declared.name + ", pass " + declaredPass.name;
                IDirect3DShaderProgram9* pProgram = nullptr;
                const HRESULT hr =
                    m_pDevice->CreateShaderProgram(programName.c_str(), vertex.c_str(), fragment.c_str(), &pProgram);
                if (FAILED(hr))
                    return hr;
                m_Techniques.back().passes.push_back(Pass{pProgram, std::vector<unsigned>(m_Parameters.size(), 0)});
            }
        }
        m_pTechnique = &m_Techniques.front();
        return S_OK;
    }

    HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) override
    {
        return SetValue(hParameter, pMatrix, sizeof(D3DXMATRIX));
    }

    HRESULT SetValue(D3DXHANDLE hParameter, const void* pData, UINT nBytes) override
    {
        ParameterValue* pParameter = Find(hParameter);
        if (!pParameter || !pData || nBytes != ValueBytes(pParameter->declaration.type))
            return D3DERR_INVALIDCALL;
        std::memcpy(pParameter->values, pData, nBytes);
        ++pParameter->nVersion;
        return S_OK;
    }

    HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) override { return SetValue(hParameter, &f, sizeof(f)); }

    HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) override
    {
        return SetValue(hParameter, pVector, sizeof(D3DXVECTOR4));
    }

    HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) override
    {
        ParameterValue* pParameter = Find(hParameter);
        if (!pParameter || pParameter->declaration.type != EffectParameterType::Texture)
            return D3DERR_INVALIDCALL;
        if (pTexture)
            pTexture->AddRef();
        if (pParameter->pTexture)
            pParameter->pTexture->Release();
        pParameter->pTexture = pTexture;
        ++pParameter->nVersion;
        return S_OK;
    }

    HRESULT SetTechnique(D3DXHANDLE hTechnique) override
    {
        if (m_bInBegin || !hTechnique)
            return D3DERR_INVALIDCALL;
        for (Technique& technique : m_Techniques)
        {
            if (technique.name == hTechnique)
            {
                m_pTechnique = &technique;
                return S_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }

    HRESULT Begin(UINT* pPasses, DWORD) override
    {
        if (m_bInBegin)
            return D3DERR_INVALIDCALL;
        m_pDevice->GetShaderProgram(&m_pSavedProgram);
        m_bInBegin = true;
        if (pPasses)
            *pPasses = static_cast<UINT>(m_pTechnique->passes.size());
        return S_OK;
    }

    HRESULT BeginPass(UINT nPass) override
    {
        if (!m_bInBegin || m_pActivePass || nPass >= m_pTechnique->passes.size())
            return D3DERR_INVALIDCALL;
        m_pActivePass = &m_pTechnique->passes[nPass];
        m_pDevice->SetShaderProgram(m_pActivePass->pProgram);
        return SendChangedValues();
    }

    HRESULT CommitChanges() override
    {
        if (!m_pActivePass)
            return D3DERR_INVALIDCALL;
        return SendChangedValues();
    }

    HRESULT EndPass() override
    {
        if (!m_pActivePass)
            return D3DERR_INVALIDCALL;
        m_pActivePass = nullptr;
        return S_OK;
    }

    HRESULT End() override
    {
        if (!m_bInBegin)
            return D3DERR_INVALIDCALL;
        m_pActivePass = nullptr;
        m_bInBegin = false;
        m_pDevice->SetShaderProgram(m_pSavedProgram);
        if (m_pSavedProgram)
            m_pSavedProgram->Release();
        m_pSavedProgram = nullptr;
        return S_OK;
    }

    // The effect holds nothing that a device reset would have to recreate.
    HRESULT OnLostDevice() override { return S_OK; }

private:
    ~Effect() override
    {
        if (m_bInBegin)
            End();
        for (ParameterValue& parameter : m_Parameters)
        {
            if (parameter.pTexture)
                parameter.pTexture->Release();
        }
        for (Technique& technique : m_Techniques)
        {
            for (Pass& pass : technique.passes)
                pass.pProgram->Release();
        }
    }

    ParameterValue* Find(D3DXHANDLE hParameter)
    {
        if (!hParameter)
            return nullptr;
        for (ParameterValue& parameter : m_Parameters)
        {
            if (parameter.declaration.name == hParameter)
                return &parameter;
        }
        return nullptr;
    }

    HRESULT SendChangedValues()
    {
        IDirect3DShaderProgram9* pProgram = m_pActivePass->pProgram;
        for (size_t i = 0; i < m_Parameters.size(); ++i)
        {
            ParameterValue& parameter = m_Parameters[i];
            if (m_pActivePass->sentVersions[i] == parameter.nVersion)
                continue;
            m_pActivePass->sentVersions[i] = parameter.nVersion;
            const char* szName = parameter.declaration.name.c_str();
            switch (parameter.declaration.type)
            {
            case EffectParameterType::Float: pProgram->SetFloat(szName, parameter.values[0]); break;
            case EffectParameterType::Float3: pProgram->SetFloat3(szName, parameter.values); break;
            case EffectParameterType::Float4: pProgram->SetFloat4(szName, parameter.values); break;
            case EffectParameterType::Float4x4: pProgram->SetMatrix(szName, parameter.values); break;
            case EffectParameterType::Texture: pProgram->SetTexture(szName, parameter.pTexture); break;
            }
        }
        return S_OK;
    }

    std::vector<ParameterValue> m_Parameters;
    std::vector<Technique> m_Techniques;
    Technique* m_pTechnique = nullptr;
    Pass* m_pActivePass = nullptr;
    bool m_bInBegin = false;
    IDirect3DShaderProgram9* m_pSavedProgram = nullptr;
};

}  // namespace

HRESULT D3DXCreateEffectFromText(IDirect3DDevice9* pDevice, const std::string& text, const std::string& name,
                                 ID3DXEffect** ppEffect)
{
    if (!pDevice || !ppEffect)
        return D3DERR_INVALIDCALL;
    *ppEffect = nullptr;
    EffectDescription description;
    std::string error;
    if (!ParseEffectFile(text, &description, &error))
        return D3DXFail(D3DXERR_INVALIDDATA, "D3DXCreateEffect", name, error);

    Effect* pEffect = new Effect(pDevice);
    const HRESULT hr = pEffect->Create(description, name);
    if (FAILED(hr))
    {
        pEffect->Release();
        return hr;
    }
    *ppEffect = pEffect;
    return S_OK;
}

HRESULT D3DXCreateEffectFromFileW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                                  ID3DXBuffer** ppCompilationErrors)
{
    if (ppEffect)
        *ppEffect = nullptr;
    if (ppCompilationErrors)
        *ppCompilationErrors = nullptr;
    const std::string path = PathFromWide(pSrcFile);
    if (pDefines || pInclude || pPool || ppCompilationErrors)
        return D3DXFail(D3DERR_INVALIDCALL, "D3DXCreateEffectFromFileW", path,
                        "macros, include handlers, effect pools and error buffers are not supported");
    std::string text, reason;
    const HRESULT hr = ReadWholeFile(path, kMaxEffectFileBytes, &text, &reason);
    if (FAILED(hr))
        return D3DXFail(hr, "D3DXCreateEffectFromFileW", path, reason);
    return D3DXCreateEffectFromText(pDevice, text, path, ppEffect);
}
