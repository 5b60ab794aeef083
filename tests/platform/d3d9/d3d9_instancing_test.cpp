// The agents' drawing paths: one mesh through a two-stream declaration drawn as
// n instances, against the same mesh drawn once per instance with uniforms.
#include "gl_device_fixture.h"
#include "platform/d3d9/d3d9_buffer.h"

#include <cstring>
#include <initializer_list>

namespace {
// Neither vertex shader reads the normal, tangent, binormal or texcoord, so those 44 bytes are one
// zero-filled array. The size has to stay 56: sizeof is the stride of stream 0, and the last
// element of that stream, two floats at offset 48, ends there.
struct MeshVertex  // 56 bytes: position, normal, tangent, binormal, texcoord
{
    float position[3];
    float unused[11];
};

struct InstanceData  // 64 bytes: three columns of the world matrix, colour
{
    // columns[c][r] holds world.m[r][c], so one dot product with the position gives one world
    // coordinate. The fourth column of these matrices is always (0, 0, 0, 1) and is not sent.
    float columns[3][4];
    float colour[4];
};

// Stream 0 is read per vertex and stream 1 per instance, but that choice is made in DrawInstanced,
// not here. The offsets of stream 1 must follow InstanceData: columns at 0, 16 and 32, colour at
// 48.
const D3DVERTEXELEMENT9 kInstanceDecl[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
    {0, 36, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BINORMAL, 0},
    {0, 48, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {1, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {1, 16, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
    {1, 32, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 3},
    {1, 48, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END(),
};

// For the corner (1, 1) of the first kFirstFlock instance p is (1, 1, 0, 1) and inWorldColumn0 is
// (0.2, 0, 0, -0.6), so world x is 0.2 - 0.6 = -0.4, which g_mViewProj then moves to -0.3.
constexpr const char* kInstancedVS = R"(
layout(location = D3D9_POSITION0) in vec3 inPosition;
layout(location = D3D9_TEXCOORD1) in vec4 inWorldColumn0;
layout(location = D3D9_TEXCOORD2) in vec4 inWorldColumn1;
layout(location = D3D9_TEXCOORD3) in vec4 inWorldColumn2;
layout(location = D3D9_COLOR0) in vec4 inColour;
uniform mat4 g_mViewProj;
out vec4 vColour;
void main()
{
    vec4 p = vec4(inPosition, 1.0);
    vec3 world = vec3(dot(p, inWorldColumn0), dot(p, inWorldColumn1), dot(p, inWorldColumn2));
    gl_Position = g_mViewProj * vec4(world, 1.0);
    vColour = inColour;
}
)";

// D3D writes a matrix for row vectors, row after row; GLSL reads the same 16 floats as columns.
// That turns v * world into g_mWorld * v with no transpose, and the result has to equal the dot
// products in kInstancedVS.
constexpr const char* kPerInstanceVS = R"(
layout(location = D3D9_POSITION0) in vec3 inPosition;
uniform mat4 g_mWorld;
uniform mat4 g_mViewProj;
uniform vec4 g_MaterialDiffuseColor;
out vec4 vColour;
void main()
{
    gl_Position = g_mViewProj * (g_mWorld * vec4(inPosition, 1.0));
    vColour = g_MaterialDiffuseColor;
}
)";

constexpr const char* kColourFS = R"(
in vec4 vColour;
out vec4 fragColor;
void main() { fragColor = vColour; }
)";

struct Instance
{
    float x, y;  // translation of the world matrix
    D3DCOLOR colour;
};

constexpr float kScale = 0.2f;
constexpr float kViewProjShiftX = 0.1f;  // the view-projection moves everything right
// The junk vertices all sit at (50, 50). A draw that ignored BaseVertexIndex would use them for
// indices 0 to 3 and get triangles without area, so no instance would show.
constexpr UINT kJunkVertices = 4;        // vertices before the mesh, skipped by BaseVertexIndex

D3DMATRIX Translation(float fScale, float x, float y)
{
    D3DMATRIX m = {};
    m._11 = m._22 = fScale;
    m._33 = m._44 = 1.0f;
    m._41 = x;
    m._42 = y;
    return m;
}

void ToFloats(D3DCOLOR colour, float* pRGBA)
{
    // D3DCOLOR packs alpha, red, green, blue from the top byte down, while the shaders want red
    // first: 0xFF00FF00 becomes (0, 1, 0, 1).
    pRGBA[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    pRGBA[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    pRGBA[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    pRGBA[3] = static_cast<float>(colour >> 24) / 255.0f;
}

// The pixel (column, row from the top) where the centre of an instance lands.
std::array<UINT, 2> CentrePixel(const Instance& instance, UINT nSize)
{
    // Clip space runs from -1 to 1. With nSize 100 the instance (0.3, -0.5) gives about (0.3 + 0.1
    // + 1) * 0.5 * 100 = 70 across and (1 + 0.5) * 0.5 * 100 = 75 down. The casts cut off the
    // fraction, which does not matter since a quad is a fifth of the screen wide.
    const float fX = (instance.x + kViewProjShiftX + 1.0f) * 0.5f * static_cast<float>(nSize);
    const float fY = (1.0f - instance.y) * 0.5f * static_cast<float>(nSize);
    return {static_cast<UINT>(fX), static_cast<UINT>(fY)};
}

template <class T>
void Fill(T* pBuffer, const void* pData, UINT nBytes, DWORD dwFlags)
{
    void* pLocked = nullptr;
    // Offset and size 0 lock the whole buffer, so nBytes may not exceed its size. A failed
    // ASSERT_EQ returns from Fill only; the caller carries on.
    ASSERT_EQ(pBuffer->Lock(0, 0, &pLocked, dwFlags), S_OK);
    std::memcpy(pLocked, pData, nBytes);
    ASSERT_EQ(pBuffer->Unlock(), S_OK);
}
}  // namespace

// Holds the mesh, the two programs and the instance buffer that the tests share. A test first
// writes records with WriteInstances or WriteRecords, then draws, then checks pixels of the back
// buffer; each draw method clears the target, so only the last picture counts.
class D3D9Instancing : public GLDeviceTest
{
protected:
    static constexpr UINT kInstances = 3;

    void SetUp() override
    {
        GLDeviceTest::SetUp();
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(kInstanceDecl, &m_pDecl), S_OK);
        ASSERT_EQ(m_pDevice->CreateShaderProgram("instanced", kInstancedVS, kColourFS, &m_pInstanced), S_OK);
        ASSERT_EQ(m_pDevice->CreateShaderProgram("per instance", kPerInstanceVS, kColourFS, &m_pPerInstance), S_OK);

        // Junk first, then a clockwise quad from (-1, -1) to (1, 1).
        MeshVertex vertices[kJunkVertices + 4] = {};
        // Clockwise is the front side under D3D's default D3DCULL_CCW, so no draw here sets a cull
        // mode.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (UINT i = 0; i < kJunkVertices + 4; ++i)
        {
            vertices[i].position[0] = i < kJunkVertices ? 50.0f : corners[i - kJunkVertices][0];
            vertices[i].position[1] = i < kJunkVertices ? 50.0f : corners[i - kJunkVertices][1];
        }
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(sizeof(vertices), D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &m_pMeshVB,
                                                nullptr),
                  S_OK);
        Fill(m_pMeshVB, vertices, sizeof(vertices), 0);

        // The same two triangles in both widths: DrawInstanced uses the 16-bit buffer and
        // DrawPerInstance the 32-bit one, so comparing their pictures covers both formats.
        const uint16_t indices16[6] = {0, 1, 2, 0, 2, 3};
        const uint32_t indices32[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_EQ(m_pDevice->CreateIndexBuffer(sizeof(indices16), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                               &m_pIB16, nullptr),
                  S_OK);
        ASSERT_EQ(m_pDevice->CreateIndexBuffer(sizeof(indices32), D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_DEFAULT,
                                               &m_pIB32, nullptr),
                  S_OK);
        Fill(m_pIB16, indices16, sizeof(indices16), 0);
        Fill(m_pIB32, indices32, sizeof(indices32), 0);
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(kInstances * sizeof(InstanceData),
                                                D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                                &m_pInstanceVB, nullptr),
                  S_OK);
        // A uniform's value stays with its program, so setting it once here serves every later
        // draw.
        const D3DMATRIX viewProj = Translation(1.0f, kViewProjShiftX, 0.0f);
        m_pInstanced->SetMatrix("g_mViewProj", &viewProj.m[0][0]);
        m_pPerInstance->SetMatrix("g_mViewProj", &viewProj.m[0][0]);
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT in SetUp stopped it halfway, so any of
        // these can still be null. They are released before the base class does its own teardown.
        for (IUnknown* pObject : std::initializer_list<IUnknown*>{m_pDecl, m_pInstanced, m_pPerInstance, m_pMeshVB,
                                                                  m_pIB16, m_pIB32, m_pInstanceVB})
        {
            if (pObject != nullptr)
            {
                pObject->Release();
            }
        }
        GLDeviceTest::TearDown();
    }

    // Writes the records from record nFirst on through one lock with dwFlags.
    template <size_t nCount>
    void WriteRecords(UINT nFirst, const std::array<Instance, nCount>& instances, DWORD dwFlags)
    {
        InstanceData records[nCount];
        for (UINT i = 0; i < nCount; ++i)
        {
            const D3DMATRIX world = Translation(kScale, instances[i].x, instances[i].y);
            for (int column = 0; column < 3; ++column)
            {
                for (int row = 0; row < 4; ++row)
                {
                    records[i].columns[column][row] = world.m[row][column];
                }
            }
            ToFloats(instances[i].colour, records[i].colour);
        }
        void* pLocked = nullptr;
        // Only the bytes of these records are locked: one record at nFirst 2 locks 64 bytes from
        // offset 128.
        ASSERT_EQ(m_pInstanceVB->Lock(nFirst * sizeof(InstanceData), sizeof(records), &pLocked, dwFlags), S_OK);
        std::memcpy(pLocked, records, sizeof(records));
        ASSERT_EQ(m_pInstanceVB->Unlock(), S_OK);
    }

    // Writes every instance record through a discarding lock, as every frame does.
    void WriteInstances(const std::array<Instance, kInstances>& instances)
    {
        WriteRecords(0, instances, D3DLOCK_DISCARD);
    }

    // The bytes of the OpenGL store behind the instance buffer.
    GLint InstanceStoreSize() const
    {
        GLint nSize = 0;
        // GL_COPY_READ_BUFFER takes part in no draw, so binding it leaves the vertex and index
        // bindings alone. The cast holds only for buffers this device implementation made.
        glBindBuffer(GL_COPY_READ_BUFFER, static_cast<D3D9VertexBuffer*>(m_pInstanceVB)->Name());
        glGetBufferParameteriv(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &nSize);
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        return nSize;
    }

    void DrawInstanced(UINT nInstances = kInstances)
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
        m_pDevice->SetVertexDeclaration(m_pDecl);
        // The flag and the count share one value: stream 0 repeats its indexed mesh nInstances
        // times, and stream 1 moves on one record per instance.
        ASSERT_EQ(m_pDevice->SetStreamSourceFreq(0, D3DSTREAMSOURCE_INDEXEDDATA | nInstances), S_OK);
        ASSERT_EQ(m_pDevice->SetStreamSourceFreq(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), S_OK);
        m_pDevice->SetShaderProgram(m_pInstanced);
        m_pDevice->SetStreamSource(0, m_pMeshVB, 0, sizeof(MeshVertex));
        m_pDevice->SetIndices(m_pIB16);
        m_pDevice->SetStreamSource(1, m_pInstanceVB, 0, sizeof(InstanceData));
        // Base vertex 4 is added to each index, so indices 0 to 3 fetch vertices 4 to 7, the real
        // quad.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kJunkVertices, 0, 4, 0, 2), S_OK);
        // The frequencies stay set on the device, so without this reset the next plain draw, as in
        // DrawPerInstance, would still be instanced.
        m_pDevice->SetStreamSourceFreq(0, 1);
        m_pDevice->SetStreamSourceFreq(1, 1);
        m_pDevice->EndScene();
    }

    // The same picture, one draw per instance with world and colour as uniforms
    // and 32-bit indices.
    void DrawPerInstance(const std::array<Instance, kInstances>& instances)
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
        m_pDevice->SetShaderProgram(m_pPerInstance);
        m_pDevice->SetVertexDeclaration(m_pDecl);
        m_pDevice->SetIndices(m_pIB32);
        m_pDevice->SetStreamSource(0, m_pMeshVB, 0, sizeof(MeshVertex));
        // kPerInstanceVS reads nothing from stream 1, but m_pDecl names it, so a buffer is bound
        // there.
        m_pDevice->SetStreamSource(1, m_pInstanceVB, 0, sizeof(InstanceData));
        for (const Instance& instance : instances)
        {
            const D3DMATRIX world = Translation(kScale, instance.x, instance.y);
            float colour[4];
            ToFloats(instance.colour, colour);
            m_pPerInstance->SetMatrix("g_mWorld", &world.m[0][0]);
            m_pPerInstance->SetFloat4("g_MaterialDiffuseColor", colour);
            EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kJunkVertices, 0, 4, 0, 2), S_OK);
        }
        m_pDevice->EndScene();
    }

    template <size_t nCount>
    void ExpectInstancesAt(const std::array<Instance, nCount>& instances)
    {
        for (const Instance& instance : instances)
        {
            const std::array<UINT, 2> centre = CentrePixel(instance, kSize);
            SCOPED_TRACE(testing::Message() << "instance at " << instance.x << ", " << instance.y);
            ExpectColour(Pixel(centre[0], centre[1]), instance.colour);
        }
        // The middle lies outside every instance in the lists, so black there shows that the quads
        // did not spread over the background.
        ExpectColour(Pixel(kSize / 2, kSize / 2), 0xFF000000u);
    }

    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    IDirect3DShaderProgram9* m_pInstanced = nullptr;
    IDirect3DShaderProgram9* m_pPerInstance = nullptr;
    IDirect3DVertexBuffer9* m_pMeshVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB16 = nullptr;
    IDirect3DIndexBuffer9* m_pIB32 = nullptr;
    IDirect3DVertexBuffer9* m_pInstanceVB = nullptr;
};

