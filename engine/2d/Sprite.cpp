// The sprite's creation, initialisation, texture, frames, blending, colour and program state. Geometry
// (rectangles, stretching, nine-slice, flipping), drawing and the batch-node link are in
// SpriteGeometry.cpp.
//
// Ownership: the sprite retains its texture and its last frame (RefPtr) and owns the nine-slice buffers;
// the batch node and its atlas are borrowed while the sprite is in the batch. Main thread only.

#include "engine/2d/Sprite.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/TextureFiles.h"
#include "engine/base/Director.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"

namespace kiln
{

namespace
{

// An absolute tolerance, not a relative one. From 2 upward neighbouring floats lie further apart
// than this, so larger coordinates match only when they are identical.
constexpr float kRectTolerance = 1.1920929e-7f;

bool nearlyEqual(float a, float b)
{
    return std::fabs(a - b) <= kRectTolerance;
}

bool sameRect(const Rect& a, const Rect& b)
{
    return nearlyEqual(a.origin.x, b.origin.x) && nearlyEqual(a.origin.y, b.origin.y) &&
           nearlyEqual(a.size.width, b.size.width) && nearlyEqual(a.size.height, b.size.height);
}

// Runs the initialiser on a new sprite: autoreleased on success, destroyed on failure.
template <typename Init> Sprite* made(Sprite* sprite, Init&& init)
{
    // The new sprite starts with one reference. On failure release drops it and destroys the
    // sprite; on success autorelease hands it to the pool, so a caller that wants to keep the
    // sprite must retain it or add it to a parent.
    if (!init(sprite))
    {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

// ---- Creation -------------------------------------------------------------------------------------------

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create()
{
    return made(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(std::string_view fileName)
{
    return made(new Sprite(),
                [&](Sprite* s) { return s->initWithFile(fileName, Texture2D::getDefaultPixelFormat()); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return made(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return made(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    // Tested before made, so that no sprite is built only to be thrown away.
    if (frame == nullptr)
    {
        return nullptr;
    }
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame != nullptr ? createWithSpriteFrame(frame) : nullptr;
}

// ---- Initialisers ---------------------------------------------------------------------------------------

bool Sprite::init()
{
    (void)initWithTexture(nullptr, Rect::ZERO, false); // the white texture: cannot fail past Node::init
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    Rect rect;
    // A null texture leaves the rectangle empty; the white texture is put in later by setTexture
    // and does not change the rectangle.
    if (texture != nullptr)
    {
        rect.size = texture->getContentSize();
    }
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    return initWithTexture(texture, rect, false);
}

// The initialiser that the other texture, file and frame forms end in. It resets the sprite's
// state first, then sets the texture and only then the rectangle, so the geometry is built with
// the new texture in place. The rectangle's own size is passed as the untrimmed size, which means
// no trimmed border.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    const bool result = Node::init();
    if (result)
    {
        _batchNode = nullptr;
        _recursiveDirty = false;
        setDirty(false);
        _flippedX = _flippedY = false;
        setAnchorPoint(Vec2(0.5f, 0.5f));
        _offsetPosition = Vec2::ZERO;
        _quad = TexturedQuad{};
        const Color4B white(255, 255, 255, 255);
        // The corners start opaque white, so the texture shows untinted until updateColor writes
        // the displayed colour.
        _quad.tl.colors = _quad.bl.colors = _quad.tr.colors = _quad.br.colors = white;
        setTexture(texture);
        setTextureRect(rect, rotated, rect.size);
        setBatchNode(nullptr);
    }
    // Both flags were cleared for the setters above and are raised only now. This happens even
    // when Node::init failed.
    _recursiveDirty = true;
    setDirty(true);
    return result;
}

bool Sprite::initWithPolygon(const PolygonInfo& info)
{
    Texture2D* texture =
        textureForFile(_director->getTextureCache(), info.getFilename(), Texture2D::getDefaultPixelFormat());
    if (texture == nullptr || !initWithTexture(texture))
    {
        return false;
    }
    // The mesh goes in after initWithTexture, which sets the sprite up as a plain rectangle of the
    // whole texture.
    _polyInfo = info;
    _renderMode = RenderMode::POLYGON;
    const float scale = _director->getContentScaleFactor();
    // The polygon's rectangle is in pixels and the content size in points: 200 x 100 pixels at a
    // scale factor of 2 give 100 x 50. The base setter is called directly, so the sprite's own
    // override does not run.
    Node::setContentSize(Size(info.getRect().size.width / scale, info.getRect().size.height / scale));
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (frame == nullptr)
    {
        return false;
    }
    const bool result = initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    // Applies the rectangle a second time, now with the frame's offset, original size, mesh and
    // anchor. For a frame trimmed from 100 x 100 to 80 x 60, the call above passes 80 x 60 as the
    // untrimmed size and this one replaces it with 100 x 100.
    setSpriteFrame(frame);
    return result;
}

bool Sprite::initWithSpriteFrameName(std::string_view frameName)
{
    if (frameName.empty())
    {
        return false;
    }
    // An unknown name gives a null frame, which initWithSpriteFrame turns into false.
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

bool Sprite::initWithFile(std::string_view fileName)
{
    return initWithFile(fileName, Texture2D::getDefaultPixelFormat());
}

bool Sprite::initWithFile(std::string_view fileName, backend::PixelFormat format)
{
    if (fileName.empty())
    {
        return false;
    }
    Texture2D* texture = textureForFile(_director->getTextureCache(), fileName, format);
    // The check has to come before initWithTexture, which would take null as a request for the
    // white texture and report success. Loading a missing file therefore fails here, while
    // setTexture with a file name shows white instead.
    if (texture == nullptr)
    {
        return false;
    }
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

bool Sprite::initWithFile(std::string_view fileName, const Rect& rect)
{
    if (fileName.empty())
    {
        return false;
    }
    Texture2D* texture =
        textureForFile(_director->getTextureCache(), fileName, Texture2D::getDefaultPixelFormat());
    if (texture == nullptr)
    {
        return false;
    }
    return initWithTexture(texture, rect);
}

// ---- Texture, blending and program state ----------------------------------------------------------------

void Sprite::setTexture(std::string_view fileName)
{
    Texture2D* texture =
        textureForFile(_director->getTextureCache(), fileName, Texture2D::getDefaultPixelFormat());
    setTexture(texture);
    // The offset belonged to the frame shown before; a whole texture has none. It is cleared
    // before setTextureRect so that the new geometry does not use it.
    _unflippedOffsetPositionFromCenter = Vec2::ZERO;
    Rect rect;
    // Measured from the member and not from the local pointer, because setTexture may have put the
    // white texture in place of a null one.
    if (_texture)
    {
        rect.size = _texture->getContentSize();
    }
    setTextureRect(rect);
}

void Sprite::setTexture(Texture2D* texture)
{
    if (texture == nullptr)
    {
        TextureCache* cache = _director->getTextureCache();
        // The white texture is built at most once while the cache holds it: the first sprite that
        // needs it adds it under the key and later ones find it there. If the image cannot be
        // made, the texture stays null and the code below has to cope with that.
        texture = cache->getTextureForKey(WHITE_TEXTURE_KEY);
        if (texture == nullptr)
        {
            static constexpr unsigned char kWhite[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
            auto image = RefPtr<Image>::adopt(new Image());
            if (image->initWithRawData(kWhite, sizeof(kWhite), 2, 2, 8, false))
            {
                texture = cache->addImageForKey(image.get(), WHITE_TEXTURE_KEY);
            }
        }
    }

    bool changeProgram = false;
    const backend::ProgramState* state = getProgramState();
    // A sprite without a program state counts as built-in, so its first texture also gives it a
    // program. A custom program is never replaced here; it only gets the new texture.
    const bool builtinProgram =
        state == nullptr || state->getProgram()->getProgramType() <= backend::ProgramType::UNREGISTERED - 1;
    if (builtinProgram)
    {
        // Compared before _texture is overwritten below, since the old flags are needed. Only the
        // bits from 16 up matter: flags 0x10000 and 0x1 shift to 1 and 0, so the program is chosen
        // again, while 0x1 and 0x2 both shift to 0 and only the texture binding is updated.
        changeProgram =
            !_texture || texture == nullptr || (_texture->getFlags() >> 16) != (texture->getFlags() >> 16);
    }

    // In batch mode the batch node draws the quad, so the sprite's own texture and blending are
    // left as they are.
    if (_renderMode != RenderMode::QUAD_BATCHNODE)
    {
        if (_texture.get() != texture)
        {
            _texture.reset(texture);
        }
        // Runs even when the texture is the same one, and overwrites a function given to
        // setBlendFunc. A custom blend function must therefore be set after the texture.
        updateBlendFunc();
    }

    if (changeProgram)
    {
        setProgramStateByType(backend::ProgramType::POSITION_TEXTURE_COLOR);
    }
    else
    {
        updateProgramStateTexture(_texture.get());
    }
}

// Keeps blending and vertex colours in step. With premultiplied alpha the texture's RGB is already
// scaled by its alpha, so the vertex RGB has to be scaled by the opacity too, or a fading sprite
// would look too bright.
void Sprite::updateBlendFunc()
{
    _trianglesCommand.getPipelineDescriptor().blendDescriptor.blendEnabled = true;
    if (_texture && _texture->hasPremultipliedAlpha())
    {
        _blendFunc = BLEND_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    }
    else
    {
        _blendFunc = BLEND_STRAIGHT;
        setOpacityModifyRGB(false);
    }
}

bool Sprite::setProgramStateByType(std::uint32_t programType)
{
    // Passes the current texture along, which is why setTexture stores the new one before it calls
    // this.
    return Node::setProgramStateByType(programType, _texture.get());
}

bool Sprite::setProgramState(backend::ProgramState* programState, bool needsRetain)
{
    if (!Node::setProgramState(programState, needsRetain))
    {
        return false;
    }
    backend::ProgramState* state = getProgramState();
    _trianglesCommand.getPipelineDescriptor().programState = state;
    // Uniform locations belong to a program, so the cached one is looked up again for each new
    // state. This comes before writeProjection, which writes through it.
    _mvpMatrixLocation = state->getUniformLocation(backend::Uniform::MVP_MATRIX);
    setVertexLayout();
    updateProgramStateTexture(_texture.get());
    writeProjection();
    return true;
}

void Sprite::setVertexLayout()
{
    backend::ProgramState* state = getProgramState();
    if (state == nullptr)
    {
        return;
    }
    state->validateSharedVertexLayout(&Sprite::fillVertexLayout);
}

// Static because it works from the program alone and uses no sprite. The offsets must follow the
// fields of TexturedVertex: 3 floats take 12 bytes, the colour 4 more up to 16, and 2 floats 8
// more up to the stride of 24. Change the struct and these numbers together.
void Sprite::fillVertexLayout(backend::Program* program)
{
    backend::VertexLayout* layout = program->getVertexLayout();
    const auto location = [program](backend::Attribute attribute)
    { return program->getAttributeLocation(attribute); };
    layout->setAttribute("a_position", location(backend::Attribute::POSITION), backend::VertexFormat::FLOAT3,
                         0, false);
    layout->setAttribute("a_color", location(backend::Attribute::COLOR), backend::VertexFormat::UBYTE4, 12,
                         true);
    layout->setAttribute("a_texCoord", location(backend::Attribute::TEXCOORD), backend::VertexFormat::FLOAT2,
                         16, false);
    layout->setStride(sizeof(TexturedVertex));
}

// ---- Colour ---------------------------------------------------------------------------------------------

void Sprite::setOpacityModifyRGB(bool modify)
{
    if (_opacityModifyRGB != modify)
    {
        _opacityModifyRGB = modify;
        updateColor();
    }
}

// Writes the displayed colour into the mesh vertices and the quad, whatever the render mode, so
// both hold the current colour when the mode changes.
void Sprite::updateColor()
{
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB)
    {
        const float factor = static_cast<float>(_displayedOpacity) / 255.0f;
        // The cast cuts off the fraction: red 200 at opacity 128 gives 200 * 0.50196 = 100.39,
        // stored as 100. Alpha itself stays 128.
        color.r = static_cast<std::uint8_t>(static_cast<float>(color.r) * factor);
        color.g = static_cast<std::uint8_t>(static_cast<float>(color.g) * factor);
        color.b = static_cast<std::uint8_t>(static_cast<float>(color.b) * factor);
    }
    TexturedVertex* vertices = _polyInfo.triangles.verts;
    for (std::uint32_t i = 0; vertices != nullptr && i < _polyInfo.triangles.vertCount; ++i)
    {
        vertices[i].colors = color;
    }
    _quad.tl.colors = _quad.bl.colors = _quad.tr.colors = _quad.br.colors = color;
    if (_renderMode == RenderMode::QUAD_BATCHNODE)
    {
        updateQuadInAtlas();
    }
}

void Sprite::updateQuadInAtlas()
{
    // The index is tested first, so a sprite without a slot is marked dirty even when it has no
    // atlas. With a slot but no atlas nothing happens.
    if (_atlasIndex == -1)
    {
        setDirty(true);
    }
    else if (_textureAtlas != nullptr)
    {
        _textureAtlas->updateQuad(_quad, _atlasIndex);
    }
}

// ---- Frames ---------------------------------------------------------------------------------------------

void Sprite::setSpriteFrame(std::string_view frameName)
{
    if (frameName.empty())
    {
        return;
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
    {
        setSpriteFrame(frame);
    }
}

// Takes over everything the frame describes. Setting the same frame again is not a shortcut: only
// the reference is left alone, and the rectangle, mesh and anchor are applied once more.
void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (frame == nullptr)
    {
        return;
    }
    if (_spriteFrame.get() != frame)
    {
        _spriteFrame.reset(frame);
    }
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    // Skipped for an unchanged texture, so stepping through frames of one sheet does not reset the
    // blend function or touch the program.
    if (frame->getTexture() != _texture.get())
    {
        setTexture(frame->getTexture());
    }
    _rectRotated = frame->isRotated();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    if (frame->hasPolygonInfo())
    {
        // The copied mesh carries the frame's own vertices, so the sprite's flips are applied to
        // it again and its colour is written over the vertex colours. Both must follow the copy,
        // which would otherwise overwrite them.
        _polyInfo = frame->getPolygonInfo();
        _renderMode = RenderMode::POLYGON;
        if (_flippedX)
        {
            flipX();
        }
        if (_flippedY)
        {
            flipY();
        }
        updateColor();
    }
    if (frame->hasAnchorPoint())
    {
        setAnchorPoint(frame->getAnchorPoint());
    }
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    if (frame == nullptr)
    {
        return false;
    }
    const Vec2& offset = frame->getOffset();
    // Compares by value: another frame object with the same texture, rectangle and offset counts
    // as displayed. Rotation and original size are not compared.
    return sameRect(frame->getRect(), _rect) && frame->getTexture() == _texture.get() &&
           nearlyEqual(offset.x, _unflippedOffsetPositionFromCenter.x) &&
           nearlyEqual(offset.y, _unflippedOffsetPositionFromCenter.y);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (_spriteFrame)
    {
        return _spriteFrame.get();
    }
    // Without a stored frame one is described from the current state. The sprite keeps points and
    // the frame takes pixels, so a 50 x 30 rectangle at a scale factor of 2 becomes 100 x 60;
    // offset and original size are scaled alike.
    const float scale = _director->getContentScaleFactor();
    const Rect rectInPixels(_rect.origin.x * scale, _rect.origin.y * scale, _rect.size.width * scale,
                            _rect.size.height * scale);
    return SpriteFrame::createWithTexture(
        _texture.get(), rectInPixels, _rectRotated, _unflippedOffsetPositionFromCenter * scale,
        Size(_originalContentSize.width * scale, _originalContentSize.height * scale));
}

void Sprite::setDisplayFrameWithAnimationName(std::string_view animationName, long long frameIndex)
{
    if (animationName.empty())
    {
        return;
    }
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (animation == nullptr)
    {
        return;
    }
    const auto& frames = animation->getFrames();
    // Checked while the index is still signed, because -1 would turn into a huge value in the cast
    // below. With 4 frames, 0 to 3 pass and -1 or 4 leave the sprite unchanged.
    if (frameIndex < 0 || frameIndex >= static_cast<long long>(frames.size()))
    {
        return;
    }
    setSpriteFrame(frames.at(static_cast<std::size_t>(frameIndex))->getSpriteFrame());
}

std::string Sprite::getDescription() const
{
    // In batch mode the atlas texture is the one drawn, and setTexture does not update the
    // sprite's own there.
    const Texture2D* texture = _renderMode == RenderMode::QUAD_BATCHNODE && _textureAtlas != nullptr
                                   ? _textureAtlas->getTexture()
                                   : _texture.get();
    const void* deviceTexture = texture != nullptr ? texture->getBackendTexture() : nullptr;
    char text[100];
    std::snprintf(text, sizeof(text), "<Sprite | Tag = %d, TextureID = %p>", _tag, deviceTexture);
    return text;
}

} // namespace kiln
