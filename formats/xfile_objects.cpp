// The object tree: frames, meshes and their children, materials. Objects
// the game has no use for, and templates, are skipped whole.
#include <cstring>

#include "formats/xfile_internal.h"

// Limit on parseFrame recursion. Top-level frames start at depth 1, so at most 64 levels of frames
// are accepted.
static const int maxFrameDepth = 64;

// Case-sensitive exact match. Lengths are compared first, and then only token->length bytes are
// compared.
static bool isWord(const XToken* token, const char* word)
{
    const size_t n = std::strlen(word);
    return token->kind == XTokWord && token->length == n && std::memcmp(token->text, word, n) == 0;
}

// Used only to name a token in error messages. Every kind not listed falls to "a number",
// including the number-list kinds.
static const char* describe(const XToken* token)
{
    switch (token->kind) {
    case XTokEnd:
        return "end of file";
    case XTokOpen:
        return "'{'";
    case XTokClose:
        return "'}'";
    case XTokString:
        return "a string";
    case XTokGuid:
        return "a GUID";
    case XTokTemplate:
        return "'template'";
    case XTokWord:
        return "a word";
    default:
        return "a number";
    }
}

// After an object's type: an optional name, an optional GUID, then '{'.
static bool readObjectHead(XLexer* lx, XToken* name)
{
    XToken token;
    if (!xNextToken(lx, &token)) {
        return false;
    }
    // The name is cleared first, so an object without a name reports kind XTokEnd and length 0.
    name->kind = XTokEnd;
    name->text = nullptr;
    name->length = 0;
    if (token.kind == XTokWord) {
        *name = token;
        if (!xNextToken(lx, &token)) {
            return false;
        }
    }
    // A GUID after the type or name is read and ignored.
    if (token.kind == XTokGuid && !xNextToken(lx, &token)) {
        return false;
    }
    if (token.kind != XTokOpen) {
        xFail(lx, "expected '{', found %s", describe(&token));
        return false;
    }
    return true;
}

// Skips to the '}' that closes the object whose '{' was just read.
static bool skipBody(XLexer* lx)
{
    // Counts braces from 1, for the '{' already read. Nested objects, whatever their type, are
    // skipped along with the body.
    int depth = 1;
    while (depth > 0) {
        XToken token;
        if (!xNextToken(lx, &token)) {
            return false;
        }
        switch (token.kind) {
        case XTokEnd:
            xFail(lx, "unexpected end of file, missing '}'");
            return false;
        case XTokOpen:
            depth++;
            break;
        case XTokClose:
            depth--;
            break;
        // A list token's numbers are consumed through xDiscardList so they are not scanned as
        // separate tokens.
        case XTokIntList:
        case XTokFloatList:
            xDiscardList(lx);
            break;
        default:
            break;
        }
    }
    return true;
}

// For an object whose type word has just been read: consumes its head and its whole body.
static bool skipObject(XLexer* lx)
{
    XToken name;
    return readObjectHead(lx, &name) && skipBody(lx);
}

// childReference reuses the token as a word holding the referenced name; childFailed means an
// error is already recorded.
enum ChildKind { childFailed, childEnd, childObject, childReference };

// The next thing inside an object: its closing '}', a child object (token
// is its type) or a reference "{ name [GUID] }" (token is the name, empty
// for a reference by GUID only).
static ChildKind nextChild(XLexer* lx, XToken* token)
{
    if (!xNextToken(lx, token)) {
        return childFailed;
    }
    if (token->kind == XTokClose) {
        return childEnd;
    }
    if (token->kind == XTokWord) {
        return childObject;
    }
    if (token->kind != XTokOpen) {
        xFail(lx, token->kind == XTokEnd ? "unexpected end of file, missing '}'"
                                         : "expected a child object or '}', found %s",
              describe(token));
        return childFailed;
    }
    XToken next;
    if (!xNextToken(lx, &next)) {
        return childFailed;
    }
    // The reference is returned as a word token. Its length stays 0 unless a name follows the '{',
    // so a GUID-only reference has an empty name.
    token->kind = XTokWord;
    token->text = next.text;
    token->length = 0;
    if (next.kind == XTokWord) {
        token->length = next.length;
        if (!xNextToken(lx, &next)) {
            return childFailed;
        }
    }
    if (next.kind == XTokGuid && !xNextToken(lx, &next)) {
        return childFailed;
    }
    if (next.kind != XTokClose) {
        xFail(lx, "bad reference: expected '}', found %s", describe(&next));
        return childFailed;
    }
    return childReference;
}

