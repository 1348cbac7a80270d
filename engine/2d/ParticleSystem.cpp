// The particle system: its per-particle arrays, generator, configuration and lifecycle, the emission of
// new particles (one loop per attribute over the new slots, every draw in a fixed order), the per-frame
// step and the property-list loader. Nothing here allocates per frame; only capacity changes and the
// optional feature arrays allocate, and a failed allocation leaves the system as it was. Missing
// animation descriptors and masks without points are skipped, never thrown out of a frame.
#include "engine/2d/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/TextureFiles.h"
#include "engine/base/Base64.h"
#include "engine/base/BaseUtils.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace
{
constexpr kiln::Logger logger{"PARTICLE"};
} // namespace

namespace kiln
{

// Systems between onEnter and onExit. An entry goes with a reference taken in onEnter, so a listed
// system stays alive.
std::vector<ParticleSystem*> ParticleSystem::s_instances;
// Scales how many particles may live at once: 0.5 with a total of 300 allows 150. The arrays keep
// their full size, and a factor above 1 is still held to the allocated count.
float ParticleSystem::s_totalParticleCountFactor = 1.0f;

namespace
{

// Pi / 180, so 90 degrees become about 1.5708.
constexpr float kDegToRad = 0.017453292f;

// Gives up the old block even when the new one cannot be had, so a failure leaves the array null.
template <typename T> bool allocate(MallocPtr<T>& array, std::uint32_t count)
{
    array = allocateBlock<T>(count);
    return array != nullptr;
}

// The point turned counter-clockwise about the origin.
Vec2 rotated(const Vec2& point, float radians)
{
    // A quarter turn takes (0, 1) to (-1, 0): c is 0 and s is 1.
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vec2(point.x * c - point.y * s, point.x * s + point.y * c);
}

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

// ---- Emission masks ----------------------------------------------------------------------------------

ParticleEmissionMaskCache* ParticleEmissionMaskCache::getInstance()
{
    // Held by a plain pointer, so no destructor runs at program exit and a late caller still finds
    // the cache.
    static ParticleEmissionMaskCache* instance = new ParticleEmissionMaskCache();
    return instance;
}

const ParticleEmissionMaskDescriptor& ParticleEmissionMaskCache::getEmissionMask(std::uint32_t id)
{
    // An unknown id is entered with a size of 1 by 1 and no points, so a lookup can change the
    // map. shapePosition places particles at the shape's centre for such a mask, and a later
    // addEmissionMask replaces the entry.
    auto it = _masks.find(id);
    if (it == _masks.end())
        it = _masks.emplace(id, ParticleEmissionMaskDescriptor{Vec2(1, 1), {}}).first;
    return it->second;
}

void ParticleEmissionMaskCache::addEmissionMask(std::uint32_t id, ParticleEmissionMaskDescriptor mask)
{
    _masks[id] = std::move(mask);
}

// ---- Particle data ------------------------------------------------------------------------------------

bool ParticleSystem::ParticleData::init(std::uint32_t count)
{
    // The old arrays go first, the optional ones included, so two full sets are not held at once.
    // The optional ones are made by their own methods below.
    release();
    maxCount = count;
    const bool ok =
        allocate(posx, count) && allocate(posy, count) && allocate(startPosX, count) &&
        allocate(startPosY, count) && allocate(colorR, count) && allocate(colorG, count) &&
        allocate(colorB, count) && allocate(colorA, count) && allocate(deltaColorR, count) &&
        allocate(deltaColorG, count) && allocate(deltaColorB, count) && allocate(deltaColorA, count) &&
        allocate(size, count) && allocate(deltaSize, count) && allocate(rotation, count) &&
        allocate(staticRotation, count) && allocate(deltaRotation, count) &&
        allocate(totalTimeToLive, count) && allocate(timeToLive, count) && allocate(atlasIndex, count) &&
        allocate(dirX, count) && allocate(dirY, count) && allocate(radialAccel, count) &&
        allocate(tangentialAccel, count) && allocate(angle, count) && allocate(degreesPerSecond, count) &&
        allocate(radius, count) && allocate(deltaRadius, count);
    // The chain stops at the first failure; releasing here frees the arrays made before it, so the
    // set exists whole or not at all.
    if (!ok)
        release();
    return ok;
}

void ParticleSystem::ParticleData::release()
{
    *this = ParticleData();
}

// Makes a group of arrays whole or not at all, which lets a single flag in the system stand for
// the group. The three methods after it work the same way.
bool ParticleSystem::ParticleData::animationAllocate(std::uint32_t count)
{
    if (allocate(animTimeLength, count) && allocate(animTimeDelta, count) && allocate(animIndex, count) &&
        allocate(animCellIndex, count))
        return true;
    animTimeLength.reset();
    animTimeDelta.reset();
    animIndex.reset();
    animCellIndex.reset();
    return false;
}

bool ParticleSystem::ParticleData::hsvAllocate(std::uint32_t count)
{
    if (allocate(hue, count) && allocate(sat, count) && allocate(val, count))
        return true;
    hue.reset();
    sat.reset();
    val.reset();
    return false;
}

bool ParticleSystem::ParticleData::opacityFadeInAllocate(std::uint32_t count)
{
    if (allocate(opacityFadeInDelta, count) && allocate(opacityFadeInLength, count))
        return true;
    opacityFadeInDelta.reset();
    opacityFadeInLength.reset();
    return false;
}

bool ParticleSystem::ParticleData::scaleInAllocate(std::uint32_t count)
{
    if (allocate(scaleInDelta, count) && allocate(scaleInLength, count))
        return true;
    scaleInDelta.reset();
    scaleInLength.reset();
    return false;
}

void ParticleSystem::ParticleData::copyParticle(std::uint32_t to, std::uint32_t from)
{
    // The particle moves as a whole: a per-particle array left out here would keep the dead
    // particle's value in the slot. New arrays have to be added to this list.
    for (MallocPtr<float>* array : {&posx,
                                    &posy,
                                    &startPosX,
                                    &startPosY,
                                    &colorR,
                                    &colorG,
                                    &colorB,
                                    &colorA,
                                    &deltaColorR,
                                    &deltaColorG,
                                    &deltaColorB,
                                    &deltaColorA,
                                    &size,
                                    &deltaSize,
                                    &rotation,
                                    &staticRotation,
                                    &deltaRotation,
                                    &totalTimeToLive,
                                    &timeToLive,
                                    &dirX,
                                    &dirY,
                                    &radialAccel,
                                    &tangentialAccel,
                                    &angle,
                                    &degreesPerSecond,
                                    &radius,
                                    &deltaRadius})
        array->get()[to] = array->get()[from];
    atlasIndex.get()[to] = atlasIndex.get()[from];
    // A group that was not allocated has null arrays and is skipped, here and in the blocks below.
    if (hue && sat && val)
    {
        hue.get()[to] = hue.get()[from];
        sat.get()[to] = sat.get()[from];
        val.get()[to] = val.get()[from];
    }
    if (opacityFadeInDelta && opacityFadeInLength)
    {
        opacityFadeInDelta.get()[to] = opacityFadeInDelta.get()[from];
        opacityFadeInLength.get()[to] = opacityFadeInLength.get()[from];
    }
    if (scaleInDelta && scaleInLength)
    {
        scaleInDelta.get()[to] = scaleInDelta.get()[from];
        scaleInLength.get()[to] = scaleInLength.get()[from];
    }
    if (animTimeDelta && animTimeLength && animIndex && animCellIndex)
    {
        animTimeDelta.get()[to] = animTimeDelta.get()[from];
        animTimeLength.get()[to] = animTimeLength.get()[from];
        animIndex.get()[to] = animIndex.get()[from];
        animCellIndex.get()[to] = animCellIndex.get()[from];
    }
}

// ---- Random generator ---------------------------------------------------------------------------------

void ParticleSystem::Random::setSeed(std::uint32_t value)
{
    // The or-ed bits keep each word from being zero, which y depends on, since shifting and xoring
    // 0 yields 0 again. A seed of 0 gives 1, 2, 4 and 8.
    seed = value;
    x = value | 1u;
    y = value | 2u;
    z = value | 4u;
    w = value | 8u;
    carry = 0;
}

// Adds up three small generators: a linear congruential one in x, a xorshift in y and an
// add-with-carry one in z and w. Overflow wraps, as unsigned arithmetic defines. After setSeed(0)
// the first call sums 81414, 540738 and 20 to 622172.
std::uint32_t ParticleSystem::Random::next()
{
    x = x * 69069u + 12345u;
    y ^= y << 13;
    y ^= y >> 17;
    y ^= y << 5;
    // Taken from the old z, w and carry, so it has to stay ahead of the lines that replace them.
    k = (w >> 3) + (z >> 2) + (carry >> 2);
    m = z + w + w + carry;
    z = w;
    w = m;
    carry = k >> 30;
    return x + y + m;
}

// ---- Lifecycle ----------------------------------------------------------------------------------------

ParticleSystem::ParticleSystem()
{
    // The seed counts whole seconds, so systems constructed within the same second start with the
    // same sequence.
    _rng.setSeed(static_cast<std::uint32_t>(utils::millisecondsNow() / 1000));
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init()
{
    return initWithTotalParticles(150);
}

// Sets the capacity and puts the basic settings back to their defaults, so configuration has to
// follow this call, as it does in initWithDictionary.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    _totalParticles = numberOfParticles;
    _particleData.release();
    const auto count = static_cast<std::uint32_t>(std::max(numberOfParticles, 0));
    // The range is tested before the allocation and the chain stops there, so an oversized count
    // does not reach the arrays.
    if (numberOfParticles < 0 || numberOfParticles > MAX_PARTICLES || !_particleData.init(count))
    {
        // The requested total stays in _totalParticles, but an allocated count of 0 makes
        // addParticles emit nothing.
        logger.error("{} particles cannot be allocated", numberOfParticles);
        _allocatedParticles = 0;
        return false;
    }
    _allocatedParticles = numberOfParticles;
    _isActive = true;
    _blendFunc = BLEND_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    _transformSystemDirty = false;
    // The slot numbers were in the arrays just released, so a system in a batch has to write them
    // again.
    if (_batchNode != nullptr)
        numberAtlasSlots();
    return true;
}

void ParticleSystem::numberAtlasSlots()
{
    // Slots are numbered from 0 within the system's own run. The run's start is added in
    // batchQuads, so moving the run does not call for new numbers.
    std::uint32_t* slots = _particleData.atlasIndex.get();
    const int count = std::min(_totalParticles, _allocatedParticles);
    for (int i = 0; i < count; ++i)
        slots[i] = static_cast<std::uint32_t>(i);
}

// Leaving clears the run, which makes batchQuads return null. Joining leaves the run alone,
// because the batch's packRuns has set it before this call.
void ParticleSystem::setBatchNode(ParticleBatchNode* batchNode)
{
    if (_batchNode == batchNode)
        return;
    _batchNode = batchNode;
    if (batchNode == nullptr)
        setAtlasRun(0, 0);
    else if (_totalParticles > 0)
        numberAtlasSlots();
}

void ParticleSystem::setAtlasRun(int index, int length)
{
    _atlasIndex = index;
    _atlasRunLength = length;
}

TexturedQuad* ParticleSystem::batchQuads() const
{
    // Null stands for a system outside a batch, a run without length or a batch without an atlas.
    // The pointer is worked out at each call because packing can move the run and resize the
    // atlas; it should not be kept.
    if (_batchNode == nullptr || _atlasRunLength <= 0 || _batchNode->getTextureAtlas() == nullptr)
        return nullptr;
    return _batchNode->getTextureAtlas()->getQuads() + _atlasIndex;
}

float ParticleSystem::emissionRateFor(int totalParticles) const
{
    // A life that is not positive would give an infinite (or undefined) rate: no emission instead.
    if (!(_life > 0.0f))
        return 0.0f;
    // 150 particles that live 3 s give 50 a second, the rate at which births replace deaths at
    // full count.
    return static_cast<float>(totalParticles) / _life;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdateWithPriority(1);
    s_instances.push_back(this);
    retain();
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
    // The release is tied to finding the entry, so it matches the retain of onEnter. It comes last
    // because it may destroy the system.
    auto it = std::find(s_instances.begin(), s_instances.end(), this);
    if (it != s_instances.end())
    {
        s_instances.erase(it);
        release();
    }
}

void ParticleSystem::setScaleX(float scaleX)
{
    // Stays set until update has rebuilt the quads and clears it. The other transform setters
    // below do the same.
    _transformSystemDirty = true;
    Node::setScaleX(scaleX);
}

void ParticleSystem::setScaleY(float scaleY)
{
    _transformSystemDirty = true;
    Node::setScaleY(scaleY);
}

void ParticleSystem::setScale(float scale)
{
    _transformSystemDirty = true;
    Node::setScale(scale);
}

void ParticleSystem::setRotation(float rotation)
{
    _transformSystemDirty = true;
    Node::setRotation(rotation);
}

void ParticleSystem::resetSystem()
{
    _isActive = true;
    _elapsed = 0.0f;
    // The particles are not dropped here: a life of 0 lets the removal pass of the next step take
    // them out. Until then they still take up places, so the emission of that step sees them in
    // the count.
    for (int i = 0; i < _particleCount; ++i)
        _particleData.timeToLive.get()[i] = 0.0f;
}

// Ends emission only; live particles go on until their time is up. With the counter at 0, a later
// resetSystem does not begin with particles saved up from before.
void ParticleSystem::stopSystem()
{
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

// ---- Texture and blending -----------------------------------------------------------------------------

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (_texture.get() == texture)
        return;
    _texture.reset(texture);
    // Premultiplied alpha may differ from the old texture's, so the blend pair is settled again.
    updateBlendFunc();
}

void ParticleSystem::setBlendFunc(const BlendFunc& blendFunc)
{
    if (_blendFunc == blendFunc)
        return;
    _blendFunc = blendFunc;
    updateBlendFunc();
}

// Settles the blend pair against the texture: the premultiplied pair on a texture without
// premultiplied alpha turns into BLEND_ALPHA, and other pairs stay as given. Without a texture
// nothing is decided, and setTexture calls this again once there is one.
void ParticleSystem::updateBlendFunc()
{
    if (!_texture)
        return;
    _opacityModifyRGB = false;
    if (_blendFunc == BLEND_PREMULTIPLIED)
    {
        if (_texture->hasPremultipliedAlpha())
            _opacityModifyRGB = true;
        else
            _blendFunc = BLEND_ALPHA;
    }
}

// Turning it off goes back to the pair that suits the texture. With no texture yet the
// premultiplied pair is taken, which setTexture corrects later if needed.
void ParticleSystem::setBlendAdditive(bool additive)
{
    if (additive)
        _blendFunc = BLEND_ADDITIVE;
    else if (_texture && !_texture->hasPremultipliedAlpha())
        _blendFunc = BLEND_ALPHA;
    else
        _blendFunc = BLEND_PREMULTIPLIED;
}

// ---- Optional features --------------------------------------------------------------------------------

void ParticleSystem::addEmissionShape(const EmissionShape& shape)
{
    // Keys run 0, 1, 2 and so on without gaps, which emitPositions relies on when it picks a key
    // by random number.
    _emissionShapes[static_cast<std::uint16_t>(_emissionShapes.size())] = shape;
}

void ParticleSystem::setAnimationDescriptor(std::uint16_t key, const ParticleAnimationDescriptor& descriptor)
{
    _animations[key] = descriptor;
    // The key list for random picks is a cache; once empty, it is built again by addParticles with
    // the new key in it.
    _randomAnimations.clear();
}

void ParticleSystem::setAnimationIndex(std::uint16_t cell, const Rect& rect, bool rotated)
{
    _animationIndices[cell] = ParticleFrameDescriptor{rect, rotated};
}

void ParticleSystem::setAnimationFlags(bool life, bool emitter, bool loop)
{
    _isLifeAnimated = life;
    _isEmitterAnimated = emitter;
    _isLoopAnimated = loop;
    // Allocated once and sized by the capacity, not by the live count. Switching the flags off
    // keeps the arrays; if the allocation fails, _isAnimAllocated stays false and update skips the
    // animation.
    if ((life || emitter || loop) && !_isAnimAllocated)
        _isAnimAllocated = _particleData.animationAllocate(_particleData.maxCount);
}

// Sized by maxCount, so the system has to be initialised first. On failure the values stay set,
// but the flag is false and emission leaves the arrays alone. enableFadeIn and enableScaleIn
// follow the same plan.
bool ParticleSystem::enableHSV(const HSV& base, const HSV& variance)
{
    _hsv = base;
    _hsvVar = variance;
    _isHSVAllocated = _particleData.hsvAllocate(_particleData.maxCount);
    return _isHSVAllocated;
}

bool ParticleSystem::enableFadeIn(float time, float variance)
{
    _fadeInTime = time;
    _fadeInTimeVar = variance;
    _isOpacityFadeInAllocated = _particleData.opacityFadeInAllocate(_particleData.maxCount);
    return _isOpacityFadeInAllocated;
}

bool ParticleSystem::enableScaleIn(float time, float variance)
{
    _scaleInTime = time;
    _scaleInTimeVar = variance;
    _isScaleInAllocated = _particleData.scaleInAllocate(_particleData.maxCount);
    return _isScaleInAllocated;
}

// ---- Emission -----------------------------------------------------------------------------------------

Vec2 ParticleSystem::shapePosition(const EmissionShape& shape)
{
    // The result is the source position plus the shape's own offset plus a random part. Shapes use
    // up different numbers of draws, so changing one shifts what later particles get from the same
    // seed.
    const Vec2 centre = _sourcePosition + shape.innerPosition;
    switch (shape.type)
    {
    case ShapeType::POINT:
        return centre;
    case ShapeType::RECT:
    {
        // Sizes are full widths: with 100 and a draw of 1, x lies 50 from the centre.
        const float x = centre.x + shape.innerSize.x * 0.5f * _rng.rand11();
        const float y = centre.y + shape.innerSize.y * 0.5f * _rng.rand11();
        return Vec2(x, y);
    }
    case ShapeType::RECT_TORUS:
    {
        // Six draws are taken up front, so both ways out use the same number. Sizes between inner
        // and outer put the point in the band: inner 100 by 60, outer 200 by 100 and both u at 0.5
        // give ex 150 and ey 80.
        const float u1 = _rng.rand01();
        const float u2 = _rng.rand01();
        const float s1 = _rng.rand11();
        const float s2 = _rng.rand11();
        const float c = _rng.rand11();
        const float t = _rng.rand11();
        float ex = shape.innerSize.x + (shape.outerSize.x - shape.innerSize.x) * u1;
        float ey = shape.innerSize.y + (shape.outerSize.y - shape.innerSize.y) * u2;
        if (s1 < 0.0f)
            ex = -ex;
        if (s2 < 0.0f)
            ey = -ey;
        // c chooses the sides: at 0 or more x stays in the band and t spreads y, below 0 the roles
        // change. With ex 150, ey 80 and t -0.5 the offset is (75, -20).
        if (c >= 0.0f)
            return centre + Vec2(ex * 0.5f, ey * 0.5f * t);
        return centre + Vec2(ex * 0.5f * t, ey * 0.5f);
    }
    case ShapeType::CIRCLE:
    case ShapeType::TORUS:
    {
        const float u = _rng.rand01();
        // An edgeBias of 1 spreads the draw evenly along the radius, and a larger one pushes it
        // outwards: a draw of 0.25 with bias 2 gives 0.5.
        const float f = std::pow(u, 1.0f / shape.edgeBias);
        // For the torus the terms reduce to inner + f × (outer - inner): radii 40 and 100 with f
        // 0.5 give 30 + 100 - 60 = 70.
        const float r = shape.type == ShapeType::CIRCLE
                            ? shape.innerRadius * f
                            : f * (shape.outerRadius - shape.innerRadius) + shape.outerRadius -
                                  (shape.outerRadius - shape.innerRadius);
        // Angles start at straight up and grow clockwise, hence the minus sign: rotated turns the
        // other way. A coverage of 90 reaches 45 degrees to either side of the angle.
        const float turn = -(shape.angle + shape.coverageAngle * 0.5f * _rng.rand11()) * kDegToRad;
        const Vec2 point = rotated(Vec2(0.0f, r), turn);
        // Halved like the rectangle sizes, so a radius value of 70 puts the point 35 from the
        // centre.
        return centre + point * 0.5f;
    }
    case ShapeType::ALPHA_MASK:
    {
        const ParticleEmissionMaskDescriptor& mask =
            ParticleEmissionMaskCache::getInstance()->getEmissionMask(shape.fourccId);
        // A mask without points has nothing to pick: the particle starts at the shape's centre.
        if (mask.points.empty() || mask.size.x == 0.0f || mask.size.y == 0.0f)
            return centre;
        // The index is capped at n - 1 for a draw of exactly 1, which would otherwise point past
        // the end.
        const auto n = static_cast<std::uint32_t>(mask.points.size());
        const Vec2& p =
            mask.points[std::min(n - 1, static_cast<std::uint32_t>(_rng.rand01() * static_cast<float>(n)))];
        // Measures the point from the mask's centre as a share of its size: x 48 in a mask 64 wide
        // gives (48 - 32) / 64 = 0.25.
        const Vec2 q((p.x - mask.size.x * 0.5f) / mask.size.x, (p.y - mask.size.y * 0.5f) / mask.size.y);
        // A zero innerSize means the mask's own size. outerSize works as a factor: 2 × 64 × 0.25
        // puts the point 32 to the right before the turn.
        const Vec2 s = shape.innerSize == Vec2::ZERO ? mask.size : shape.innerSize;
        const Vec2 offset(shape.outerSize.x * s.x * q.x, shape.outerSize.y * s.y * q.y);
        return centre + rotated(offset, -shape.angle * kDegToRad);
    }
    }
    return centre;
}

void ParticleSystem::emitPositions(std::uint32_t start, std::uint32_t end)
{
    ParticleData& d = _particleData;
    if (!_isEmissionShapes)
    {
        // The x draws come before the y draws, while the fallback for an empty shape list
        // alternates between them. Joining the two loops would change the positions that a seed
        // gives.
        for (std::uint32_t i = start; i < end; ++i)
            d.posx.get()[i] = _sourcePosition.x + _posVar.x * _rng.rand11();
        for (std::uint32_t i = start; i < end; ++i)
            d.posy.get()[i] = _sourcePosition.y + _posVar.y * _rng.rand11();
        return;
    }
    for (std::uint32_t i = start; i < end; ++i)
    {
        if (_emissionShapes.empty())
        {
            d.posx.get()[i] = _sourcePosition.x + _posVar.x * _rng.rand11();
            d.posy.get()[i] = _sourcePosition.y + _posVar.y * _rng.rand11();
            continue;
        }
        const float count = static_cast<float>(_emissionShapes.size());
        // Three shapes and a draw of 1 give min(3, 2) = 2, so the key does not run past the last
        // shape.
        const auto key =
            static_cast<std::uint16_t>(static_cast<int>(std::min(_rng.rand01() * count, count - 1.0f)));
        auto it = _emissionShapes.find(key);
        if (it == _emissionShapes.end())
            it = _emissionShapes.emplace(key, EmissionShape()).first;
        const Vec2 position = shapePosition(it->second);
        d.posx.get()[i] = position.x;
        d.posy.get()[i] = position.y;
    }
}

// Fills the slots from the old count up to the new one, attribute by attribute. The life comes
// first because later rates are divided by it. An index of -1 means that the caller names no
// animation or cell.
void ParticleSystem::addParticles(int count, int animationIndex, int animationCellIndex)
{
    if (_paused)
        return;
    const int allowed = static_cast<int>(static_cast<float>(_totalParticles) * s_totalParticleCountFactor);
    const int old = _particleCount;
    // The free room caps the request: 75 allowed, 70 alive and 10 asked for give 5. When the
    // allowed number has dropped below the live count, n is negative and the next line cuts
    // particles off the end.
    const int n = std::min(std::min(allowed, _allocatedParticles) - old, count);
    _particleCount = std::max(old + n, 0);
    // With _animIndexCount at 0 both indices become -1, the same as none given.
    animationIndex = std::min(_animIndexCount - 1, animationIndex);
    animationCellIndex = std::min(_animIndexCount - 1, animationCellIndex);
    if (n <= 0)
        return;
    const auto start = static_cast<std::uint32_t>(old);
    const auto end = static_cast<std::uint32_t>(_particleCount);
    ParticleData& d = _particleData;
    Random& rng = _rng;

    for (std::uint32_t i = start; i < end; ++i)
    {
        const float life = std::max(0.0f, _life + _lifeVar * rng.rand11());
        d.totalTimeToLive.get()[i] = life;
        d.timeToLive.get()[i] = life;
    }

    emitPositions(start, end);

    if (animationIndex != -1 || animationCellIndex != -1)
    {
        if (!_isAnimAllocated)
            _isAnimAllocated = d.animationAllocate(d.maxCount);
    }
    if (_isAnimAllocated)
    {
        for (std::uint32_t i = start; i < end; ++i)
            d.animCellIndex.get()[i] =
                static_cast<std::int16_t>(animationCellIndex != -1 ? animationCellIndex : -1);
        if (animationIndex != -1)
        {
            // Looked up once for the whole group of new particles. Without a descriptor the length
            // is 0 and no random number is drawn.
            auto it = _animations.find(static_cast<std::uint16_t>(animationIndex));
            for (std::uint32_t i = start; i < end; ++i)
            {
                d.animIndex.get()[i] = static_cast<std::uint16_t>(animationIndex);
                d.animTimeLength.get()[i] =
                    it == _animations.end()
                        ? 0.0f
                        : it->second.animationSpeed + it->second.animationSpeedVariance * rng.rand11();
            }
        }
    }
    if (_isAnimAllocated && (_isLifeAnimated || _isEmitterAnimated || _isLoopAnimated))
    {
        // A random cell is chosen just when the caller gave none. The cap covers a draw of 1, and
        // with no cells the result is -1.
        if (animationCellIndex == -1 && _isEmitterAnimated)
            for (std::uint32_t i = start; i < end; ++i)
                d.animCellIndex.get()[i] = static_cast<std::int16_t>(
                    std::min(_animIndexCount - 1,
                             static_cast<int>(rng.rand01() * static_cast<float>(_animIndexCount))));
        if (animationIndex == -1 && !_animations.empty())
        {
            // Filled on first need and kept until setAnimationDescriptor clears it, so that a
            // random key can be picked by position.
            if (_randomAnimations.empty())
                for (const auto& entry : _animations)
                    _randomAnimations.push_back(entry.first);
            const auto size = static_cast<std::uint32_t>(_randomAnimations.size());
            for (std::uint32_t i = start; i < end; ++i)
            {
                const std::uint16_t key = _randomAnimations[std::min(
                    size - 1, static_cast<std::uint32_t>(rng.rand01() * static_cast<float>(size)))];
                d.animIndex.get()[i] = key;
                const auto it = _animations.find(key);
                d.animTimeLength.get()[i] =
                    it == _animations.end()
                        ? 0.0f
                        : it->second.animationSpeed + it->second.animationSpeedVariance * rng.rand11();
            }
        }
        // The slot may still hold the timer of a particle that lived there before.
        if (_isEmitterAnimated || _isLoopAnimated)
            for (std::uint32_t i = start; i < end; ++i)
                d.animTimeDelta.get()[i] = 0.0f;
    }

    // Colours: start, end, then the deltas over each life.
    const float startBase[4] = {_startColor.r, _startColor.g, _startColor.b, _startColor.a};
    const float startVar[4] = {_startColorVar.r, _startColorVar.g, _startColorVar.b, _startColorVar.a};
    const float endBase[4] = {_endColor.r, _endColor.g, _endColor.b, _endColor.a};
    const float endVar[4] = {_endColorVar.r, _endColorVar.g, _endColorVar.b, _endColorVar.a};
    float* colour[4] = {d.colorR.get(), d.colorG.get(), d.colorB.get(), d.colorA.get()};
    float* delta[4] = {d.deltaColorR.get(), d.deltaColorG.get(), d.deltaColorB.get(), d.deltaColorA.get()};
    // One channel after another over the new particles, so the reds are drawn before the first
    // green. That order is part of what a seed reproduces.
    for (int c = 0; c < 4; ++c)
        for (std::uint32_t i = start; i < end; ++i)
            colour[c][i] = clamp01(startBase[c] + startVar[c] * rng.rand11());
    // The end colour sits in the delta array for a moment; the next loops turn it into a change
    // per second.
    for (int c = 0; c < 4; ++c)
        for (std::uint32_t i = start; i < end; ++i)
            delta[c][i] = clamp01(endBase[c] + endVar[c] * rng.rand11());
    // From 1 to 0 over a life of 4 s gives -0.25 a second. A life of 0 gives no usable quotient,
    // but update removes such a particle before it applies the deltas.
    for (int c = 0; c < 4; ++c)
        for (std::uint32_t i = start; i < end; ++i)
            delta[c][i] = (delta[c][i] - colour[c][i]) / d.timeToLive.get()[i];

    if (_isOpacityFadeInAllocated)
    {
        for (std::uint32_t i = start; i < end; ++i)
            d.opacityFadeInLength.get()[i] = _fadeInTime + _fadeInTimeVar * rng.rand11();
        // Counts the seconds already faded, from 0 up to the length drawn above.
        for (std::uint32_t i = start; i < end; ++i)
            d.opacityFadeInDelta.get()[i] = 0.0f;
    }
    if (_isScaleInAllocated)
    {
        for (std::uint32_t i = start; i < end; ++i)
            d.scaleInLength.get()[i] = _scaleInTime + _scaleInTimeVar * rng.rand11();
        for (std::uint32_t i = start; i < end; ++i)
            d.scaleInDelta.get()[i] = 0.0f;
    }
    if (_isHSVAllocated)
    {
        // Unlike the colour channels, these are not clipped here.
        for (std::uint32_t i = start; i < end; ++i)
            d.hue.get()[i] = _hsv.h + _hsvVar.h * rng.rand11();
        for (std::uint32_t i = start; i < end; ++i)
            d.sat.get()[i] = _hsv.s + _hsvVar.s * rng.rand11();
        for (std::uint32_t i = start; i < end; ++i)
            d.val.get()[i] = _hsv.v + _hsvVar.v * rng.rand11();
    }

    for (std::uint32_t i = start; i < end; ++i)
        d.size.get()[i] = std::max(0.0f, _startSize + _startSizeVar * rng.rand11());
    // The constant is compared exactly and stands for a size that stays as it is. No end size is
    // drawn then, so the draws after it shift for the same seed.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE)
        for (std::uint32_t i = start; i < end; ++i)
            d.deltaSize.get()[i] = 0.0f;
    else
        for (std::uint32_t i = start; i < end; ++i)
        {
            const float endSize = std::max(0.0f, _endSize + _endSizeVar * rng.rand11());
            // Growing from 20 to 50 over 2 s makes 15 a second.
            d.deltaSize.get()[i] = (endSize - d.size.get()[i]) / d.timeToLive.get()[i];
        }

    for (std::uint32_t i = start; i < end; ++i)
        d.rotation.get()[i] = _startSpin + _startSpinVar * rng.rand11();
    for (std::uint32_t i = start; i < end; ++i)
    {
        const float endSpin = _endSpin + _endSpinVar * rng.rand11();
        // From 0 to 360 over 3 s makes 120 a second. staticRotation, drawn next, has no rate and
        // is left alone by update.
        d.deltaRotation.get()[i] = (endSpin - d.rotation.get()[i]) / d.timeToLive.get()[i];
    }
    for (std::uint32_t i = start; i < end; ++i)
        d.staticRotation.get()[i] = _spawnAngle + _spawnAngleVar * rng.rand11();

    // Keeps where the node was when the particle was born: its origin in world space for FREE, its
    // own _position for RELATIVE. Otherwise the default vector is stored.
    Vec2 reference;
    if (_positionType == PositionType::FREE)
        reference = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE)
        reference = _position;
    for (std::uint32_t i = start; i < end; ++i)
    {
        d.startPosX.get()[i] = reference.x;
        d.startPosY.get()[i] = reference.y;
    }

