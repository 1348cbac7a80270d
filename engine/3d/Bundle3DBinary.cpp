// The ".k3b" binary readers: the header with its reference table, and one reader per section type and
// version layout. Every count is checked against the bytes left before anything is reserved, and a
// truncated element fails its section. Node records nest at most MAX_NODE_DEPTH deep.
#include <cstring>
#include <utility>

#include "engine/3d/Bundle3D.h"
#include "engine/platform/FileUtils.h"

namespace kiln
{

namespace
{
// Top-level nodes are read at depth 0, so depths 0 to 63 pass and a node at depth 64 comes back
// null. readNodeBinary recurses once per level, and this bound keeps a deeply nested file from
// exhausting the call stack.
constexpr int MAX_NODE_DEPTH = 64;

// Compares text and not numbers, so a file with version bytes 0 and 10, "0.10", does not match
// "0.1". A rule for a range of versions has to list each one.
bool isVersion(const std::string& version, std::initializer_list<const char*> versions)
{
    for (const char* v : versions)
    {
        if (version == v)
            return true;
    }
    return false;
}
} // namespace

// Reads the header in stored order: magic, two version bytes, a count, the reference table.
// Sections are not parsed here; their readers find them later through _references. Every failing
// exit calls clear() first.
bool Bundle3D::loadBinary(const std::string& path)
{
    _fileBytes = FileUtils::getInstance()->getDataFromFile(path);
    if (_fileBytes.isNull())
    {
        clear();
        return false;
    }
    _reader.init(_fileBytes.getBytes(), _fileBytes.getSize());

    std::uint8_t magic[4] = {};
    if (!_reader.readExact(magic, 1, 4) || std::memcmp(magic, MAGIC, 4) != 0)
    {
        clear();
        return false;
    }
    std::uint8_t version[2] = {};
    if (!_reader.readExact(version, 1, 2))
    {
        clear();
        return false;
    }
    // Bytes 0 and 5 become "0.5": std::to_string takes each byte as an integer and writes its
    // decimal digits, the form the version checks compare with.
    _version = std::to_string(version[0]) + "." + std::to_string(version[1]);

    std::uint32_t count = 0;
    // An entry is at least an id of one byte (5), a type and an offset (8).
    if (!readCount(&count, 13))
    {
        clear();
        return false;
    }
    _references.clear();
    _references.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        BundleReference reference;
        reference.id = _reader.readString();
        // An entry with an empty id rejects the whole file, in line with the one-byte id that the
        // size check above assumes.
        if (reference.id.empty() || !_reader.read(&reference.type) || !_reader.read(&reference.offset))
        {
            clear();
            return false;
        }
        _references.push_back(std::move(reference));
    }
    return true;
}

// Tests the count by division: with 130 bytes left and 13 per element, 10 passes and 11 fails. The
// minimum is only a lower bound on an element's size, so passing does not prove that all elements
// are there and each later read is still checked. On false, *count may already hold the rejected
// value.
bool Bundle3D::readCount(std::uint32_t* count, long long minimumBytes)
{
    if (!_reader.read(count))
        return false;
    return minimumBytes <= 0 || static_cast<long long>(*count) <= _reader.remaining() / minimumBytes;
}

// The first reference that fits decides the result: if its seek fails, later ones of the same type
// are not tried. A null or empty id matches on type alone.
bool Bundle3D::seekToSection(std::uint32_t type, const std::string* id)
{
    for (const BundleReference& reference : _references)
    {
        if (reference.type != type)
            continue;
        // An animation's reference id is its own id plus a suffix, so a request for "run" looks
        // for "runanimation".
        if (id != nullptr && !id->empty() && reference.id != *id + "animation")
            continue;
        return _reader.seek(static_cast<std::int32_t>(reference.offset), 0);
    }
    return false;
}

// ---- Meshes -----------------------------------------------------------------------------------------------

// A uint32 count, at least one, then that many floats.
bool Bundle3D::readVertexFloats(MeshData& mesh)
{
    // Counts floats and not vertices: 4 vertices of 8 floats each are stored as 32.
    std::uint32_t floatCount = 0;
    if (!readCount(&floatCount, 4) || floatCount < 1)
        return false;
    mesh.vertices.resize(floatCount);
    if (!_reader.readExact(mesh.vertices.data(), 4, floatCount))
        return false;
    mesh.vertexFloatCount = static_cast<int>(floatCount);
    return true;
}

