#include "extensions/particle3d/PUAppearanceAffectors.h"

#include <algorithm>
#include <cmath>

#include "extensions/particle3d/PUParticleSystem3D.h"
#include "extensions/particle3d/PURandom.h"

namespace kiln
{

namespace
{

constexpr float kTwoPi = 6.2831855f;

bool signFlipped(float before, float after)
{
    return (before > 0.0f && after < 0.0f) || (before < 0.0f && after > 0.0f);
}

} // namespace

// ---- Geometry rotator -----------------------------------------------------------------------------------

PUGeometryRotator* PUGeometryRotator::create()
{
    return puAutoreleased(new PUGeometryRotator());
}

PUGeometryRotator::PUGeometryRotator()
    : _dynRotationSpeed(PUDynamicAttributeFixed::make(DEFAULT_ROTATION_SPEED))
{
}

void PUGeometryRotator::setRotationAxis(const Vec3& axis)
{
    _rotationAxis = axis;
    _rotationAxisSet = true;
}

void PUGeometryRotator::initParticleForEmission(PUParticle3D* particle)
{
    if (!_rotationAxisSet)
    {
        const float x = PURandom::symmetric();
        const float y = PURandom::symmetric();
        const float z = PURandom::symmetric();
        const float w = PURandom::symmetric();
        particle->orientation = Quaternion(x, y, z, w);
        particle->orientation.normalize();
        const float ax = PURandom::uniform();
        const float ay = PURandom::uniform();
        const float az = PURandom::uniform();
        particle->rotationAxis = puNormalised(Vec3(ax, ay, az));
    }
    if (_useOwnRotationSpeed)
        particle->rotationSpeed =
            PUDynamicAttributeEvaluator::evaluate(_dynRotationSpeed.get(), particle->timeFraction, 0.0f);
}

void PUGeometryRotator::affectParticle(PUParticle3D* particle, float deltaTime)
{
    const float speed =
        _useOwnRotationSpeed
            ? particle->rotationSpeed
            : PUDynamicAttributeEvaluator::evaluate(_dynRotationSpeed.get(), particle->timeFraction, 0.0f);
    _scaledRotationSpeed = speed * deltaTime;
    Quaternion turn;
    Quaternion::createFromAxisAngle(_rotationAxisSet ? _rotationAxis : particle->rotationAxis,
                                    _scaledRotationSpeed, &turn);
    particle->orientation = turn * particle->orientation;
}

void PUGeometryRotator::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* rotator = dynamic_cast<PUGeometryRotator*>(affector);
    if (rotator == nullptr || rotator == this)
        return;
    rotator->_dynRotationSpeed = puCloneAttribute(_dynRotationSpeed);
    rotator->_useOwnRotationSpeed = _useOwnRotationSpeed;
    rotator->_rotationAxis = _rotationAxis;
    rotator->_rotationAxisSet = _rotationAxisSet;
}

// ---- Scale ----------------------------------------------------------------------------------------------

PUScaleAffector* PUScaleAffector::create()
{
    return puAutoreleased(new PUScaleAffector());
}

PUScaleAffector::PUScaleAffector()
    : _dynScaleX(PUDynamicAttributeFixed::make(1.0f)), _dynScaleY(PUDynamicAttributeFixed::make(1.0f)),
      _dynScaleZ(PUDynamicAttributeFixed::make(1.0f)), _dynScaleXYZ(PUDynamicAttributeFixed::make(1.0f))
{
}

void PUScaleAffector::setDynScaleX(RefPtr<PUDynamicAttribute> scale)
{
    _dynScaleX = std::move(scale);
    _dynScaleXSet = true;
}

void PUScaleAffector::setDynScaleY(RefPtr<PUDynamicAttribute> scale)
{
    _dynScaleY = std::move(scale);
    _dynScaleYSet = true;
}

void PUScaleAffector::setDynScaleZ(RefPtr<PUDynamicAttribute> scale)
{
    _dynScaleZ = std::move(scale);
    _dynScaleZSet = true;
}

