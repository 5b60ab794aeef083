/*
 * Wraps one linked OpenGL program and lets callers set its uniforms by name. The constructor lists
 * the active uniforms once and gives each 2D or cube sampler a texture unit, which is also its
 * index in m_textures. Value setters go through Find, which checks the type and makes the program
 * current, and then write to OpenGL at once. SetTexture only stores a reference; the texture
 * reaches its unit when Apply runs, so Apply has to come after the last texture change and before
 * the draw.
 */
#include "platform/d3d9/d3d9_shader_program_gl.h"

#include "platform/d3d9/d3d9_log.h"
#include "platform/d3d9/d3d9_texture.h"

namespace {
// Samplers of other kinds count as plain uniforms here: they get no unit, and SetTexture refuses
// them.
bool IsSampler(GLenum type)
{
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE;
}

// Arrays are listed as "name[0]"; they are addressed by their plain name.
std::string PlainName(const char* pName)
{
    std::string name(pName);
    // "lights[0]" becomes "lights". The size test leaves a name that is nothing but the suffix as
    // it is.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0)
    {
        name.resize(name.size() - 3);
    }
    return name;
}
}  // namespace

D3D9ShaderProgram::D3D9ShaderProgram(D3D9Device* pDevice, std::string name, GLuint program)
    : D3D9Object(pDevice, false), m_name(std::move(name)), m_program(program)
{
    // glUniform1i writes to the current program, so this has to come before the loop assigns
    // sampler units.
    glUseProgram(m_program);
    GLint nUniforms = 0;
    glGetProgramiv(m_program, GL_ACTIVE_UNIFORMS, &nUniforms);
    for (GLint i = 0; i < nUniforms; ++i)
    {
        char uniformName[256];
        GLint nSize = 0;
        GLenum type = 0;
        glGetActiveUniform(m_program, static_cast<GLuint>(i), sizeof(uniformName), nullptr, &nSize, &type, uniformName);
        // The location is looked up by the name as OpenGL lists it, before the suffix is cut. Unit
        // -1 marks a uniform that is not a sampler, which Apply skips.
        Uniform uniform{glGetUniformLocation(m_program, uniformName), type, -1};
        if (IsSampler(type))
        {
            // The size before the push is the new index: with two samplers already listed, the
            // third gets unit 2 and slot 2.
            uniform.unit = static_cast<GLint>(m_textures.size());
            m_textures.push_back(nullptr);
            glUniform1i(uniform.location, uniform.unit);
        }
        m_uniforms.emplace(PlainName(uniformName), uniform);
    }
}

D3D9ShaderProgram::~D3D9ShaderProgram()
{
    // These references were taken by SetTexture. The base destructor runs after this body, so the
    // device is still held while textures and program are released.
    for (IDirect3DBaseTexture9* pTexture : m_textures)
    {
        if (pTexture != nullptr)
        {
            pTexture->Release();
        }
    }
    glDeleteProgram(m_program);
}

const D3D9ShaderProgram::Uniform* D3D9ShaderProgram::Find(LPCSTR pName, GLenum type, const char* pSetter,
                                                          HRESULT* pResult)
{
    // A null name is looked up as an empty one, because a string_view must not be built from a
    // null pointer. The map's transparent comparison finds the view without making a std::string.
    const auto found = m_uniforms.find(std::string_view(pName == nullptr ? "" : pName));
    if (found == m_uniforms.end())
    {
        *pResult = S_FALSE;
        return nullptr;
    }
    // A sampler setter takes 2D and cube samplers; SetInt also sets a bool.
    const GLenum actual = found->second.type;
    // GL_SAMPLER_2D as the requested type stands for both sampler kinds; SetTexture tells them
    // apart afterwards.
    const bool bMatches =
        type == GL_SAMPLER_2D ? IsSampler(actual) : actual == type || (type == GL_INT && actual == GL_BOOL);
    if (!bMatches)
    {
        *pResult = D3D9Fail(D3DERR_INVALIDCALL, m_name.c_str(), "%s(\"%s\"): the uniform has GL type 0x%X", pSetter,
                            pName, found->second.type);
        return nullptr;
    }
    // The program stays current after the setter returns, replacing whichever program was current
    // before.
    glUseProgram(m_program);
    *pResult = S_OK;
    return &found->second;
}

