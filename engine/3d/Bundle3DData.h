#pragma once

// The records a 3D model file is read into: meshes (interleaved vertex floats and index lists per part),
// materials with their textures, the node tree, the skin and animation clips. Plain values, filled once
// by a loader and then read. A mesh list and a node list own what they hold; a node owns its children
// (an entry may be null when a child record was unreadable) and its model parts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/AABB.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// Vertex keys: what an attribute of a mesh vertex carries.
enum VertexKey : int
{
    VERTEX_KEY_NONE = -1,
    VERTEX_KEY_POSITION = 0,
    VERTEX_KEY_COLOR = 1,
    VERTEX_KEY_TEX_COORD = 2,
    VERTEX_KEY_TEX_COORD1 = 3,
    VERTEX_KEY_TEX_COORD2 = 4,
    VERTEX_KEY_TEX_COORD3 = 5,
    VERTEX_KEY_NORMAL = 6,
    VERTEX_KEY_BLEND_WEIGHT = 7,
    VERTEX_KEY_BLEND_INDEX = 8,
    VERTEX_KEY_TANGENT = 9,
    VERTEX_KEY_BINORMAL = 10,
    VERTEX_KEY_COUNT = 11,
};

// What a texture of a material is used for.
enum TextureType : int
{
    TEXTURE_UNKNOWN = 0,
    TEXTURE_NONE = 1,
    TEXTURE_DIFFUSE = 2,
    TEXTURE_EMISSIVE = 3,
    TEXTURE_AMBIENT = 4,
    TEXTURE_SPECULAR = 5,
    TEXTURE_SHININESS = 6,
    TEXTURE_NORMAL = 7,
    TEXTURE_BUMP = 8,
    TEXTURE_TRANSPARENCY = 9,
    TEXTURE_REFLECTION = 10,
};

// One vertex attribute: a vertex format code of the renderer (0 four floats ... 10 four bytes) and a
// vertex key (-1 when the file named an unknown attribute).
struct MeshAttribute
{
    int format = 0;
    int key = VERTEX_KEY_NONE;

    // 16, 12, 8, 4, 16, 12, 8, 4, 8, 4, 4 bytes for the format codes 0 to 10; 0 for any other.
    static int byteSize(int format);
    int byteSize() const { return byteSize(format); }
};

// The indices of one mesh part, back to back, little-endian, `elementSize` bytes each (the loaders build
// 16-bit lists).
struct IndexList
{
    std::uint8_t elementSize = 2;
    std::vector<std::uint8_t> bytes;

    std::size_t size() const { return elementSize == 0 ? 0 : bytes.size() / elementSize; }
    // Index i zero-extended to 32 bits.
    std::uint32_t at(std::size_t i) const;
    // Appends a 16-bit index (lists of element size 2).
    void push(std::uint16_t index);
};

struct MeshData
{
    std::vector<float> vertices;
    int vertexFloatCount = 0;
    std::vector<IndexList> partIndices;
    std::vector<std::string> partIds;
    std::vector<AABB> partAABBs;
    int partCount = 0;
    std::vector<MeshAttribute> attributes;
    int attributeCount = 0;

    // Sum of the attributes' byte sizes.
    int strideBytes() const;
    // The box over the positions (the first three floats of each vertex) of the listed vertices; an
    // index whose position lies past the vertex list adds nothing.
    AABB computePartAABB(int strideBytes, const IndexList& indices) const;
};

struct MeshDatas
{
    std::vector<std::unique_ptr<MeshData>> meshes;
};

struct TextureData
{
    std::string id;
    std::string fileName;
    int type = TEXTURE_UNKNOWN;
    int wrapU = 0;
    int wrapV = 0;
};

struct MaterialData
{
    std::vector<TextureData> textures;
    std::string id;

    // The first texture of the type, or null.
    const TextureData* getTextureData(int type) const;
};

struct MaterialDatas
{
    std::vector<MaterialData> materials;
};

// One model part of a node: which mesh part is drawn with which material and which bones.
class ModelData
{
public:
    virtual ~ModelData() = default;
    // Empties the bones and poses; keeps both ids.
    virtual void reset();

    std::string meshPartId;
    std::string materialId;
    std::vector<std::string> bones;
    std::vector<Mat4> inverseBindPoses;
};

class NodeData
{
public:
    NodeData() = default;
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;
    virtual ~NodeData() = default;
    virtual void reset();

    std::string id;
    Mat4 transform;
    std::vector<std::unique_ptr<ModelData>> parts;
    std::vector<std::unique_ptr<NodeData>> children;
};

class NodeDatas
{
public:
    NodeDatas() = default;
    NodeDatas(const NodeDatas&) = delete;
    NodeDatas& operator=(const NodeDatas&) = delete;
    virtual ~NodeDatas() = default;

    std::vector<std::unique_ptr<NodeData>> skeleton;
    std::vector<std::unique_ptr<NodeData>> nodes;
};

// The skin: the skinned bones (with inverse bind poses) and further nodes of the bone hierarchy. Bone
// indices run over both lists: 0 to n-1 the skinned bones, n onward the skeleton nodes.
struct SkinData
{
    std::vector<std::string> skinnedBoneNames;
    std::vector<std::string> skeletonNodeNames;
    std::vector<Mat4> inverseBindPoses;
    std::vector<Mat4> skinnedBoneTransforms;
    std::vector<Mat4> skeletonNodeTransforms;
    std::map<int, std::vector<int>> boneChildren;
    int rootBoneIndex = -1;

    void reset();
    // Append unless present.
    void addSkinnedBoneName(const std::string& name);
    void addSkeletonNodeName(const std::string& name);
    // Position in the skinned list, else n + position in the skeleton list, else -1.
    int findBoneIndex(const std::string& name) const;
    int getSkinnedBoneIndex(const std::string& name) const;
    int getBoneCount() const { return static_cast<int>(skinnedBoneNames.size() + skeletonNodeNames.size()); }
};

struct AnimationData
{
    struct Vec3Key
    {
        float time = 0.0f;
        Vec3 value;
    };
    struct QuatKey
    {
        float time = 0.0f;
        Quaternion value;
    };

    std::map<std::string, std::vector<Vec3Key>> translationKeys;
    std::map<std::string, std::vector<QuatKey>> rotationKeys;
    std::map<std::string, std::vector<Vec3Key>> scaleKeys;
    float totalTime = 0.0f;

    void reset();
};

} // namespace kiln
