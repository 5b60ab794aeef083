/*
 * Builds a drawable effect from text: the parsed description becomes shader programs, and
 * techniques list which program each pass uses. Setters only store values in the effect; BeginPass
 * and CommitChanges send them to the active program. A counter of sets, m_nSets, stamps each
 * stored value and each program, so a program gets just what changed since it was last served.
 * Callers go through Begin, BeginPass, EndPass and End in that order, with CommitChanges for
 * values set inside a pass. The two creation functions at the end read, parse and construct.
 */
#include "platform/d3dx9/d3dx9_effect.h"

#include "platform/d3dx9/d3dx9_errors.h"
#include "platform/d3dx9/d3dx9_file.h"
#include "platform/d3dx9/d3dx9_object.h"
#include "platform/d3dx9/effect_file.h"
#include "platform/files/quoted_text.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Effect files are small text files; anything larger is not one.
constexpr size_t kMaxEffectFileBytes = 1 << 20;

// The exact size SetValue demands for a type. SetVector passes 16 bytes, so it works on a Float4
// but fails on a Float3, which needs SetValue with 12.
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

// The sixteen floats fit the largest type, Float4x4 at 64 bytes; smaller types use the front of
// the array. Textures use pTexture instead.
struct ParameterValue
{
    EffectParameter declaration;
    float values[16] = {};
    IDirect3DBaseTexture9* pTexture = nullptr;  // held with a reference
    uint64_t nStamp = 0;                        // the effect's count of sets at this one's last set; 0 before
};

// One program, shared by every pass that names its pair of blocks. Programs
// keep their uniforms, so a send needs only the parameters set since the last.
struct Program
{
    IDirect3DShaderProgram9* pProgram = nullptr;
    uint64_t nSentStamp = 0;  // the effect's count of sets when this program was last sent its values
};

struct Technique
{
    std::string name;
    // Indices rather than pointers, as Create fills them before the programs exist and m_Programs
    // may move while it grows.
    std::vector<size_t> passPrograms;  // each pass's place in the effect's programs
};

class Effect final : public D3DXObject<ID3DXEffect>
{
public:
    explicit Effect(IDirect3DDevice9* pDevice) : D3DXObject(pDevice) {}

    // Must succeed once before any other method is used. On failure the effect is partly built,
    // and the caller has to release it, which also frees the programs made so far.
    HRESULT Create(const EffectDescription& description, const std::string& name)
    {
        for (const EffectParameter& declaration : description.parameters)
            m_Parameters.push_back(ParameterValue{declaration});
        for (const EffectTechnique& declared : description.techniques)
        {
            m_Techniques.push_back(Technique{declared.name, {}});
            for (const EffectPass& declaredPass : declared.passes)
                m_Techniques.back().passPrograms.push_back(declaredPass.nProgram);
        }
        // Each program joins the effect as soon as it exists, so that a later
        // failure releases it with the effect.
        for (const EffectProgram& declared : description.programs)
        {
            const std::string vertex = BuildStageSource(description, description.blocks[declared.nVertexBlock]);
            const std::string fragment = BuildStageSource(description, description.blocks[declared.nFragmentBlock]);
            IDirect3DShaderProgram9* pProgram = nullptr;
            const HRESULT hr = m_pDevice->CreateShaderProgram(ProgramName(description, declared, name).c_str(),
                                                              vertex.c_str(), fragment.c_str(), &pProgram);
            if (FAILED(hr))
                return hr;
            m_Programs.push_back(Program{pProgram});
        }
        // Selects the first technique by default, so the description must hold at least one. The
        // pointer is taken after the last push_back, since growth of m_Techniques would leave it
        // dangling.
        m_pTechnique = &m_Techniques.front();
        return S_OK;
    }

    HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) override
    {
        return SetValue(hParameter, pMatrix, sizeof(D3DXMATRIX));
    }

    // SetMatrix, SetFloat and SetVector all end here. An unknown name, null data or a size that
    // doesn't match the declared type is refused before anything changes.
    HRESULT SetValue(D3DXHANDLE hParameter, const void* pData, UINT nBytes) override
    {
        ParameterValue* pParameter = Find(hParameter);
        if (!pParameter || !pData || nBytes != ValueBytes(pParameter->declaration.type))
            return D3DERR_INVALIDCALL;
        std::memcpy(pParameter->values, pData, nBytes);
        // Setting the same value again still takes a new stamp, so it is sent again.
        pParameter->nStamp = ++m_nSets;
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
        // The new reference is taken before the old one is dropped: when the same texture is set
        // again and the effect holds its last reference, the other order would destroy it.
        if (pTexture)
            pTexture->AddRef();
        if (pParameter->pTexture)
            pParameter->pTexture->Release();
        pParameter->pTexture = pTexture;
        pParameter->nStamp = ++m_nSets;
        return S_OK;
    }

    HRESULT SetTechnique(D3DXHANDLE hTechnique) override
    {
        // The technique is fixed between Begin and End, because BeginPass checks pass numbers
        // against the current technique and the caller loops over the count Begin returned.
        if (m_bInBegin || !hTechnique)
            return D3DERR_INVALIDCALL;
        for (Technique& technique : m_Techniques)
        {
            // Handles are names here: std::string compares the characters, not the pointer.
            if (technique.name == hTechnique)
            {
                m_pTechnique = &technique;
                return S_OK;
            }
        }
        return D3DERR_INVALIDCALL;
    }

    // Remembers the device's current program, with a reference, for End to put back. Render states
    // are not saved, and the flags argument is ignored.
    HRESULT Begin(UINT* pPasses, DWORD) override
    {
        if (m_bInBegin)
            return D3DERR_INVALIDCALL;
        m_pDevice->GetShaderProgram(&m_pSavedProgram);
        m_bInBegin = true;
        if (pPasses)
            *pPasses = static_cast<UINT>(m_pTechnique->passPrograms.size());
        return S_OK;
    }

    HRESULT BeginPass(UINT nPass) override
    {
        // A non-null m_pActiveProgram means a pass is still open, so passes can't nest; EndPass
        // must come first.
        if (!m_bInBegin || m_pActiveProgram || nPass >= m_pTechnique->passPrograms.size())
            return D3DERR_INVALIDCALL;
        // The pointer stays valid because m_Programs no longer grows after Create.
        m_pActiveProgram = &m_Programs[m_pTechnique->passPrograms[nPass]];
        m_pDevice->SetShaderProgram(m_pActiveProgram->pProgram);
        return SendChangedValues();
    }

    // Needed after setting a value inside a pass and before drawing with it, as the setters don't
    // touch the program.
    HRESULT CommitChanges() override
    {
        if (!m_pActiveProgram)
            return D3DERR_INVALIDCALL;
        return SendChangedValues();
    }

    // Leaves the program set on the device; the previous one returns only in End.
    HRESULT EndPass() override
    {
        if (!m_pActiveProgram)
            return D3DERR_INVALIDCALL;
        m_pActiveProgram = nullptr;
        return S_OK;
    }

    HRESULT End() override
    {
        if (!m_bInBegin)
            return D3DERR_INVALIDCALL;
        // Also closes a pass that was left open, so the next Begin starts with none active.
        m_pActiveProgram = nullptr;
        m_bInBegin = false;
        // The device gets the program back before the reference from Begin is released, so the
        // program is still alive when it is set.
        m_pDevice->SetShaderProgram(m_pSavedProgram);
        if (m_pSavedProgram)
            m_pSavedProgram->Release();
        m_pSavedProgram = nullptr;
        return S_OK;
    }

    // The effect holds nothing that a device reset would have to recreate.
    HRESULT OnLostDevice() override { return S_OK; }

