#pragma once

#include <map>

#include "extensions/particle3d/PUAffector.h"
#include "extensions/particle3d/PUDynamicAttribute.h"

namespace kiln
{

// Several of these read the particle processed just before in the pool's order (the previous particle).

// Points each particle's orientation at the previous particle, optionally stretching it to reach it.
class PUAlignAffector : public PUAffector
{
public:
    [[nodiscard]] static PUAlignAffector* create();

    void onFirstParticle(PUParticle3D* particle, float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setResize(bool resize) { _resize = resize; }
    bool isResize() const { return _resize; }

protected:
    PUAlignAffector() = default;

private:
    bool _resize = false;
    PUParticleRef _previousParticle;
};

// Colours particles over their life from a map of time fractions to colours, set or multiplied with the
// colour they were emitted with.
class PUColorAffector : public PUAffector
{
public:
    enum class ColorOperation
    {
        CAO_MULTIPLY = 0,
        CAO_SET = 1,
    };
    using ColorMap = std::map<float, Vec4>;

    [[nodiscard]] static PUColorAffector* create();

    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    // The entry of exactly that time fraction (NaN reads as 0).
    void addColor(float timeFraction, const Vec4& color);
    const ColorMap& getColorMap() const { return _colorMap; }
    void clearColorMap() { _colorMap.clear(); }
    void setColorOperation(ColorOperation operation) { _colorOperation = operation; }
    ColorOperation getColorOperation() const { return _colorOperation; }

protected:
    PUColorAffector() = default;

private:
    ColorMap _colorMap;
    ColorOperation _colorOperation = ColorOperation::CAO_SET;
};

// Steers particles towards the mean position of the previous frame's particles.
class PUFlockCenteringAffector : public PUAffector
{
public:
    [[nodiscard]] static PUFlockCenteringAffector* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

protected:
    PUFlockCenteringAffector() = default;

private:
    Vec3 _sum;
    Vec3 _average;
    float _count = 0.0f;
};

// Scatters particles sideways from the line of their initial positions, once per time step.
class PULineAffector : public PUAffector
{
public:
    [[nodiscard]] static PULineAffector* create();

    void notifyRescaled(const Vec3& scale) override;
    void preUpdateAffector(float deltaTime) override;
    void onFirstParticle(PUParticle3D* particle, float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void postUpdateAffector(float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setMaxDeviation(float maxDeviation);
    float getMaxDeviation() const { return _maxDeviation; }
    void setEnd(const Vec3& end) { _end = end; }
    const Vec3& getEnd() const { return _end; }
    void setTimeStep(float timeStep) { _timeStep = timeStep; }
    float getTimeStep() const { return _timeStep; }
    void setDrift(float drift);
    float getDrift() const { return _drift; }

protected:
    PULineAffector() = default;

private:
    float _maxDeviation = 1.0f;
    float _scaledMaxDeviation = 1.0f;
    Vec3 _end;
    float _timeSinceLastUpdate = 0.0f;
    float _timeStep = 0.1f;
    float _drift = 0.0f;
    float _oneMinusDrift = 1.0f;
    bool _update = true;
    bool _first = true;
};

// Keeps each particle at the minimum distance behind the previous one when it falls further back.
class PUParticleFollower : public PUAffector
{
public:
    [[nodiscard]] static PUParticleFollower* create();

    void onFirstParticle(PUParticle3D* particle, float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setMinDistance(float distance) { _minDistance = distance; }
    float getMinDistance() const { return _minDistance; }
    void setMaxDistance(float distance) { _maxDistance = distance; }
    float getMaxDistance() const { return _maxDistance; }

protected:
    PUParticleFollower() = default;

private:
    float _minDistance = 10.0f;
    float _maxDistance = 3.40282e38f;
    Vec3 _previousPosition;
    bool _first = false;
};

// Moves each particle along a spline once over its life.
class PUPathFollower : public PUAffector
{
public:
    [[nodiscard]] static PUPathFollower* create();

    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void addPoint(const Vec3& point) { _spline.addPoint(point); }
    void clearPoints() { _spline.clear(); }
    unsigned short getNumPoints() const { return _spline.getNumPoints(); }

protected:
    PUPathFollower() = default;

private:
    PUHermiteSpline _spline;
};

// Jitters directions (or positions) by up to the deviations, once per time step.
class PURandomiser : public PUAffector
{
public:
    [[nodiscard]] static PURandomiser* create();

    void preUpdateAffector(float deltaTime) override;
    void affectParticle(PUParticle3D* particle, float deltaTime) override;
    void postUpdateAffector(float deltaTime) override;
    void copyAttributesTo(PUAffector* affector) override;

    void setMaxDeviationX(float deviation) { _maxDeviationX = deviation; }
    void setMaxDeviationY(float deviation) { _maxDeviationY = deviation; }
    void setMaxDeviationZ(float deviation) { _maxDeviationZ = deviation; }
    Vec3 getMaxDeviation() const { return {_maxDeviationX, _maxDeviationY, _maxDeviationZ}; }
    // Also makes the next frame with particles an updating one.
    void setTimeStep(float timeStep);
    float getTimeStep() const { return _timeStep; }
    void setRandomDirection(bool randomDirection) { _randomDirection = randomDirection; }
    bool isRandomDirection() const { return _randomDirection; }

protected:
    PURandomiser() = default;

private:
    float _maxDeviationX = 0.0f;
    float _maxDeviationY = 0.0f;
    float _maxDeviationZ = 0.0f;
    float _timeSinceLastUpdate = 0.0f;
    float _timeStep = 0.0f;
    bool _randomDirection = true;
    bool _update = true;
};

// Settings only: particle speeds are not matched.
class PUVelocityMatchingAffector : public PUAffector
{
public:
    [[nodiscard]] static PUVelocityMatchingAffector* create();

    void copyAttributesTo(PUAffector* affector) override;

    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }

protected:
    PUVelocityMatchingAffector() = default;

private:
    float _radius = 100.0f;
};

class PUAlignAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUColorAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUFlockCenteringAffectorTranslator : public PUScriptTranslator
{
};

class PULineAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUParticleFollowerTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUPathFollowerTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PURandomiserTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUVelocityMatchingAffectorTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
