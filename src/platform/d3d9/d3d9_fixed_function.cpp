/*
 * Emulates Direct3D's fixed pipeline with one GLSL program whose behaviour is chosen by uniforms,
 * so no shader is generated per state. Create links the program and looks up its uniforms, and
 * must succeed before Apply is used. Apply then uploads the complete set of inputs on each call
 * and binds the texture, keeping no memory of the previous state. The vertex shader produces the
 * clip position; the fragment shader combines texture, diffuse and factor, then runs the alpha
 * test.
 */
#include "platform/d3d9/d3d9_fixed_function.h"

#include "platform/d3d9/d3d9_glsl.h"
#include "platform/d3d9/d3d9_texture.h"

namespace {
// For pretransformed vertices aPosition.w holds 1/w. Multiplying by w cancels OpenGL's later
// divide but keeps perspective-correct interpolation. In a 640x480 viewport at the origin, the
// vertex (0, 0) becomes pixel (0.5, 0.5) and NDC of about (-0.998, 0.998), the top left, because y
// is flipped.
constexpr const char* kVertexSource = R"(
layout(location = D3D9_POSITION0) in vec4 aPosition;
layout(location = D3D9_TEXCOORD0) in vec4 aTexCoord0;
layout(location = D3D9_COLOR0) in vec4 aDiffuse;
uniform mat4 uWorldViewProj;
uniform bool uPretransformed;
uniform vec4 uViewport;  // x, y, width, height in pixels from the top left
out vec4 vDiffuse;
out vec4 vTexCoord;
void main()
{
    if (uPretransformed)
    {
        // Direct3D 9 puts pixel centres on integer screen coordinates, OpenGL
        // half a pixel further on: shift by half a pixel so that 2D drawing
        // covers and samples the same pixels.
        vec2 pixel = aPosition.xy + vec2(0.5) - uViewport.xy;
        vec2 ndc = vec2(pixel.x / uViewport.z * 2.0 - 1.0, 1.0 - pixel.y / uViewport.w * 2.0);
        float w = 1.0 / aPosition.w;
        gl_Position = vec4(ndc * w, aPosition.z * w, w);
    }
    else
    {
        gl_Position = uWorldViewProj * vec4(aPosition.xyz, 1.0);
    }
    vDiffuse = aDiffuse;
    vTexCoord = aTexCoord0;
}
)";

// Operation and argument codes are Direct3D's D3DTOP_* and D3DTA_* values.
constexpr const char* kFragmentSource = R"(
uniform int uTextureKind;  // 0 none, 1 2D, 2 cube
uniform sampler2D uTexture2D;
uniform samplerCube uTextureCube;
uniform int uColorOp;
uniform ivec2 uColorArgs;
uniform int uAlphaOp;
uniform ivec2 uAlphaArgs;
uniform vec4 uTextureFactor;
uniform vec2 uAlphaTest;  // D3DCMP function (0 when off), reference 0 to 1
in vec4 vDiffuse;
in vec4 vTexCoord;
out vec4 fragColor;

vec4 Argument(int arg, vec4 texel)
{
    int source = arg & 15;
    vec4 value = source == 2 ? texel : source == 3 ? uTextureFactor : source == 4 ? vec4(0.0) : vDiffuse;
    if ((arg & 16) != 0) value = vec4(1.0) - value;
    if ((arg & 32) != 0) value = value.aaaa;
    return value;
}

vec4 Combine(int op, ivec2 args, vec4 texel)
{
    vec4 a = Argument(args.x, texel);
    vec4 b = Argument(args.y, texel);
    if (op == 1) return vDiffuse;
    if (op == 2) return a;
    if (op == 3) return b;
    if (op == 5) return clamp(a * b * 2.0, 0.0, 1.0);
    if (op == 6) return clamp(a * b * 4.0, 0.0, 1.0);
    if (op == 7) return clamp(a + b, 0.0, 1.0);
    return a * b;
}

bool Passes(float alpha)
{
    int func = int(uAlphaTest.x);
    float ref = uAlphaTest.y;
    return func == 0 || func == 8 || (func == 2 && alpha < ref) || (func == 3 && alpha == ref) ||
           (func == 4 && alpha <= ref) || (func == 5 && alpha > ref) || (func == 6 && alpha != ref) ||
           (func == 7 && alpha >= ref);
}

void main()
{
    vec4 texel = vec4(1.0);
    if (uTextureKind == 1) texel = texture(uTexture2D, vTexCoord.xy);
    if (uTextureKind == 2) texel = texture(uTextureCube, vTexCoord.xyz);
    bool disabled = uColorOp == 1;
    vec3 color = disabled ? vDiffuse.rgb : Combine(uColorOp, uColorArgs, texel).rgb;
    float alpha = disabled ? vDiffuse.a : Combine(uAlphaOp, uAlphaArgs, texel).a;
    if (!Passes(alpha)) discard;
    fragColor = vec4(color, alpha);
}
)";
}  // namespace

D3DMATRIX D3D9Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    // The product is built in a local, so the result may be assigned over either operand.
    D3DMATRIX result;
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 4; ++col)
        {
            result.m[row][col] = a.m[row][0] * b.m[0][col] + a.m[row][1] * b.m[1][col] + a.m[row][2] * b.m[2][col] +
                                 a.m[row][3] * b.m[3][col];
        }
    }
    return result;
}

