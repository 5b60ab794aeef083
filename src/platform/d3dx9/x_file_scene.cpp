/*
 * Builds the frames, transforms and meshes of a scene from a token stream. Read walks the top
 * level and the open frames in one loop; any other object is handed, once its '{' is taken, to a
 * method that consumes it through its '}'. Objects of unknown type are skipped whole. A method
 * that returns false has already put the reason in m_status, and the caller's scene is replaced
 * only when the whole file was read.
 */
#include "platform/d3dx9/x_file_scene.h"

#include "platform/files/quoted_text.h"

namespace {

// Good for one Read, which moves the gathered scene out; the stream and the name must outlive it.
class SceneReader
{
public:
    SceneReader(XTokenStream& tokens, const std::string& name) : m_tokens(tokens), m_name(name) {}

    MeshStatus Read(XScene& out);

private:
    // Takes what may stand between an object's type and its members: an
    // instance name, kept in `pInstance` when given, a class id and the '{'.
    bool OpenObject(const std::string& type, std::string* pInstance = nullptr);
    // Takes the rest of an object whose '{' is taken, nested objects and all.
    bool CloseObject(const std::string& type);
    bool ReadFrameTransform(uint32_t frame);
    // Reads the members and children of a mesh whose '{' is taken.
    bool ReadMesh(XMesh& mesh);
    bool ReadMeshChild(XMesh& mesh);
    bool ReadNormals(XMesh& mesh);
    bool ReadTextureCoords(XMesh& mesh);
    bool ReadMaterialList(XMesh& mesh);
    // Reads a face list: per face its corner count and corners below `limit`.
    // `pShape`, when given, is a face list the new one must match corner for
    // corner. `what` names the list in messages.
    bool ReadFaces(const XMesh& mesh, const std::string& what, uint32_t limit, const std::vector<uint32_t>* pShape,
                   uint32_t& faceCount, std::vector<uint32_t>& out);
    bool ReadVectors(const std::string& what, std::vector<D3DXVECTOR3>& out);
    // Reads a count of items of `numbersEach` numbers and checks that the rest
    // of the file can hold them.
    bool ReadCount(const std::string& what, uint32_t numbersEach, bool bFloats, uint32_t& count);

    bool StreamFailed();
    // A failure of the file's syntax or length, at the stream's place.
    bool Unparsable(const std::string& reason);
    // A failure of what the file says, at the stream's place.
    bool Invalid(const std::string& reason);
    static std::string Of(const XMesh& mesh) { return " of " + MeshLabel(mesh); }

