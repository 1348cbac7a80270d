/*
 * Keeps one quad of four corners per particle slot and turns the simulated particle arrays into
 * positions, colours and texture coordinates. Outside a batch the quads belong to the system, and
 * draw hands the live ones to the renderer in one command; inside a batch the same writers fill
 * the system's run in the batch atlas, and the system's own quad pointer is null. destinationQuads
 * makes that choice for the writing code. Texture coordinates are set for the whole capacity when
 * the texture or capacity changes, while updateParticleQuads rewrites the rest for live particles.
 * Batch membership, capacity and atlas run therefore have to be settled before quads are written.
 */
#include "engine/2d/ParticleSystemQuad.h"

#include <cmath>
#include <cstdlib>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/TweenFunction.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/ProgramStateRegistry.h"

namespace
{
constexpr kiln::Logger logger{"PARTICLE"};
} // namespace

namespace kiln
{

namespace
{

// A negative count is raised to zero before the cast, which would otherwise turn -1 into an
// enormous size.
MallocPtr<TexturedQuad> allocateQuads(int count)
{
    return allocateBlock<TexturedQuad>(static_cast<std::size_t>(std::max(count, 0)), true);
}

std::uint8_t toByte(float value)
{
    // Truncated toward zero; values outside the byte range wrap as the conversion of their integer part.
    const float scaled = value * 255.0f;
    // The clamp keeps the float within the range of int, since converting a larger one is
    // undefined; infinities and NaN give 0. For example, 1.5 scales to 382.5, truncates to 382 and
    // wraps to 126.
    return static_cast<std::uint8_t>(std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, -1e9f, 1e9f))
                                                           : 0);
}

} // namespace

ParticleSystemQuad::ParticleSystemQuad()
{
    _programState =
        RefPtr<backend::ProgramState>::adopt(backend::ProgramStateRegistry::getInstance()->newProgramState(
            backend::ProgramType::POSITION_TEXTURE_COLOR, 0));
    // Without a program state both locations keep their defaults, and draw and setTexture test the
    // pointer again before using it.
    if (_programState)
    {
        _mvpMatrixLocation = _programState->getUniformLocation("u_MVPMatrix");
        _textureLocation = _programState->getUniformLocation("u_tex0");
    }
    _quadCommand.getPipelineDescriptor().programState = _programState.get();
}

