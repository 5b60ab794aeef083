/*
 * Turns a pair of GLSL sources into a linked program. D3D9LinkProgram compiles each stage behind a
 * shared preamble, attaches both and links; a failure at any step frees what was made so far and
 * reports the driver's log through D3D9Fail. The output is written only on success, and the caller
 * then owns the program. An OpenGL context must be current.
 */
#include "platform/d3d9/d3d9_glsl.h"

#include "platform/d3d9/d3d9_log.h"
#include "platform/d3d9/d3d9_types.h"

#include <string>

namespace {
// A shader that writes layout(location = D3D9_COLOR0) gets attribute location 8, so programs agree
// on the numbering without a lookup.
constexpr const char* kPreamble = "#version 330 core\n"
                                  "#define D3D9_POSITION0 0\n"
                                  "#define D3D9_NORMAL0 1\n"
                                  "#define D3D9_TANGENT0 2\n"
                                  "#define D3D9_BINORMAL0 3\n"
                                  "#define D3D9_TEXCOORD0 4\n"
                                  "#define D3D9_TEXCOORD1 5\n"
                                  "#define D3D9_TEXCOORD2 6\n"
                                  "#define D3D9_TEXCOORD3 7\n"
                                  "#define D3D9_COLOR0 8\n"
                                  "#line 1\n";

// A compiler log on one line: its lines joined with " | ".
std::string OneLine(std::string log)
{
    // OpenGL counts the terminating NUL in the log length, so it ends up inside the string.
    // Trailing newlines go too, or the line would end in a separator: "a\nb\n" becomes "a | b".
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0'))
    {
        log.pop_back();
    }
    std::string line;
    for (char c : log)
    {
        line += c == '\n' ? std::string(" | ") : std::string(1, c);
    }
    return line;
}

std::string ShaderLog(GLuint shader)
{
    GLint nLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &nLength);
    std::string log(static_cast<size_t>(nLength), '\0');
    glGetShaderInfoLog(shader, nLength, nullptr, log.data());
    return OneLine(log);
}

std::string ProgramLog(GLuint program)
{
    GLint nLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &nLength);
    std::string log(static_cast<size_t>(nLength), '\0');
    glGetProgramInfoLog(program, nLength, nullptr, log.data());
    return OneLine(log);
}

// The caller owns the shader returned; *pShader is left alone on failure.
HRESULT Compile(const char* pName, GLenum stage, const char* pSource, GLuint* pShader)
{
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    if (pSource == nullptr)
    {
        return D3D9Fail(D3DERR_INVALIDCALL, pName, "no %s shader source", stageName);
    }
    const GLuint shader = glCreateShader(stage);
    // OpenGL joins the two strings into one source. The null length array means that both are
    // NUL-terminated.
    const char* sources[2] = {kPreamble, pSource};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint bCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &bCompiled);
    if (bCompiled != GL_TRUE)
    {
        // The log is copied before the shader is deleted, since it goes with the shader.
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        return D3D9Fail(E_FAIL, pName, "%s shader does not compile: %s", stageName, log.c_str());
    }
    *pShader = shader;
    return S_OK;
}
}  // namespace

HRESULT D3D9LinkProgram(const char* pName, const char* pVertexSource, const char* pFragmentSource, GLuint* pProgram)
{
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    HRESULT hr = Compile(pName, GL_VERTEX_SHADER, pVertexSource, &vertexShader);
    if (FAILED(hr))
    {
        return hr;
    }
    hr = Compile(pName, GL_FRAGMENT_SHADER, pFragmentSource, &fragmentShader);
    if (FAILED(hr))
    {
        // The vertex shader already compiled and no program holds it yet, so it must be freed
        // here.
        glDeleteShader(vertexShader);
        return hr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and lives until its program goes, so deleting
    // here covers both link outcomes.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint bLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &bLinked);
    if (bLinked != GL_TRUE)
    {
        const std::string log = ProgramLog(program);
        glDeleteProgram(program);
        return D3D9Fail(E_FAIL, pName, "program does not link: %s", log.c_str());
    }
    *pProgram = program;
    return S_OK;
}
