#pragma once

#include "engine/3d/AABB.h"
#include "extensions/particle3d/PUAffector.h"

namespace kiln
{

// What colliders share: each frame a particle that hits the shape (now, or after this frame's step) is
// moved back by its step when it hit now, has its direction answered (bounce or flow), its rotation
// speeds turned at random and the collided flag set.
class PUBaseCollider : public PUAffector
{
public:
    enum class IntersectionType
    {
        IT_POINT = 0,
        IT_BOX = 1,
    };
    enum class CollisionType
    {
        CT_NONE = 0,
        CT_BOUNCE = 1,
        CT_FLOW = 2,
    };

    void preUpdateAffector(float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // Visual particles only: both rotation speeds times 1 − friction or friction − 1, at even chance.
    void calculateRotationSpeedAfterCollision(PUParticle3D* particle) const;
    // The box of the given size around the position.
    static AABB populateAlignedBox(const Vec3& position, float width, float height, float depth);

    void setFriction(float friction) { _friction = friction; }
    float getFriction() const { return _friction; }
    void setBouncyness(float bouncyness) { _bouncyness = bouncyness; }
    float getBouncyness() const { return _bouncyness; }
    void setIntersectionType(IntersectionType type) { _intersectionType = type; }
    IntersectionType getIntersectionType() const { return _intersectionType; }
    void setCollisionType(CollisionType type) { _collisionType = type; }
    CollisionType getCollisionType() const { return _collisionType; }

protected:
    PUBaseCollider() = default;

    // The step of this frame along the direction, and the position after it.
    Vec3 step(const PUParticle3D* particle) const { return particle->direction * _velocityScale; }
    // The collided flag and rotation speeds of a hit.
    void markCollision(PUParticle3D* particle) const;

    float _friction = 0.0f;
    float _bouncyness = 1.0f;
    IntersectionType _intersectionType = IntersectionType::IT_POINT;
    CollisionType _collisionType = CollisionType::CT_BOUNCE;
    float _velocityScale = 1.0f;
};

// Keeps particles out of (or inside) an axis-aligned box round the affector, scaled with the technique.
class PUBoxCollider : public PUBaseCollider
{
public:
    static constexpr float DEFAULT_SIZE = 100.0f;

    [[nodiscard]] static PUBoxCollider* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setWidth(float width) { _width = width; }
    float getWidth() const { return _width; }
    void setHeight(float height) { _height = height; }
    float getHeight() const { return _height; }
    void setDepth(float depth) { _depth = depth; }
    float getDepth() const { return _depth; }
    void setInnerCollision(bool inner) { _innerCollision = inner; }
    bool isInnerCollision() const { return _innerCollision; }
    const AABB& getBox() const { return _box; }

protected:
    PUBoxCollider() = default;

private:
    bool hits(const PUParticle3D* particle, const Vec3& position) const;
    void calculateDirectionAfterCollision(PUParticle3D* particle) const;

    float _width = DEFAULT_SIZE;
    float _height = DEFAULT_SIZE;
    float _depth = DEFAULT_SIZE;
    float _xMin = 0.0f;
    float _xMax = 0.0f;
    float _yMin = 0.0f;
    float _yMax = 0.0f;
    float _zMin = 0.0f;
    float _zMax = 0.0f;
    AABB _box;
    Vec3 _predictedPosition;
    bool _innerCollision = false;
};

// Keeps particles out of (or inside) a sphere round the affector.
class PUSphereCollider : public PUBaseCollider
{
public:
    static constexpr float DEFAULT_RADIUS = 100.0f;

    [[nodiscard]] static PUSphereCollider* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setRadius(float radius);
    float getRadius() const { return _radius; }
    void setInnerCollision(bool inner) { _innerCollision = inner; }
    bool isInnerCollision() const { return _innerCollision; }
    const Vec3& getCentre() const { return _centre; }

protected:
    PUSphereCollider() = default;

private:
    float _radius = DEFAULT_RADIUS;
    float _sphereRadius = 1.0f;
    Vec3 _centre;
    Vec3 _predictedPosition;
    bool _innerCollision = false;
};

// Keeps particles on the positive side of the plane through the affector. The normal is used as set;
// the technique's scale does not reach the plane.
class PUPlaneCollider : public PUBaseCollider
{
public:
    [[nodiscard]] static PUPlaneCollider* create();

    void notifyRescaled(const Vec3& scale) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // Also rebuilds the plane through the derived position.
    void setNormal(const Vec3& normal);
    const Vec3& getNormal() const { return _normal; }
    // normal · position + distance.
    float signedDistance(const Vec3& position) const { return _normal.dot(position) + _planeDistance; }

protected:
    PUPlaneCollider() = default;

private:
    void rebuildPlane();

    Vec3 _normal;
    Vec3 _predictedPosition;
    float _planeDistance = 0.0f;
};

// Settings only: particles pass through each other unchanged.
class PUParticle3DInterParticleCollider : public PUBaseCollider
{
public:
    enum class InterCollisionResponse
    {
        IC_AVERAGE_VELOCITY = 0,
        IC_ANGLE_BASED_VELOCITY = 1,
    };

    [[nodiscard]] static PUParticle3DInterParticleCollider* create();

    void copyAttributesTo(PUAffector* affector) override;

    void setAdjustment(float adjustment) { _adjustment = adjustment; }
    float getAdjustment() const { return _adjustment; }
    void setInterCollisionResponse(InterCollisionResponse response) { _interCollisionResponse = response; }
    InterCollisionResponse getInterCollisionResponse() const { return _interCollisionResponse; }

protected:
    PUParticle3DInterParticleCollider() = default;

private:
    float _adjustment = 1.0f;
    InterCollisionResponse _interCollisionResponse = InterCollisionResponse::IC_AVERAGE_VELOCITY;
};

// Settings only: particles are not steered apart.
class PUCollisionAvoidanceAffector : public PUAffector
{
public:
    [[nodiscard]] static PUCollisionAvoidanceAffector* create();

    void copyAttributesTo(PUAffector* affector) override;

    void setRadius(float radius) { _avoidanceRadius = radius; }
    float getRadius() const { return _avoidanceRadius; }

protected:
    PUCollisionAvoidanceAffector() = default;

private:
    float _avoidanceRadius = 100.0f;
};

// The base collider keywords (type word "Dummy02"), also read for the box, sphere and plane colliders.
class PUBaseColliderTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUBoxColliderTranslator : public PUBaseColliderTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUSphereColliderTranslator : public PUBaseColliderTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUPlaneColliderTranslator : public PUBaseColliderTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUParticle3DInterParticleColliderTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUCollisionAvoidanceAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