ParticleSystemQuad* ParticleSystemQuad::create(std::string_view plistFile)
{
    auto* system = new ParticleSystemQuad();
    // Initialisation can fail, so it is kept out of the constructor; a failed system is deleted
    // directly because it has not yet been autoreleased.
    if (!system->initWithFile(plistFile))
    {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new ParticleSystemQuad();
    if (!system->initWithTotalParticles(numberOfParticles))
    {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

std::string ParticleSystemQuad::getDescription() const
{
    return StringUtils::format("<ParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag,
                               _totalParticles);
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles)
{
    // The base goes first because the quad allocation below is sized from _totalParticles. In a
    // batch no own quads are made: the atlas indexes are recomputed and the coordinates written
    // into the run.
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles))
        return false;
    if (_batchNode != nullptr)
    {
        _quads = nullptr;
        if (!_batchNode->updateAllAtlasIndexes())
            return false;
        resetTexCoords();
        return true;
    }
    _quads = allocateQuads(_totalParticles);
    if (!_quads)
    {
        logger.error("{} quads cannot be allocated", _totalParticles);
        return false;
    }
    return true;
}

bool ParticleSystemQuad::resizeBatchRun(int totalParticles)
{
    const int previous = _totalParticles;
    // The atlas update takes no size argument, so the new capacity has to be stored before the
    // call. On failure the old value is put back and the update repeated to restore the earlier
    // layout; the result is false even if that second pass succeeds.
    _totalParticles = totalParticles;
    if (_batchNode->updateAllAtlasIndexes())
        return true;
    _totalParticles = previous;
    if (!_batchNode->updateAllAtlasIndexes())
        logger.warning("the batch lost its quads");
    return false;
}

void ParticleSystemQuad::resetTexCoords()
{
    if (!_texture)
        return;
    const float csf = Director::getInstance()->getContentScaleFactor();
    // Pixels become points here because initTexCoordsWithRect multiplies by the scale factor
    // again: 256 pixels at factor 2 are passed as 128 points and end up as 256 / 256 = 1.
    initTexCoordsWithRect(Rect(0, 0, static_cast<float>(_texture->getPixelWidth()) / csf,
                               static_cast<float>(_texture->getPixelHeight()) / csf));
}

void ParticleSystemQuad::setTotalParticles(int totalParticles)
{
    if (totalParticles < 0 || totalParticles > MAX_PARTICLES)
    {
        logger.warning("a capacity of {} refused", totalParticles);
        return;
    }
    const bool inBatch = _batchNode != nullptr;
    // _allocatedParticles is the size of the particle arrays, _totalParticles the limit in use.
    // Outside a batch, with 500 allocated, asking for 200 only moves the limit, while 600 builds
    // new arrays.
    if (totalParticles > _allocatedParticles)
    {
        // Everything is allocated before anything is replaced, so a failure keeps the old capacity.
        ParticleData data;
        MallocPtr<TexturedQuad> quads;
        const auto count = static_cast<std::uint32_t>(totalParticles);
        // In a batch the quad allocation is short-circuited, so `quads` stays null and so does
        // _quads after the move below.
        bool ok = data.init(count) && (inBatch || (quads = allocateQuads(totalParticles)) != nullptr);
        // Optional arrays are recreated only where the system already had them, because their
        // flags stay set and updateParticleQuads reads the arrays on the strength of those flags.
        ok = ok && (!_isAnimAllocated || data.animationAllocate(count));
        ok = ok && (!_isHSVAllocated || data.hsvAllocate(count));
        ok = ok && (!_isOpacityFadeInAllocated || data.opacityFadeInAllocate(count));
        ok = ok && (!_isScaleInAllocated || data.scaleInAllocate(count));
        // Kept last in the chain: it is the one step that changes state outside the local
        // variables, so an earlier failure has nothing to undo.
        ok = ok && (!inBatch || resizeBatchRun(totalParticles));
        if (!ok)
        {
            logger.error("the capacity {} cannot be allocated; {} kept", totalParticles, _allocatedParticles);
            return;
        }
        _particleData = std::move(data);
        _quads = std::move(quads);
        _particleCount = 0; // the fresh arrays hold no particle
        _batchLiveQuads = 0;
        _allocatedParticles = totalParticles;
        _totalParticles = totalParticles;
        if (inBatch)
            numberAtlasSlots();
        resetTexCoords();
    }
    else if (inBatch)
    {
        // A refused resize returns before the emission rate and the reset, so the running system
        // carries on with its old capacity.
        if (totalParticles != _totalParticles && !resizeBatchRun(totalParticles))
        {
            logger.warning("the batch has no room for a capacity of {}", totalParticles);
            return;
        }
        resetTexCoords();
    }
    else
        _totalParticles = totalParticles;
    _particleCount = std::min(_particleCount, _allocatedParticles);
    // The rate is derived from the capacity and has to follow it. This and the reset also run when
    // the requested capacity equals the current one.
    _emissionRate = emissionRateFor(_totalParticles);
    resetSystem();
}

void ParticleSystemQuad::setBatchNode(ParticleBatchNode* batchNode)
{
    if (_batchNode == batchNode)
        return;
    // Saved before the base call replaces the member, since the leaving branch still needs the old
    // batch's texture.
    ParticleBatchNode* previous = _batchNode;
    ParticleSystem::setBatchNode(batchNode);
    if (batchNode == nullptr)
    {
        _batchLiveQuads = 0;
        _quads = allocateQuads(_totalParticles);
        if (!_quads)
            logger.error("{} quads cannot be allocated; the system draws nothing", _totalParticles);
        // Has to follow the allocation: setTexture also writes the texture coordinates, which the
        // fresh quads need even when the texture itself is unchanged.
        if (previous != nullptr && previous->getTexture() != nullptr)
            setTexture(previous->getTexture());
        updateParticleQuads(); // drawable at once, in the system's own space
        return;
    }
    if (previous != nullptr)
        return;
    // The texture coordinates travel with the quads; the positions are rebuilt in the batch's space.
    TexturedQuad* run = batchQuads();
    const int count = std::min(_totalParticles, _atlasRunLength);
    if (run != nullptr && _quads)
        std::copy_n(_quads.get(), count, run);
    _quads = nullptr;
    // Every copied quad is counted as live so that the collapse below covers them all; with a
    // count of 0 it would touch none. A hidden system stays collapsed, a visible one is rebuilt at
    // once.
    _batchLiveQuads = count;
    collapseBatchQuads(0);
    if (_visible)
        updateParticleQuads();
}

void ParticleSystemQuad::setVisible(bool visible)
{
    // Compared before the base call, which updates _visible. Outside a batch there are no shared
    // quads to hide or restore.
    const bool changed = visible != _visible;
    ParticleSystem::setVisible(visible);
    if (_batchNode == nullptr || !changed)
        return;
    if (visible)
        updateParticleQuads();
    else
        collapseBatchQuads(0);
}

// The result can be null, so callers test it before using the count. Own quads are limited by both
// the capacity in use and the allocated one.
TexturedQuad* ParticleSystemQuad::destinationQuads(int* count) const
{
    if (_batchNode != nullptr)
    {
        *count = _atlasRunLength;
        return batchQuads();
    }
    *count = std::min(_totalParticles, _allocatedParticles);
    return _quads.get();
}

void ParticleSystemQuad::collapseBatchQuads(int live)
{
    // Capped by the run length so that a run that has become shorter is not overstepped into slots
    // beyond it. With 50 quads written before and 30 live now, slots 30 to 49 are collapsed; when
    // the number grows, the loop does nothing.
    const int written = std::min(_batchLiveQuads, _atlasRunLength);
    for (int k = live; k < written; ++k)
        _batchNode->disableParticle(static_cast<std::size_t>(_atlasIndex + k));
    _batchLiveQuads = live;
}

void ParticleSystemQuad::setTexture(Texture2D* texture)
{
    if (texture == nullptr)
        return;
    const float csf = Director::getInstance()->getContentScaleFactor();
    const Rect rect(0, 0, static_cast<float>(texture->getPixelWidth()) / csf,
                    static_cast<float>(texture->getPixelHeight()) / csf);
    // Compares the backend textures, not the Texture2D objects: another object over the same
    // backend texture leaves _texture as it is, yet the coordinates are still reset to the full
    // image.
    const bool sameDeviceTexture = _texture && _texture->getBackendTexture() == texture->getBackendTexture();
    if (!sameDeviceTexture)
    {
        ParticleSystem::setTexture(texture);
        if (_programState)
            _programState->setTexture(texture->getBackendTexture());
    }
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect)
{
    int count = 0;
    TexturedQuad* quads = destinationQuads(&count);
    if (quads == nullptr)
        return;
    const float csf = Director::getInstance()->getContentScaleFactor();
    const Rect rect(pointRect.origin.x * csf, pointRect.origin.y * csf, pointRect.size.width * csf,
                    pointRect.size.height * csf);
    // Without a texture the rectangle's own size in points serves as the divisor.
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (_texture)
    {
        wide = static_cast<float>(_texture->getPixelWidth());
        high = static_cast<float>(_texture->getPixelHeight());
    }
    // Avoids a division by zero; the quads keep the coordinates they had.
    if (wide == 0.0f || high == 0.0f)
        return;
    // For example, a rectangle at (32, 0) of 64 by 32 points, at scale factor 2 on a 256 by 128
    // pixel texture, gives left 0.25, right 0.75, top 0 and bottom 0.5.
    const float left = rect.origin.x / wide;
    const float top = rect.origin.y / high;
    const float right = left + rect.size.width / wide;
    const float bottom = top + rect.size.height / high;
    // Covers every slot, not just live ones, because updateParticleQuads leaves coordinates alone
    // unless cells are animated; a particle born later relies on these.
    for (int i = 0; i < count; ++i)
    {
        TexturedQuad& quad = quads[i];
        quad.tl.texCoords = {left, top};
        quad.bl.texCoords = {left, bottom};
        quad.tr.texCoords = {right, top};
        quad.br.texCoords = {right, bottom};
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags)
{
    // In a batch _quads is null, so the system issues no command of its own.
    if (_particleCount <= 0 || !_quads || renderer == nullptr)
        return;
    if (_programState)
    {
        const Mat4& projection =
            Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _programState->setUniform(_mvpMatrixLocation, projection.m, sizeof(projection.m));
    }
    _quadCommand.init(_globalZOrder, _texture ? _texture->getBackendTexture() : nullptr, _blendFunc,
                      _quads.get(), static_cast<std::uint32_t>(_particleCount), transform, flags);
    renderer->addCommand(&_quadCommand);
}

void ParticleSystemQuad::updateParticleQuads()
{
    int room = 0;
    TexturedQuad* quads = destinationQuads(&room);
    const int count = quads != nullptr ? std::min(_particleCount, room) : 0;
    // Comes before the early return so that a system whose last particle has died still clears its
    // old batch slots.
    if (_batchNode != nullptr)
        collapseBatchQuads(count);
    if (count < 1)
        return;
    const ParticleData& d = _particleData;
    // In a batch the quads are in the batch's space.
    const Vec2 offset = _batchNode != nullptr ? _position : Vec2::ZERO;

    // Centres.
    Vec2 reference;
    if (_positionType == PositionType::FREE)
        reference = convertToWorldSpace(Vec2::ZERO);
    else if (_positionType == PositionType::RELATIVE)
        reference = _position;
    auto place = [&](int i, float x, float y)
    {
        x += offset.x;
        y += offset.y;
        float half = d.size.get()[i] * 0.5f;
        if (_isScaleInAllocated && d.scaleInLength.get()[i] != 0.0f)
            half *= tweenfunc::expoEaseOut(d.scaleInDelta.get()[i] / d.scaleInLength.get()[i]);
        // Degrees to radians, negated so that positive angles turn clockwise with y pointing up:
        // at 90 the top right corner moves to the bottom right.
        const float a = (d.rotation.get()[i] + d.staticRotation.get()[i]) * -0.017453292f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        auto corner = [&](TexturedVertex& vertex, float ox, float oy)
        {
            vertex.vertices.x = x + ox * c - oy * s;
            vertex.vertices.y = y + ox * s + oy * c;
        };
        TexturedQuad& quad = quads[i];
        corner(quad.bl, -half, -half);
        corner(quad.br, half, -half);
        corner(quad.tl, -half, half);
        corner(quad.tr, half, half);
    };
    if (_positionType == PositionType::FREE)
    {
        const Mat4 worldToNode = getWorldToNodeTransform();
        Vec3 p1;
        // p1 is the emitter now and p2 its place at the particle's birth, both in node space;
        // subtracting the difference leaves the particle behind as the emitter moves. Unrotated
        // and unscaled, an emitter that went from x 100 to 130 puts a particle with posx 5 at -25,
        // which is still 105 in the world.
        worldToNode.transformPoint(Vec3(reference.x, reference.y, 0.0f), &p1);
        for (int i = 0; i < count; ++i)
        {
            Vec3 p2;
            worldToNode.transformPoint(Vec3(d.startPosX.get()[i], d.startPosY.get()[i], 0.0f), &p2);
            place(i, d.posx.get()[i] - (p1.x - p2.x), d.posy.get()[i] - (p1.y - p2.y));
        }
    }
    else if (_positionType == PositionType::RELATIVE)
        for (int i = 0; i < count; ++i)
            place(i, d.posx.get()[i] - (reference.x - d.startPosX.get()[i]),
                  d.posy.get()[i] - (reference.y - d.startPosY.get()[i]));
    else
        for (int i = 0; i < count; ++i)
            place(i, d.posx.get()[i], d.posy.get()[i]);

    // Colours.
    for (int i = 0; i < count; ++i)
    {
        const float r = d.colorR.get()[i];
        const float g = d.colorG.get()[i];
        const float b = d.colorB.get()[i];
        const float a = d.colorA.get()[i];
        float f = 1.0f;
        // A zero length means no fade for this particle and avoids the division; 0.25 elapsed of
        // 0.5 halves the alpha.
        if (_isOpacityFadeInAllocated && d.opacityFadeInLength.get()[i] != 0.0f)
            f = d.opacityFadeInDelta.get()[i] / d.opacityFadeInLength.get()[i];
        Color4B colour;
        if (_isHSVAllocated)
        {
            HSV hsv;
            hsv.fromRgba(r, g, b, a * f);
            // The particle's colour supplies only the base hue, which is shifted; its saturation
            // and value are replaced by the magnitudes of the particle's own.
            hsv.h += d.hue.get()[i];
            hsv.s = std::abs(d.sat.get()[i]);
            hsv.v = std::abs(d.val.get()[i]);
            const Color4F rgb = hsv.toRgba();
            // With _opacityModifyRGB the channels are multiplied by the faded alpha: a channel of
            // 1 at alpha 0.5 becomes 127.
            const float k = _opacityModifyRGB ? a * f : 1.0f;
            colour = Color4B(toByte(rgb.r * k), toByte(rgb.g * k), toByte(rgb.b * k), toByte(a * f));
        }
        else if (_opacityModifyRGB)
            colour = Color4B(toByte(r * a), toByte(g * a), toByte(b * a), toByte(a * f));
        else
            colour = Color4B(toByte(r), toByte(g), toByte(b), toByte(a * f));
        TexturedQuad& quad = quads[i];
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = colour;
    }

    // Animation cells.
    if (_isAnimAllocated && (_isLifeAnimated || _isEmitterAnimated || _isLoopAnimated) && _texture)
    {
        const float wide = static_cast<float>(_texture->getPixelWidth());
        const float high = static_cast<float>(_texture->getPixelHeight());
        if (wide > 0.0f && high > 0.0f)
            for (int i = 0; i < count; ++i)
            {
                // The whole texture is the fallback for a negative cell or one without an entry.
                // Cell rectangles are divided by the pixel size directly, so they are in pixels,
                // unlike the points initTexCoordsWithRect takes: x 32, width 32 in a 128 pixel
                // texture gives 0.25 to 0.5.
                Rect rect(0, 0, wide, high);
                const std::int16_t cell = d.animCellIndex.get()[i];
                if (cell >= 0)
                {
                    const auto it = _animationIndices.find(static_cast<std::uint16_t>(cell));
                    if (it != _animationIndices.end())
                        rect = it->second.rect;
                }
                TexturedQuad& quad = quads[i];
                const float left = rect.origin.x / wide;
                const float right = (rect.origin.x + rect.size.width) / wide;
                const float top = rect.origin.y / high;
                const float bottom = (rect.origin.y + rect.size.height) / high;
                quad.tl.texCoords = {left, top};
                quad.bl.texCoords = {left, bottom};
                quad.tr.texCoords = {right, top};
                quad.br.texCoords = {right, bottom};
            }
    }
}

} // namespace kiln