// A uint32 count, then that many 16-bit indices.
bool Bundle3D::readIndexList(IndexList& indices)
{
    std::uint32_t indexCount = 0;
    if (!readCount(&indexCount, 2))
        return false;
    // Six indices take 12 bytes. They stay raw bytes here; IndexList::at puts each one together
    // again, low byte first.
    indices.bytes.resize(static_cast<std::size_t>(indexCount) * 2);
    return _reader.readExact(indices.bytes.data(), 2, indexCount);
}

// Reads the layout that holds one mesh with one index list: no mesh count, part count or part ids,
// so partIds gets no entry. Attributes are a numeric usage and a component count, where
// loadMeshesBinary reads names.
bool Bundle3D::loadMeshesBinarySingle(MeshDatas& meshes)
{
    if (!seekToSection(SECTION_MESHES))
        return false;
    auto mesh = std::make_unique<MeshData>();
    std::uint32_t attributeCount = 0;
    if (!readCount(&attributeCount, 8) || attributeCount < 1)
        return false;
    for (std::uint32_t i = 0; i < attributeCount; ++i)
    {
        std::uint32_t usage = 0, size = 0;
        if (!_reader.read(&usage) || !_reader.read(&size))
            return false;
        MeshAttribute attribute;
        // Every attribute is taken as floats: size 3 gives format 1, which is 12 bytes in
        // MeshAttribute::byteSize. The cap keeps a huge size from turning negative in the cast,
        // and 5 is already outside 1..4, so it gets the fallback format 7.
        attribute.format = parseVertexFormat("GL_FLOAT", static_cast<int>(std::min<std::uint32_t>(size, 5)));
        switch (usage)
        {
        case 0:
            attribute.key = VERTEX_KEY_POSITION;
            break;
        case 2:
            attribute.key = VERTEX_KEY_TEX_COORD;
            break;
        case 3:
            attribute.key = VERTEX_KEY_NORMAL;
            break;
        case 4:
            attribute.key = VERTEX_KEY_BLEND_WEIGHT;
            break;
        case 5:
            attribute.key = VERTEX_KEY_BLEND_INDEX;
            break;
        // Usage 1 lands here too. The attribute is still added, because its size counts toward the
        // stride that locates every later vertex.
        default:
            attribute.key = VERTEX_KEY_NONE;
            break;
        }
        mesh->attributes.push_back(attribute);
    }
    mesh->attributeCount = static_cast<int>(attributeCount);

    if (!readVertexFloats(*mesh))
        return false;

    IndexList indices;
    if (!readIndexList(indices))
        return false;
    // Needs the attributes for the stride and the floats for the positions, and must run before
    // the next line moves the indices away.
    mesh->partAABBs.push_back(mesh->computePartAABB(mesh->strideBytes(), indices));
    mesh->partIndices.push_back(std::move(indices));
    mesh->partCount = 1;
    meshes.meshes.push_back(std::move(mesh));
    return true;
}

// A mesh joins the list only after all its parts are read, but meshes finished before a failure
// are still in the list when this returns false.
bool Bundle3D::loadMeshesBinary(MeshDatas& meshes)
{
    if (!seekToSection(SECTION_MESHES))
        return false;
    std::uint32_t meshCount = 0;
    if (!readCount(&meshCount, 20))
        return false;
    // In versions 0.3 to 0.5 no box follows a part's indices, so it is computed from the vertices.
    // Reading six floats there would eat into the next part and shift everything after it.
    const bool storedBoxes = !isVersion(_version, {"0.3", "0.4", "0.5"});
    for (std::uint32_t m = 0; m < meshCount; ++m)
    {
        auto mesh = std::make_unique<MeshData>();
        std::uint32_t attributeCount = 0;
        // An attribute takes at least 12 bytes: its size and two string lengths of 4 bytes each.
        if (!readCount(&attributeCount, 12) || attributeCount < 1)
            return false;
        for (std::uint32_t i = 0; i < attributeCount; ++i)
        {
            std::uint32_t size = 0;
            if (!_reader.read(&size))
                return false;
            const std::string type = _reader.readString();
            const std::string name = _reader.readString();
            MeshAttribute attribute;
            attribute.format = parseVertexFormat(type, static_cast<int>(std::min<std::uint32_t>(size, 5)));
            attribute.key = parseVertexKey(name);
            mesh->attributes.push_back(attribute);
        }
        mesh->attributeCount = static_cast<int>(attributeCount);

        if (!readVertexFloats(*mesh))
            return false;

        std::uint32_t partCount = 1;
        if (!readCount(&partCount, 8))
            return false;
        const int stride = mesh->strideBytes();
        for (std::uint32_t p = 0; p < partCount; ++p)
        {
            std::string id = _reader.readString();
            IndexList indices;
            if (!readIndexList(indices))
                return false;
            AABB box;
            if (storedBoxes)
            {
                float corners[6];
                if (!_reader.readExact(corners, 4, 6))
                    return false;
                box.set(Vec3(corners[0], corners[1], corners[2]), Vec3(corners[3], corners[4], corners[5]));
            }
            else
                box = mesh->computePartAABB(stride, indices);
            // The three lists run in parallel: entry p of each belongs to the same part, so a part
            // has to add to all of them.
            mesh->partIds.push_back(std::move(id));
            mesh->partIndices.push_back(std::move(indices));
            mesh->partAABBs.push_back(box);
        }
        mesh->partCount = static_cast<int>(partCount);
        meshes.meshes.push_back(std::move(mesh));
    }
    return true;
}