HRESULT D3D9ShaderProgram::SetMatrix(LPCSTR pName, const FLOAT* pMatrix16)
{
    HRESULT hr;
    if (const Uniform* pUniform = Find(pName, GL_FLOAT_MAT4, "SetMatrix", &hr))
    {
        // GL_FALSE means no transposition: floats 12 to 14, the translation _41 to _43, become the
        // first three entries of GLSL's fourth column.
        glUniformMatrix4fv(pUniform->location, 1, GL_FALSE, pMatrix16);
    }
    return hr;
}

HRESULT D3D9ShaderProgram::SetFloat4(LPCSTR pName, const FLOAT* pValue4)
{
    HRESULT hr;
    if (const Uniform* pUniform = Find(pName, GL_FLOAT_VEC4, "SetFloat4", &hr))
    {
        glUniform4fv(pUniform->location, 1, pValue4);
    }
    return hr;
}

HRESULT D3D9ShaderProgram::SetFloat3(LPCSTR pName, const FLOAT* pValue3)
{
    HRESULT hr;
    if (const Uniform* pUniform = Find(pName, GL_FLOAT_VEC3, "SetFloat3", &hr))
    {
        glUniform3fv(pUniform->location, 1, pValue3);
    }
    return hr;
}

HRESULT D3D9ShaderProgram::SetFloat(LPCSTR pName, FLOAT fValue)
{
    HRESULT hr;
    if (const Uniform* pUniform = Find(pName, GL_FLOAT, "SetFloat", &hr))
    {
        glUniform1f(pUniform->location, fValue);
    }
    return hr;
}

HRESULT D3D9ShaderProgram::SetInt(LPCSTR pName, INT nValue)
{
    HRESULT hr;
    // Sampler types do not match GL_INT, so a caller cannot move a sampler off the unit the
    // constructor gave it.
    if (const Uniform* pUniform = Find(pName, GL_INT, "SetInt", &hr))
    {
        glUniform1i(pUniform->location, nValue);
    }
    return hr;
}

HRESULT D3D9ShaderProgram::SetTexture(LPCSTR pName, IDirect3DBaseTexture9* pTexture)
{
    HRESULT hr;
    const Uniform* pUniform = Find(pName, GL_SAMPLER_2D, "SetTexture", &hr);
    if (pUniform == nullptr)
    {
        return hr;
    }
    const GLenum wanted = pUniform->type == GL_SAMPLER_CUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // A null texture skips this check and empties the slot.
    if (pTexture != nullptr && D3D9StorageOf(pTexture).Target() != wanted)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, m_name.c_str(), "SetTexture(\"%s\"): a %s texture for a %s sampler", pName,
                        wanted == GL_TEXTURE_2D ? "cube" : "2D", wanted == GL_TEXTURE_2D ? "2D" : "cube");
    }
    IDirect3DBaseTexture9*& pSlot = m_textures[static_cast<size_t>(pUniform->unit)];
    // The new reference is taken before the old one is dropped. If the same texture is set again
    // and the slot holds its last reference, releasing first would destroy it.
    if (pTexture != nullptr)
    {
        pTexture->AddRef();
    }
    if (pSlot != nullptr)
    {
        pSlot->Release();
    }
    pSlot = pTexture;
    return S_OK;
}

void D3D9ShaderProgram::Apply() const
{
    glUseProgram(m_program);
    for (const auto& [name, uniform] : m_uniforms)
    {
        if (uniform.unit < 0)
        {
            continue;
        }
        IDirect3DBaseTexture9* pTexture = m_textures[static_cast<size_t>(uniform.unit)];
        const GLenum target = uniform.type == GL_SAMPLER_CUBE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.unit));
        // An empty slot binds 0, so the sampler does not read a texture that an earlier program
        // left on the unit.
        glBindTexture(target, pTexture != nullptr ? D3D9StorageOf(pTexture).Name() : 0);
    }
}