namespace {
const std::array<Instance, 3> kFirstFlock = {{
    {-0.6f, 0.5f, 0xFFFF0000u},
    {0.3f, -0.5f, 0xFF00FF00u},
    {0.5f, 0.6f, 0xFF0000FFu},
}};
}  // namespace

TEST_F(D3D9Instancing, EachInstanceAppearsWhereItsMatrixPutsItInItsColour)
{
    WriteInstances(kFirstFlock);
    DrawInstanced();
    ExpectInstancesAt(kFirstFlock);
}

TEST_F(D3D9Instancing, DrawingPerInstanceGivesTheSamePicture)
{
    WriteInstances(kFirstFlock);
    DrawInstanced();
    // Taken before the second draw, which clears and redraws the same back buffer.
    const Picture instanced = Read();
    DrawPerInstance(kFirstFlock);
    EXPECT_EQ(Read(), instanced);
}

TEST_F(D3D9Instancing, ADiscardingLockReplacesTheRecordsDrawnNext)
{
    WriteInstances(kFirstFlock);
    DrawInstanced();
    // No new quad covers an old centre; the nearest, at x 0.6, starts at 0.4, right of the old
    // 0.3. So black at the old centres shows the first records are gone.
    const std::array<Instance, 3> moved = {{
        {-0.5f, -0.6f, 0xFFFFFF00u},
        {-0.6f, -0.1f, 0xFF00FFFFu},
        {0.6f, -0.2f, 0xFFFF00FFu},
    }};
    WriteInstances(moved);
    DrawInstanced();
    ExpectInstancesAt(moved);
    for (const Instance& old : kFirstFlock)
    {
        const std::array<UINT, 2> centre = CentrePixel(old, kSize);
        ExpectColour(Pixel(centre[0], centre[1]), 0xFF000000u);
    }
}

