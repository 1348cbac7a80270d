/*
 * Resolves bone names against a skeleton once, then turns the bones' current world matrices into
 * the rows a skinned draw reads. The bone list and the pose list are parallel: create grows both
 * together, and the palette and the pose lookup rely on equal indices. Each palette request pulls
 * the world matrices through the bones, so a dirty bone blends its pending animation at that
 * moment.
 */
#include "engine/3d/MeshSkin.h"

#include "engine/3d/Skeleton3D.h"
#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"MESH"};
} // namespace

namespace kiln
{

MeshSkin* MeshSkin::create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                           const std::vector<Mat4>& inverseBindPoses)
{
    KILN_CHECK_RETURN(skeleton != nullptr, nullptr, logger, "skin without skeleton refused");
    auto* skin = new MeshSkin();
    skin->_skeleton.reset(skeleton);
    for (std::size_t i = 0; i < boneNames.size(); ++i)
    {
        Bone3D* bone = skeleton->getBoneByName(boneNames[i]);
        if (bone == nullptr)
            continue;
        skin->_skinBones.emplace_back(bone);
        skin->_invBindPoses.push_back(i < inverseBindPoses.size() ? inverseBindPoses[i] : Mat4::IDENTITY);
    }
    if (skin->_skinBones.size() > static_cast<std::size_t>(MAX_BONES))
    {
        logger.warning("skin of {} bones refused: the skinned programs take at most {}",
                       skin->_skinBones.size(), MAX_BONES);
        // The skin is not autoreleased yet, so this gives up the reference from new.
        skin->release();
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

const Vec4* MeshSkin::getMatrixPalette()
{
    static Mat4 scratch;
    _matrixPalette.resize(_skinBones.size() * 3);
    for (std::size_t i = 0; i < _skinBones.size(); ++i)
    {
        Mat4::multiply(_skinBones[i]->getWorldMat(), _invBindPoses[i], &scratch);
        // The array is column-major, so steps of four collect one row with the translation last: a
        // bone moved by 5 along x, with an identity pose, gives (1, 0, 0, 5).
        const float* m = scratch.m;
        _matrixPalette[3 * i] = Vec4(m[0], m[4], m[8], m[12]);
        _matrixPalette[3 * i + 1] = Vec4(m[1], m[5], m[9], m[13]);
        _matrixPalette[3 * i + 2] = Vec4(m[2], m[6], m[10], m[14]);
    }
    // The bone count is fixed after create, so later calls overwrite this same memory.
    return _matrixPalette.data();
}

int MeshSkin::getBoneIndex(const Bone3D* bone) const
{
    for (std::size_t i = 0; i < _skinBones.size(); ++i)
    {
        if (_skinBones[i].get() == bone)
            return static_cast<int>(i);
    }
    return -1;
}

const Mat4& MeshSkin::getInvBindPose(const Bone3D* bone) const
{
    const int index = getBoneIndex(bone);
    return index >= 0 ? _invBindPoses[static_cast<std::size_t>(index)] : Mat4::IDENTITY;
}

Bone3D* MeshSkin::getBoneByIndex(std::size_t index) const
{
    return index < _skinBones.size() ? _skinBones[index].get() : nullptr;
}

} // namespace kiln