void PUScaleAffector::setDynScaleXYZ(RefPtr<PUDynamicAttribute> scale)
{
    _dynScaleXYZ = std::move(scale);
    _dynScaleXYZSet = true;
}

void PUScaleAffector::affectParticle(PUParticle3D* particle, float deltaTime)
{
    const float x = _sinceStartSystem ? systemTime() : particle->timeFraction;
    const Vec3& s = _affectorScale;
    if (_dynScaleXYZSet)
    {
        const float f = PUDynamicAttributeEvaluator::evaluate(_dynScaleXYZ.get(), x, 0.0f) * deltaTime *
                        getSpecialisationFactor(particle);
        particle->setOwnDimensions(std::max(particle->width + f * s.x, 0.0f),
                                   std::max(particle->height + f * s.y, 0.0f),
                                   std::max(particle->depth + f * s.z, 0.0f));
        return;
    }
    const auto grown = [&](bool set, PUDynamicAttribute* attribute, float size, float scale)
    {
        return set ? std::max(size + PUDynamicAttributeEvaluator::evaluate(attribute, x, 0.0f) * deltaTime *
                                         scale,
                              0.0f)
                   : 0.0f;
    };
    particle->setOwnDimensions(grown(_dynScaleXSet, _dynScaleX.get(), particle->width, s.x),
                               grown(_dynScaleYSet, _dynScaleY.get(), particle->height, s.y),
                               grown(_dynScaleZSet, _dynScaleZ.get(), particle->depth, s.z));
}

void PUScaleAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* scale = dynamic_cast<PUScaleAffector*>(affector);
    if (scale == nullptr || scale == this)
        return;
    scale->_dynScaleX = puCloneAttribute(_dynScaleX);
    scale->_dynScaleY = puCloneAttribute(_dynScaleY);
    scale->_dynScaleZ = puCloneAttribute(_dynScaleZ);
    scale->_dynScaleXYZ = puCloneAttribute(_dynScaleXYZ);
    scale->_dynScaleXSet = _dynScaleXSet;
    scale->_dynScaleYSet = _dynScaleYSet;
    scale->_dynScaleZSet = _dynScaleZSet;
    scale->_dynScaleXYZSet = _dynScaleXYZSet;
    scale->_sinceStartSystem = _sinceStartSystem;
}

// ---- Scale velocity -------------------------------------------------------------------------------------

PUScaleVelocityAffector* PUScaleVelocityAffector::create()
{
    return puAutoreleased(new PUScaleVelocityAffector());
}

PUScaleVelocityAffector::PUScaleVelocityAffector() : _dynScaleVelocity(PUDynamicAttributeFixed::make(1.0f)) {}

void PUScaleVelocityAffector::affectParticle(PUParticle3D* particle, float deltaTime)
{
    const float length = particle->direction.length();
    if (!(length > 0.0f))
        return;
    const float x = _sinceStartSystem ? systemTime() : particle->timeFraction;
    const float change = PUDynamicAttributeEvaluator::evaluate(_dynScaleVelocity.get(), x, 0.0f) * deltaTime;
    const Vec3 before = particle->direction;
    const Vec3 after = before + before * (change / length);
    if (_stopAtFlip &&
        (signFlipped(before.x, after.x) || signFlipped(before.y, after.y) || signFlipped(before.z, after.z)))
        return;
    particle->direction = after;
}

void PUScaleVelocityAffector::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* scale = dynamic_cast<PUScaleVelocityAffector*>(affector);
    if (scale == nullptr || scale == this)
        return;
    scale->_dynScaleVelocity = puCloneAttribute(_dynScaleVelocity);
    scale->_sinceStartSystem = _sinceStartSystem;
    scale->_stopAtFlip = _stopAtFlip;
}

// ---- Texture animator -----------------------------------------------------------------------------------

PUTextureAnimator* PUTextureAnimator::create()
{
    return puAutoreleased(new PUTextureAnimator());
}