// ---- Materials --------------------------------------------------------------------------------------------

bool Bundle3D::loadMaterialsBinary(MaterialDatas& materials)
{
    if (!seekToSection(SECTION_MATERIALS))
        return false;
    // In versions 0.1 and 0.2 a material is just a texture name, so the record gets one diffuse
    // texture and no id. A name that textureFileName refuses leaves an empty file name and does
    // not fail the section.
    const auto diffuseMaterial = [this](const std::string& name)
    {
        MaterialData material;
        TextureData texture;
        texture.fileName = textureFileName(_directory, name);
        texture.type = TEXTURE_DIFFUSE;
        material.textures.push_back(std::move(texture));
        return material;
    };

    // This layout has no count in front: the section is a single name, and an empty one fails.
    if (_version == "0.1")
    {
        const std::string name = _reader.readString();
        if (name.empty())
            return false;
        materials.materials.push_back(diffuseMaterial(name));
        return true;
    }

    std::uint32_t count = 1;
    if (!readCount(&count, 4))
        return false;
    if (_version == "0.2")
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const std::string name = _reader.readString();
            // An empty name ends the list early, and the materials gathered so far still count as
            // success, unlike in version 0.1.
            if (name.empty())
                break;
            materials.materials.push_back(diffuseMaterial(name));
        }
        return true;
    }

    for (std::uint32_t i = 0; i < count; ++i)
    {
        MaterialData material;
        material.id = _reader.readString();
        // These 56 bytes are not kept, but they must be read to reach the texture count behind
        // them.
        float ignored[14];
        if (!_reader.readExact(ignored, 4, 14))
            return false;
        std::uint32_t textureCount = 1;
        // A texture takes at least 36 bytes: five string lengths of 4 bytes each and four floats.
        if (!readCount(&textureCount, 36))
            return false;
        for (std::uint32_t t = 0; t < textureCount; ++t)
        {
            TextureData texture;
            texture.id = _reader.readString();
            if (texture.id.empty())
                return false;
            const std::string name = _reader.readString();
            if (name.empty())
                return false;
            texture.fileName = textureFileName(_directory, name);
            float unused[4];
            if (!_reader.readExact(unused, 4, 4))
                return false;
            // Separate statements keep the stored order: type, then U, then V. Unknown text does
            // not fail the section; it becomes type 0 or wrap 0.
            texture.type = parseTextureType(_reader.readString());
            texture.wrapU = parseWrap(_reader.readString());
            texture.wrapV = parseWrap(_reader.readString());
            material.textures.push_back(std::move(texture));
        }
        materials.materials.push_back(std::move(material));
    }
    return true;
}

// ---- Nodes ------------------------------------------------------------------------------------------------

bool Bundle3D::loadNodesBinary(NodeDatas& nodes)
{
    if (!seekToSection(SECTION_NODES))
        return true;
    std::uint32_t count = 0;
    if (!readCount(&count, 77))
        return true;
    const bool single = count == 1;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // Starts false for each top-level node, and readNodeBinary only ever sets it. One marked
        // node anywhere in a tree therefore sends the whole tree to the skeleton list.
        bool skeleton = false;
        std::unique_ptr<NodeData> node = readNodeBinary(single, skeleton, 0);
        if (node != nullptr && skeleton)
            nodes.skeleton.push_back(std::move(node));
        else
            nodes.nodes.push_back(std::move(node));
    }
    return true;
}

