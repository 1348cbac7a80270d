/*
 * Creates the light nodes and keeps the scene's list of lights in step with the tree: onEnter adds
 * a light, onExit takes it out. A direction is not stored but turned into the node's rotation, and
 * read back from the world transform, so a rotated parent turns the light too.
 */
#include "engine/2d/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Scene.h"
#include "engine/math/Mat4.h"

namespace kiln
{

namespace
{

constexpr float kRadToDeg = 57.29578f;

Vec3 negatedZAxis(const Node& node)
{
    const Mat4 world = node.getNodeToWorldTransform();
    // The third column of the matrix is the local Z axis in world space. It is not normalised, so
    // node scale changes its length.
    return Vec3(-world.m[8], -world.m[9], -world.m[10]);
}

template <typename T> T* adopt(T* light)
{
    light->autorelease();
    return light;
}

} // namespace

// Yaw comes from x and z, pitch from y against the horizontal length p, so the direction need not
// be a unit vector. (1, 0, 0) gives yaw -90; straight down gives p = 0 and pitch -90.
void BaseLight::setRotationFromDirection(const Vec3& direction)
{
    const float p = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    const float rotationY = std::atan2(-direction.x, -direction.z) * kRadToDeg;
    const float rotationX = -std::atan2(-direction.y, p) * kRadToDeg;
    setRotation3D(Vec3(rotationX, rotationY, 0.0f));
}

void BaseLight::onEnter()
{
    if (Scene* scene = getScene())
    {
        auto& lights = scene->getLights();
        if (std::find(lights.begin(), lights.end(), this) == lights.end())
            lights.push_back(this);
    }
    Node::onEnter();
}

void BaseLight::onExit()
{
    if (Scene* scene = getScene())
    {
        auto& lights = scene->getLights();
        // Leaves the list unchanged if the light is not in it.
        lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
    }
    Node::onExit();
}

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color)
{
    auto* light = new DirectionLight();
    light->setDirection(direction);
    light->setColor(color);
    return adopt(light);
}

Vec3 DirectionLight::getDirectionInWorld() const
{
    return negatedZAxis(*this);
}

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range)
{
    auto* light = new PointLight();
    light->setPosition3D(position);
    light->setColor(color);
    light->_range = range;
    return adopt(light);
}

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color,
                             float innerAngle, float outerAngle, float range)
{
    auto* light = new SpotLight();
    light->setDirection(direction);
    light->setPosition3D(position);
    light->setColor(color);
    light->_innerAngle = innerAngle;
    // The cosines are computed once; SpotLight has no angle setters that would need to refresh
    // them.
    light->_cosInnerAngle = std::cos(innerAngle);
    light->_outerAngle = outerAngle;
    light->_cosOuterAngle = std::cos(outerAngle);
    light->_range = range;
    return adopt(light);
}

Vec3 SpotLight::getDirectionInWorld() const
{
    return negatedZAxis(*this);
}

AmbientLight* AmbientLight::create(const Color3B& color)
{
    auto* light = new AmbientLight();
    light->setColor(color);
    return adopt(light);
}

} // namespace kiln
