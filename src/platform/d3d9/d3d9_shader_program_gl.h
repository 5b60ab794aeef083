// The shader-program object over one linked OpenGL program. Its sampler
// uniforms get texture units 0, 1, ... in the order OpenGL lists them.
#pragma once

#include "platform/d3d9/d3d9_object.h"

#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

class D3D9ShaderProgram final : public D3D9Object<IDirect3DShaderProgram9>
{
public:
    // Takes ownership of a linked program.
    D3D9ShaderProgram(D3D9Device* pDevice, std::string name, GLuint program);
    ~D3D9ShaderProgram() override;

    HRESULT SetMatrix(LPCSTR pName, const FLOAT* pMatrix16) override;
    HRESULT SetFloat4(LPCSTR pName, const FLOAT* pValue4) override;
    HRESULT SetFloat3(LPCSTR pName, const FLOAT* pValue3) override;
    HRESULT SetFloat(LPCSTR pName, FLOAT fValue) override;
    HRESULT SetInt(LPCSTR pName, INT nValue) override;
    HRESULT SetTexture(LPCSTR pName, IDirect3DBaseTexture9* pTexture) override;

    // Makes the program current and binds its textures to their units.
    void Apply() const;

private:
    struct Uniform
    {
        GLint location;
        GLenum type;
        GLint unit;  // texture unit of a sampler, -1 otherwise
    };

    // The uniform of that name and type, made current for setting; null with
    // *pResult S_FALSE for an unused name, or a failure for a type mismatch.
    const Uniform* Find(LPCSTR pName, GLenum type, const char* pSetter, HRESULT* pResult);

    std::string m_name;
    GLuint m_program;
    std::map<std::string, Uniform, std::less<>> m_uniforms;
    std::vector<IDirect3DBaseTexture9*> m_textures;  // one per unit, each referenced
};
