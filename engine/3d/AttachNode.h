#pragma once

#include "engine/2d/Node.h"

namespace kiln
{

class Bone3D;

// A node that follows one bone of a skinned mesh renderer: its children are transformed by the bone's
// current world matrix on top of the renderer's. The bone is borrowed: the renderer that creates the
// node keeps the skeleton alive while the node is its child. Main thread only.
class AttachNode : public Node
{
public:
    // Autoreleased.
    [[nodiscard]] static AttachNode* create(Bone3D* attachBone);

    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    using Node::visit;
    // Bone world matrix × the node's own matrix.
    const Mat4& getNodeToParentTransform() const override;
    using Node::getNodeToParentTransform;
    Mat4 getNodeToWorldTransform() const override;
    Mat4 getWorldToNodeTransform() const override;

    Bone3D* getAttachBone() const { return _attachBone; }

private:
    explicit AttachNode(Bone3D* attachBone) : _attachBone(attachBone) {}

    Bone3D* _attachBone = nullptr;
    mutable Mat4 _transformToParent;
};

} // namespace kiln
