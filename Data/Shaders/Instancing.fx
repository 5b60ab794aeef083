// The agents' effect: a normal-mapped, colour-mapped mesh tinted by its group's
// colour, lit by one directional light with ambient, diffuse and specular terms.
//
// RenderSceneInstance draws every agent in one call: the agent's world matrix
// arrives as three columns in TEXCOORD1 to TEXCOORD3 and its colour in COLOR0.
// RenderSceneNormal draws one agent with g_mWorld and g_MaterialDiffuseColor.
// RenderScenePoints draws far agents, one point each at POSITION0 in COLOR0,
// lit as the mesh is on average over the sides that face the eye.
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
    // The colour map's smallest level is its average colour.
    vec3 albedo = textureLod(g_MeshTexture, vec2(0.5), 16.0).rgb * inColor.rgb;
    // Over the sides of a closed body that face the eye, seen by their area
    // on screen, the normals average two thirds of the direction to the eye;
    // the wrapped diffuse term is linear in the normal, so it averages too.
    vec3 towardLight = -WorldLightTravel();
    float diffuse = 0.5 + 0.5 * (2.0 / 3.0) * dot(normalize(EyePosition() - inPosition), towardLight);
    vec3 lit = albedo * (g_MaterialAmbientColor.rgb + Kd * diffuse * g_LightColor.rgb);
    vLit = vec4(lit, inColor.a);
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