// Reorders ARGB to RGBA; pRGBA needs room for four floats. 0x80FF4000 gives 1.0, 0.251, 0.0 and
// 0.502.
void D3D9ColorToFloats(D3DCOLOR color, FLOAT* pRGBA)
{
    pRGBA[0] = static_cast<FLOAT>((color >> 16) & 0xFF) / 255.0f;
    pRGBA[1] = static_cast<FLOAT>((color >> 8) & 0xFF) / 255.0f;
    pRGBA[2] = static_cast<FLOAT>(color & 0xFF) / 255.0f;
    pRGBA[3] = static_cast<FLOAT>((color >> 24) & 0xFF) / 255.0f;
}

// OpenGL ignores program 0, so this also works when Create failed or was never called. Otherwise
// the context must be current.
D3D9FixedFunction::~D3D9FixedFunction()
{
    glDeleteProgram(m_program);
}

HRESULT D3D9FixedFunction::Create()
{
    // On failure m_program keeps its 0, because D3D9LinkProgram writes it only after a successful
    // link.
    const HRESULT hr = D3D9LinkProgram("fixed-function emulation", kVertexSource, kFragmentSource, &m_program);
    if (FAILED(hr))
    {
        return hr;
    }
    m_worldViewProj = glGetUniformLocation(m_program, "uWorldViewProj");
    m_pretransformed = glGetUniformLocation(m_program, "uPretransformed");
    m_viewport = glGetUniformLocation(m_program, "uViewport");
    m_textureKind = glGetUniformLocation(m_program, "uTextureKind");
    m_colorOp = glGetUniformLocation(m_program, "uColorOp");
    m_colorArgs = glGetUniformLocation(m_program, "uColorArgs");
    m_alphaOp = glGetUniformLocation(m_program, "uAlphaOp");
    m_alphaArgs = glGetUniformLocation(m_program, "uAlphaArgs");
    m_textureFactor = glGetUniformLocation(m_program, "uTextureFactor");
    m_alphaTest = glGetUniformLocation(m_program, "uAlphaTest");
    // glUniform1i writes to the current program, hence this call first. The two samplers need
    // different units because OpenGL refuses to draw when samplers of different types share one.
    // The units are stored in the program, so setting them once is enough.
    glUseProgram(m_program);
    glUniform1i(glGetUniformLocation(m_program, "uTexture2D"), 0);
    glUniform1i(glGetUniformLocation(m_program, "uTextureCube"), 1);
    return S_OK;
}

// The matrix and state pointers must be valid; only pTexture0 may be null. The call leaves this
// program current and unit 1 active.
void D3D9FixedFunction::Apply(const D3D9FixedFunctionInputs& in) const
{
    glUseProgram(m_program);
    const D3DMATRIX worldViewProj = D3D9Multiply(D3D9Multiply(*in.pWorld, *in.pView), *in.pProjection);
    // No transpose is requested although Direct3D uses row vectors: OpenGL reads the rows as
    // columns, which is just the form that matrix times column vector needs. The translation in
    // m[3][0..2] lands in the last column.
    glUniformMatrix4fv(m_worldViewProj, 1, GL_FALSE, &worldViewProj.m[0][0]);
    glUniform1i(m_pretransformed, in.bPretransformed ? 1 : 0);
    glUniform4f(m_viewport, static_cast<float>(in.viewport.X), static_cast<float>(in.viewport.Y),
                static_cast<float>(in.viewport.Width), static_cast<float>(in.viewport.Height));

    const DWORD* pStage = in.pStage0States;
    // Codes go to the shader unchanged. Colour operation 1 passes the diffuse colour and alpha
    // through, and operations that Combine does not list multiply. Argument 18 is 2 + 16: the
    // texel, complemented.
    glUniform1i(m_colorOp, static_cast<GLint>(pStage[D3DTSS_COLOROP]));
    glUniform2i(m_colorArgs, static_cast<GLint>(pStage[D3DTSS_COLORARG1]),
                static_cast<GLint>(pStage[D3DTSS_COLORARG2]));
    glUniform1i(m_alphaOp, static_cast<GLint>(pStage[D3DTSS_ALPHAOP]));
    glUniform2i(m_alphaArgs, static_cast<GLint>(pStage[D3DTSS_ALPHAARG1]),
                static_cast<GLint>(pStage[D3DTSS_ALPHAARG2]));
    FLOAT factor[4];
    D3D9ColorToFloats(in.pRenderStates[D3DRS_TEXTUREFACTOR], factor);
    glUniform4fv(m_textureFactor, 1, factor);
    // A disabled test is sent as function 0, which always passes, whatever ALPHAFUNC holds. Only
    // the low byte of the reference counts: 0x80 becomes about 0.502.
    const bool bAlphaTest = in.pRenderStates[D3DRS_ALPHATESTENABLE] != FALSE;
    glUniform2f(m_alphaTest, bAlphaTest ? static_cast<float>(in.pRenderStates[D3DRS_ALPHAFUNC]) : 0.0f,
                static_cast<float>(in.pRenderStates[D3DRS_ALPHAREF] & 0xFF) / 255.0f);

    // Both names start at 0 so that the unit not in use is unbound below, and no texture from an
    // earlier draw stays there.
    GLint textureKind = 0;
    GLuint texture2D = 0;
    GLuint textureCube = 0;
    if (in.pTexture0 != nullptr)
    {
        const D3D9TextureStorage& storage = D3D9StorageOf(in.pTexture0);
        const bool bCube = storage.Target() == GL_TEXTURE_CUBE_MAP;
        textureKind = bCube ? 2 : 1;
        (bCube ? textureCube : texture2D) = storage.Name();
    }
    glUniform1i(m_textureKind, textureKind);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture2D);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, textureCube);
}