// Skips every child up to the object's '}'.
static bool finishObject(XLexer* lx)
{
    // Used once an object's own data has been read. Remaining child objects are skipped whole and
    // references are ignored.
    for (;;) {
        XToken token;
        switch (nextChild(lx, &token)) {
        case childFailed:
            return false;
        case childEnd:
            return true;
        case childObject:
            if (!skipObject(lx)) {
                return false;
            }
            break;
        case childReference:
            break;
        }
    }
}

// Reads a count of items of numbersEach numbers; a count the rest of the
// input could not hold is refused before anything is allocated for it.
static bool readCount(XLexer* lx, uint32_t* count, uint32_t numbersEach, const char* what)
{
    if (!xReadUint(lx, count)) {
        return false;
    }
    // The multiply is done in 64 bits, so a huge count cannot wrap. Example: a vertex count of
    // 1,000,000 needs 3,000,000 remaining numbers by xRemaining, or it is refused before any
    // resize.
    if (static_cast<uint64_t>(*count) * numbersEach > xRemaining(lx)) {
        xFail(lx, "%s count %u is more than the file holds", what, *count);
        return false;
    }
    return true;
}

// Fills count consecutive floats starting at values, stopping at the first read failure.
static bool readFloats(XLexer* lx, float* values, int count)
{
    for (int i = 0; i < count; i++) {
        if (!xReadFloat(lx, &values[i])) {
            return false;
        }
    }
    return true;
}

static bool readVec3s(XLexer* lx, std::vector<Vec3>* out, uint32_t count)
{
    // The vector is resized up front, so a read failure leaves it partly filled; callers then fail
    // the whole parse.
    out->resize(count);
    for (uint32_t i = 0; i < count; i++) {
        Vec3* v = &(*out)[i];
        if (!xReadFloat(lx, &v->x) || !xReadFloat(lx, &v->y) || !xReadFloat(lx, &v->z)) {
            return false;
        }
    }
    return true;
}

static bool parseTextureFilename(XLexer* lx, MaterialEntry* entry)
{
    XToken token;
    if (!xNextToken(lx, &token)) {
        return false;
    }
    if (token.kind != XTokString) {
        xFail(lx, "expected the texture file name, found %s", describe(&token));
        return false;
    }
    // Room must remain for the terminating zero, so a buffer of N bytes takes names of at most N-1
    // characters.
    if (token.length >= sizeof entry->textureName) {
        xFail(lx, "texture file name of %zu characters is too long (at most %zu)", token.length,
              sizeof entry->textureName - 1);
        return false;
    }
    // An embedded zero byte would silently cut the stored name short.
    if (std::memchr(token.text, '\0', token.length)) {
        xFail(lx, "texture file name contains a zero byte");
        return false;
    }
    std::memcpy(entry->textureName, token.text, token.length);
    entry->textureName[token.length] = '\0';
    // Anything after the file name inside TextureFilename is skipped.
    return finishObject(lx);
}