TEST_F(D3D9Instancing, ADiscardingLockOfFewerRecordsGivesAStoreOfTheirSizeThatLaterLocksGrow)
{
    WriteInstances(kFirstFlock);
    EXPECT_EQ(InstanceStoreSize(), static_cast<GLint>(kInstances * sizeof(InstanceData)));

    // One agent in use: the driver gets storage for its record alone, not for
    // the whole buffer, and a draw of that one agent reads what was sent.
    const std::array<Instance, 1> first = {{{-0.5f, -0.6f, 0xFFFFFF00u}}};
    WriteRecords(0, first, D3DLOCK_DISCARD);
    EXPECT_EQ(InstanceStoreSize(), static_cast<GLint>(sizeof(InstanceData)));
    DrawInstanced(1);
    ExpectInstancesAt(first);
    for (const Instance& old : kFirstFlock)
    {
        const std::array<UINT, 2> centre = CentrePixel(old, kSize);
        ExpectColour(Pixel(centre[0], centre[1]), 0xFF000000u);
    }

    // A lock without discard past that store grows it, and the record the
    // discard sent stays in place.
    const std::array<Instance, 1> last = {{{0.6f, -0.2f, 0xFFFF00FFu}}};
    // Record 2 covers bytes 128 to 191, past the 64-byte store, which must grow back to 192.
    // Record 1 is not checked below, as the test has not written it since the discard.
    WriteRecords(kInstances - 1, last, 0);
    EXPECT_EQ(InstanceStoreSize(), static_cast<GLint>(kInstances * sizeof(InstanceData)));
    DrawInstanced();
    ExpectInstancesAt(first);
    ExpectInstancesAt(last);
}
