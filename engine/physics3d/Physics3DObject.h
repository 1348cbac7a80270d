#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec3.h"

class btCollisionObject;
class btCollisionShape;
class btMotionState;
class btPairCachingGhostObject;
class btRigidBody;

namespace kiln
{

class Physics3DObject;

// One contact of a collision: positions local to and in the world on each object, and the world normal
// on B.
struct Physics3DCollisionPoint
{
    Vec3 localPositionOnA;
    Vec3 worldPositionOnA;
    Vec3 localPositionOnB;
    Vec3 worldPositionOnB;
    Vec3 worldNormalOnB;
};

// A collision handed to the callbacks of both objects.
struct Physics3DCollisionInfo
{
    Physics3DObject* objA = nullptr;
    Physics3DObject* objB = nullptr;
    std::vector<Physics3DCollisionPoint> collisionPointList;
};

// A collision shape (owned): a box of half extents, a sphere or a capsule along Y.
class Physics3DShape : public Ref
{
public:
    [[nodiscard]] static Physics3DShape* createBox(const Vec3& halfExtents);
    [[nodiscard]] static Physics3DShape* createSphere(float radius);
    [[nodiscard]] static Physics3DShape* createCapsule(float radius, float height);

    Physics3DShape(const Physics3DShape&) = delete;
    Physics3DShape& operator=(const Physics3DShape&) = delete;
    ~Physics3DShape() override;

    btCollisionShape* getbtShape() const { return _shape.get(); }

private:
    explicit Physics3DShape(btCollisionShape* shape);

    std::unique_ptr<btCollisionShape> _shape;
};

// Something a physics world simulates: a rigid body or a collider, with an optional collision callback.
class Physics3DObject : public Ref
{
public:
    enum class PhysicsObjType
    {
        UNKNOWN = 0,
        RIGID_BODY = 1,
        COLLIDER = 2,
    };
    using CollisionCallback = std::function<void(const Physics3DCollisionInfo&)>;

    virtual PhysicsObjType getObjType() const = 0;
    // The library object the world holds.
    virtual btCollisionObject* getCollisionObject() const = 0;
    // The world transform of the library object.
    virtual Mat4 getWorldTransform() const = 0;
    // Moves the library object (a body through its motion state).
    virtual void setWorldTransform(const Mat4& transform) = 0;

    void setCollisionCallback(CollisionCallback callback) { _collisionCallback = std::move(callback); }
    const CollisionCallback& getCollisionCallback() const { return _collisionCallback; }
    bool needCollisionCallback() const { return static_cast<bool>(_collisionCallback); }

protected:
    Physics3DObject() = default;

    CollisionCallback _collisionCallback;
};

// How a rigid body is made: its mass (0 for a static body), shape, inertia (computed from the shape when
// zero and the body is dynamic) and starting transform.
struct Physics3DRigidBodyDes
{
    float mass = 0.0f;
    Vec3 localInertia;
    RefPtr<Physics3DShape> shape;
    Mat4 originalTransform;
};

// A rigid body with its motion state.
class Physics3DRigidBody : public Physics3DObject
{
public:
    // Null, logged, without a shape or with a negative mass.
    [[nodiscard]] static Physics3DRigidBody* create(const Physics3DRigidBodyDes& des);

    Physics3DRigidBody(const Physics3DRigidBody&) = delete;
    Physics3DRigidBody& operator=(const Physics3DRigidBody&) = delete;
    ~Physics3DRigidBody() override;

    PhysicsObjType getObjType() const override { return PhysicsObjType::RIGID_BODY; }
    btCollisionObject* getCollisionObject() const override;
    Mat4 getWorldTransform() const override;
    void setWorldTransform(const Mat4& transform) override;

    btRigidBody* getRigidBody() const { return _body.get(); }
    Vec3 getLinearVelocity() const;
    void setLinearVelocity(const Vec3& velocity);

private:
    Physics3DRigidBody() = default;

    RefPtr<Physics3DShape> _shape;
    std::unique_ptr<btMotionState> _motionState;
    std::unique_ptr<btRigidBody> _body;
};

// A collider: a ghost object that overlaps without responding, reporting what touches it.
class Physics3DCollider : public Physics3DObject
{
public:
    // Null, logged, without a shape.
    [[nodiscard]] static Physics3DCollider* create(Physics3DShape* shape, const Mat4& transform = Mat4());

    Physics3DCollider(const Physics3DCollider&) = delete;
    Physics3DCollider& operator=(const Physics3DCollider&) = delete;
    ~Physics3DCollider() override;

    PhysicsObjType getObjType() const override { return PhysicsObjType::COLLIDER; }
    btCollisionObject* getCollisionObject() const override;
    Mat4 getWorldTransform() const override;
    void setWorldTransform(const Mat4& transform) override;

    btPairCachingGhostObject* getGhostObject() const { return _ghost.get(); }

private:
    Physics3DCollider() = default;

    RefPtr<Physics3DShape> _shape;
    std::unique_ptr<btPairCachingGhostObject> _ghost;
};

// Conversions between engine and library values.
namespace physics3d
{
Mat4 toMat4(const btTransform& transform);
btTransform toBtTransform(const Mat4& matrix);
} // namespace physics3d

} // namespace kiln
