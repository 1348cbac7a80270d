/*
 * Makes particles react to a box, a sphere or a plane, and holds the settings of two further
 * affectors along with the script translators for all of them. Before particles are handled,
 * preUpdateAffector stores the frame's velocity scale and, for box and sphere, where the shape now
 * stands. For each particle, affectParticle tests the current position and the one a step ahead; a
 * particle already in contact is moved back a step. The collision type then decides how its motion
 * changes, and markCollision alters its spin and flags it.
 */
#include "extensions/particle3d/PUColliders.h"

#include <algorithm>
#include <array>

#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

// ---- Base collider --------------------------------------------------------------------------------------

void PUBaseCollider::preUpdateAffector(float deltaTime)
{
    // Set once per frame, so overrides call this base version as well as working out their own
    // shape.
    _velocityScale = systemScaleVelocity() * deltaTime;
}

void PUBaseCollider::calculateRotationSpeedAfterCollision(PUParticle3D* particle) const
{
    if (!particle->isVisual())
        return;
    // The random draw picks only the sign: friction 0.2 gives 0.8 or -0.8, so the spin loses a
    // fifth and may reverse. Friction 1 stops it. One draw serves both speeds, so they keep their
    // ratio.
    const float factor = PURandom::uniform() > 0.5f ? 1.0f - _friction : _friction - 1.0f;
    particle->rotationSpeed *= factor;
    particle->zRotationSpeed *= factor;
}

AABB PUBaseCollider::populateAlignedBox(const Vec3& position, float width, float height, float depth)
{
    const Vec3 half(width * 0.5f, height * 0.5f, depth * 0.5f);
    return AABB(position - half, position + half);
}

void PUBaseCollider::markCollision(PUParticle3D* particle) const
{
    calculateRotationSpeedAfterCollision(particle);
    particle->addEventFlags(PUParticle3D::PEF_COLLIDED);
}

void PUBaseCollider::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    // A target of another kind has received the plain affector settings by now and takes nothing
    // more. _velocityScale is left out, as preUpdateAffector sets it anew.
    auto* collider = dynamic_cast<PUBaseCollider*>(affector);
    if (collider == nullptr || collider == this)
        return;
    collider->_friction = _friction;
    collider->_bouncyness = _bouncyness;
    collider->_intersectionType = _intersectionType;
    collider->_collisionType = _collisionType;
}

// ---- Box collider ---------------------------------------------------------------------------------------

PUBoxCollider* PUBoxCollider::create()
{
    return puAutoreleased(new PUBoxCollider());
}

void PUBoxCollider::preUpdateAffector(float deltaTime)
{
    PUBaseCollider::preUpdateAffector(deltaTime);
    const Vec3 centre = getDerivedPosition();
    // Half the size after scaling: width 10 at x scale 2 gives 10, so a box centred at x = 5 spans
    // -5 to 15.
    const Vec3 half(_affectorScale.x * _width * 0.5f, _affectorScale.y * _height * 0.5f,
                    _affectorScale.z * _depth * 0.5f);
    _box.set(centre - half, centre + half);
    // The same bounds as in _box, kept as plain numbers for the nearest-face search in
    // calculateDirectionAfterCollision.
    _xMin = centre.x - half.x;
    _xMax = centre.x + half.x;
    _yMin = centre.y - half.y;
    _yMax = centre.y + half.y;
    _zMin = centre.z - half.z;
    _zMax = centre.z + half.z;
}

bool PUBoxCollider::hits(const PUParticle3D* particle, const Vec3& position) const
{
    // The inequality flips the test for inner collision: an outer collider is hit by a point
    // inside the box, an inner one by a point outside it.
    if (_intersectionType == IntersectionType::IT_POINT)
        return _innerCollision != _box.containPoint(position);
    const AABB particleBox = populateAlignedBox(position, particle->width, particle->height, particle->depth);
    // With boxes, an inner collider is hit only once the particle's box has left the collider
    // completely, since a partial overlap still intersects.
    return _innerCollision != _box.intersects(particleBox);
}

