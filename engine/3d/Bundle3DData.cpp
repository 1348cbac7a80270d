/*
 * Holds the small operations on the model records that the section readers fill: vertex and index
 * sizes, part boxes, name lookups and resets. Vertex data is a flat float array, and the attribute
 * sizes add up to the stride that locates a vertex in it. Bones share one index range, skinned
 * bones first and skeleton nodes after them, so skinned names have to be complete before combined
 * indices are handed out.
 */
#include "engine/3d/Bundle3DData.h"

#include <algorithm>

namespace kiln
{

int MeshAttribute::byteSize(int format)
{
    // Indexed by the codes of parseVertexFormat: three floats are code 1 and take 12 bytes, and
    // the fallback code 7 takes 4.
    static constexpr int sizes[] = {16, 12, 8, 4, 16, 12, 8, 4, 8, 4, 4};
    if (format < 0 || format > 10)
        return 0;
    return sizes[format];
}

std::uint32_t IndexList::at(std::size_t i) const
{
    std::uint32_t value = 0;
    const std::size_t first = i * elementSize;
    // Bytes 0x34, 0x12 give 0x1234. Bytes past the end are left out, so an index beyond the list
    // reads as 0.
    for (std::size_t b = 0; b < elementSize && b < 4 && first + b < bytes.size(); ++b)
        value |= static_cast<std::uint32_t>(bytes[first + b]) << (8 * b);
    return value;
}

void IndexList::push(std::uint16_t index)
{
    bytes.push_back(static_cast<std::uint8_t>(index & 0xff));
    bytes.push_back(static_cast<std::uint8_t>(index >> 8));
}

int MeshData::strideBytes() const
{
    int stride = 0;
    for (const MeshAttribute& attribute : attributes)
        stride += attribute.byteSize();
    return stride;
}

AABB MeshData::computePartAABB(int strideBytes, const IndexList& indices) const
{
    AABB box;
    const std::size_t floats = static_cast<std::size_t>(std::max(strideBytes, 0)) / 4;
    const std::size_t count = indices.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        // A stride of 32 bytes is 8 floats, so index 2 starts at float 16. The position is taken
        // to be the vertex's first three floats, and indices that point past the data are skipped.
        const std::size_t first = static_cast<std::size_t>(indices.at(i)) * floats;
        if (first + 2 >= vertices.size())
            continue;
        const Vec3 point(vertices[first], vertices[first + 1], vertices[first + 2]);
        box.updateMinMax(&point, 1);
    }
    return box;
}

const TextureData* MaterialData::getTextureData(int type) const
{
    for (const TextureData& texture : textures)
    {
        if (texture.type == type)
            return &texture;
    }
    return nullptr;
}

// Clears only the bone lists; the mesh part and material ids stay.
void ModelData::reset()
{
    bones.clear();
    inverseBindPoses.clear();
}

void NodeData::reset()
{
    id.clear();
    transform = Mat4::IDENTITY;
    children.clear();
    parts.clear();
}

void SkinData::reset()
{
    skinnedBoneNames.clear();
    skeletonNodeNames.clear();
    inverseBindPoses.clear();
    skinnedBoneTransforms.clear();
    skeletonNodeTransforms.clear();
    boneChildren.clear();
    rootBoneIndex = -1;
}

void SkinData::addSkinnedBoneName(const std::string& name)
{
    if (std::find(skinnedBoneNames.begin(), skinnedBoneNames.end(), name) == skinnedBoneNames.end())
        skinnedBoneNames.push_back(name);
}

void SkinData::addSkeletonNodeName(const std::string& name)
{
    if (std::find(skeletonNodeNames.begin(), skeletonNodeNames.end(), name) == skeletonNodeNames.end())
        skeletonNodeNames.push_back(name);
}

int SkinData::getSkinnedBoneIndex(const std::string& name) const
{
    const auto found = std::find(skinnedBoneNames.begin(), skinnedBoneNames.end(), name);
    return found == skinnedBoneNames.end() ? -1 : static_cast<int>(found - skinnedBoneNames.begin());
}

int SkinData::findBoneIndex(const std::string& name) const
{
    if (const int skinned = getSkinnedBoneIndex(name); skinned >= 0)
        return skinned;
    const auto found = std::find(skeletonNodeNames.begin(), skeletonNodeNames.end(), name);
    if (found == skeletonNodeNames.end())
        return -1;
    // With 5 skinned bones, the skeleton node at position 2 gets index 7.
    return static_cast<int>(skinnedBoneNames.size() +
                            static_cast<std::size_t>(found - skeletonNodeNames.begin()));
}

void AnimationData::reset()
{
    translationKeys.clear();
    rotationKeys.clear();
    scaleKeys.clear();
    totalTime = 0.0f;
}

} // namespace kiln
