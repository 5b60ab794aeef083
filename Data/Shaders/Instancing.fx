// The agents' effect: a normal-mapped, colour-mapped mesh tinted by its group's
// colour, lit by one directional light with ambient, diffuse and specular terms.
//
// RenderSceneInstance draws every agent in one call: the agent's world matrix
// arrives as three columns in TEXCOORD1 to TEXCOORD3 and its colour in COLOR0.
// RenderSceneNormal draws one agent with g_mWorld and g_MaterialDiffuseColor.
// RenderScenePoints draws far agents, one point each at POSITION0 in COLOR0,
// lit as the mesh is on average over the sides that face the eye.
// RenderSceneSplat draws far agents projected beforehand into g_SplatTexture,
// one triangle over the whole view: each pixel holds the nearest agent's depth
// and colour, is lit as a point at that place is and writes that depth.
//
// g_LightDir arrives carried through the view-projection matrix and
// normalised. The projection stretches the axes unequally, which would bend
// every lighting angle, so the fragment stage carries it back to the world
// (undoing the projection's scales, then the view's rotation) and lights there.
// The light travels along g_LightDir: from the start camera's side of the
// world, so the flock faces the viewer lit. A wrapped diffuse term keeps the
// sides turned away from the light shaped rather than black.

float4x4 g_mViewProj;
float4x4 g_mViewInverse;
float4x4 g_mWorld;
float4x4 g_mViewProjInverse;
float3 g_LightDir;
float4 g_LightColor;
float4 g_MaterialAmbientColor;
float4 g_MaterialDiffuseColor;
float SpecExpon;
float Ks;
float Bumpy;
float Kd;
texture g_MeshTexture;
texture g_MeshBumpTexture;
texture g_SplatTexture;

glsl common {{
// The direction the light travels, in the world.
vec3 WorldLightTravel()
{
    mat3 viewInverse = mat3(g_mViewInverse);
    // The projection alone, as the product of the view's inverse and the
    // view-projection; its upper block is a diagonal of axis scales.
    mat3 projection = mat3(g_mViewProj) * viewInverse;
    vec3 viewDirection = g_LightDir / vec3(projection[0][0], projection[1][1], projection[2][2]);
    return normalize(viewInverse * viewDirection);
}

vec3 EyePosition()
{
    return g_mViewInverse[3].xyz;
}

// A far agent at position in colour tint, as a whole: the colour map's
// smallest level is its average colour, and over the sides of a closed body
// that face the eye, seen by their area on screen, the normals average two
// thirds of the direction to the eye; the wrapped diffuse term is linear in
// the normal, so it averages too.
vec4 FarAgentLit(vec3 position, vec4 tint)
{
    vec3 albedo = textureLod(g_MeshTexture, vec2(0.5), 16.0).rgb * tint.rgb;
    vec3 towardLight = -WorldLightTravel();
    float diffuse = 0.5 + 0.5 * (2.0 / 3.0) * dot(normalize(EyePosition() - position), towardLight);
    vec3 lit = albedo * (g_MaterialAmbientColor.rgb + Kd * diffuse * g_LightColor.rgb);
    return vec4(lit, tint.a);
}
}}

glsl vertex VS_Instance {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
layout(location = D3D9_NORMAL0) in vec3 inNormal;
layout(location = D3D9_TANGENT0) in vec3 inTangent;
layout(location = D3D9_BINORMAL0) in vec3 inBinormal;
layout(location = D3D9_TEXCOORD0) in vec2 inTexCoord;
layout(location = D3D9_TEXCOORD1) in vec4 inWorldColumn0;
layout(location = D3D9_TEXCOORD2) in vec4 inWorldColumn1;
layout(location = D3D9_TEXCOORD3) in vec4 inWorldColumn2;
layout(location = D3D9_COLOR0) in vec4 inColor;

out vec2 vTexCoord;
out vec4 vTint;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBinormal;
out vec3 vToEye;

// (v, w) times the agent's world matrix, from its first three columns.
vec3 ToWorld(vec3 v, float w)
{
    vec4 p = vec4(v, w);
    return vec3(dot(p, inWorldColumn0), dot(p, inWorldColumn1), dot(p, inWorldColumn2));
}

void main()
{
    vec3 worldPosition = ToWorld(inPosition, 1.0);
    gl_Position = g_mViewProj * vec4(worldPosition, 1.0);
    vTexCoord = inTexCoord;
    vTint = inColor;
    vNormal = ToWorld(inNormal, 0.0);
    vTangent = ToWorld(inTangent, 0.0);
    vBinormal = ToWorld(inBinormal, 0.0);
    vToEye = EyePosition() - worldPosition;
}
}}