void PUTextureAnimator::setAnimationTimeStep(float timeStep)
{
    _animationTimeStep = timeStep;
    _animationTimeStepSet = true;
}

float PUTextureAnimator::cellSpan() const
{
    return _textureCoordsEnd > _textureCoordsStart
               ? static_cast<float>(_textureCoordsEnd - _textureCoordsStart)
               : 0.0f;
}

std::uint16_t PUTextureAnimator::randomCell() const
{
    const float start = _textureCoordsStart;
    const float cell = start + PURandom::engineUniform() * ((_textureCoordsEnd + 0.999f) - start);
    return static_cast<std::uint16_t>(std::clamp(cell, 0.0f, 65535.0f));
}

void PUTextureAnimator::initParticleForEmission(PUParticle3D* particle)
{
    particle->textureCoordsCurrent = _startRandom ? randomCell() : _textureCoordsStart;
    if (_animationTimeStepSet)
        return;
    const float life = particle->timeToLive;
    switch (_textureAnimationType)
    {
    case PUTextureAnimationType::TAT_LOOP:
        particle->textureAnimationTimeStep = life / (cellSpan() + 1.0f);
        break;
    case PUTextureAnimationType::TAT_UP_DOWN:
        particle->textureAnimationTimeStep = life / (2.0f * cellSpan() + 1.0f);
        break;
    case PUTextureAnimationType::TAT_RANDOM:
        particle->textureAnimationTimeStep = life;
        break;
    }
}

void PUTextureAnimator::preUpdateAffector(float deltaTime)
{
    if (!_animationTimeStepSet)
        return;
    _nextIndex = false;
    _animationTimeStepCount += deltaTime;
    if (_animationTimeStepCount > _animationTimeStep)
    {
        _animationTimeStepCount -= _animationTimeStep;
        _nextIndex = true;
    }
}

void PUTextureAnimator::affectParticle(PUParticle3D* particle, float deltaTime)
{
    if (_animationTimeStepSet)
    {
        if (_nextIndex)
            determineNextTextureCoords(particle);
        return;
    }
    particle->textureAnimationTimeStepCount += deltaTime;
    if (particle->textureAnimationTimeStepCount > particle->textureAnimationTimeStep)
    {
        particle->textureAnimationTimeStepCount -= particle->textureAnimationTimeStep;
        determineNextTextureCoords(particle);
    }
}

void PUTextureAnimator::determineNextTextureCoords(PUParticle3D* particle)
{
    std::uint16_t& cell = particle->textureCoordsCurrent;
    switch (_textureAnimationType)
    {
    case PUTextureAnimationType::TAT_LOOP:
        cell = cell < _textureCoordsEnd ? static_cast<std::uint16_t>(cell + 1) : _textureCoordsStart;
        break;
    case PUTextureAnimationType::TAT_UP_DOWN:
        if (!particle->textureAnimationDirectionUp)
        {
            if (_textureCoordsStart >= cell)
            {
                cell = static_cast<std::uint16_t>(cell + 1);
                particle->textureAnimationDirectionUp = true;
            }
            else
            {
                cell = static_cast<std::uint16_t>(cell - 1);
            }
        }
        else if (cell >= _textureCoordsEnd)
        {
            // A single-cell range stays on its cell.
            if (cell > 0)
                cell = static_cast<std::uint16_t>(cell - 1);
            particle->textureAnimationDirectionUp = false;
        }
        else
        {
            cell = static_cast<std::uint16_t>(cell + 1);
        }
        break;
    case PUTextureAnimationType::TAT_RANDOM:
        cell = randomCell();
        break;
    }
}

void PUTextureAnimator::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* animator = dynamic_cast<PUTextureAnimator*>(affector);
    if (animator == nullptr || animator == this)
        return;
    animator->_animationTimeStep = _animationTimeStep;
    animator->_animationTimeStepSet = _animationTimeStepSet;
    animator->_textureAnimationType = _textureAnimationType;
    animator->_textureCoordsStart = _textureCoordsStart;
    animator->_textureCoordsEnd = _textureCoordsEnd;
    animator->_startRandom = _startRandom;
}

