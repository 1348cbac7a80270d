#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/Color.h"
#include "engine/math/Vec3.h"

namespace kiln
{

enum class LightType
{
    DIRECTIONAL = 0,
    POINT = 1,
    SPOT = 2,
    AMBIENT = 3,
};

// A light node: while it is in a scene's tree it is listed (once) in that scene's lights, from which the
// mesh renderers read it. Its colour is the node's colour; position and direction come from its
// transform.
class BaseLight : public Node
{
public:
    virtual LightType getLightType() const = 0;

    void setIntensity(float intensity) { _intensity = intensity; }
    float getIntensity() const { return _intensity; }
    void setLightFlag(std::uint32_t flag) { _lightFlag = flag; }
    std::uint32_t getLightFlag() const { return _lightFlag; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void onEnter() override;
    void onExit() override;

protected:
    BaseLight() = default;
    // Turns the node so that its -Z axis points along the direction.
    void setRotationFromDirection(const Vec3& direction);

    float _intensity = 1.0f;
    std::uint32_t _lightFlag = 1;
    bool _enabled = true;
};

class DirectionLight : public BaseLight
{
public:
    // Autoreleased.
    [[nodiscard]] static DirectionLight* create(const Vec3& direction, const Color3B& color);
    LightType getLightType() const override { return LightType::DIRECTIONAL; }
    void setDirection(const Vec3& direction) { setRotationFromDirection(direction); }
    // The node's -Z axis in world space.
    Vec3 getDirectionInWorld() const;
};

class PointLight : public BaseLight
{
public:
    // Autoreleased.
    [[nodiscard]] static PointLight* create(const Vec3& position, const Color3B& color, float range);
    LightType getLightType() const override { return LightType::POINT; }
    float getRange() const { return _range; }
    void setRange(float range) { _range = range; }

protected:
    float _range = 0.0f;
};

class SpotLight : public BaseLight
{
public:
    // Angles in radians. Autoreleased.
    [[nodiscard]] static SpotLight* create(const Vec3& direction, const Vec3& position, const Color3B& color,
                                           float innerAngle, float outerAngle, float range);
    LightType getLightType() const override { return LightType::SPOT; }
    void setDirection(const Vec3& direction) { setRotationFromDirection(direction); }
    Vec3 getDirectionInWorld() const;
    float getRange() const { return _range; }
    float getInnerAngle() const { return _innerAngle; }
    float getCosInnerAngle() const { return _cosInnerAngle; }
    float getOuterAngle() const { return _outerAngle; }
    float getCosOuterAngle() const { return _cosOuterAngle; }

protected:
    float _range = 0.0f;
    float _innerAngle = 0.0f;
    float _cosInnerAngle = 1.0f;
    float _outerAngle = 0.0f;
    float _cosOuterAngle = 1.0f;
};

class AmbientLight : public BaseLight
{
public:
    // Autoreleased.
    [[nodiscard]] static AmbientLight* create(const Color3B& color);
    LightType getLightType() const override { return LightType::AMBIENT; }
};

} // namespace kiln