void PUBoxCollider::affectParticle(PUParticle3D* particle, float)
{
    _predictedPosition = particle->position + step(particle);
    // A particle already in contact is moved back a step before its direction changes. One that
    // would only make contact on its next step keeps its position and just gets the new direction.
    if (hits(particle, particle->position))
        particle->position -= step(particle);
    else if (!hits(particle, _predictedPosition))
        return;
    calculateDirectionAfterCollision(particle);
    markCollision(particle);
}

void PUBoxCollider::calculateDirectionAfterCollision(PUParticle3D* particle) const
{
    const Vec3& p = particle->position;
    // The faces are listed in pairs per axis, so an index below 2 means x, below 4 means y, and
    // otherwise z. In a box from 0 to 10 on each axis, a particle at (9, 5, 4) has distances 9, 1,
    // 5, 5, 4, 6 and the x component is chosen. Beyond a face the distance is negative, so a
    // crossed face wins over those not crossed. On a tie the first in the list is taken.
    const std::array<float, 6> distances = {p.x - _xMin, _xMax - p.x, p.y - _yMin,
                                            _yMax - p.y, p.z - _zMin, _zMax - p.z};
    const auto nearest =
        static_cast<std::size_t>(std::min_element(distances.begin(), distances.end()) - distances.begin());
    Vec3& direction = particle->direction;
    float& component = nearest < 2 ? direction.x : nearest < 4 ? direction.y : direction.z;
    switch (_collisionType)
    {
    case CollisionType::CT_BOUNCE:
        // Only the component across the face flips, then the whole vector is scaled: (3, 1, 0) at
        // an x face with bouncyness 0.5 becomes (-1.5, 0.5, 0).
        component = -component;
        direction *= _bouncyness;
        break;
    case CollisionType::CT_FLOW:
        component = 0.0f;
        direction *= -_friction;
        break;
    case CollisionType::CT_NONE:
        break;
    }
}

void PUBoxCollider::copyAttributesTo(PUAffector* affector)
{
    PUBaseCollider::copyAttributesTo(affector);
    auto* box = dynamic_cast<PUBoxCollider*>(affector);
    if (box == nullptr || box == this)
        return;
    box->_width = _width;
    box->_height = _height;
    box->_depth = _depth;
    box->_innerCollision = _innerCollision;
}

// ---- Sphere collider ------------------------------------------------------------------------------------

PUSphereCollider* PUSphereCollider::create()
{
    return puAutoreleased(new PUSphereCollider());
}

void PUSphereCollider::setRadius(float radius)
{
    _radius = radius;
    _sphereRadius = radius;
}

void PUSphereCollider::preUpdateAffector(float deltaTime)
{
    PUBaseCollider::preUpdateAffector(deltaTime);
    // Stored once per frame, so every particle in the frame is tested against the same centre.
    _centre = getDerivedPosition();
}