static bool parseMaterial(XLexer* lx, MaterialEntry* entry)
{
    // Zeroing the entry leaves textureName zeroed unless a TextureFilename child fills it in.
    std::memset(entry, 0, sizeof *entry);
    Material* m = &entry->material;
    float power;
    // File order is 11 numbers: diffuse RGBA, power, specular RGB and emissive RGB.
    if (!readFloats(lx, &m->diffuse.r, 4) || !xReadFloat(lx, &power) ||
        !readFloats(lx, &m->specular.r, 3) || !readFloats(lx, &m->emissive.r, 3)) {
        return false;
    }
    m->power = power;
    // The file gives no alpha for specular or emissive, so both are set opaque.
    m->specular.a = 1.0f;
    m->emissive.a = 1.0f;
    for (;;) {
        XToken token;
        switch (nextChild(lx, &token)) {
        case childFailed:
            return false;
        case childEnd:
            return true;
        case childObject:
            // Both capitalisations are accepted. When there are several texture children, the last
            // one read wins.
            if (isWord(&token, "TextureFilename") || isWord(&token, "TextureFileName")) {
                XToken name;
                if (!readObjectHead(lx, &name) || !parseTextureFilename(lx, entry)) {
                    return false;
                }
            } else if (!skipObject(lx)) {
                return false;
            }
            break;
        case childReference:
            break;
        }
    }
}

static void rememberMaterial(XScene* scene, const XToken* name, const MaterialEntry* entry)
{
    // Unnamed materials are not stored, so they can never be found by reference.
    if (name->length == 0) {
        return;
    }
    XNamedMaterial named;
    named.name.assign(name->text, name->length);
    named.entry = *entry;
    scene->namedMaterials.push_back(named);
}

static const MaterialEntry* findMaterial(const XScene* scene, const XToken* name)
{
    // The latest definition of a name wins.
    for (size_t i = scene->namedMaterials.size(); i-- > 0;) {
        const std::string& s = scene->namedMaterials[i].name;
        if (s.size() == name->length && std::memcmp(s.data(), name->text, name->length) == 0) {
            return &scene->namedMaterials[i].entry;
        }
    }
    return nullptr;
}

static uint32_t faceCount(const XMeshPart* mesh)
{
    // faceStart begins with a 0 before any face, so it holds one more entry than there are faces.
    // parseMesh pushes that 0 before any child is read, which keeps the subtraction from
    // underflowing.
    return static_cast<uint32_t>(mesh->faceStart.size() - 1);
}

static bool parseNormals(XLexer* lx, XMeshPart* mesh)
{
    uint32_t count;
    if (!readCount(lx, &count, 3, "normal") || !readVec3s(lx, &mesh->normals, count)) {
        return false;
    }
    uint32_t faces;
    if (!xReadUint(lx, &faces)) {
        return false;
    }
    // The normal faces must correspond one to one with the mesh faces, which were already read.
    if (faces != faceCount(mesh)) {
        xFail(lx, "normals give %u faces, the mesh has %u", faces, faceCount(mesh));
        return false;
    }
    // normalIndices runs parallel to faceIndices, one entry per face corner.
    mesh->normalIndices.resize(mesh->faceIndices.size());
    for (uint32_t f = 0; f < faces; f++) {
        const uint32_t corners = mesh->faceStart[f + 1] - mesh->faceStart[f];
        uint32_t n;
        if (!xReadUint(lx, &n)) {
            return false;
        }
        // Each normal face must have as many corners as its mesh face, so every corner gets
        // exactly one normal index.
        if (n != corners) {
            xFail(lx, "normal face %u has %u indices, the mesh face has %u", f, n, corners);
            return false;
        }
        for (uint32_t i = 0; i < n; i++) {
            uint32_t index;
            if (!xReadUint(lx, &index)) {
                return false;
            }
            if (index >= count) {
                xFail(lx, "normal index %u out of range (%u normals)", index, count);
                return false;
            }
            mesh->normalIndices[mesh->faceStart[f] + i] = index;
        }
    }
    return finishObject(lx);
}

