/*
 * Makes a node follow a bone by putting the bone's world matrix in front of the node's own matrix
 * whenever its transform is requested.
 */
#include "engine/3d/AttachNode.h"

#include "engine/3d/Skeleton3D.h"

namespace kiln
{

AttachNode* AttachNode::create(Bone3D* attachBone)
{
    auto* node = new AttachNode(attachBone);
    if (!node->init())
    {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

const Mat4& AttachNode::getNodeToParentTransform() const
{
    const Mat4& own = Node::getNodeToParentTransform();
    // Recomputed on each call, since the bone moves without notifying this node; the returned
    // reference shows the latest result.
    if (_attachBone != nullptr)
        Mat4::multiply(_attachBone->getWorldMat(), own, &_transformToParent);
    else
        _transformToParent = own;
    return _transformToParent;
}

Mat4 AttachNode::getNodeToWorldTransform() const
{
    return Node::getNodeToWorldTransform();
}

// The inverse of the node-to-world matrix, bone included, so that points convert both ways.
Mat4 AttachNode::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().getInversed();
}

void AttachNode::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t)
{
    // The incoming flags are ignored and the node is visited as dirty, because the bone may have
    // moved when no parent did.
    Node::visit(renderer, parentTransform, FLAGS_DIRTY_MASK);
}

} // namespace kiln
