#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec4.h"

namespace kiln
{

class Bone3D;
class Skeleton3D;

// The bones of a skinned mesh part with their inverse bind poses, and the matrix palette the skinned
// programs read: per bone, the first three rows of bone world × inverse bind pose. Holds the skeleton and
// the bones. Main thread only (the palette shares one scratch matrix).
class MeshSkin : public Ref
{
public:
    // The most bones the skinned programs take.
    static constexpr int MAX_BONES = 60;

    // Each name is looked up in the skeleton; a name without a bone is skipped together with its pose,
    // and a name without a pose gets the identity. Null (logged) for more than MAX_BONES bones or no
    // skeleton. Autoreleased.
    [[nodiscard]] static MeshSkin* create(Skeleton3D* skeleton, const std::vector<std::string>& boneNames,
                                          const std::vector<Mat4>& inverseBindPoses);

    // The rebuilt palette: 3 Vec4 rows per bone.
    const Vec4* getMatrixPalette();
    // Bone count × 48 bytes.
    long long getMatrixPaletteSize() const { return static_cast<long long>(_skinBones.size()) * 3 * 16; }
    // The pose of the bone, or the identity for a bone of no other skin.
    const Mat4& getInvBindPose(const Bone3D* bone) const;

    long long getBoneCount() const { return static_cast<long long>(_skinBones.size()); }
    Bone3D* getBoneByIndex(std::size_t index) const;
    Skeleton3D* getSkeleton() const { return _skeleton.get(); }
    // Index of the bone in the skin, or -1.
    int getBoneIndex(const Bone3D* bone) const;

private:
    MeshSkin() = default;

    std::vector<RefPtr<Bone3D>> _skinBones;
    std::vector<Mat4> _invBindPoses;
    RefPtr<Skeleton3D> _skeleton;
    std::vector<Vec4> _matrixPalette;
};

} // namespace kiln