    // Only the arrays of the current mode are filled, so the mode should not change while
    // particles live: the other mode's arrays would not have been written for them.
    if (_emitterMode == Mode::RADIUS)
    {
        for (std::uint32_t i = start; i < end; ++i)
            d.radius.get()[i] = _startRadius + _startRadiusVar * rng.rand11();
        for (std::uint32_t i = start; i < end; ++i)
            d.angle.get()[i] = (_angle + _angleVar * rng.rand11()) * kDegToRad;
        // Stored in radians per second, whatever the array's name says.
        for (std::uint32_t i = start; i < end; ++i)
            d.degreesPerSecond.get()[i] = (_rotatePerSecond + _rotatePerSecondVar * rng.rand11()) * kDegToRad;
        if (_endRadius == START_RADIUS_EQUAL_TO_END_RADIUS)
            for (std::uint32_t i = start; i < end; ++i)
                d.deltaRadius.get()[i] = 0.0f;
        else
            for (std::uint32_t i = start; i < end; ++i)
            {
                const float endRadius = _endRadius + _endRadiusVar * rng.rand11();
                // From 100 to 20 over 4 s gives -20 a second.
                d.deltaRadius.get()[i] = (endRadius - d.radius.get()[i]) / d.timeToLive.get()[i];
            }
    }
    else
    {
        for (std::uint32_t i = start; i < end; ++i)
            d.radialAccel.get()[i] = _radialAccel + _radialAccelVar * rng.rand11();
        for (std::uint32_t i = start; i < end; ++i)
            d.tangentialAccel.get()[i] = _tangentialAccel + _tangentialAccelVar * rng.rand11();
        for (std::uint32_t i = start; i < end; ++i)
        {
            // Angle and speed are drawn in turn for each particle and joined into a velocity: 90
            // degrees at speed 60 gives about (0, 60).
            const float a = (_angle + _angleVar * rng.rand11()) * kDegToRad;
            const float s = _speed + _speedVar * rng.rand11();
            d.dirX.get()[i] = std::cos(a) * s;
            d.dirY.get()[i] = std::sin(a) * s;
            // Replaces the start spin drawn above with the heading in degrees, clockwise positive
            // because of the minus sign: a particle flying straight up gets -90.
            if (_rotationIsDir)
                d.rotation.get()[i] = std::atan2(d.dirY.get()[i], d.dirX.get()[i]) * -57.29578f;
        }
    }
}

// ---- The step -----------------------------------------------------------------------------------------

void ParticleSystem::update(float dt)
{
    // A hidden system stands still: no time passes for it and nothing is emitted.
    if (!_visible)
        return;
    Node::update(dt);

    if (_fixedFPS != 0.0f)
    {
        // Short frames are saved up until one fixed step has passed. At 30 steps a second and
        // frames of 0.02 s, the first frame only rebuilds the quads and the second steps with the
        // whole 0.04 s, so no time is lost.
        _fixedFPSDelta += dt;
        if (_fixedFPSDelta < 1.0f / _fixedFPS)
        {
            updateParticleQuads();
            _transformSystemDirty = false;
            return;
        }
        dt = _fixedFPSDelta;
        _fixedFPSDelta = 0.0f;
    }

    const float scaled = dt * _timeScale;
    // Cell animation can run on unscaled time while the particles follow the time scale.
    const float animationTime = _animationTimescaleInd ? dt : scaled;
    ParticleData& d = _particleData;

    if (_isActive && _emissionRate != 0.0f && std::isfinite(_emissionRate))
    {
        // Seconds per particle, 0.02 at 50 a second. With 0.055 s in the counter 2.75 particles
        // are due: 2 are emitted and 0.015 s stay for the next step.
        const float rate = 1.0f / _emissionRate;
        const int allowed =
            static_cast<int>(static_cast<float>(_totalParticles) * s_totalParticleCountFactor);
        // A full system saves up no time, so places that come free later are not filled in one
        // burst.
        if (_particleCount < allowed)
            _emitCounter = std::max(0.0f, _emitCounter + scaled);
        const float wanted = std::min(static_cast<float>(allowed - _particleCount), _emitCounter / rate);
        // Converting a float outside int's range is undefined, so it is clamped first, and
        // infinity or NaN becomes 0.
        const int n = std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, -2.0e9f, 2.0e9f)) : 0;
        addParticles(n, -1, -1);
        _emitCounter -= rate * static_cast<float>(n);
        _elapsed = std::max(0.0f, _elapsed + scaled);
        // Tested after emitting, so the step that passes the duration still emits.
        if (_duration != DURATION_INFINITY && _duration < _elapsed)
            stopSystem();
    }

    // Read after the emission, so new particles age in their first step too: a life of 1 s and a
    // step of 0.04 s leave 0.96 s.
    const int count = _particleCount;
    for (int i = 0; i < count; ++i)
        d.timeToLive.get()[i] -= scaled;
    if (_isOpacityFadeInAllocated)
        for (int i = 0; i < count; ++i)
            d.opacityFadeInDelta.get()[i] =
                std::min(d.opacityFadeInDelta.get()[i] + scaled, d.opacityFadeInLength.get()[i]);
    if (_isScaleInAllocated)
        for (int i = 0; i < count; ++i)
            d.scaleInDelta.get()[i] = std::min(d.scaleInDelta.get()[i] + scaled, d.scaleInLength.get()[i]);

    if (_isAnimAllocated)
    {
        // Picks cell min(n - 1, int(v × n)) of a descriptor's list; a descriptor that is missing or has no
        // cells leaves the particle's cell as it is.
        auto pick = [](const ParticleAnimationDescriptor& descriptor, float value) -> int
        {
            // Expects a list with at least one entry, which find below makes sure of. Four cells
            // and 0.6 give int(2.4) = 2; a value of 1 gives 4 and is held to 3.
            const auto n = static_cast<int>(descriptor.animationIndices.size());
            return descriptor.animationIndices[static_cast<std::size_t>(
                std::clamp(static_cast<int>(value * static_cast<float>(n)), 0, n - 1))];
        };
        auto find = [this](std::uint16_t key) -> const ParticleAnimationDescriptor*
        {
            const auto it = _animations.find(key);
            return it == _animations.end() || it->second.animationIndices.empty() ? nullptr : &it->second;
        };
        // Draws a new random cell whenever the timer passes the particle's length. The timer goes
        // back to 0 even without a descriptor.
        if (_isEmitterAnimated && !_animations.empty())
            for (int i = 0; i < count; ++i)
            {
                d.animTimeDelta.get()[i] += animationTime;
                if (d.animTimeDelta.get()[i] > d.animTimeLength.get()[i])
                {
                    if (const ParticleAnimationDescriptor* descriptor = find(d.animIndex.get()[i]))
                    {
                        const float r = _rng.rand01();
                        d.animCellIndex.get()[i] = static_cast<std::int16_t>(
                            pick(*descriptor, descriptor->reverseIndices ? 1.0f - r : r));
                    }
                    d.animTimeDelta.get()[i] = 0.0f;
                }
            }
        if (_isLifeAnimated)
            for (int i = 0; i < count; ++i)
            {
                const float total = d.totalTimeToLive.get()[i];
                // The share of life used: 4 s in total with 1 s left is 0.75. Dead particles are
                // not removed yet and can exceed 1, which the limits further down catch. A total
                // of 0 counts as finished.
                const float progress = total != 0.0f ? (total - d.timeToLive.get()[i]) / total : 1.0f;
                if (_animations.empty())
                {
                    const float p = _isAnimationReverse ? 1.0f - progress : progress;
                    const float cells = static_cast<float>(_animIndexCount);
                    // 0.75 of 8 cells is cell 6. Without cells the result is -1.
                    d.animCellIndex.get()[i] =
                        static_cast<std::int16_t>(std::max(std::min(p * cells, cells - 1.0f), -1.0f));
                }
                else if (const ParticleAnimationDescriptor* descriptor = find(d.animIndex.get()[i]))
                {
                    // Two reversals cancel out, so the order runs backwards only if exactly one of
                    // the flags is set.
                    float p = _isAnimationReverse == descriptor->reverseIndices ? progress : 1.0f - progress;
                    p = std::max(p, 0.0f);
                    d.animCellIndex.get()[i] = static_cast<std::int16_t>(pick(*descriptor, p));
                }
            }
        // Runs after the other two kinds, so the cell it picks is the one that stays when several
        // flags are set.
        if (_isLoopAnimated)
        {
            if (_animations.empty())
                for (int i = 0; i < count; ++i)
                    d.animTimeDelta.get()[i] = 0.0f;
            else
                for (int i = 0; i < count; ++i)
                {
                    // Starts over once the length is reached and drops the excess. 0.3 s into a
                    // length of 1.2 s is 0.25 of the cell list; a length of 0 stays at the start
                    // of the order.
                    d.animTimeDelta.get()[i] += animationTime;
                    if (d.animTimeDelta.get()[i] >= d.animTimeLength.get()[i])
                        d.animTimeDelta.get()[i] = 0.0f;
                    const ParticleAnimationDescriptor* descriptor = find(d.animIndex.get()[i]);
                    if (descriptor == nullptr)
                        continue;
                    const float length = d.animTimeLength.get()[i];
                    float p = length != 0.0f ? d.animTimeDelta.get()[i] / length : 0.0f;
                    if (descriptor->reverseIndices)
                        p = 1.0f - p;
                    d.animCellIndex.get()[i] =
                        static_cast<std::int16_t>(pick(*descriptor, std::max(p, 0.0f)));
                }
        }
    }

    // Removal of the dead: the last live particle moves into each dead slot.
    for (int i = 0; i < _particleCount; ++i)
    {
        if (d.timeToLive.get()[i] > 0.0f)
            continue;
        // Dead particles at the end are cut off first, so the one that moves is alive and slot i
        // needs no second look. Lives of 2, 0, 3, 0 become 2, 3: slot 3 is cut and slot 2 moves
        // into slot 1.
        int last = _particleCount - 1;
        while (last > i && d.timeToLive.get()[last] <= 0.0f)
        {
            --_particleCount;
            --last;
        }
        if (i == last)
            --_particleCount;
        else
        {
            d.copyParticle(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(last));
            --_particleCount;
        }
        // Tested only after a removal, so a system that has not emitted yet stays. The parent may
        // destroy the system here, so nothing of it is touched before the return.
        if (_particleCount == 0 && _isAutoRemoveOnFinish)
        {
            unscheduleUpdate();
            if (_parent != nullptr)
                _parent->removeChild(this, true);
            return;
        }
    }

    const int live = _particleCount;
    if (_emitterMode == Mode::GRAVITY)
    {
        const float flip = static_cast<float>(_yCoordFlipped);
        for (int i = 0; i < live; ++i)
        {
            const float px = d.posx.get()[i];
            const float py = d.posy.get()[i];
            float rx = 0.0f;
            float ry = 0.0f;
            // Both accelerations refer to the point (0, 0) of the particle positions. The
            // tangential one acts along the radial unit vector turned a quarter: at (10, 0) that
            // is +y. Too near the centre there is no direction, and both drop out.
            const float length = std::sqrt(px * px + py * py);
            if ((px != 0.0f || py != 0.0f) && length >= 2e-37f)
            {
                rx = px / length;
                ry = py / length;
            }
            const float ax = _gravity.x + rx * d.radialAccel.get()[i] - ry * d.tangentialAccel.get()[i];
            const float ay = _gravity.y + ry * d.radialAccel.get()[i] + rx * d.tangentialAccel.get()[i];
            // The velocity is advanced first and the position then uses the new value; the reverse
            // order would give slightly different paths.
            d.dirX.get()[i] += ax * scaled;
            d.dirY.get()[i] += ay * scaled;
            d.posx.get()[i] += d.dirX.get()[i] * scaled * flip;
            d.posy.get()[i] += d.dirY.get()[i] * scaled * flip;
        }
    }
    else
    {
        for (int i = 0; i < live; ++i)
            d.angle.get()[i] += d.degreesPerSecond.get()[i] * scaled;
        for (int i = 0; i < live; ++i)
            d.radius.get()[i] += d.deltaRadius.get()[i] * scaled;
        const float flip = static_cast<float>(_yCoordFlipped);
        for (int i = 0; i < live; ++i)
        {
            // The position is worked out afresh from angle and radius, so the place of emission
            // plays no part in this mode. Angle 0 and radius 50 give x -50. The radius has no
            // lower bound and may pass through 0.
            d.posx.get()[i] = -std::cos(d.angle.get()[i]) * d.radius.get()[i];
            d.posy.get()[i] = -std::sin(d.angle.get()[i]) * d.radius.get()[i] * flip;
        }
    }

    float* colour[4] = {d.colorR.get(), d.colorG.get(), d.colorB.get(), d.colorA.get()};
    const float* delta[4] = {d.deltaColorR.get(), d.deltaColorG.get(), d.deltaColorB.get(),
                             d.deltaColorA.get()};
    // Dead particles are gone by now, so the time applied stays below the life and a channel stays
    // between its start and end value. That is why nothing is clipped here.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < live; ++i)
            colour[c][i] += delta[c][i] * scaled;
    for (int i = 0; i < live; ++i)
        d.size.get()[i] = std::max(0.0f, d.size.get()[i] + d.deltaSize.get()[i] * scaled);
    for (int i = 0; i < live; ++i)
        d.rotation.get()[i] += d.deltaRotation.get()[i] * scaled;

    // Comes last, because the quads have to show the values moved above.
    updateParticleQuads();
    _transformSystemDirty = false;
    // A system in a batch has its quads in the batch's atlas, so this step is for systems that
    // draw themselves.
    if (_visible && _batchNode == nullptr)
        postStep();
}