static bool parseTextureCoords(XLexer* lx, XMeshPart* mesh)
{
    uint32_t count;
    if (!readCount(lx, &count, 2, "texture coordinate")) {
        return false;
    }
    // One (u, v) pair is required per position, which makes the lookup by position index in
    // xBuildMesh valid.
    if (count != mesh->positions.size()) {
        xFail(lx, "%u texture coordinates for %zu vertices", count, mesh->positions.size());
        return false;
    }
    mesh->uvs.resize(static_cast<size_t>(count) * 2);
    if (count > 0 && !readFloats(lx, mesh->uvs.data(), static_cast<int>(count * 2))) {
        return false;
    }
    return finishObject(lx);
}

// Vertices the list leaves out keep opaque white.
static bool parseVertexColors(XLexer* lx, XMeshPart* mesh)
{
    uint32_t count;
    // Each entry has 5 numbers: a vertex index followed by RGBA.
    if (!readCount(lx, &count, 5, "vertex colour")) {
        return false;
    }
    // Colours are sized to the positions and start opaque white. If an index repeats, its later
    // entry overwrites the earlier one.
    mesh->colors.assign(mesh->positions.size(), Color4{1.0f, 1.0f, 1.0f, 1.0f});
    for (uint32_t i = 0; i < count; i++) {
        uint32_t index;
        float c[4];
        if (!xReadUint(lx, &index) || !readFloats(lx, c, 4)) {
            return false;
        }
        if (index >= mesh->positions.size()) {
            xFail(lx, "vertex colour index %u out of range (%zu vertices)", index,
                  mesh->positions.size());
            return false;
        }
        mesh->colors[index] = Color4{c[0], c[1], c[2], c[3]};
    }
    return finishObject(lx);
}

static bool parseMaterialList(XLexer* lx, XScene* scene, XMeshPart* mesh)
{
    uint32_t materialCount, indexCount;
    if (!readCount(lx, &materialCount, 1, "material") ||
        !readCount(lx, &indexCount, 1, "face material")) {
        return false;
    }
    const uint32_t faces = faceCount(mesh);
    // More indices than faces is refused. Zero indices is allowed only for a mesh with no faces,
    // which keeps indexCount - 1 below valid when the rest are filled.
    if (indexCount > faces || (indexCount == 0 && faces > 0)) {
        xFail(lx, "%u face materials for %u faces", indexCount, faces);
        return false;
    }
    mesh->faceMaterials.resize(faces);
    for (uint32_t f = 0; f < indexCount; f++) {
        uint32_t index;
        if (!xReadUint(lx, &index)) {
            return false;
        }
        if (index >= materialCount) {
            xFail(lx, "material index %u out of range (%u materials)", index, materialCount);
            return false;
        }
        mesh->faceMaterials[f] = index;
    }
    // Fewer indices than faces (typically one): the last applies to the rest.
    for (uint32_t f = indexCount; f < faces; f++) {
        // Example: 4 faces and a single index 2 give faces 1 to 3 the material 2 as well.
        mesh->faceMaterials[f] = mesh->faceMaterials[indexCount - 1];
    }
    // A later material list in the same mesh replaces the materials of an earlier one, and
    // faceMaterials is rewritten for every face above.
    mesh->materials.clear();
    for (;;) {
        XToken token;
        switch (nextChild(lx, &token)) {
        case childFailed:
            return false;
        case childEnd:
            // Inline and referenced materials both count toward the declared number.
            if (mesh->materials.size() != materialCount) {
                xFail(lx, "material list declares %u materials but holds %zu", materialCount,
                      mesh->materials.size());
                return false;
            }
            return true;
        case childObject:
            if (isWord(&token, "Material")) {
                XToken name;
                MaterialEntry entry;
                if (!readObjectHead(lx, &name) || !parseMaterial(lx, &entry)) {
                    return false;
                }
                // An inline material with a name is also stored for later references elsewhere in
                // the file.
                rememberMaterial(scene, &name, &entry);
                mesh->materials.push_back(entry);
            } else if (!skipObject(lx)) {
                return false;
            }
            break;
        case childReference: {
            // Only materials defined earlier in the file can be found. A GUID-only reference has
            // length 0, and no stored name is empty, so such a reference always fails here.
            const MaterialEntry* entry = findMaterial(scene, &token);
            if (!entry) {
                xFail(lx, "reference to unknown material '%.*s'", static_cast<int>(token.length),
                      token.text);
                return false;
            }
            // The material is copied, so later redefinitions of the name do not change this mesh.
            mesh->materials.push_back(*entry);
            break;
        }
        }
    }
}