void PUSphereCollider::affectParticle(PUParticle3D* particle, float)
{
    _predictedPosition = particle->position + step(particle);
    // The sphere tests points only; with another intersection type the particle is left as it was.
    if (_intersectionType != IntersectionType::IT_POINT)
        return;
    // A sphere has a single radius, so the three scale factors are averaged: radius 10 with scale
    // (1, 2, 3) gives about 20.
    const float radius = _radius * ((_affectorScale.x + _affectorScale.y + _affectorScale.z) * 0.3333f);
    Vec3 offset = particle->position - _centre;
    float distance = offset.length();
    // True for an outer collider when the particle is within the radius, and for an inner one when
    // it is beyond it. The test in the other branch asks the same of the predicted position and
    // returns if that is clear too.
    if (_innerCollision == (distance > radius))
    {
        particle->position -= step(particle);
    }
    else
    {
        // The response below works from offset and distance, so here they are replaced by those of
        // the predicted position, the one that makes contact.
        offset = _predictedPosition - _centre;
        distance = offset.length();
        if (_innerCollision != (distance > radius))
            return;
    }
    switch (_collisionType)
    {
    case CollisionType::CT_BOUNCE:
    {
        // Taken before normalising, which drops the length. A heading of (0, -1, 0) against normal
        // (0, 1, 0) reflects to (0, 1, 0); with speed 4 and bouncyness 0.5 the new direction is
        // (0, 2, 0). The normal enters the formula twice, so its sign does not matter and inner
        // and outer collisions share the code.
        const float speed = particle->direction.length();
        const Vec3 normal = puNormalised(offset);
        const Vec3 heading = puNormalised(particle->direction);
        const Vec3 reflected = heading - normal * (2.0f * heading.dot(normal));
        particle->direction = reflected * (speed * _bouncyness);
        break;
    }
    // Puts the particle on the surface along its offset from the centre: offset (3, 4, 0) has
    // distance 5, so with radius 10 it moves to the centre plus (6, 8, 0). The direction is kept.
    case CollisionType::CT_FLOW:
        // A particle at the very centre has no way out to the surface.
        if (distance > 0.0f)
            particle->position = _centre + offset * (radius / distance);
        break;
    case CollisionType::CT_NONE:
        break;
    }
    // CT_NONE comes here as well, so such a particle is still flagged and its spin still changes,
    // though its direction does not.
    markCollision(particle);
}

void PUSphereCollider::copyAttributesTo(PUAffector* affector)
{
    PUBaseCollider::copyAttributesTo(affector);
    auto* sphere = dynamic_cast<PUSphereCollider*>(affector);
    if (sphere == nullptr || sphere == this)
        return;
    sphere->_radius = _radius;
    sphere->_sphereRadius = _sphereRadius;
    sphere->_centre = _centre;
    sphere->_innerCollision = _innerCollision;
}

// ---- Plane collider -------------------------------------------------------------------------------------

PUPlaneCollider* PUPlaneCollider::create()
{
    return puAutoreleased(new PUPlaneCollider());
}

void PUPlaneCollider::rebuildPlane()
{
    // Chosen so that the dot product of the normal with a point, plus this distance, is zero on
    // the plane. Normal (0, 1, 0) at position (0, 3, 0) gives -3, and a point at height 5 then
    // comes out at 2.
    _planeDistance = -_normal.dot(getDerivedPosition());
}

// Expects a unit vector, as the reflection in affectParticle relies on it. The distance is
// measured along the normal, so it has to be rebuilt with it.
void PUPlaneCollider::setNormal(const Vec3& normal)
{
    _normal = normal;
    rebuildPlane();
}

void PUPlaneCollider::notifyRescaled(const Vec3&)
{
    // The scale itself is not used; the distance is worked out again from the current derived
    // position.
    rebuildPlane();
}

void PUPlaneCollider::affectParticle(PUParticle3D* particle, float deltaTime)
{
    _predictedPosition = particle->position + step(particle);
    if (_intersectionType != IntersectionType::IT_POINT)
        return;
    // The side the normal points to is free; a particle on the plane or behind it is in contact.
    // The predicted position is tested only for a particle still in front.
    if (signedDistance(particle->position) <= 0.0f)
        particle->position -= step(particle);
    else if (!(signedDistance(_predictedPosition) <= 0.0f))
        return;
    const float speed = particle->direction.length();
    switch (_collisionType)
    {
    case CollisionType::CT_BOUNCE:
    {
        const Vec3 heading = puNormalised(particle->direction);
        // Twice the part of the heading along the normal, whose removal mirrors the heading.
        // Direction (3, -4, 0) has speed 5 and heading (0.6, -0.8, 0); with normal (0, 1, 0) k is
        // -1.6 and the mirrored heading is (0.6, 0.8, 0). Bouncyness 0.5 makes the result (1.5, 2,
        // 0).
        const float k = 2.0f * heading.dot(_normal);
        particle->direction = (heading - _normal * k) * (speed * _bouncyness);
        break;
    }
    case CollisionType::CT_FLOW:
        // Pushes the particle along the normal by the distance its speed covers in this frame, for
        // example 5 * 0.02 = 0.1, and keeps its direction.
        particle->position += _normal * (speed * deltaTime);
        break;
    case CollisionType::CT_NONE:
        break;
    }
    markCollision(particle);
}

