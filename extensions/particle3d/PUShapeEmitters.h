#pragma once

#include <vector>

#include "extensions/particle3d/PUEmitter.h"
#include "extensions/particle3d/PUScriptTranslator.h"

namespace kiln
{

// Emitters that place particles on or in a simple shape around their derived position. The random draws
// are those of PURandom: u for positions, the engine stream for the random circle angle.

// A uniform point in a box of the given size, centred on the emitter and turned with the technique.
class KLPUBoxEmitter : public PUEmitter
{
public:
    static constexpr float DEFAULT_SIZE = 100.0f;

    [[nodiscard]] static KLPUBoxEmitter* create();

    void initParticlePosition(PUParticle3D* particle) override;
    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    // Each also sets the half range of its axis.
    void setWidth(float width);
    void setHeight(float height);
    void setDepth(float depth);
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    float getDepth() const { return _depth; }

protected:
    KLPUBoxEmitter() = default;

private:
    float _width = DEFAULT_SIZE;
    float _height = DEFAULT_SIZE;
    float _depth = DEFAULT_SIZE;
    float _xRange = DEFAULT_SIZE * 0.5f;
    float _yRange = DEFAULT_SIZE * 0.5f;
    float _zRange = DEFAULT_SIZE * 0.5f;
};

// Points on a circle in the XZ plane of the orientation its normal gives, at random angles or stepping
// round; with auto direction, particles leave outward. A start only rewinds the angle (the emitter
// keeps the enabled state and burst it had).
class PUCircleEmitter : public PUEmitter
{
public:
    static constexpr float DEFAULT_RADIUS = 100.0f;
    static constexpr float DEFAULT_STEP = 0.1f;

    [[nodiscard]] static PUCircleEmitter* create();

    void notifyStart() override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }
    // Radians; also the angle every start returns to.
    void setCircleAngle(float angle);
    float getCircleAngle() const { return _circleAngle; }
    void setStep(float step) { _step = step; }
    float getStep() const { return _step; }
    void setRandom(bool random) { _random = random; }
    bool isRandom() const { return _random; }
    // Turns the circle from the XZ plane to the plane of the normal.
    void setNormal(const Vec3& normal);
    const Vec3& getNormal() const { return _normal; }
    const Quaternion& getCircleOrientation() const { return _orientation; }

protected:
    PUCircleEmitter() = default;

private:
    float _radius = DEFAULT_RADIUS;
    float _circleAngle = 0.0f;
    float _originalCircleAngle = 0.0f;
    float _step = DEFAULT_STEP;
    bool _random = true;
    Quaternion _orientation;
    Vec3 _normal;
    float _x = 0.0f;
    float _z = 0.0f;
};

// Points on the segment from the emitter to the emitter plus its (scaled) end: at random, or stepping
// along it by increments between the minimum and maximum, optionally deviating sideways.
class PULineEmitter : public PUEmitter
{
public:
    [[nodiscard]] static PULineEmitter* create();

    void notifyStart() override;
    void notifyRescaled(const Vec3& scale) override;
    unsigned int calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void setEnd(const Vec3& end);
    const Vec3& getEnd() const { return _end; }
    void setMaxDeviation(float maxDeviation);
    float getMaxDeviation() const { return _maxDeviation; }
    void setMinIncrement(float minIncrement);
    float getMinIncrement() const { return _minIncrement; }
    void setMaxIncrement(float maxIncrement);
    float getMaxIncrement() const { return _maxIncrement; }

protected:
    PULineEmitter() = default;

private:
    void randomPerpendicular();

    Vec3 _end;
    Vec3 _perpendicular;
    float _maxDeviation = 0.0f;
    float _minIncrement = 0.0f;
    float _maxIncrement = 0.0f;
    float _increment = 0.0f;
    float _length = 0.0f;
    bool _incrementsLeft = true;
    bool _first = true;
    Vec3 _scaledEnd;
    float _scaledMaxDeviation = 0.0f;
    float _scaledMinIncrement = 0.0f;
    float _scaledMaxIncrement = 0.0f;
    float _scaledLength = 0.0f;
};

// Emits from the emitter's derived position with the base direction.
class PUPointEmitter : public PUEmitter
{
public:
    [[nodiscard]] static PUPointEmitter* create();

    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

protected:
    PUPointEmitter() = default;
};

// Emits at the positions of its list (scaled, not turned): one at random (never the last of two or
// more), or each once per start in list order.
class PUPositionEmitter : public PUEmitter
{
public:
    [[nodiscard]] static PUPositionEmitter* create();

    void notifyStart() override;
    unsigned int calculateRequestedParticles(float timeElapsed) override;
    void initParticlePosition(PUParticle3D* particle) override;
    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void addPosition(const Vec3& position) { _positionList.push_back(position); }
    const std::vector<Vec3>& getPositions() const { return _positionList; }
    void removeAllPositions() { _positionList.clear(); }
    void setRandomized(bool randomized) { _randomized = randomized; }
    bool isRandomized() const { return _randomized; }

protected:
    PUPositionEmitter() = default;

private:
    std::vector<Vec3> _positionList;
    bool _randomized = true;
    unsigned int _index = 0;
};

// Points on a sphere round the emitter (a random point of the cube pushed onto it); with auto direction,
// particles leave straight out.
class PUSphereSurfaceEmitter : public PUEmitter
{
public:
    static constexpr float DEFAULT_RADIUS = 10.0f;

    [[nodiscard]] static PUSphereSurfaceEmitter* create();

    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    [[nodiscard]] PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;

    void setRadius(float radius) { _radius = radius; }
    float getRadius() const { return _radius; }

private:
    PUSphereSurfaceEmitter() = default;

    float _radius = DEFAULT_RADIUS;
    Vec3 _randomVector;
};

// The type translators: each reads its type's keywords from the emitter block.
class KLPUBoxEmitterTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUCircleEmitterTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PULineEmitterTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUPointEmitterTranslator : public PUScriptTranslator
{
};

class PUPositionEmitterTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

class PUSphereSurfaceEmitterTranslator : public PUScriptTranslator
{
public:
    bool translateChildProperty(PUScriptCompiler* compiler, PUAbstractNode* node) override;
};

} // namespace kiln