static bool parseMesh(XLexer* lx, XScene* scene, int frame)
{
    XMeshPart mesh;
    // Frame index, or -1 for a top-level mesh, which xBuildMesh draws with the identity transform.
    mesh.frame = frame;
    uint32_t vertexCount, faces;
    // A face needs at least 4 numbers (its corner count and 3 indices), which bounds the face
    // count.
    if (!readCount(lx, &vertexCount, 3, "vertex") || !readVec3s(lx, &mesh.positions, vertexCount) ||
        !readCount(lx, &faces, 4, "face")) {
        return false;
    }
    mesh.faceStart.reserve(static_cast<size_t>(faces) + 1);
    mesh.faceStart.push_back(0);
    for (uint32_t f = 0; f < faces; f++) {
        uint32_t corners;
        if (!xReadUint(lx, &corners)) {
            return false;
        }
        // At least three corners guarantees every face yields at least one triangle in the fan
        // that xBuildMesh builds.
        if (corners < 3) {
            xFail(lx, "face %u has %u indices, needs at least 3", f, corners);
            return false;
        }
        // Each corner needs at least one number, so an impossible count stops the parse before the
        // loop begins.
        if (corners > xRemaining(lx)) {
            xFail(lx, "face %u index count %u is more than the file holds", f, corners);
            return false;
        }
        for (uint32_t i = 0; i < corners; i++) {
            uint32_t index;
            if (!xReadUint(lx, &index)) {
                return false;
            }
            if (index >= vertexCount) {
                xFail(lx, "vertex index %u out of range (%u vertices)", index, vertexCount);
                return false;
            }
            mesh.faceIndices.push_back(index);
        }
        // Holds the end offset of face f. Example: a triangle then a quad give faceStart 0, 3, 7.
        mesh.faceStart.push_back(static_cast<uint32_t>(mesh.faceIndices.size()));
    }
    // Normals, texture coordinates and colours are checked against the positions and faces read
    // above, so they must come after them, as the file's layout puts them.
    for (;;) {
        XToken token;
        const ChildKind kind = nextChild(lx, &token);
        if (kind == childFailed) {
            return false;
        }
        if (kind == childEnd) {
            break;
        }
        // References inside a mesh are ignored.
        if (kind == childReference) {
            continue;
        }
        XToken name;
        if (isWord(&token, "MeshNormals")) {
            if (!readObjectHead(lx, &name) || !parseNormals(lx, &mesh)) {
                return false;
            }
        } else if (isWord(&token, "MeshTextureCoords")) {
            if (!readObjectHead(lx, &name) || !parseTextureCoords(lx, &mesh)) {
                return false;
            }
        } else if (isWord(&token, "MeshMaterialList")) {
            if (!readObjectHead(lx, &name) || !parseMaterialList(lx, scene, &mesh)) {
                return false;
            }
        } else if (isWord(&token, "MeshVertexColors")) {
            if (!readObjectHead(lx, &name) || !parseVertexColors(lx, &mesh)) {
                return false;
            }
        } else if (!skipObject(lx)) {
            return false;
        }
    }
    // The mesh is stored only after it parsed completely, so a failure leaves the scene's mesh
    // list untouched.
    scene->meshes.push_back(std::move(mesh));
    return true;
}