glsl vertex VS_Normal {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
layout(location = D3D9_NORMAL0) in vec3 inNormal;
layout(location = D3D9_TANGENT0) in vec3 inTangent;
layout(location = D3D9_BINORMAL0) in vec3 inBinormal;
layout(location = D3D9_TEXCOORD0) in vec2 inTexCoord;

out vec2 vTexCoord;
out vec4 vTint;
out vec3 vNormal;
out vec3 vTangent;
out vec3 vBinormal;
out vec3 vToEye;

void main()
{
    vec4 worldPosition = g_mWorld * vec4(inPosition, 1.0);
    gl_Position = g_mViewProj * worldPosition;
    vTexCoord = inTexCoord;
    vTint = g_MaterialDiffuseColor;
    mat3 world = mat3(g_mWorld);
    vNormal = world * inNormal;
    vTangent = world * inTangent;
    vBinormal = world * inBinormal;
    vToEye = EyePosition() - worldPosition.xyz;
}
}}

glsl fragment PS_Bumped {{
in vec2 vTexCoord;
in vec4 vTint;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;
in vec3 vToEye;

out vec4 outColor;

void main()
{
    vec3 bump = texture(g_MeshBumpTexture, vTexCoord).xyz * 2.0 - 1.0;
    bump.xy *= Bumpy;
    vec3 n = normalize(normalize(vTangent) * bump.x + normalize(vBinormal) * bump.y + normalize(vNormal) * bump.z);

    vec3 towardLight = -WorldLightTravel();
    float facing = dot(n, towardLight);
    float diffuse = 0.5 + 0.5 * facing;
    vec3 halfway = normalize(towardLight + normalize(vToEye));
    float specular = facing > 0.0 ? pow(max(dot(n, halfway), 0.0), SpecExpon) : 0.0;

    vec3 albedo = texture(g_MeshTexture, vTexCoord).rgb * vTint.rgb;
    vec3 lit = albedo * (g_MaterialAmbientColor.rgb + Kd * diffuse * g_LightColor.rgb)
               + Ks * specular * g_LightColor.rgb;
    outColor = vec4(lit, vTint.a);
}
}}

glsl vertex VS_Point {{
layout(location = D3D9_POSITION0) in vec3 inPosition;
layout(location = D3D9_COLOR0) in vec4 inColor;

// A point covers a pixel or two: its whole colour is made here, once, and
// handed on unchanged, which leaves the rasteriser nothing to interpolate.
flat out vec4 vLit;

void main()
{
    gl_Position = g_mViewProj * vec4(inPosition, 1.0);
    vLit = FarAgentLit(inPosition, inColor);
}
}}

glsl fragment PS_Point {{
flat in vec4 vLit;

out vec4 outColor;

void main()
{
    outColor = vLit;
}
}}

glsl vertex VS_Splat {{
layout(location = D3D9_POSITION0) in vec3 inPosition;

// The triangle's corners come in clip space.
void main()
{
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
}
}}

glsl fragment PS_Splat {{
out vec4 outColor;

// A texel of g_SplatTexture is one 64-bit word in four 16-bit channels, lowest
// first: a D3DCOLOR in the low half and the depth's float bits in the high
// half, all ones where no agent landed. Rows are stored bottom up, so a
// fragment reads the texel at its own window position.
void main()
{
    uvec4 halves = uvec4(round(texelFetch(g_SplatTexture, ivec2(gl_FragCoord.xy), 0) * 65535.0));
    uint depthBits = (halves.w << 16) | halves.z;
    if (depthBits == 0xFFFFFFFFu)
        discard;
    float depth = uintBitsToFloat(depthBits);
    // D3DCOLOR 0xAARRGGBB: its lowest byte is blue.
    uint color = (halves.y << 16) | halves.x;
    vec4 tint = vec4((uvec4(color) >> uvec4(16u, 8u, 0u, 24u)) & 0xFFu) / 255.0;
    vec2 clip = gl_FragCoord.xy / vec2(textureSize(g_SplatTexture, 0)) * 2.0 - 1.0;
    vec4 world = g_mViewProjInverse * vec4(clip, depth, 1.0);
    outColor = FarAgentLit(world.xyz / world.w, tint);
    gl_FragDepth = depth;
}
}}

technique RenderSceneInstance
{
    pass P0 { vertex = VS_Instance; fragment = PS_Bumped; }
}

technique RenderSceneNormal
{
    pass P0 { vertex = VS_Normal; fragment = PS_Bumped; }
}

technique RenderScenePoints
{
    pass P0 { vertex = VS_Point; fragment = PS_Point; }
}

technique RenderSceneSplat
{
    pass P0 { vertex = VS_Splat; fragment = PS_Splat; }
}
