#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/robin_map.h>

#include "engine/2d/Node.h"
#include "engine/2d/PlayableProtocol.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/Color.h"
#include "engine/base/Data.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/math/Rect.h"
#include "engine/renderer/RenderTypes.h"

namespace kiln
{

class ParticleBatchNode;
class Texture2D;

// ---- Emission masks ----------------------------------------------------------------------------------

// The opaque points of a mask image, in the units of its size, origin at a corner.
struct ParticleEmissionMaskDescriptor
{
    Vec2 size;
    std::vector<Vec2> points;
};

// Process-wide store of emission masks by id; created on first use, kept for the run.
class ParticleEmissionMaskCache : public Ref
{
public:
    static ParticleEmissionMaskCache* getInstance();
    // The mask stored under the id; an id never stored gets (and keeps) a 1 × 1 mask without points.
    const ParticleEmissionMaskDescriptor& getEmissionMask(std::uint32_t id);
    void addEmissionMask(std::uint32_t id, ParticleEmissionMaskDescriptor mask);

private:
    tsl::robin_map<std::uint32_t, ParticleEmissionMaskDescriptor> _masks;
};

// ---- The particle system -----------------------------------------------------------------------------

struct ParticleFrameDescriptor
{
    Rect rect; // pixels, origin at the image's top-left
    bool isRotated = false;
};

struct ParticleAnimationDescriptor
{
    float animationSpeed = 0.0f;
    float animationSpeedVariance = 0.0f;
    std::vector<std::uint16_t> animationIndices;
    bool reverseIndices = false;
};

// A 2D emitter: a fixed-capacity pool of particles in structure-of-arrays form (live particles in slots
// 0 .. count-1), emitted at a configured rate, moved every frame in gravity or radius mode and drawn by
// the quad subclass. Every random value comes from the system's own generator, so a seed and a
// configuration always give the same particles. In a batch node the quads live in the batch's atlas.
// Main thread only.
class ParticleSystem : public Node, public TextureProtocol, public PlayableProtocol
{
public:
    enum class Mode
    {
        GRAVITY = 0,
        RADIUS = 1,
    };
    enum class PositionType
    {
        FREE = 0,
        RELATIVE = 1,
        GROUPED = 2,
    };
    enum class ShapeType
    {
        POINT = 0,
        RECT = 1,
        RECT_TORUS = 2,
        CIRCLE = 3,
        TORUS = 4,
        ALPHA_MASK = 5,
    };
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1.0f;
    // Larger capacities are refused: no effect needs them, and a corrupt list must not allocate gigabytes.
    static constexpr int MAX_PARTICLES = 1 << 20;