// ---- Texture rotator ------------------------------------------------------------------------------------

PUTextureRotator* PUTextureRotator::create()
{
    return puAutoreleased(new PUTextureRotator());
}

PUTextureRotator::PUTextureRotator()
    : _dynRotation(PUDynamicAttributeFixed::make(0.0f)),
      _dynRotationSpeed(PUDynamicAttributeFixed::make(10.0f))
{
}

void PUTextureRotator::initParticleForEmission(PUParticle3D* particle)
{
    particle->zRotation = PUDynamicAttributeEvaluator::evaluate(_dynRotation.get(), systemTime(), 0.0f);
    particle->zRotationSpeed =
        PUDynamicAttributeEvaluator::evaluate(_dynRotationSpeed.get(), particle->timeFraction, 0.0f);
}

void PUTextureRotator::affectParticle(PUParticle3D* particle, float deltaTime)
{
    const float speed =
        _useOwnRotationSpeed
            ? particle->zRotationSpeed
            : PUDynamicAttributeEvaluator::evaluate(_dynRotationSpeed.get(), particle->timeFraction, 0.0f);
    _scaledRotationSpeed = speed * deltaTime;
    const float rotation = particle->zRotation + _scaledRotationSpeed;
    particle->zRotation = rotation > kTwoPi ? rotation - kTwoPi : rotation;
}

void PUTextureRotator::copyAttributesTo(PUAffector* affector)
{
    PUAffector::copyAttributesTo(affector);
    auto* rotator = dynamic_cast<PUTextureRotator*>(affector);
    if (rotator == nullptr || rotator == this)
        return;
    rotator->_useOwnRotationSpeed = _useOwnRotationSpeed;
    rotator->_dynRotation = puCloneAttribute(_dynRotation);
    rotator->_dynRotationSpeed = puCloneAttribute(_dynRotationSpeed);
}

// ---- Translators ----------------------------------------------------------------------------------------

bool PUGeometryRotatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* rotator = parentContext<PUGeometryRotator>(node);
    if (property == nullptr || rotator == nullptr)
        return false;
    if (isNamed(property, puKeyword("use_own_rotation"), puKeyword("geom_rot_use_own_rotation")))
    {
        bool useOwn = false;
        if (boolValue(property, useOwn))
            rotator->setUseOwnRotationSpeed(useOwn);
        return true;
    }
    if (isNamed(property, puKeyword("rotation_axis"), puKeyword("geom_rot_axis")))
    {
        Vec3 axis;
        if (vec3Value(property, axis))
            rotator->setRotationAxis(axis);
        return true;
    }
    return translateChildObject(compiler, node);
}

bool PUGeometryRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    auto* rotator = parentContext<PUGeometryRotator>(node);
    return rotator != nullptr &&
           puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { rotator->setRotationSpeed(std::move(a)); },
               puKeyword("rotation_speed"), puKeyword("geom_rot_rotation_speed"));
}

bool PUScaleAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* scale = parentContext<PUScaleAffector>(node);
    if (property == nullptr || scale == nullptr)
        return false;
    if (isNamed(property, puKeyword("since_start_system")))
    {
        bool since = false;
        if (boolValue(property, since))
            scale->setSinceStartSystem(since);
        return true;
    }
    return translateChildObject(compiler, node);
}

bool PUScaleAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    auto* scale = parentContext<PUScaleAffector>(node);
    if (scale == nullptr)
        return false;
    return puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { scale->setDynScaleXYZ(std::move(a)); },
               puKeyword("xyz_scale")) ||
           puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { scale->setDynScaleX(std::move(a)); },
               puKeyword("x_scale")) ||
           puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { scale->setDynScaleY(std::move(a)); },
               puKeyword("y_scale")) ||
           puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { scale->setDynScaleZ(std::move(a)); },
               puKeyword("z_scale"));
}

