#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/3d/Bundle3DData.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

namespace kiln
{

// One bone of a skeleton. Animate actions write weighted blend states into it during a frame; the next
// world update blends them into the local matrix (T × R × S) and consumes them. A bone holds its
// children; its parent is not held.
class Bone3D : public Ref
{
public:
    struct BoneBlendState
    {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale{1.0f, 1.0f, 1.0f};
        float weight = 1.0f;
        const void* tag = nullptr; // the writer, never dereferenced
    };

    // Autoreleased.
    [[nodiscard]] static Bone3D* create(const std::string& name);

    // Values not given (null) keep the state's current or default value.
    void setAnimationValue(const Vec3* translation, const Quaternion* rotation, const Vec3* scale,
                           const void* tag, float weight);
    // The world matrix, recomputed (consuming the blend states) when dirty.
    const Mat4& getWorldMat();
    void setWorldMatDirty(bool dirty = true);
    // getWorldMat on this bone, then on every child in order.
    void updateWorldMat();
    // The initial pose back into the local matrix of this bone and its descendants.
    void resetPose();

    Bone3D* getParentBone() const { return _parent; }
    const std::vector<RefPtr<Bone3D>>& getChildBones() const { return _children; }
    const std::string& getName() const { return _name; }
    const Mat4& getInitialPose() const { return _initialPose; }
    void setInitialPose(const Mat4& pose) { _initialPose = pose; }
    const Mat4& getLocalMat() const { return _local; }
    const std::vector<BoneBlendState>& getBlendStates() const { return _blendStates; }

    void addChildBone(Bone3D* child);

private:
    explicit Bone3D(const std::string& name) : _name(name) {}
    void updateLocalMat();

    std::string _name;
    Mat4 _initialPose;
    Bone3D* _parent = nullptr;
    std::vector<RefPtr<Bone3D>> _children;
    bool _worldDirty = true;
    Mat4 _world;
    Mat4 _local;
    std::vector<BoneBlendState> _blendStates;
};

// The bone hierarchy of a skinned model, built once from the skeleton roots of its node records. Bones
// are listed in post-order (a bone's children before it), roots in data order; both lists hold their
// bones.
class Skeleton3D : public Ref
{
public:
    // Every entry of the list is a root (null entries are skipped). Autoreleased.
    [[nodiscard]] static Skeleton3D* create(const std::vector<std::unique_ptr<NodeData>>& skeletonData);

    long long getBoneCount() const { return static_cast<long long>(_bones.size()); }
    Bone3D* getBoneByIndex(std::size_t index) const
    {
        return index < _bones.size() ? _bones[index].get() : nullptr;
    }
    // The first bone of that exact name, or null.
    Bone3D* getBoneByName(std::string_view name) const;
    long long getRootCount() const { return static_cast<long long>(_rootBones.size()); }
    Bone3D* getRootBone(std::size_t index) const
    {
        return index < _rootBones.size() ? _rootBones[index].get() : nullptr;
    }
    // The index of the bone in the post-order list, or -1.
    int getBoneIndex(const Bone3D* bone) const;
    // Marks every bone dirty, then refreshes the world matrices parent first.
    void updateBoneMatrix();

private:
    Skeleton3D() = default;
    Bone3D* createBoneFromNodeData(const NodeData& data, int depth);

    std::vector<RefPtr<Bone3D>> _bones;
    std::vector<RefPtr<Bone3D>> _rootBones;
};

} // namespace kiln