    static constexpr BlendFunc BLEND_PREMULTIPLIED{backend::BlendFactor::ONE,
                                                   backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    static constexpr BlendFunc BLEND_ALPHA{backend::BlendFactor::SRC_ALPHA,
                                           backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    static constexpr BlendFunc BLEND_ADDITIVE{backend::BlendFactor::SRC_ALPHA, backend::BlendFactor::ONE};

    struct EmissionShape
    {
        ShapeType type = ShapeType::POINT;
        Vec2 innerPosition;
        Vec2 innerSize;
        Vec2 outerSize;
        float innerRadius = 0.0f;
        float outerRadius = 0.0f;
        float angle = 0.0f;
        float coverageAngle = 0.0f;
        float edgeBias = 0.0f;
        std::uint32_t fourccId = 0;
    };

    // The per-particle arrays. The always-present ones exist after init; the optional ones only when
    // their feature was allocated. A failed allocation leaves every array null.
    struct ParticleData
    {
        MallocPtr<float> posx, posy, startPosX, startPosY;
        MallocPtr<float> colorR, colorG, colorB, colorA;
        MallocPtr<float> deltaColorR, deltaColorG, deltaColorB, deltaColorA;
        MallocPtr<float> hue, sat, val;
        MallocPtr<float> opacityFadeInDelta, opacityFadeInLength;
        MallocPtr<float> scaleInDelta, scaleInLength;
        MallocPtr<float> size, deltaSize;
        MallocPtr<float> rotation, staticRotation, deltaRotation;
        MallocPtr<float> totalTimeToLive, timeToLive;
        MallocPtr<float> animTimeDelta, animTimeLength;
        MallocPtr<std::uint16_t> animIndex;
        MallocPtr<std::int16_t> animCellIndex;
        MallocPtr<std::uint32_t> atlasIndex;
        MallocPtr<float> dirX, dirY, radialAccel, tangentialAccel;
        MallocPtr<float> angle, degreesPerSecond, radius, deltaRadius;
        std::uint32_t maxCount = 0;

        [[nodiscard]] bool init(std::uint32_t count);
        void release();
        void copyParticle(std::uint32_t to, std::uint32_t from);
        // The four animation arrays, for `count` particles; false (and none of them) on failure.
        [[nodiscard]] bool animationAllocate(std::uint32_t count);
        [[nodiscard]] bool hsvAllocate(std::uint32_t count);
        [[nodiscard]] bool opacityFadeInAllocate(std::uint32_t count);
        [[nodiscard]] bool scaleInAllocate(std::uint32_t count);
    };

    // The system's random generator.
    struct Random
    {
        std::uint32_t x = 0, y = 0, z = 0, w = 0, carry = 0, k = 0, m = 0, seed = 0;

        void setSeed(std::uint32_t value);
        std::uint32_t next();
        float rand01() { return static_cast<float>(next()) / 4294967296.0f; }
        float rand11() { return static_cast<float>(next()) / 2147483648.0f - 1.0f; }
    };

    ~ParticleSystem() override;

    bool init() override;
    // False when the arrays cannot be allocated (the system is then unusable).
    [[nodiscard]] virtual bool initWithTotalParticles(int numberOfParticles);
    // Reads a particle property list; false when it cannot be used (see the loader's comment).
    [[nodiscard]] bool initWithFile(std::string_view plistFile);
    [[nodiscard]] bool initWithDictionary(const ValueMap& dictionary, std::string_view directory);

    // Creates particles at the end of the live range (-1: choose the animation automatically).
    void addParticles(int count, int animationIndex = -1, int animationCellIndex = -1);
    void update(float dt) override;
    virtual void updateWithNoTime() { update(0.0f); }
    virtual void updateParticleQuads() {}
    virtual void postStep() {}

    void onEnter() override;
    void onExit() override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    using Node::setScale;
    void setRotation(float rotation) override;

    virtual void resetSystem();
    virtual void stopSystem();
    void start() override { resetSystem(); }
    void stop() override { stopSystem(); }
    virtual bool isActive() const { return _isActive; }
    bool isFull() const { return _particleCount == _totalParticles; }
    virtual bool isPaused() const { return _paused; }
    virtual void pauseEmissions() { _paused = true; }
    virtual void resumeEmissions() { _paused = false; }
    virtual bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool autoRemove) { _isAutoRemoveOnFinish = autoRemove; }
    virtual float getFixedFPS() const { return _fixedFPS; }
    virtual void setFixedFPS(float fps) { _fixedFPS = fps; }
    virtual float getTimeScale() const { return _timeScale; }
    virtual void setTimeScale(float scale) { _timeScale = scale; }

    // Gravity-mode and radius-mode parameters; either mode's may be set whatever the emitter mode.
    virtual const Vec2& getGravity() const { return _gravity; }
    virtual void setGravity(const Vec2& gravity) { _gravity = gravity; }
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float speed) { _speed = speed; }
    virtual float getSpeedVar() const { return _speedVar; }
    virtual void setSpeedVar(float speedVar) { _speedVar = speedVar; }
    virtual float getTangentialAccel() const { return _tangentialAccel; }
    virtual void setTangentialAccel(float accel) { _tangentialAccel = accel; }
    virtual float getTangentialAccelVar() const { return _tangentialAccelVar; }
    virtual void setTangentialAccelVar(float accelVar) { _tangentialAccelVar = accelVar; }
    virtual float getRadialAccel() const { return _radialAccel; }
    virtual void setRadialAccel(float accel) { _radialAccel = accel; }
    virtual float getRadialAccelVar() const { return _radialAccelVar; }
    virtual void setRadialAccelVar(float accelVar) { _radialAccelVar = accelVar; }
    virtual bool getRotationIsDir() const { return _rotationIsDir; }
    virtual void setRotationIsDir(bool rotationIsDir) { _rotationIsDir = rotationIsDir; }
    virtual float getStartRadius() const { return _startRadius; }
    virtual void setStartRadius(float radius) { _startRadius = radius; }
    virtual float getStartRadiusVar() const { return _startRadiusVar; }
    virtual void setStartRadiusVar(float radiusVar) { _startRadiusVar = radiusVar; }
    virtual float getEndRadius() const { return _endRadius; }
    virtual void setEndRadius(float radius) { _endRadius = radius; }
    virtual float getEndRadiusVar() const { return _endRadiusVar; }
    virtual void setEndRadiusVar(float radiusVar) { _endRadiusVar = radiusVar; }
    virtual float getRotatePerSecond() const { return _rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { _rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() const { return _rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float degreesVar) { _rotatePerSecondVar = degreesVar; }

    // How live particles follow the emitter when it moves.
    virtual PositionType getPositionType() const { return _positionType; }
    virtual void setPositionType(PositionType type) { _positionType = type; }
    virtual int getTotalParticles() const { return _totalParticles; }
    virtual void setTotalParticles(int totalParticles) { _totalParticles = totalParticles; }
    int getParticleCount() const { return _particleCount; }

    // The batch whose atlas holds the quads (not retained: the batch is the parent), or null.
    virtual ParticleBatchNode* getBatchNode() const { return _batchNode; }
    virtual void setBatchNode(ParticleBatchNode* batchNode);
    // First quad of this system in the batch's atlas.
    int getAtlasIndex() const { return _atlasIndex; }

    // Texture and blending. The texture is retained.
    Texture2D* getTexture() const override { return _texture.get(); }
    void setTexture(Texture2D* texture) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override;
    virtual bool isBlendAdditive() const { return _blendFunc == BLEND_ADDITIVE; }
    virtual void setBlendAdditive(bool additive);
    void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // Emission shapes (keys 0 .. count-1) and animation descriptors.
    void setEmissionShapes(bool enabled) { _isEmissionShapes = enabled; }
    void addEmissionShape(const EmissionShape& shape);
    void setAnimationDescriptor(std::uint16_t key, const ParticleAnimationDescriptor& descriptor);
    void setAnimationIndex(std::uint16_t cell, const Rect& rect, bool rotated = false);
    void setAnimationFlags(bool life, bool emitter, bool loop);
    void setAnimIndexCount(int count) { _animIndexCount = count; }
    // Optional per-particle features; false when their arrays cannot be allocated.
    [[nodiscard]] bool enableHSV(const HSV& base, const HSV& variance);
    [[nodiscard]] bool enableFadeIn(float time, float variance);
    [[nodiscard]] bool enableScaleIn(float time, float variance);

    Random& getRandom() { return _rng; }
    static std::vector<ParticleSystem*>& getInstances() { return s_instances; }
    static float getTotalParticleCountFactor() { return s_totalParticleCountFactor; }

    // The rest of the configuration: plain fields, as the loaders and the quad renderer read them.
    const ParticleData& getParticleData() const { return _particleData; }

    bool _isAnimAllocated = false;
    bool _isHSVAllocated = false;
    bool _isOpacityFadeInAllocated = false;
    bool _isScaleInAllocated = false;
    std::string _plistFile;
    float _elapsed = 0.0f;

    std::string _configName;
    float _emitCounter = 0.0f;
    bool _transformSystemDirty = false;
    int _allocatedParticles = 0;
    int _particleCount = 0;
    float _duration = 0.0f;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _life = 0.0f, _lifeVar = 0.0f, _angle = 0.0f, _angleVar = 0.0f;
    Mode _emitterMode = Mode::GRAVITY;
    float _startSize = 0.0f, _startSizeVar = 0.0f, _endSize = 0.0f, _endSizeVar = 0.0f;
    Color4F _startColor{0, 0, 0, 0}, _startColorVar{0, 0, 0, 0}, _endColor{0, 0, 0, 0},
        _endColorVar{0, 0, 0, 0};
    HSV _hsv{0, 1, 1, 1}, _hsvVar{0, 0, 0, 1};
    float _startSpin = 0.0f, _startSpinVar = 0.0f, _endSpin = 0.0f, _endSpinVar = 0.0f;
    float _spawnAngle = 0.0f, _spawnAngleVar = 0.0f;
    float _fadeInTime = 0.0f, _fadeInTimeVar = 0.0f, _scaleInTime = 0.0f, _scaleInTimeVar = 0.0f;
    float _emissionRate = 0.0f;
    bool _opacityModifyRGB = false;
    bool _isLifeAnimated = false, _isEmitterAnimated = false, _isLoopAnimated = false;
    int _animIndexCount = 0;
    bool _isAnimationReverse = false;
    tsl::robin_map<std::uint16_t, ParticleFrameDescriptor> _animationIndices;
    tsl::robin_map<std::uint16_t, ParticleAnimationDescriptor> _animations;
    std::vector<std::uint16_t> _randomAnimations;
    bool _animationTimescaleInd = false;
    int _yCoordFlipped = 1;
    bool _isEmissionShapes = false;
    tsl::robin_map<std::uint16_t, EmissionShape> _emissionShapes;
    PositionType _positionType = PositionType::FREE;
    float _fixedFPSDelta = 0.0f;
    bool _sourcePositionCompatible = true;

protected:
    friend class ParticleBatchNode;

    ParticleSystem();

    // Placed by the batch: the system's quads are the atlas quads [index, index + length).
    void setAtlasRun(int index, int length);
    // atlasIndex[i] = i for the slots of the capacity.
    void numberAtlasSlots();
    // The system's quads in the batch atlas (null outside a batch or without a run), `_atlasRunLength` of
    // them.
    TexturedQuad* batchQuads() const;

    // The emission rate a capacity and a life give: 0 (no emission) for a life that is not positive.
    float emissionRateFor(int totalParticles) const;
    virtual void updateBlendFunc();
    Vec2 shapePosition(const EmissionShape& shape);
    void emitPositions(std::uint32_t start, std::uint32_t end);

    bool _isAutoRemoveOnFinish = false;
    // Gravity mode.
    Vec2 _gravity;
    float _speed = 0.0f, _speedVar = 0.0f;
    float _tangentialAccel = 0.0f, _tangentialAccelVar = 0.0f;
    float _radialAccel = 0.0f, _radialAccelVar = 0.0f;
    bool _rotationIsDir = false;
    // Radius mode.
    float _startRadius = 0.0f, _startRadiusVar = 0.0f, _endRadius = 0.0f, _endRadiusVar = 0.0f;
    float _rotatePerSecond = 0.0f, _rotatePerSecondVar = 0.0f;
    ParticleBatchNode* _batchNode = nullptr;
    int _atlasIndex = 0;
    int _atlasRunLength = 0; // quads of the run the batch gave this system
    bool _isActive = true;
    int _totalParticles = 0;
    bool _paused = false;
    float _timeScale = 1.0f;
    float _fixedFPS = 0.0f;

    ParticleData _particleData;
    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc = BLEND_PREMULTIPLIED;
    Random _rng;

    static std::vector<ParticleSystem*> s_instances;
    static float s_totalParticleCountFactor;
};

} // namespace kiln