    XTokenStream& m_tokens;
    const std::string& m_name;
    XScene m_scene;
    MeshStatus m_status;
};

// Copies a failure of the stream into m_status. Callers write `return !StreamFailed()` after a
// Take method returns false, relying on it having failed the stream: the reason is recorded and
// false comes back.
bool SceneReader::StreamFailed()
{
    if (!m_tokens.Failed())
        return false;
    m_status = MeshFailure(MeshErrorCode::ParseFailed, m_name, "cannot parse the .x file: " + m_tokens.Error());
    return true;
}

bool SceneReader::Unparsable(const std::string& reason)
{
    // The stream's own failure goes first: a failed stream can peek as End, and "the file ends"
    // would hide the real reason.
    if (!StreamFailed())
        m_status = MeshFailure(MeshErrorCode::ParseFailed, m_name,
                               "cannot parse the .x file: " + m_tokens.Where() + ": " + reason);
    return false;
}

bool SceneReader::Invalid(const std::string& reason)
{
    m_status = MeshFailure(MeshErrorCode::InvalidData, m_name, m_tokens.Where() + ": " + reason);
    return false;
}

bool SceneReader::OpenObject(const std::string& type, std::string* pInstance)
{
    const XToken instanceName = m_tokens.Peek();
    // A Number is accepted in the name's place but leaves *pInstance as it was.
    if (instanceName == XToken::Name || instanceName == XToken::Number)
    {
        m_tokens.Skip();
        if (pInstance && instanceName == XToken::Name)
            *pInstance = QuoteFileText(m_tokens.Text());
    }
    if (m_tokens.Peek() == XToken::Guid)
        m_tokens.Skip();
    if (m_tokens.Peek() != XToken::OpenBrace)
        return Unparsable("'" + QuoteFileText(type) + "' is not followed by '{'");
    m_tokens.Skip();
    // Text files give the class id of a data object inside its braces.
    if (m_tokens.Peek() == XToken::Guid)
        m_tokens.Skip();
    return !StreamFailed();
}

bool SceneReader::CloseObject(const std::string& type)
{
    // Counts braces instead of recursing, so deep nesting uses no stack. The object's own '{'
    // counts as 1, so `{ a } }` goes 2, 1, 0, and the last '}' is taken before the loop ends.
    uint64_t depth = 1;
    while (depth > 0)
    {
        switch (m_tokens.Peek())
        {
        case XToken::End: return Unparsable("the file ends inside '" + QuoteFileText(type) + "'");
        case XToken::OpenBrace: ++depth; break;
        case XToken::CloseBrace: --depth; break;
        case XToken::Number: m_tokens.SkipNumbers(); continue;
        default: break;
        }
        m_tokens.Skip();
    }
    return !StreamFailed();
}

bool SceneReader::ReadCount(const std::string& what, uint32_t numbersEach, bool bFloats, uint32_t& count)
{
    if (!m_tokens.TakeInteger(count))
        return !StreamFailed();
    // Checked before a caller sizes a vector by the count, so a short file cannot ask for
    // gigabytes. The product is 64-bit: 2,000,000,000 vectors of 3 numbers make 6,000,000,000,
    // more than 32 bits hold.
    if (!m_tokens.CanHold(uint64_t(count) * numbersEach, bFloats))
        return Unparsable(what + " count " + std::to_string(count) + ", more than the rest of the file holds");
    return true;
}

bool SceneReader::ReadVectors(const std::string& what, std::vector<D3DXVECTOR3>& out)
{
    uint32_t count = 0;
    if (!ReadCount(what, 3, true, count))
        return false;
    out.resize(count);
    for (D3DXVECTOR3& v : out)
    {
        if (!m_tokens.TakeFloat(v.x) || !m_tokens.TakeFloat(v.y) || !m_tokens.TakeFloat(v.z))
            return !StreamFailed();
    }
    return true;
}

// Stores each face as its corner count followed by its corners: a triangle 0 1 2 and a quad 2 1 3
// 4 become 3 0 1 2 4 2 1 3 4. With a `limit` of 0 no corner passes.
bool SceneReader::ReadFaces(const XMesh& mesh, const std::string& what, uint32_t limit,
                            const std::vector<uint32_t>* pShape, uint32_t& faceCount, std::vector<uint32_t>& out)
{
    if (!ReadCount("the faces of " + what, 1, false, faceCount))
        return false;
    // Must come before the loop: equal face counts keep the lookups in *pShape below within its
    // end.
    if (pShape && faceCount != mesh.faceCount)
        return Invalid("the faces of " + what + " are " + std::to_string(faceCount) + " for its " +
                       std::to_string(mesh.faceCount) + " faces");
    out.clear();
    for (uint32_t f = 0; f < faceCount; ++f)
    {
        const std::string face = "face " + std::to_string(f) + " of " + what;
        uint32_t corners = 0;
        if (!ReadCount("the corners of " + face, 1, false, corners))
            return false;
        if (corners > kMaxPolygonCorners)
            return Invalid(face + " has " + std::to_string(corners) + " corners, more than the " +
                           std::to_string(kMaxPolygonCorners) + " a polygon may have");
        // Earlier faces all matched in corner count, so both lists have the same layout up to here
        // and this offset finds the same face's count in *pShape.
        const size_t shapeAt = out.size();
        if (pShape && (*pShape)[shapeAt] != corners)
            return Invalid(face + " has " + std::to_string(corners) + " corners, the mesh's has " +
                           std::to_string((*pShape)[shapeAt]));
        out.push_back(corners);
        for (uint32_t c = 0; c < corners; ++c)
        {
            uint32_t index = 0;
            if (!m_tokens.TakeInteger(index))
                return !StreamFailed();
            if (index >= limit)
                return Invalid(face + " uses " + std::to_string(index) + " of " + std::to_string(limit));
            out.push_back(index);
        }
    }
    return true;
}

// Matching against mesh.faces makes normalFaces line up with it entry for entry, so one offset
// finds a corner's vertex and its normal.
bool SceneReader::ReadNormals(XMesh& mesh)
{
    uint32_t faceCount = 0;
    return ReadVectors("the normals" + Of(mesh), mesh.normals) &&
           ReadFaces(mesh, "the normals" + Of(mesh), uint32_t(mesh.normals.size()), &mesh.faces, faceCount,
                     mesh.normalFaces) &&
           CloseObject("MeshNormals");
}

bool SceneReader::ReadTextureCoords(XMesh& mesh)
{
    uint32_t count = 0;
    if (!ReadCount("the texture coordinates" + Of(mesh), 2, true, count))
        return false;
    // There is no face list here: vertex i owns entries 2 * i and 2 * i + 1, so the counts must
    // agree.
    if (count != mesh.positions.size())
        return Invalid("the texture coordinates" + Of(mesh) + " are " + std::to_string(count) + " for its " +
                       std::to_string(mesh.positions.size()) + " vertices");
    mesh.texcoords.resize(size_t(count) * 2);
    for (float& value : mesh.texcoords)
    {
        if (!m_tokens.TakeFloat(value))
            return !StreamFailed();
    }
    return CloseObject("MeshTextureCoords");
}

bool SceneReader::ReadMaterialList(XMesh& mesh)
{
    const std::string what = "the face materials" + Of(mesh);
    uint32_t materialCount = 0;
    uint32_t count = 0;
    // Only compared with the indices below and never used as a size, so it needs no check against
    // the file's length.
    if (!m_tokens.TakeInteger(materialCount))
        return !StreamFailed();
    if (!ReadCount(what, 1, false, count))
        return false;
    // One index stands for every face.
    if (count != mesh.faceCount && count != 1)
        return Invalid(what + " are " + std::to_string(count) + " for its " + std::to_string(mesh.faceCount) +
                       " faces");
    mesh.faceMaterials.resize(count);
    for (uint32_t& material : mesh.faceMaterials)
    {
        if (!m_tokens.TakeInteger(material))
            return !StreamFailed();
        if (material >= materialCount)
            return Invalid(what + " use material " + std::to_string(material) + " of " + std::to_string(materialCount));
    }
    // A single index for several faces is checked and then dropped, leaving the vector empty: 12
    // faces keep 12 indices, or none if the file gave one.
    if (count != mesh.faceCount)
        mesh.faceMaterials.clear();
    return CloseObject("MeshMaterialList");
}

bool SceneReader::ReadMeshChild(XMesh& mesh)
{
    const XToken kind = m_tokens.Peek();
    if (kind == XToken::Number)
    {
        // Members beyond the ones this reader knows.
        m_tokens.SkipNumbers();
        return true;
    }
    m_tokens.Skip();
    // A '{' with no type before it encloses a reference, which is skipped without being resolved.
    if (kind == XToken::OpenBrace)
        return CloseObject("reference");
    if (kind != XToken::Name)
        return !StreamFailed();
    // A copy, because the stream reuses its text for the next name, which OpenObject may read.
    const std::string type = m_tokens.Text();
    if (!OpenObject(type))
        return false;
    if (type == "MeshNormals")
        return ReadNormals(mesh);
    if (type == "MeshTextureCoords")
        return ReadTextureCoords(mesh);
    if (type == "MeshMaterialList")
        return ReadMaterialList(mesh);
    return CloseObject(type);
}

bool SceneReader::ReadMesh(XMesh& mesh)
{
    uint32_t faceCount = 0;
    if (!ReadVectors("the positions" + Of(mesh), mesh.positions) ||
        !ReadFaces(mesh, MeshLabel(mesh), uint32_t(mesh.positions.size()), nullptr, faceCount, mesh.faces))
        return false;
    // Set before the children are read, since the normals and the face materials are checked
    // against it.
    mesh.faceCount = faceCount;
    for (;;)
    {
        const XToken kind = m_tokens.Peek();
        if (kind == XToken::CloseBrace)
            break;
        if (kind == XToken::End)
            return Unparsable("the file ends inside a mesh");
        if (!ReadMeshChild(mesh))
            return false;
    }
    // Takes the mesh's own '}', so that Read does not mistake it for the end of a frame.
    m_tokens.Skip();
    // A mesh without faces adds nothing, not even to the choice of elements.
    if (mesh.faceCount > 0)
        m_scene.meshes.push_back(std::move(mesh));
    return true;
}

// Reads 16 floats row by row. A second matrix for the same frame overwrites the first in its slot,
// so a frame has at most one entry in the transforms.
bool SceneReader::ReadFrameTransform(uint32_t frame)
{
    D3DXMATRIX matrix;
    for (auto& row : matrix.m)
    {
        for (float& value : row)
        {
            if (!m_tokens.TakeFloat(value))
                return !StreamFailed();
        }
    }
    XFrame& target = m_scene.frames[frame];
    if (target.transform == kNoTransform)
    {
        target.transform = uint32_t(m_scene.transforms.size());
        m_scene.transforms.push_back(matrix);
    }
    else
    {
        m_scene.transforms[target.transform] = matrix;
    }
    return CloseObject("FrameTransformMatrix");
}

MeshStatus SceneReader::Read(XScene& out)
{
    // The root frame, index 0 and its own parent, holds what lies outside the file's frames. It
    // stays at the bottom of `open`, so open.back() always exists.
    m_scene.frames.push_back(XFrame{0, kNoTransform});
    // The frames that are open, innermost last.
    std::vector<uint32_t> open{0};
    bool bOk = true;
    while (bOk)
    {
        const XToken kind = m_tokens.Peek();
        if (kind == XToken::End)
            break;
        if (kind == XToken::Number)
        {
            m_tokens.SkipNumbers();
            continue;
        }
        m_tokens.Skip();
        // Only a frame's '{' is left open by this loop, so a '}' seen here ends the innermost
        // frame.
        if (kind == XToken::CloseBrace)
        {
            if (open.size() == 1)
                bOk = Invalid("a '}' closes no frame");
            else
                open.pop_back();
            continue;
        }
        if (kind == XToken::OpenBrace)
        {
            bOk = CloseObject("reference");
            continue;
        }
        if (kind == XToken::Template)
        {
            bOk = OpenObject("template") && CloseObject("template");
            continue;
        }
        if (kind != XToken::Name)
            continue;
        const std::string type = m_tokens.Text();
        // Filled before the type is looked at; for a Frame, `frame` serves as the new frame's
        // parent.
        XMesh mesh;
        mesh.frame = open.back();
        if (!OpenObject(type, &mesh.name))
            return m_status;
        // `open` counts the root too: if the limit were 3, the root and 3 frames make 4, and 4 > 3
        // refuses a fourth nested frame.
        if (type == "Frame" && open.size() > kMaxFrameDepth)
            bOk = Invalid("frames nest deeper than " + std::to_string(kMaxFrameDepth) + " levels");
        else if (type == "Frame")
        {
            // The size before the push below is the new frame's index. A parent is added before
            // its children and so has the smaller index.
            open.push_back(uint32_t(m_scene.frames.size()));
            m_scene.frames.push_back(XFrame{mesh.frame, kNoTransform});
        }
        else if (type == "FrameTransformMatrix" && open.size() > 1)
            bOk = ReadFrameTransform(open.back());
        else if (type == "Mesh")
            bOk = ReadMesh(mesh);
        else
            bOk = CloseObject(type);
    }
    // Also reached when the stream fails inside a frame; Unparsable then reports the stream's
    // reason.
    if (bOk && open.size() > 1)
        Unparsable("the file ends inside a frame");
    if (!bOk || StreamFailed() || !m_status.Ok())
        return m_status;
    out = std::move(m_scene);
    return {};
}

}  // namespace

std::string MeshLabel(const XMesh& mesh)
{
    return mesh.name.empty() ? std::string("an unnamed mesh") : "mesh '" + mesh.name + "'";
}

MeshStatus ReadXScene(XTokenStream& tokens, const std::string& name, XScene& out)
{
    return SceneReader(tokens, name).Read(out);
}