private:
    // Private, so the effect is destroyed through Release rather than by a direct delete. Ending
    // an unfinished Begin first gives the device its old program back and drops the saved
    // reference.
    ~Effect() override
    {
        if (m_bInBegin)
            End();
        for (ParameterValue& parameter : m_Parameters)
        {
            if (parameter.pTexture)
                parameter.pTexture->Release();
        }
        for (Program& program : m_Programs)
            program.pProgram->Release();
    }

    // The program as compiler messages name it: after the first pass that uses it.
    static std::string ProgramName(const EffectDescription& description, const EffectProgram& program,
                                   const std::string& name)
    {
        const EffectTechnique& technique = description.techniques[program.nFirstTechnique];
        return name + ": technique " + QuoteFileText(technique.name) + ", pass " +
               QuoteFileText(technique.passes[program.nFirstPass].name);
    }

    // Searches by name in declaration order; null for a null handle or an unknown name, which the
    // setters turn into D3DERR_INVALIDCALL.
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

    // Suppose A and B are set with stamps 1 and 2 and a program is then served, leaving its
    // nSentStamp at 2. Setting A again gives it stamp 3, so the next send passes A (3 > 2) and
    // skips B. A second program still at 0 would get both.
    HRESULT SendChangedValues()
    {
        IDirect3DShaderProgram9* pProgram = m_pActiveProgram->pProgram;
        for (const ParameterValue& parameter : m_Parameters)
        {
            // A parameter that was never set has stamp 0 and is skipped for every program, which
            // leaves the program's own value in place.
            if (parameter.nStamp <= m_pActiveProgram->nSentStamp)
                continue;
            const char* szName = parameter.declaration.name.c_str();
            switch (parameter.declaration.type)
            {
            case EffectParameterType::Float: pProgram->SetFloat(szName, parameter.values[0]); break;
            case EffectParameterType::Float3: pProgram->SetFloat3(szName, parameter.values); break;
            case EffectParameterType::Float4: pProgram->SetFloat4(szName, parameter.values); break;
            case EffectParameterType::Float4x4: pProgram->SetMatrix(szName, parameter.values); break;
            // The pointer may be null here, when the texture was cleared with SetTexture.
            case EffectParameterType::Texture: pProgram->SetTexture(szName, parameter.pTexture); break;
            }
        }
        // Every value stamped up to now has been handled, so the current count becomes this
        // program's mark, even if nothing was sent.
        m_pActiveProgram->nSentStamp = m_nSets;
        return S_OK;
    }

    std::vector<ParameterValue> m_Parameters;
    std::vector<Program> m_Programs;
    std::vector<Technique> m_Techniques;
    Technique* m_pTechnique = nullptr;
    // Null outside a pass; BeginPass, CommitChanges and EndPass use it to check the call order.
    Program* m_pActiveProgram = nullptr;
    uint64_t m_nSets = 0;  // every set of a value counts one
    bool m_bInBegin = false;
    // Holds a reference from Begin until End; may be null if the device had no program.
    IDirect3DShaderProgram9* m_pSavedProgram = nullptr;
};

}  // namespace

// Once both pointers are accepted, *ppEffect is null on every failure. On success the caller owns
// the reference and ends it with Release.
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
        // Release rather than delete, since the destructor is private; it frees any programs
        // Create had already added.
        pEffect->Release();
        return hr;
    }
    *ppEffect = pEffect;
    return S_OK;
}

// Both outputs are cleared before any check, so a caller never sees stale pointers. The flags
// argument is ignored.
HRESULT D3DXCreateEffectFromFileW(IDirect3DDevice9* pDevice, LPCWSTR pSrcFile, const D3DXMACRO* pDefines,
                                  ID3DXInclude* pInclude, DWORD, ID3DXEffectPool* pPool, ID3DXEffect** ppEffect,
                                  ID3DXBuffer** ppCompilationErrors)
{
    if (ppEffect)
        *ppEffect = nullptr;
    if (ppCompilationErrors)
        *ppCompilationErrors = nullptr;
    const std::string path = PathFromWide(pSrcFile);
    // Merely passing an error buffer pointer is refused; parse errors are reported through
    // D3DXFail instead.
    if (pDefines || pInclude || pPool || ppCompilationErrors)
        return D3DXFail(D3DERR_INVALIDCALL, "D3DXCreateEffectFromFileW", path,
                        "macros, include handlers, effect pools and error buffers are not supported");
    std::string text, reason;
    const HRESULT hr = ReadWholeFile(path, kMaxEffectFileBytes, &text, &reason);
    if (FAILED(hr))
        return D3DXFail(hr, "D3DXCreateEffectFromFileW", path, reason);
    // The path doubles as the effect's name, so shader compiler messages point to the file.
    return D3DXCreateEffectFromText(pDevice, text, path, ppEffect);
}
