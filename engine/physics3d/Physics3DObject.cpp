/*
 * Wraps Bullet's shapes, rigid bodies and ghost objects in reference-counted engine objects.
 * Bullet keeps raw pointers to the shape and motion state it is given, so a body or collider holds
 * its shape for its own lifetime. The create functions return autoreleased objects that a caller
 * must retain to keep. Poses cross between the two libraries through toMat4 and toBtTransform.
 */
#include "engine/physics3d/Physics3DObject.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"PHYSICS3D"};
} // namespace

namespace kiln
{

namespace physics3d
{

// Both sides store 16 values column by column, so they are copied index for index; the cast covers
// a Bullet build whose btScalar is double.
Mat4 toMat4(const btTransform& transform)
{
    Mat4 matrix;
    btScalar m[16];
    transform.getOpenGLMatrix(m);
    for (int i = 0; i < 16; ++i)
        matrix.m[i] = static_cast<float>(m[i]);
    return matrix;
}

// Bullet takes the upper 3x3 part as the rotation without normalising it, so the matrix should
// carry no scale; Physics3DComponent strips it before it gets here.
btTransform toBtTransform(const Mat4& matrix)
{
    btScalar m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = matrix.m[i];
    btTransform transform;
    transform.setFromOpenGLMatrix(m);
    return transform;
}

} // namespace physics3d

// ---- Physics3DShape ------------------------------------------------------------------------------------

Physics3DShape::Physics3DShape(btCollisionShape* shape) : _shape(shape) {}

// Defined here because the header only forward-declares btCollisionShape, and unique_ptr needs the
// complete type to delete it.
Physics3DShape::~Physics3DShape() = default;

Physics3DShape* Physics3DShape::createBox(const Vec3& halfExtents)
{
    auto* shape = new Physics3DShape(new btBoxShape(btVector3(halfExtents.x, halfExtents.y, halfExtents.z)));
    shape->autorelease();
    return shape;
}

Physics3DShape* Physics3DShape::createSphere(float radius)
{
    auto* shape = new Physics3DShape(new btSphereShape(radius));
    shape->autorelease();
    return shape;
}

Physics3DShape* Physics3DShape::createCapsule(float radius, float height)
{
    // Bullet's height is the distance between the centres of the two end spheres, not the full
    // length: radius 0.5 and height 1 give a capsule 2 units tall.
    auto* shape = new Physics3DShape(new btCapsuleShape(radius, height));
    shape->autorelease();
    return shape;
}

// ---- Physics3DRigidBody --------------------------------------------------------------------------------

Physics3DRigidBody* Physics3DRigidBody::create(const Physics3DRigidBodyDes& des)
{
    // Written as a negated comparison so that a NaN mass is refused along with a negative one.
    if (des.shape == nullptr || !(des.mass >= 0.0f))
    {
        logger.warning("a rigid body needs a shape and a mass of zero or more");
        return nullptr;
    }
    auto* body = new Physics3DRigidBody();
    body->_shape = des.shape;
    // An inertia given by the caller is kept. With mass 0 none is computed, and Bullet treats the
    // body as static.
    btVector3 inertia(des.localInertia.x, des.localInertia.y, des.localInertia.z);
    if (des.mass > 0.0f && inertia.isZero())
        des.shape->getbtShape()->calculateLocalInertia(des.mass, inertia);
    body->_motionState =
        std::make_unique<btDefaultMotionState>(physics3d::toBtTransform(des.originalTransform));
    btRigidBody::btRigidBodyConstructionInfo info(des.mass, body->_motionState.get(), des.shape->getbtShape(),
                                                  inertia);
    // The constructor reads the starting pose from the motion state, which therefore has to exist
    // first.
    body->_body = std::make_unique<btRigidBody>(info);
    body->_body->setUserPointer(body);
    body->autorelease();
    return body;
}

// Members go in reverse order of declaration: the body first, then the motion state and the shape
// it points to. Reordering the fields would break this.
Physics3DRigidBody::~Physics3DRigidBody() = default;

btCollisionObject* Physics3DRigidBody::getCollisionObject() const
{
    return _body.get();
}

Mat4 Physics3DRigidBody::getWorldTransform() const
{
    // Read from the body, not the motion state, so this is the pose of the last fixed step without
    // Bullet's interpolation.
    return physics3d::toMat4(_body->getWorldTransform());
}

void Physics3DRigidBody::setWorldTransform(const Mat4& transform)
{
    const btTransform world = physics3d::toBtTransform(transform);
    _motionState->setWorldTransform(world);
    btTransform refreshed;
    _motionState->getWorldTransform(refreshed);
    _body->setWorldTransform(refreshed);
    // Bullet derives the motion state's pose from the interpolation transform, so leaving the old
    // one there would bring back the pose before the move.
    _body->setInterpolationWorldTransform(refreshed);
}

Vec3 Physics3DRigidBody::getLinearVelocity() const
{
    const btVector3& v = _body->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Physics3DRigidBody::setLinearVelocity(const Vec3& velocity)
{
    _body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
    // Bullet doesn't move a sleeping body, so it has to be woken for the new velocity to take
    // effect.
    _body->activate(true);
}

// ---- Physics3DCollider ---------------------------------------------------------------------------------

Physics3DCollider* Physics3DCollider::create(Physics3DShape* shape, const Mat4& transform)
{
    if (shape == nullptr)
    {
        logger.warning("a collider needs a shape");
        return nullptr;
    }
    auto* collider = new Physics3DCollider();
    collider->_shape.reset(shape);
    collider->_ghost = std::make_unique<btPairCachingGhostObject>();
    collider->_ghost->setCollisionShape(shape->getbtShape());
    // Added to the flags already set: contacts are still found and can be reported, but the solver
    // doesn't push the objects apart.
    collider->_ghost->setCollisionFlags(collider->_ghost->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    collider->_ghost->setWorldTransform(physics3d::toBtTransform(transform));
    collider->_ghost->setUserPointer(collider);
    collider->autorelease();
    return collider;
}

Physics3DCollider::~Physics3DCollider() = default;

btCollisionObject* Physics3DCollider::getCollisionObject() const
{
    return _ghost.get();
}

Mat4 Physics3DCollider::getWorldTransform() const
{
    return physics3d::toMat4(_ghost->getWorldTransform());
}

void Physics3DCollider::setWorldTransform(const Mat4& transform)
{
    _ghost->setWorldTransform(physics3d::toBtTransform(transform)); // bumps the update revision
}

} // namespace kiln
