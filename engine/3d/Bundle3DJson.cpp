// The ".k3t" JSON readers: the document parsed in place, then one reader per section and version
// layout. A missing section takes the default its layout gives; a member of the wrong type, or a
// required one that is missing, fails the section. Numbers are saturated to the float range, integers to
// 32 bits. Nesting of nodes and of the skin's hierarchy is capped at MAX_DEPTH.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <utility>

#include "engine/3d/Bundle3D.h"
#include "engine/platform/FileUtils.h"

namespace kiln
{

namespace
{
using Json = rapidjson::Value;

// The walk that starts at depth 0 accepts depths 0 to 63. A node at depth 64 becomes a null entry
// in its parent's children, while a skin hierarchy that deep fails the whole skin. The parser
// itself does not recurse, but readNode and readHierarchy do, so this cap is what bounds their
// stack use.
constexpr int MAX_DEPTH = 64;

// The first member of that key, or null (also when `object` is not an object).
const Json* member(const Json& object, const char* key)
{
    // FindMember may only be called on an object, so this test lets callers pass array elements
    // they have not checked. A non-object element then looks like an object without the key, which
    // a required read refuses and an optional read turns into its default.
    if (!object.IsObject())
        return nullptr;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// The clamp comes before the cast because converting a double outside the float range is
// undefined. A stored 1e300 becomes FLT_MAX and -1e300 becomes -FLT_MAX. The value must already be
// known to be a number, since GetDouble requires one.
float toFloat(const Json& value)
{
    return static_cast<float>(
        std::clamp(value.GetDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// Absent: the fallback. Present: must be a number.
bool readNumber(const Json& object, const char* key, float& out, float fallback = 0.0f)
{
    const Json* value = member(object, key);
    if (value == nullptr)
    {
        // The fallback is written out rather than leaving `out` alone, so a caller's variable has
        // a defined value after success. On a wrong type `out` keeps what it had.
        out = fallback;
        return true;
    }
    if (!value->IsNumber())
        return false;
    out = toFloat(*value);
    return true;
}

// Accepts only numbers the parser stored as integers: 3 passes, 3.0 is a double and is refused.
// 3000000000 fits 64 bits and is clamped to INT_MAX; values that fit only the unsigned 64-bit type
// take the second branch and also give INT_MAX. On failure `out` is left unchanged.
bool toInt(const Json& value, int& out)
{
    if (value.IsInt64())
        out = static_cast<int>(std::clamp<std::int64_t>(value.GetInt64(), INT_MIN, INT_MAX));
    else if (value.IsUint64())
        out = INT_MAX;
    else
        return false;
    return true;
}

// An absent member counts as success with 0, so callers cannot tell it from a stored 0. The zero
// is set before toInt runs, which means a failed read also leaves 0 behind.
bool readInt(const Json& object, const char* key, int& out)
{
    const Json* value = member(object, key);
    out = 0;
    return value == nullptr || toInt(*value, out);
}

// Absent: "" unless required. Present: must be a string.
bool readString(const Json& object, const char* key, std::string& out, bool required)
{
    const Json* value = member(object, key);
    out.clear();
    if (value == nullptr)
        return !required;
    if (!value->IsString())
        return false;
    // Copying by length keeps any escaped zero character inside the string. It also gives the
    // caller its own copy, independent of the document's text buffer.
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

// Absent: the identity. Present: an array of numbers filling the leading elements.
bool readMatrix(const Json& object, const char* key, Mat4& out)
{
    // Starting from the identity lets a short array replace only the front elements: with 12
    // numbers, m[0] to m[11] come from the file and m[12] to m[15] keep their identity values. An
    // empty array therefore reads as the identity.
    out = Mat4::IDENTITY;
    const Json* value = member(object, key);
    if (value == nullptr)
        return true;
    if (!value->IsArray())
        return false;
    const rapidjson::SizeType count = value->Size();
    for (rapidjson::SizeType i = 0; i < count; ++i)
    {
        // The type check covers elements past the sixteenth as well, so an overlong array with a
        // string at its end is refused even though that element would not be stored.
        if (!(*value)[i].IsNumber())
            return false;
        if (i < 16)
            out.m[i] = toFloat((*value)[i]);
    }
    return true;
}

// An array of exactly `n` numbers (a missing member is refused by the caller).
bool readFloats(const Json& value, float* out, rapidjson::SizeType n)
{
    // Only a shorter array is refused; in a longer one the elements after the first `n` are
    // neither checked nor used. `out` must have room for `n` floats, and it may be partly
    // overwritten when a later element is not a number.
    if (!value.IsArray() || value.Size() < n)
        return false;
    for (rapidjson::SizeType i = 0; i < n; ++i)
    {
        if (!value[i].IsNumber())
            return false;
        out[i] = toFloat(value[i]);
    }
    return true;
}

// Absent: nothing. Present: must be an array.
bool arrayMember(const Json& object, const char* key, const Json*& out)
{
    // True with a null `out` means the member is absent, so callers have to test the pointer
    // before iterating. A member that is present but holds JSON null is not an array and gives
    // false.
    out = member(object, key);
    return out == nullptr || out->IsArray();
}

// The attributes are kept in file order. Both the order and the sizes matter later, because
// strideBytes sums them to find where each vertex starts. Without the member the list stays empty
// and the call still succeeds.
bool readAttributes(const Json& mesh, MeshData& data)
{
    const Json* attributes = nullptr;
    if (!arrayMember(mesh, "attributes", attributes))
        return false;
    if (attributes == nullptr)
        return true;
    for (const Json& attribute : attributes->GetArray())
    {
        int size = 0;
        std::string type, name;
        if (!readInt(attribute, "size", size) || !readString(attribute, "type", type, true) ||
            !readString(attribute, "attribute", name, true))
            return false;
        data.attributes.push_back({Bundle3D::parseVertexFormat(type, size), Bundle3D::parseVertexKey(name)});
    }
    data.attributeCount = static_cast<int>(data.attributes.size());
    return true;
}

// At most `limit` numbers of the array (all of them for a negative limit).
bool readVertices(const Json& vertices, std::vector<float>& out, long long limit)
{
    if (!vertices.IsArray())
        return false;
    // The count never exceeds the real array length, so a limit taken from the file cannot make
    // the reserve below larger than the data: a limit of 24 on 30 numbers reads 24, on 20 numbers
    // it reads 20.
    const long long count = limit < 0 ? vertices.Size() : std::min<long long>(limit, vertices.Size());
    out.reserve(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i)
    {
        const Json& value = vertices[static_cast<rapidjson::SizeType>(i)];
        if (!value.IsNumber())
            return false;
        out.push_back(toFloat(value));
    }
    return true;
}

// 16-bit indices: the low 16 bits of each 32-bit integer.
bool readIndices(const Json& indices, IndexList& out, long long limit)
{
    if (!indices.IsArray())
        return false;
    const long long count = limit < 0 ? indices.Size() : std::min<long long>(limit, indices.Size());
    out.bytes.reserve(static_cast<std::size_t>(count) * 2);
    for (long long i = 0; i < count; ++i)
    {
        int index = 0;
        if (!toInt(indices[static_cast<rapidjson::SizeType>(i)], index))
            return false;
        // The cast to unsigned comes first so that masking a negative value is well defined. 70000
        // is stored as 4464 (70000 - 65536) and -1 as 65535. Values beyond 32 bits were already
        // saturated by toInt, so 3000000000 also ends up as 65535.
        out.push(static_cast<std::uint16_t>(static_cast<std::uint32_t>(index) & 0xffffu));
    }
    return true;
}
} // namespace

// Has to run before the section loaders, which read `_document` and choose their layout by
// `_version`. The version must be a string or an array; without either, the load fails even when
// the JSON itself is well formed.
bool Bundle3D::loadJson(const std::string& path)
{
    // In-place parsing rewrites this buffer and leaves the document's strings pointing into it.
    // `_jsonText` must therefore stay alive and unmodified for as long as `_document` is read.
    _jsonText = FileUtils::getInstance()->getStringFromFile(path);
    // Iterative parsing: the same strict grammar, without recursion on nested values.
    _document.ParseInsitu<rapidjson::kParseIterativeFlag>(_jsonText.data());
    if (_document.HasParseError() || !_document.IsObject())
    {
        clear();
        return false;
    }
    // The array's contents are not looked at: any array selects the "1.2" layout. A string is
    // taken as it stands and compared exactly by the loaders.
    const Json* version = member(_document, "version");
    if (version != nullptr && version->IsArray())
        _version = "1.2";
    else if (version != nullptr && version->IsString())
        _version.assign(version->GetString(), version->GetStringLength());
    else
    {
        clear();
        return false;
    }
    return true;
}

// ---- Meshes -----------------------------------------------------------------------------------------------

bool Bundle3D::loadMeshesJson(MeshDatas& meshes)
{
    const Json* list = nullptr;
    if (!arrayMember(_document, "meshes", list))
        return false;
    if (list == nullptr)
        return true;
    for (const Json& mesh : list->GetArray())
    {
        if (!mesh.IsObject())
            return false;
        // Each mesh is built on its own and handed over only once it is complete. If a later mesh
        // fails, the earlier ones remain in `meshes` although the result is false.
        auto data = std::make_unique<MeshData>();
        if (!readAttributes(mesh, *data))
            return false;
        if (const Json* vertices = member(mesh, "vertices"); vertices != nullptr)
        {
            if (!readVertices(*vertices, data->vertices, -1))
                return false;
        }
        data->vertexFloatCount = static_cast<int>(data->vertices.size());
        // Only the presence of the mesh's own "aabb" counts here, not its contents. It decides
        // whether the boxes stored with the parts are used at all.
        const bool meshBox = member(mesh, "aabb") != nullptr;
        // Attributes and vertices have to be read before the parts, because computePartAABB uses
        // this stride to step through the vertex floats. Attributes of 12, 12 and 8 bytes give a
        // stride of 32.
        const int stride = data->strideBytes();
        const Json* parts = nullptr;
        if (!arrayMember(mesh, "parts", parts))
            return false;
        if (parts != nullptr)
        {
            for (const Json& part : parts->GetArray())
            {
                std::string id;
                if (!part.IsObject() || !readString(part, "id", id, true))
                    return false;
                IndexList indices;
                if (const Json* values = member(part, "indices"); values != nullptr)
                {
                    if (!readIndices(*values, indices, -1))
                        return false;
                }
                AABB box;
                const Json* stored = member(part, "aabb");
                float corners[6];
                // A stored box is used only when it has exactly six entries: the first three form
                // one corner, the last three the other. Any other shape falls back to computing
                // the box from the indexed vertices, but six entries with a non-number among them
                // fail the load.
                if (meshBox && stored != nullptr && stored->IsArray() && stored->Size() == 6)
                {
                    if (!readFloats(*stored, corners, 6))
                        return false;
                    box.set(Vec3(corners[0], corners[1], corners[2]),
                            Vec3(corners[3], corners[4], corners[5]));
                }
                else
                    box = data->computePartAABB(stride, indices);
                // The three lists run in parallel, so entry i of each describes the same part.
                // `indices` is moved from here, which is why the box had to be computed first.
                data->partIds.push_back(std::move(id));
                data->partIndices.push_back(std::move(indices));
                data->partAABBs.push_back(box);
            }
        }
        data->partCount = static_cast<int>(data->partIndices.size());
        meshes.meshes.push_back(std::move(data));
    }
    return true;
}

// The older layout holds a single mesh: only the first element of "mesh" and the first element of
// its "body" are read. The attributes sit on the mesh, while vertices, indices and their counts
// sit on the body.
bool Bundle3D::loadMeshesJsonOld(MeshDatas& meshes)
{
    const Json* list = member(_document, "mesh");
    if (list == nullptr)
        return true;
    if (!list->IsArray() || list->Empty() || !(*list)[0].IsObject())
        return false;
    const Json& mesh = (*list)[0];
    const Json* body = member(mesh, "body");
    if (body == nullptr || !body->IsArray() || body->Empty() || !(*body)[0].IsObject())
        return false;
    const Json& first = (*body)[0];

    auto data = std::make_unique<MeshData>();
    if (!readAttributes(mesh, *data))
        return false;
    // "vertexsize" counts floats, not vertices, and "indexnum" counts indices. They act as upper
    // limits on the arrays, and a missing count reads as 0, so nothing is taken from the matching
    // array.
    int vertexSize = 0, indexCount = 0;
    if (!readInt(first, "vertexsize", vertexSize) || !readInt(first, "indexnum", indexCount))
        return false;
    if (const Json* vertices = member(first, "vertices"); vertices != nullptr)
    {
        // A negative limit tells readVertices to take the whole array, so a negative count from
        // the file is raised to 0 to keep it from meaning that. The index count below is treated
        // the same way.
        if (!readVertices(*vertices, data->vertices, std::max(vertexSize, 0)))
            return false;
    }
    data->vertexFloatCount = static_cast<int>(data->vertices.size());
    IndexList indices;
    if (const Json* values = member(first, "indices"); values != nullptr)
    {
        if (!readIndices(*values, indices, std::max(indexCount, 0)))
            return false;
    }
    // The one part gets a box and an index list but no id, so partIds stays empty for meshes of
    // this layout.
    data->partAABBs.push_back(data->computePartAABB(data->strideBytes(), indices));
    data->partIndices.push_back(std::move(indices));
    data->partCount = 1;
    meshes.meshes.push_back(std::move(data));
    return true;
}

// ---- Materials --------------------------------------------------------------------------------------------

bool Bundle3D::loadMaterialsJson(MaterialDatas& materials)
{
    // Builds the texture entry for the two layouts that store only a file name. The id and the
    // wrap modes keep their defaults there.
    const auto diffuse = [this](const std::string& name)
    {
        TextureData texture;
        texture.fileName = textureFileName(_directory, name);
        texture.type = TEXTURE_DIFFUSE;
        return texture;
    };

    if (_version == "1.2" || _version == "0.2")
    {
        const Json* list = member(_document, "material");
        if (list == nullptr || !list->IsArray())
            return false;
        // Version 1.2 yields at most one material with one texture, the first "base" entry of the
        // first element. An empty list or a missing "base" is accepted and adds no material.
        if (_version == "1.2")
        {
            if (list->Empty())
                return true;
            const Json* base = member((*list)[0], "base");
            if (base == nullptr)
                return true;
            if (!base->IsArray())
                return false;
            if (base->Empty())
                return true;
            std::string name;
            if (!readString((*base)[0], "filename", name, true))
                return false;
            MaterialData material;
            material.textures.push_back(diffuse(name));
            materials.materials.push_back(std::move(material));
            return true;
        }
        // Version 0.2 gathers the textures of all entries into one material. It is added even when
        // the list is empty, so this layout gives exactly one material on success.
        MaterialData material;
        for (const Json& entry : list->GetArray())
        {
            std::string name;
            if (!readString(entry, "textures", name, true))
                return false;
            material.textures.push_back(diffuse(name));
        }
        materials.materials.push_back(std::move(material));
        return true;
    }

    // Unlike most sections, this list is required: a file without "materials" fails here. An entry
    // without textures still becomes a material, which keeps the output in step with the file's
    // order.
    const Json* list = member(_document, "materials");
    if (list == nullptr || !list->IsArray())
        return false;
    for (const Json& entry : list->GetArray())
    {
        MaterialData material;
        if (!entry.IsObject() || !readString(entry, "id", material.id, false))
            return false;
        const Json* textures = nullptr;
        if (!arrayMember(entry, "textures", textures))
            return false;
        if (textures != nullptr)
        {
            for (const Json& value : textures->GetArray())
            {
                std::string name, type, wrapU, wrapV;
                if (!readString(value, "filename", name, true) || !readString(value, "type", type, false) ||
                    !readString(value, "wrapModeU", wrapU, false) ||
                    !readString(value, "wrapModeV", wrapV, false))
                    return false;
                TextureData texture;
                texture.fileName = textureFileName(_directory, name);
                texture.type = parseTextureType(type);
                texture.wrapU = parseWrap(wrapU);
                texture.wrapV = parseWrap(wrapV);
                material.textures.push_back(std::move(texture));
            }
        }
        materials.materials.push_back(std::move(material));
    }
    return true;
}

// ---- Nodes ------------------------------------------------------------------------------------------------

namespace
{
// The comparison is by exact text, not by numeric order, so a version such as "0.7" follows the
// newer rule.
bool oldTransformRule(const std::string& version)
{
    return version == "0.1" || version == "0.2" || version == "0.3" || version == "0.4" || version == "0.5" ||
           version == "0.6";
}

// Null when the node or one of its parts is unreadable.
std::unique_ptr<NodeData> readNode(const Json& value, bool single, bool oldRule, int depth)
{
    if (depth >= MAX_DEPTH || !value.IsObject())
        return nullptr;
    auto node = std::make_unique<NodeData>();
    Mat4 stored;
    if (!readString(value, "id", node->id, false) || !readMatrix(value, "transform", stored))
        return nullptr;
    const Json* parts = nullptr;
    if (!arrayMember(value, "parts", parts))
        return nullptr;
    // Whether any part has bones is known only after all parts are read, so the transform is
    // chosen below the loop and held in `stored` until then.
    bool hasBones = false;
    if (parts != nullptr)
    {
        for (const Json& entry : parts->GetArray())
        {
            auto part = std::make_unique<ModelData>();
            if (!readString(entry, "meshpartid", part->meshPartId, true) ||
                !readString(entry, "materialid", part->materialId, true) || part->meshPartId.empty() ||
                part->materialId.empty())
                return nullptr;
            const Json* bones = nullptr;
            if (!arrayMember(entry, "bones", bones))
                return nullptr;
            if (bones != nullptr)
            {
                for (const Json& bone : bones->GetArray())
                {
                    std::string name;
                    Mat4 pose;
                    if (!readString(bone, "node", name, true) || !readMatrix(bone, "transform", pose))
                        return nullptr;
                    part->bones.push_back(std::move(name));
                    part->inverseBindPoses.push_back(pose);
                }
            }
            hasBones = hasBones || !part->bones.empty();
            node->parts.push_back(std::move(part));
        }
    }
    // Under the old rule the stored transform is dropped for a node with bones, and for every node
    // of a file whose top-level list has one entry, since `single` is passed down unchanged. A
    // version 0.5 file with two top-level nodes thus keeps the transforms of its boneless nodes.
    node->transform = oldRule && (hasBones || single) ? Mat4::IDENTITY : stored;
    const Json* children = nullptr;
    if (!arrayMember(value, "children", children))
        return nullptr;
    if (children != nullptr)
    {
        // An unreadable child is kept as a null entry instead of failing its parent, so code
        // walking the children must test each pointer. A malformed part, by contrast, makes the
        // node itself null.
        for (const Json& child : children->GetArray())
            node->children.push_back(readNode(child, single, oldRule, depth + 1));
    }
    return node;
}
} // namespace

bool Bundle3D::loadNodesJson(NodeDatas& nodes)
{
    // A missing or non-array list is not an error: the node lists simply gain nothing and the load
    // goes on.
    const Json* list = member(_document, "nodes");
    if (list == nullptr || !list->IsArray())
        return true;
    const bool single = list->Size() == 1;
    const bool oldRule = oldTransformRule(_version);
    for (const Json& value : list->GetArray())
    {
        std::unique_ptr<NodeData> node = readNode(value, single, oldRule, 0);
        // The flag is read from the JSON value rather than from `node`, which may be null. Only a
        // literal true selects the skeleton list, and only on top-level entries; the flag on a
        // child is not examined. Null nodes are pushed too.
        const Json* skeleton = member(value, "skeleton");
        if (skeleton != nullptr && skeleton->IsTrue())
            nodes.skeleton.push_back(std::move(node));
        else
            nodes.nodes.push_back(std::move(node));
    }
    return true;
}

// ---- Skin -------------------------------------------------------------------------------------------------

namespace
{
// Visits the hierarchy parent first. With skinned bones A and B and a root C that has both as
// children, C gets index 2 (two skinned bones plus position 0), rootBoneIndex becomes 2 and
// boneChildren[2] becomes {0, 1}. The transforms of A and B are then filled in by their own calls.
bool readHierarchy(const Json& value, SkinData& skin, int depth)
{
    if (depth >= MAX_DEPTH || !value.IsObject())
        return false;
    Mat4 transform;
    std::string name;
    if (!readMatrix(value, "tansform", transform) || !readString(value, "id", name, true))
        return false;
    // A skinned bone already has a slot prepared by loadSkinJson, so its transform is assigned in
    // place. Other names go to the skeleton lists, where the transform is appended.
    int index = skin.getSkinnedBoneIndex(name);
    if (index >= 0)
        skin.skinnedBoneTransforms[static_cast<std::size_t>(index)] = transform;
    else
    {
        skin.addSkeletonNodeName(name);
        skin.skeletonNodeTransforms.push_back(transform);
        index = skin.findBoneIndex(name);
    }
    // The outermost call gets here before any recursion, so a skin that starts with -1 keeps the
    // hierarchy's top element as its root.
    if (skin.rootBoneIndex == -1)
        skin.rootBoneIndex = index;

    const Json* children = nullptr;
    if (!arrayMember(value, "children", children))
        return false;
    if (children == nullptr)
        return true;
    for (const Json& child : children->GetArray())
    {
        std::string childName;
        if (!readString(child, "id", childName, true))
            return false;
        int childIndex = skin.getSkinnedBoneIndex(childName);
        // The child's name is registered before descending because its index is needed for the
        // parent's list. The recursive call then finds the name present and adds only the
        // transform, so with distinct ids names and transforms grow in the same order.
        if (childIndex < 0)
        {
            skin.addSkeletonNodeName(childName);
            childIndex = skin.findBoneIndex(childName);
        }
        skin.boneChildren[index].push_back(childIndex);
        if (!readHierarchy(child, skin, depth + 1))
            return false;
    }
    return true;
}
} // namespace

bool Bundle3D::loadSkinJson(SkinData* skin)
{
    // The section is an array whose first element holds the skinned bones and whose second is the
    // root of the hierarchy, so fewer than two elements cannot be read.
    const Json* list = member(_document, "skin");
    if (list == nullptr || !list->IsArray() || list->Size() < 2)
        return false;
    const Json* bones = member((*list)[0], "bones");
    if (bones == nullptr || !bones->IsArray())
        return false;
    for (const Json& bone : bones->GetArray())
    {
        std::string name;
        Mat4 pose;
        if (!readString(bone, "node", name, true) || !readMatrix(bone, "bindshape", pose))
            return false;
        skin->addSkinnedBoneName(name);
        skin->inverseBindPoses.push_back(pose);
    }
    // The bone list must be complete before the hierarchy is read. Skeleton indices start after
    // the last skinned bone, so a bone added later would shift them, and readHierarchy writes into
    // these slots by index. A bone the hierarchy does not mention keeps the identity.
    skin->skinnedBoneTransforms.resize(skin->skinnedBoneNames.size(), Mat4::IDENTITY);
    return readHierarchy((*list)[1], *skin, 0);
}

// ---- Animations -------------------------------------------------------------------------------------------

bool Bundle3D::loadAnimationJson(const std::string& id, AnimationData* animation)
{
    const char* key = _version == "1.2" || _version == "0.2" ? "animation" : "animations";
    const Json* list = member(_document, key);
    if (list == nullptr || !list->IsArray() || list->Empty())
        return false;
    const Json* chosen = &(*list)[0];
    // An empty id selects the first clip. Otherwise the whole list is searched without stopping,
    // so when two clips share an id the last one is used; no match is a failure.
    if (!id.empty())
    {
        chosen = nullptr;
        for (const Json& entry : list->GetArray())
        {
            const Json* entryId = member(entry, "id");
            if (entryId != nullptr && entryId->IsString() && id == entryId->GetString())
                chosen = &entry;
        }
        if (chosen == nullptr)
            return false;
    }
    if (!readNumber(*chosen, "length", animation->totalTime))
        return false;
    const Json* bones = nullptr;
    if (!arrayMember(*chosen, "bones", bones))
        return false;
    if (bones == nullptr)
        return true;
    for (const Json& track : bones->GetArray())
    {
        std::string bone;
        if (!readString(track, "boneId", bone, true))
            return false;
        const Json* keyframes = nullptr;
        if (!arrayMember(track, "keyframes", keyframes))
            return false;
        if (keyframes == nullptr)
            continue;
        // Looking the bone up creates its three lists even if no key follows, and two tracks for
        // the same bone append to the same lists. A track without "keyframes" was skipped above
        // and creates nothing.
        auto& translations = animation->translationKeys[bone];
        auto& rotations = animation->rotationKeys[bone];
        auto& scales = animation->scaleKeys[bone];
        translations.reserve(keyframes->Size());
        rotations.reserve(keyframes->Size());
        scales.reserve(keyframes->Size());
        for (const Json& keyframe : keyframes->GetArray())
        {
            // A keyframe without "keytime" gets time 0. Keys are stored in file order and are not
            // sorted here.
            float time = 0.0f;
            if (!keyframe.IsObject() || !readNumber(keyframe, "keytime", time))
                return false;
            float v[4];
            // Each channel is optional, so the three lists may differ in length: three keyframes
            // that all have a translation but only one a rotation give three translation keys and
            // one rotation key. That is why each key carries its own time.
            if (const Json* value = member(keyframe, "translation"); value != nullptr)
            {
                if (!readFloats(*value, v, 3))
                    return false;
                translations.push_back({time, Vec3(v[0], v[1], v[2])});
            }
            if (const Json* value = member(keyframe, "rotation"); value != nullptr)
            {
                if (!readFloats(*value, v, 4))
                    return false;
                rotations.push_back({time, Quaternion(v[0], v[1], v[2], v[3])});
            }
            if (const Json* value = member(keyframe, "scale"); value != nullptr)
            {
                if (!readFloats(*value, v, 3))
                    return false;
                scales.push_back({time, Vec3(v[0], v[1], v[2])});
            }
        }
    }
    return true;
}

} // namespace kiln
