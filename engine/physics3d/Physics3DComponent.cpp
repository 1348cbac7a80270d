/*
 * Carries a pose between a scene node and a physics object. The stored offset is the node's pose
 * in the object's space, so the node is object * offset and the object is node * inverse offset.
 * preSimulate applies the second before a world step; postSimulate applies the first after it, in
 * the space of the node's parent. Either does nothing when its flag bit is clear or canSync
 * refuses.
 */
#include "engine/physics3d/Physics3DComponent.h"

#include "engine/2d/Node.h"

namespace kiln
{

namespace
{

// The matrix with its three basis columns normalised: the scale taken out.
Mat4 withoutScale(Mat4 matrix)
{
    // The basis columns start at m[0], m[4] and m[8]; the loop stops before m[12], so the
    // translation is kept.
    for (int column = 0; column < 3; ++column)
    {
        Vec3 axis(matrix.m[column * 4], matrix.m[column * 4 + 1], matrix.m[column * 4 + 2]);
        axis.normalize();
        matrix.m[column * 4] = axis.x;
        matrix.m[column * 4 + 1] = axis.y;
        matrix.m[column * 4 + 2] = axis.z;
    }
    return matrix;
}

} // namespace

Physics3DComponent* Physics3DComponent::create(Physics3DObject* physicsObject, const Vec3& translateInPhysics,
                                               const Quaternion& rotInPhysics)
{
    auto* component = new Physics3DComponent();
    component->_physicsObject.reset(physicsObject);
    component->setTransformInPhysics(translateInPhysics, rotInPhysics);
    component->setName(getPhysics3DComponentName());
    component->autorelease();
    return component;
}

const std::string& Physics3DComponent::getPhysics3DComponentName()
{
    static const std::string name = "Physics3DComponent";
    return name;
}

void Physics3DComponent::setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhysics)
{
    Mat4::createRotation(rotInPhysics, &_transformInPhysics);
    _transformInPhysics.m[12] = translateInPhysics.x;
    _transformInPhysics.m[13] = translateInPhysics.y;
    _transformInPhysics.m[14] = translateInPhysics.z;
    // Taken last, from the finished rotation and translation, since preSimulate relies on this
    // being the exact inverse of the offset.
    _invTransformInPhysics = _transformInPhysics.getInversed();
}

bool Physics3DComponent::canSync() const
{
    if (_physicsObject == nullptr || _owner == nullptr)
        return false;
    const Physics3DObject::PhysicsObjType type = _physicsObject->getObjType();
    return type == Physics3DObject::PhysicsObjType::RIGID_BODY ||
           type == Physics3DObject::PhysicsObjType::COLLIDER;
}

void Physics3DComponent::preSimulate()
{
    if ((_syncFlag & NODE_TO_PHYSICS) == 0 || !canSync())
        return;
    // With an offset of (0, 1, 0) and no rotation, a node at (0, 5, 0) puts the object at (0, 4,
    // 0).
    _physicsObject->setWorldTransform(withoutScale(_owner->getNodeToWorldTransform()) *
                                      _invTransformInPhysics);
}

void Physics3DComponent::postSimulate()
{
    if ((_syncFlag & PHYSICS_TO_NODE) == 0 || !canSync())
        return;
    const Node* parent = _owner->getParent();
    const Mat4 parentInverse = parent != nullptr ? parent->getNodeToWorldTransform().getInversed() : Mat4();
    const Mat4 local =
        withoutScale(parentInverse * _physicsObject->getWorldTransform()) * _transformInPhysics;
    Vec3 scale;
    Quaternion rotation;
    Vec3 translation;
    local.decompose(&scale, &rotation, &translation);
    rotation.normalize();
    // Only position and rotation are written; the decomposed scale is dropped, so the owner keeps
    // its own.
    _owner->setPosition3D(translation);
    _owner->setRotationQuat(rotation);
}

} // namespace kiln