// Reads one record and then its children, depth first. The 77 bytes checked per node are its least
// size: 4 for the id's length, 1 for the skeleton byte, 64 for the matrix and 4 each for the part
// and child counts.
std::unique_ptr<NodeData> Bundle3D::readNodeBinary(bool singleTopNode, bool& skeleton, int depth)
{
    if (depth >= MAX_NODE_DEPTH)
        return nullptr;
    auto node = std::make_unique<NodeData>();
    node->id = _reader.readString();
    std::uint8_t skeletonByte = 0;
    if (!_reader.read(&skeletonByte))
        return nullptr;
    if (skeletonByte != 0)
        skeleton = true;
    Mat4 stored;
    // Read even where the identity replaces it below, since the reader has to move past it.
    if (!_reader.readMatrix(&stored))
        return nullptr;

    std::uint32_t partCount = 0;
    // The least size of a part is 18 bytes: two ids of one character or more at 5 each, plus the
    // bone and group counts at 4 each.
    if (!readCount(&partCount, 18))
        return nullptr;
    bool hasBones = false;
    for (std::uint32_t p = 0; p < partCount; ++p)
    {
        auto part = std::make_unique<ModelData>();
        part->meshPartId = _reader.readString();
        part->materialId = _reader.readString();
        if (part->meshPartId.empty() || part->materialId.empty())
            return nullptr;
        std::uint32_t boneCount = 0;
        if (!readCount(&boneCount, 68))
            return nullptr;
        for (std::uint32_t b = 0; b < boneCount; ++b)
        {
            std::string name = _reader.readString();
            Mat4 pose;
            if (!_reader.readMatrix(&pose))
                return nullptr;
            part->bones.push_back(std::move(name));
            part->inverseBindPoses.push_back(pose);
        }
        hasBones = hasBones || boneCount > 0;
        std::uint32_t groupCount = 0;
        if (!readCount(&groupCount, 4))
            return nullptr;
        for (std::uint32_t g = 0; g < groupCount; ++g)
        {
            std::uint32_t valueCount = 0;
            // The values are skipped, not kept: a group of 3 moves the reader 12 bytes on from
            // where it stands. The count check comes first so that the skip stays within the bytes
            // left.
            if (!readCount(&valueCount, 4) || !_reader.seek(static_cast<std::int32_t>(valueCount * 4), 1))
                return nullptr;
        }
        node->parts.push_back(std::move(part));
    }

    const bool oldRule = isVersion(_version, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6"});
    // In versions 0.1 to 0.6 the identity goes to a node with bones in any of its parts and, when
    // the file has a single top-level node, to every node of that tree, as the flag is handed down
    // unchanged. Other versions keep the stored matrix.
    node->transform = oldRule && (hasBones || singleTopNode) ? Mat4::IDENTITY : stored;

    std::uint32_t childCount = 0;
    if (!readCount(&childCount, 77))
        return nullptr;
    for (std::uint32_t c = 0; c < childCount; ++c)
        node->children.push_back(readNodeBinary(singleTopNode, skeleton, depth + 1));
    return node;
}

// ---- Skin -------------------------------------------------------------------------------------------------

bool Bundle3D::loadSkinBinary(SkinData* skin)
{
    if (!seekToSection(SECTION_SKIN))
        return false;
    (void)_reader.readString(); // the skin's id
    Mat4 bindShape;
    if (!_reader.readMatrix(&bindShape))
        return false;
    std::uint32_t boneCount = 0;
    // A bone takes at least 68 bytes, a 4-byte name length and a 64-byte matrix. A skin without
    // bones fails.
    if (!readCount(&boneCount, 68) || boneCount < 1)
        return false;
    for (std::uint32_t i = 0; i < boneCount; ++i)
    {
        std::string name = _reader.readString();
        Mat4 pose;
        if (!_reader.readMatrix(&pose))
            return false;
        // Pushed directly and not through addSkinnedBoneName, which drops duplicates: each name
        // needs its pose at the same index.
        skin->skinnedBoneNames.push_back(std::move(name));
        skin->inverseBindPoses.push_back(pose);
    }
    // Must come before the root and the links, because placeNode writes into this list by index.
    // Bones that neither of them names keep the identity.
    skin->skinnedBoneTransforms.assign(skin->skinnedBoneNames.size(), Mat4::IDENTITY);

    const auto placeNode = [skin](const std::string& name, const Mat4& transform)
    {
        if (const int skinned = skin->getSkinnedBoneIndex(name); skinned >= 0)
        {
            skin->skinnedBoneTransforms[static_cast<std::size_t>(skinned)] = transform;
            return skinned;
        }
        skin->addSkeletonNodeName(name);
        skin->skeletonNodeTransforms.push_back(transform);
        // Skeleton nodes are numbered after the skinned bones: with 3 skinned bones the first one
        // gets index 3. All skinned names must be in place by then, or indices already handed out
        // would shift.
        return skin->findBoneIndex(name);
    };

    const std::string rootName = _reader.readString();
    Mat4 rootTransform;
    if (!_reader.readMatrix(&rootTransform))
        return false;
    skin->rootBoneIndex = placeNode(rootName, rootTransform);

    // A skin that ends right after its root has no links.
    if (_reader.remaining() == 0)
        return true;
    std::uint32_t linkCount = 0;
    if (!readCount(&linkCount, 72))
        return false;
    for (std::uint32_t i = 0; i < linkCount; ++i)
    {
        const std::string id = _reader.readString();
        const std::string parent = _reader.readString();
        Mat4 transform;
        if (!_reader.readMatrix(&transform))
            return false;
        const int index = placeNode(id, transform);
        int parentIndex = skin->getSkinnedBoneIndex(parent);
        if (parentIndex < 0)
        {
            // A parent that is not a skinned bone is entered by name if it is new, so the lookup
            // that follows cannot return -1.
            skin->addSkeletonNodeName(parent);
            parentIndex = skin->findBoneIndex(parent);
        }
        skin->boneChildren[parentIndex].push_back(index);
    }
    return true;
}

// ---- Animations -------------------------------------------------------------------------------------------

bool Bundle3D::loadAnimationBinary(const std::string& id, AnimationData* animation)
{
    // Up to version 0.4 the requested id plays no part in finding the section: the first animation
    // section is taken and names are compared after reading.
    const bool oldLookup = isVersion(_version, {"0.1", "0.2", "0.3", "0.4"});
    if (!seekToSection(SECTION_ANIMATIONS, oldLookup ? nullptr : &id))
        return false;

    std::uint32_t count = 1;
    // Only these two versions put a count before the animations of a section. In the others the
    // count stays 1 and nothing is read for it.
    if (isVersion(_version, {"0.3", "0.4"}))
    {
        if (!readCount(&count, 12) || count == 0)
        {
            animation->reset();
            return false;
        }
    }
    const bool allChannels = isVersion(_version, {"0.1", "0.2", "0.3"});
    for (std::uint32_t a = 0; a < count; ++a)
    {
        // Drops the animation of the previous pass, whose name did not match. Records vary in
        // length, so each one has to be parsed in full to reach the next.
        animation->reset();
        const std::string animationId = _reader.readString();
        std::uint32_t boneCount = 0;
        if (!_reader.read(&animation->totalTime) || !readCount(&boneCount, 8))
            return false;
        for (std::uint32_t b = 0; b < boneCount; ++b)
        {
            const std::string bone = _reader.readString();
            std::uint32_t keyCount = 0;
            // Only the 4-byte time is certain to be in every key, so it is the minimum that bounds
            // the three reserves below.
            if (!readCount(&keyCount, 4))
                return false;
            auto& translations = animation->translationKeys[bone];
            auto& rotations = animation->rotationKeys[bone];
            auto& scales = animation->scaleKeys[bone];
            translations.reserve(keyCount);
            rotations.reserve(keyCount);
            scales.reserve(keyCount);
            for (std::uint32_t k = 0; k < keyCount; ++k)
            {
                float time = 0.0f;
                if (!_reader.read(&time))
                    return false;
                // Versions 0.1 to 0.3 store no flag byte, and the default 0x7 makes every key
                // carry all three channels.
                std::uint8_t flags = 0x7;
                if (!allChannels && !_reader.read(&flags))
                    return false;
                // The stored order is rotation, scale, translation. Flags 0x5 mean 16 bytes of
                // rotation followed directly by 12 of translation, with no scale key for that
                // time.
                if (flags & 0x1)
                {
                    float q[4];
                    if (!_reader.readExact(q, 4, 4))
                        return false;
                    rotations.push_back({time, Quaternion(q[0], q[1], q[2], q[3])});
                }
                if (flags & 0x2)
                {
                    float s[3];
                    if (!_reader.readExact(s, 4, 3))
                        return false;
                    scales.push_back({time, Vec3(s[0], s[1], s[2])});
                }
                if (flags & 0x4)
                {
                    float t[3];
                    if (!_reader.readExact(t, 4, 3))
                        return false;
                    translations.push_back({time, Vec3(t[0], t[1], t[2])});
                }
            }
        }
        // The stored name is compared in every version, so a section found by its reference id can
        // still be turned down here.
        if (id.empty() || animationId == id)
            return true;
    }
    // No name matched, and the record still holds the last animation parsed, which must not reach
    // the caller.
    animation->reset();
    return false;
}

} // namespace kiln
