// The agents' effect: a normal-mapped, colour-mapped mesh tinted by its group's
// colour, lit by one directional light with ambient, diffuse and specular terms.
//
// RenderSceneInstance draws every agent in one call: the agent's world matrix
// arrives as three columns in TEXCOORD1 to TEXCOORD3 and its colour in COLOR0.
// RenderSceneNormal draws one agent with g_mWorld and g_MaterialDiffuseColor.
//
// The light direction g_LightDir arrives carried through the view-projection
// matrix, so the lighting happens in that space: normals, tangents and binormals
// are carried through the same matrix. The light travels along g_LightDir; with
// the start camera it falls on the sides of the agents that face the viewer.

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
// A direction in the space the light direction arrives in; its length is left
// to the fragment stage, which normalises what it interpolates anyway.
vec3 ToLightSpace(vec3 worldDirection)
{
    return mat3(g_mViewProj) * worldDirection;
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

// (v, w) times the agent's world matrix, from its first three columns.
vec3 ToWorld(vec3 v, float w)
{
    vec4 p = vec4(v, w);
    return vec3(dot(p, inWorldColumn0), dot(p, inWorldColumn1), dot(p, inWorldColumn2));
}

void main()
{
    gl_Position = g_mViewProj * vec4(ToWorld(inPosition, 1.0), 1.0);
    vTexCoord = inTexCoord;
    vTint = inColor;
    vNormal = ToLightSpace(ToWorld(inNormal, 0.0));
    vTangent = ToLightSpace(ToWorld(inTangent, 0.0));
    vBinormal = ToLightSpace(ToWorld(inBinormal, 0.0));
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

void main()
{
    gl_Position = g_mViewProj * (g_mWorld * vec4(inPosition, 1.0));
    vTexCoord = inTexCoord;
    vTint = g_MaterialDiffuseColor;
    mat3 world = mat3(g_mWorld);
    vNormal = ToLightSpace(world * inNormal);
    vTangent = ToLightSpace(world * inTangent);
    vBinormal = ToLightSpace(world * inBinormal);
}
}}

glsl fragment PS_Bumped {{
in vec2 vTexCoord;
in vec4 vTint;
in vec3 vNormal;
in vec3 vTangent;
in vec3 vBinormal;

out vec4 outColor;

void main()
{
    vec3 bump = texture(g_MeshBumpTexture, vTexCoord).xyz * 2.0 - 1.0;
    bump.xy *= Bumpy;
    vec3 n = normalize(normalize(vTangent) * bump.x + normalize(vBinormal) * bump.y + normalize(vNormal) * bump.z);

    vec3 towardLight = -normalize(g_LightDir);
    vec3 towardViewer = vec3(0.0, 0.0, -1.0);
    vec3 halfway = normalize(towardLight + towardViewer);
    float diffuse = max(dot(n, towardLight), 0.0);
    float specular = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), SpecExpon) : 0.0;

    vec3 albedo = texture(g_MeshTexture, vTexCoord).rgb * vTint.rgb;
    vec3 lit = albedo * (g_MaterialAmbientColor.rgb + Kd * diffuse * g_LightColor.rgb)
               + Ks * specular * g_LightColor.rgb;
    outColor = vec4(lit, vTint.a);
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