static bool parseFrame(XLexer* lx, XScene* scene, int parent, int depth)
{
    if (depth > maxFrameDepth) {
        xFail(lx, "frames nested more than %d deep", maxFrameDepth);
        return false;
    }
    // Each frame is appended before its children, so a parent always has a lower index than its
    // children. xBuildMesh relies on this when it computes world matrices in a single forward
    // pass.
    const int self = static_cast<int>(scene->frames.size());
    XFrame frame;
    frame.parent = parent;
    matIdentity(&frame.local);
    // Later writes go through scene->frames[self] rather than a held reference, because nested
    // frames push onto the same vector and may reallocate it.
    scene->frames.push_back(frame);
    for (;;) {
        XToken token;
        const ChildKind kind = nextChild(lx, &token);
        if (kind == childFailed) {
            return false;
        }
        if (kind == childEnd) {
            return true;
        }
        // A reference here would instance a mesh defined elsewhere; every
        // mesh is drawn once already, so it is not followed.
        if (kind == childReference) {
            continue;
        }
        XToken name;
        if (isWord(&token, "FrameTransformMatrix")) {
            // The 16 floats are read in order into the local matrix starting at m[0][0]. A second
            // FrameTransformMatrix overwrites the first.
            if (!readObjectHead(lx, &name) ||
                !readFloats(lx, &scene->frames[self].local.m[0][0], 16) || !finishObject(lx)) {
                return false;
            }
        } else if (isWord(&token, "Frame")) {
            // The child gets this frame as its parent and one more level of depth.
            if (!readObjectHead(lx, &name) || !parseFrame(lx, scene, self, depth + 1)) {
                return false;
            }
        } else if (isWord(&token, "Mesh")) {
            if (!readObjectHead(lx, &name) || !parseMesh(lx, scene, self)) {
                return false;
            }
        } else if (isWord(&token, "Material")) {
            // Named here, used by a mesh's material list later on.
            MaterialEntry entry;
            if (!readObjectHead(lx, &name) || !parseMaterial(lx, &entry)) {
                return false;
            }
            rememberMaterial(scene, &name, &entry);
        } else if (!skipObject(lx)) {
            return false;
        }
    }
}

bool xParseScene(XLexer* lx, XScene* scene)
{
    // Top-level objects are read until the end of input. The first error ends the parse, with its
    // message already recorded.
    for (;;) {
        XToken token;
        if (!xNextToken(lx, &token)) {
            return false;
        }
        XToken name;
        switch (token.kind) {
        case XTokEnd:
            return true;
        // A template is read as the keyword, a name word, then an object head and body, and none
        // of it is kept.
        case XTokTemplate:
            if (!xNextToken(lx, &name)) {
                return false;
            }
            if (name.kind != XTokWord) {
                xFail(lx, "expected a template name, found %s", describe(&name));
                return false;
            }
            if (!readObjectHead(lx, &name) || !skipBody(lx)) {
                return false;
            }
            break;
        case XTokWord:
            if (isWord(&token, "Frame")) {
                // Top-level frames have no parent (-1) and start at depth 1.
                if (!readObjectHead(lx, &name) || !parseFrame(lx, scene, -1, 1)) {
                    return false;
                }
            } else if (isWord(&token, "Mesh")) {
                if (!readObjectHead(lx, &name) || !parseMesh(lx, scene, -1)) {
                    return false;
                }
            } else if (isWord(&token, "Material")) {
                MaterialEntry entry;
                if (!readObjectHead(lx, &name) || !parseMaterial(lx, &entry)) {
                    return false;
                }
                rememberMaterial(scene, &name, &entry);
            } else if (!skipObject(lx)) {
                return false;
            }
            break;
        // A '}' at the top level has no open object to close.
        case XTokClose:
            xFail(lx, "'}' without a matching '{'");
            return false;
        default:
            xFail(lx, "expected an object, found %s", describe(&token));
            return false;
        }
    }
}