void PUPlaneCollider::copyAttributesTo(PUAffector* affector)
{
    PUBaseCollider::copyAttributesTo(affector);
    auto* plane = dynamic_cast<PUPlaneCollider*>(affector);
    if (plane == nullptr || plane == this)
        return;
    // Goes through the setter so that the target works out its distance from its own derived
    // position.
    plane->setNormal(_normal);
}

// ---- Settings-only colliders ----------------------------------------------------------------------------

PUParticle3DInterParticleCollider* PUParticle3DInterParticleCollider::create()
{
    return puAutoreleased(new PUParticle3DInterParticleCollider());
}

void PUParticle3DInterParticleCollider::copyAttributesTo(PUAffector* affector)
{
    PUBaseCollider::copyAttributesTo(affector);
    auto* collider = dynamic_cast<PUParticle3DInterParticleCollider*>(affector);
    if (collider == nullptr || collider == this)
        return;
    // These two settings are only stored and copied here; no code in this part acts on them.
    collider->_adjustment = _adjustment;
    collider->_interCollisionResponse = _interCollisionResponse;
}

PUCollisionAvoidanceAffector* PUCollisionAvoidanceAffector::create()
{
    return puAutoreleased(new PUCollisionAvoidanceAffector());
}

void PUCollisionAvoidanceAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    if (auto* avoidance = dynamic_cast<PUCollisionAvoidanceAffector*>(affector); avoidance != nullptr)
        avoidance->_avoidanceRadius = _avoidanceRadius;
}

// ---- Translators ----------------------------------------------------------------------------------------

bool PUBaseColliderTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    // Returning true means the property was handled, false that it was not recognised. A known
    // property whose value cannot be read still returns true and leaves the setting as it was.
    PUPropertyAbstractNode* property = asProperty(node);
    auto* collider = parentContext<PUBaseCollider>(node);
    if (property == nullptr || collider == nullptr)
        return false;
    float value = 0.0f;
    std::string word;
    if (isNamed(property, puKeyword("friction"), puKeyword("collision_friction")))
    {
        if (realValue(property, value))
            collider->setFriction(value);
        return true;
    }
    if (isNamed(property, puKeyword("bouncyness"), puKeyword("collision_bouncyness")))
    {
        if (realValue(property, value))
            collider->setBouncyness(value);
        return true;
    }
    if (isNamed(property, puKeyword("intersection"), puKeyword("collision_intersection")))
    {
        if (!stringValue(property, word))
            return true;
        // A word that is neither of the two is reported as not handled, unlike a value that could
        // not be read as a string.
        if (word == puKeyword("point"))
            collider->setIntersectionType(PUBaseCollider::IntersectionType::IT_POINT);
        else if (word == puKeyword("box"))
            collider->setIntersectionType(PUBaseCollider::IntersectionType::IT_BOX);
        else
            return false;
        return true;
    }
    if (isNamed(property, puKeyword("collision_type")))
    {
        if (!stringValue(property, word))
            return true;
        // Scripts can choose only bounce or flow; no word selects CT_NONE.
        if (word == puKeyword("bounce"))
            collider->setCollisionType(PUBaseCollider::CollisionType::CT_BOUNCE);
        else if (word == puKeyword("flow"))
            collider->setCollisionType(PUBaseCollider::CollisionType::CT_FLOW);
        else
            return false;
        return true;
    }
    return false;
}