// ---- Property lists -----------------------------------------------------------------------------------

bool ParticleSystem::initWithFile(std::string_view plistFile)
{
    // The resolved path also names the file in messages and forms part of the cache key for an
    // embedded image.
    _plistFile = FileUtils::getInstance()->fullPathForFilename(plistFile);
    const ValueMap dictionary = FileUtils::getInstance()->readValueMapFromFile(_plistFile);
    const auto slash = plistFile.rfind('/');
    // The folder of the name as given, with its slash: "fx/fire.plist" gives "fx/", and a bare
    // name gives an empty folder.
    const std::string_view directory =
        slash == std::string_view::npos ? std::string_view() : plistFile.substr(0, slash + 1);
    return initWithDictionary(dictionary, directory);
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, std::string_view directory)
{
    // A missing key reads as the null value, so the lookups below fall back on a default instead
    // of failing.
    auto get = [&dictionary](const char* key) -> const Value&
    {
        const auto it = dictionary.find(key);
        return it == dictionary.end() ? Value::Null : it->second;
    };
    // Numbers are read through checked conversions: one beyond an integer's range reads as the nearest
    // integer, NaN as 0.
    auto number = [&get](const char* key) { return get(key).asFloat(0.0f); };
    auto truncated = [&number](const char* key) { return saturatingCast<int>(number(key)); };

    // Comes first, because it resets the blend pair and the mode that are read from the list
    // further down.
    if (!initWithTotalParticles(get("maxParticles").asInt(0)))
        return false;
    _configName = get("configName").asString();
    // A list with a configName has a few fields read in another way: the source blend factor as a
    // truncated float, and the radii and turning rate as whole numbers.
    const bool configured = !_configName.empty();
    _angle = number("angle");
    _angleVar = number("angleVariance");
    _duration = number("duration");
    _blendFunc.src = static_cast<backend::BlendFactor>(utils::toBackendBlendFactor(
        configured ? truncated("blendFuncSource") : get("blendFuncSource").asInt(0)));
    _blendFunc.dst =
        static_cast<backend::BlendFactor>(utils::toBackendBlendFactor(get("blendFuncDestination").asInt(0)));
    _startColor = Color4F(number("startColorRed"), number("startColorGreen"), number("startColorBlue"),
                          number("startColorAlpha"));
    _startColorVar = Color4F(number("startColorVarianceRed"), number("startColorVarianceGreen"),
                             number("startColorVarianceBlue"), number("startColorVarianceAlpha"));
    _endColor = Color4F(number("finishColorRed"), number("finishColorGreen"), number("finishColorBlue"),
                        number("finishColorAlpha"));
    _endColorVar = Color4F(number("finishColorVarianceRed"), number("finishColorVarianceGreen"),
                           number("finishColorVarianceBlue"), number("finishColorVarianceAlpha"));
    _startSize = number("startParticleSize");
    _startSizeVar = number("startParticleSizeVariance");
    _endSize = number("finishParticleSize");
    _endSizeVar = number("finishParticleSizeVariance");
    const Vec2 source(number("sourcePositionx"), number("sourcePositiony"));
    // The compatible setting moves the node itself; otherwise the node stays and only the point of
    // emission shifts.
    if (_sourcePositionCompatible)
        setPosition(source);
    else
        _sourcePosition = source;
    _posVar = Vec2(number("sourcePositionVariancex"), number("sourcePositionVariancey"));
    _startSpin = number("rotationStart");
    _startSpinVar = number("rotationStartVariance");
    _endSpin = number("rotationEnd");
    _endSpinVar = number("rotationEndVariance");
    const int emitterType = get("emitterType").asInt(0);
    // The number is cast before it is checked; anything but 0 and 1 ends in the last branch, which
    // puts the mode back to gravity before it fails.
    _emitterMode = static_cast<Mode>(emitterType);
    if (emitterType == 0)
    {
        _gravity = Vec2(number("gravityx"), number("gravityy"));
        _speed = number("speed");
        _speedVar = number("speedVariance");
        _radialAccel = number("radialAcceleration");
        _radialAccelVar = number("radialAccelVariance");
        _tangentialAccel = number("tangentialAcceleration");
        _tangentialAccelVar = number("tangentialAccelVariance");
        _rotationIsDir = get("rotationIsDir").asBool(false);
    }
    else if (emitterType == 1)
    {
        _startRadius = configured ? static_cast<float>(get("maxRadius").asInt(0)) : number("maxRadius");
        _startRadiusVar = number("maxRadiusVariance");
        _endRadius = configured ? static_cast<float>(get("minRadius").asInt(0)) : number("minRadius");
        _endRadiusVar = number("minRadiusVariance");
        _rotatePerSecond =
            configured ? static_cast<float>(get("rotatePerSecond").asInt(0)) : number("rotatePerSecond");
        _rotatePerSecondVar = number("rotatePerSecondVariance");
    }
    else
    {
        _emitterMode = Mode::GRAVITY;
        logger.warning("\"{}\": emitter type {} is neither gravity (0) nor radius (1)", _plistFile,
                       emitterType);
        return false;
    }
    _life = number("particleLifespan");
    _lifeVar = number("particleLifespanVariance");
    // Needs both the total and the life, so it follows the reading of the two.
    _emissionRate = emissionRateFor(_totalParticles);
    if (!(_life > 0.0f) && _totalParticles > 0)
        logger.warning("\"{}\": a particle life of {} emits nothing", _plistFile, _life);
    if (_batchNode != nullptr)
        return true; // the batch's texture is used

    _opacityModifyRGB = false;
    std::string name = get("textureFileName").asString();
    if (!name.empty())
    {
        // The texture is looked for beside the list: with folder "fx/", both "old/spark.png" and
        // "spark.png" become "fx/spark.png". With an empty folder the name stays as it is.
        const auto slash = name.rfind('/');
        if (slash != std::string::npos)
        {
            const std::string_view prefix = std::string_view(name).substr(0, slash + 1);
            if (!directory.empty() && directory != prefix)
                name = std::string(directory) + name.substr(slash + 1);
        }
        else if (!directory.empty())
            name = std::string(directory) + name;
        // A missing texture file is no error yet, since the list may carry the image itself, so
        // the notice is switched off for this try and then put back as it was.
        const bool notice = FileUtils::isMissingFileNotice();
        FileUtils::setMissingFileNotice(false);
        Texture2D* texture = loadTextureFile(name, logger, true);
        FileUtils::setMissingFileNotice(notice);
        if (texture != nullptr)
        {
            // The blend pair from the list is already in place, so setTexture can fit it to the
            // texture.
            setTexture(texture);
            _yCoordFlipped = get("yCoordFlipped").asInt(1);
            return true;
        }
    }
    const auto imageData = dictionary.find("textureImageData");
    if (imageData != dictionary.end())
    {
        const std::string text = imageData->second.asString();
        if (!text.empty())
        {
            unsigned char* decodedRaw = nullptr;
            const std::size_t decodedLength = base64Decode(text.data(), text.size(), &decodedRaw);
            // Owns the decoded bytes from here on, so the early returns below free them.
            MallocPtr<unsigned char> decoded(decodedRaw);
            KILN_CHECK_RETURN(decoded != nullptr, false, logger, "\"{}\": textureImageData is not base64",
                              _plistFile);
            unsigned char* inflatedRaw = nullptr;
            const long long inflatedLength =
                ZipUtils::inflateMemory(decoded.get(), static_cast<long long>(decodedLength), &inflatedRaw);
            KILN_CHECK_RETURN(inflatedRaw != nullptr, false, logger,
                              "\"{}\": textureImageData does not inflate", _plistFile);
            auto image = RefPtr<Image>::adopt(new Image());
            // The image takes the inflated buffer, also when it cannot read it.
            KILN_CHECK_RETURN(image->initWithImageData(inflatedRaw, inflatedLength, true), false, logger,
                              "\"{}\": textureImageData is not an image", _plistFile);
            // The key joins the list's path and the texture name, which keeps embedded images from
            // different lists apart in the cache.
            Texture2D* texture =
                Director::getInstance()->getTextureCache()->addImageForKey(image.get(), _plistFile + name);
            KILN_CHECK_RETURN(texture != nullptr, false, logger, "\"{}\": textureImageData makes no texture",
                              _plistFile);
            setTexture(texture);
        }
    }
    // Also reached by a list that has neither a usable file nor image data; that counts as
    // success, and a texture can be set later.
    _yCoordFlipped = get("yCoordFlipped").asInt(1);
    return true;
}

} // namespace kiln