bool PUScaleVelocityAffectorTranslator::translateChildProperty(PUScriptCompiler* compiler,
                                                               PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* scale = parentContext<PUScaleVelocityAffector>(node);
    if (property == nullptr || scale == nullptr)
        return false;
    bool flag = false;
    if (isNamed(property, puKeyword("since_start_system")))
    {
        if (boolValue(property, flag))
            scale->setSinceStartSystem(flag);
        return true;
    }
    if (isNamed(property, puKeyword("stop_at_flip")))
    {
        if (boolValue(property, flag))
            scale->setStopAtFlip(flag);
        return true;
    }
    return translateChildObject(compiler, node);
}

bool PUScaleVelocityAffectorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    auto* scale = parentContext<PUScaleVelocityAffector>(node);
    return scale != nullptr &&
           puTranslateAttribute(
               compiler, node,
               [&](RefPtr<PUDynamicAttribute> a) { scale->setDynScaleVelocity(std::move(a)); },
               puKeyword("velocity_scale"));
}

bool PUTextureAnimatorTranslator::translateChildProperty(PUScriptCompiler*, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* animator = parentContext<PUTextureAnimator>(node);
    if (property == nullptr || animator == nullptr)
        return false;
    float step = 0.0f;
    unsigned int cell = 0;
    bool flag = false;
    std::string word;
    if (isNamed(property, puKeyword("time_step"), puKeyword("time_step_animation")))
    {
        if (realValue(property, step))
            animator->setAnimationTimeStep(step);
        return true;
    }
    if (isNamed(property, puKeyword("start_texture_coords_range"), puKeyword("texture_coords_start")))
    {
        if (uintValue(property, cell))
            animator->setTextureCoordsStart(static_cast<std::uint16_t>(cell));
        return true;
    }
    if (isNamed(property, puKeyword("end_texture_coords_range"), puKeyword("texture_coords_end")))
    {
        if (uintValue(property, cell))
            animator->setTextureCoordsEnd(static_cast<std::uint16_t>(cell));
        return true;
    }
    if (isNamed(property, puKeyword("texture_animation_type")))
    {
        if (!wordValue(property, word))
            return true;
        if (word == puKeyword("loop"))
            animator->setTextureAnimationType(PUTextureAnimationType::TAT_LOOP);
        else if (word == puKeyword("up_down"))
            animator->setTextureAnimationType(PUTextureAnimationType::TAT_UP_DOWN);
        else if (word == puKeyword("random"))
            animator->setTextureAnimationType(PUTextureAnimationType::TAT_RANDOM);
        else
            return false;
        return true;
    }
    if (isNamed(property, puKeyword("texture_start_random")))
    {
        if (boolValue(property, flag))
            animator->setStartRandom(flag);
        return true;
    }
    return false;
}

bool PUTextureRotatorTranslator::translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    PUPropertyAbstractNode* property = asProperty(node);
    auto* rotator = parentContext<PUTextureRotator>(node);
    if (property == nullptr || rotator == nullptr)
        return false;
    if (isNamed(property, puKeyword("use_own_rotation"), puKeyword("tex_rot_use_own_rotation")))
    {
        bool useOwn = false;
        if (boolValue(property, useOwn))
            rotator->setUseOwnRotationSpeed(useOwn);
        return true;
    }
    return translateChildObject(compiler, node);
}

bool PUTextureRotatorTranslator::translateChildObject(PUScriptCompiler* compiler, PUAbstractNode* node)
{
    auto* rotator = parentContext<PUTextureRotator>(node);
    if (rotator == nullptr)
        return false;
    return puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { rotator->setRotationSpeed(std::move(a)); },
               puKeyword("rotation_speed"), puKeyword("tex_rot_speed")) ||
           puTranslateAttribute(
               compiler, node, [&](RefPtr<PUDynamicAttribute> a) { rotator->setRotation(std::move(a)); },
               puKeyword("rotation"), puKeyword("tex_rot_rotation"));
}

} // namespace kiln