bool PUBoxColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* box = parentContext<PUBoxCollider>(node);
    if (property == nullptr || box == nullptr)
        return false;
    float value = 0.0f;
    bool inner = false;
    if (isNamed(property, puKeyword("box_width"), puKeyword("box_collider_width")))
    {
        if (realValue(property, value))
            box->setWidth(value);
        return true;
    }
    if (isNamed(property, puKeyword("box_height"), puKeyword("box_collider_height")))
    {
        if (realValue(property, value))
            box->setHeight(value);
        return true;
    }
    if (isNamed(property, puKeyword("box_depth"), puKeyword("box_collider_depth")))
    {
        if (realValue(property, value))
            box->setDepth(value);
        return true;
    }
    if (isNamed(property, puKeyword("inner_collision")))
    {
        if (boolValue(property, inner))
            box->setInnerCollision(inner);
        return true;
    }
    // Names that are not the box's own go to the base translator, which finds the same collider
    // through its base type. That is how friction, bouncyness, intersection and collision type
    // work on a box.
    return PUBaseColliderTranslator::translateChildProperty(compiler, node);
}

bool PUSphereColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* sphere = parentContext<PUSphereCollider>(node);
    if (property == nullptr || sphere == nullptr)
        return false;
    if (isNamed(property, puKeyword("radius"), puKeyword("sphere_collider_radius")))
    {
        float radius = 0.0f;
        if (realValue(property, radius))
            sphere->setRadius(radius);
        return true;
    }
    if (isNamed(property, puKeyword("inner_collision")))
    {
        bool inner = false;
        if (boolValue(property, inner))
            sphere->setInnerCollision(inner);
        return true;
    }
    // The shared collider properties are handled by the base translator, so a new sphere property
    // has to be tested before this line.
    return PUBaseColliderTranslator::translateChildProperty(compiler, node);
}

bool PUPlaneColliderTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* plane = parentContext<PUPlaneCollider>(node);
    if (property == nullptr || plane == nullptr)
        return false;
    if (isNamed(property, puKeyword("normal"), puKeyword("plane_collider_normal")))
    {
        // The vector is passed on as read, so the script should give a unit normal.
        Vec3 normal;
        if (vec3Value(property, normal))
            plane->setNormal(normal);
        return true;
    }
    return PUBaseColliderTranslator::translateChildProperty(compiler, node);
}

bool PUParticle3DInterParticleColliderTranslator::translateChildProperty(PUScriptCompiler*,
                                                                         PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* collider = parentContext<PUParticle3DInterParticleCollider>(node);
    if (property == nullptr || collider == nullptr)
        return false;
    // Handles just its own two properties and does not pass others to the base translator, so any
    // other name returns false.
    if (isNamed(property, puKeyword("adjustment"), puKeyword("ip_adjustment")))
    {
        float adjustment = 0.0f;
        if (realValue(property, adjustment))
            collider->setAdjustment(adjustment);
        return true;
    }
    if (isNamed(property, puKeyword("collision_response"), puKeyword("ip_collision_response")))
    {
        std::string word;
        if (!stringValue(property, word))
            return true;
        using Response = PUParticle3DInterParticleCollider::InterCollisionResponse;
        if (word == puKeyword("average_velocity"))
            collider->setInterCollisionResponse(Response::IC_AVERAGE_VELOCITY);
        else if (word == puKeyword("angle_based_velocity"))
            collider->setInterCollisionResponse(Response::IC_ANGLE_BASED_VELOCITY);
        else
            return false;
        return true;
    }
    return false;
}

bool PUCollisionAvoidanceAffectorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* avoidance = parentContext<PUCollisionAvoidanceAffector>(node);
    // The name is checked together with the pointers, since this affector has a single property
    // and everything else is refused.
    if (property == nullptr || avoidance == nullptr || !isNamed(property, puKeyword("avoidance_radius")))
        return false;
    float radius = 0.0f;
    if (realValue(property, radius))
        avoidance->setRadius(radius);
    return true;
}

} // namespace kiln
