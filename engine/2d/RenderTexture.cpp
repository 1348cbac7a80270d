// The render texture: its textures, target and sprite, and the commands that switch the director's
// matrices, the renderer's viewport and its target around what is drawn into it.

#include "engine/2d/RenderTexture.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Device.h"

namespace
{
constexpr kiln::Logger logger{"RENDERTEXTURE"};
} // namespace

namespace kiln
{

using backend::PixelFormat;
using backend::TargetBufferFlags;

RenderTexture* RenderTexture::create(int width, int height, PixelFormat, PixelFormat depthStencilFormat,
                                     bool sharedRenderTarget)
{
    auto* texture = new RenderTexture();
    if (!texture->initWithWidthAndHeight(width, height, depthStencilFormat, sharedRenderTarget))
    {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

RenderTexture* RenderTexture::create(int width, int height, bool sharedRenderTarget)
{
    return create(width, height, PixelFormat::RGBA8, PixelFormat::NONE, sharedRenderTarget);
}

// Defined here because the header only forward-declares Sprite and Texture2D, and releasing the
// RefPtr members needs the complete types.
RenderTexture::~RenderTexture() = default;

// Builds the colour texture, the optional depth-stencil texture, the target and the sprite, in
// that order, since each step uses the ones before it. It returns false at the first step that
// fails.
bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat depthStencilFormat,
                                           bool sharedRenderTarget)
{
    KILN_CHECK_RETURN(width > 0 && height > 0, false, logger, "size {}x{} refused", width, height);
    Renderer* renderer = _director->getRenderer();
    backend::Device* device = backend::Device::getInstance();
    KILN_CHECK_RETURN(renderer != nullptr && device != nullptr, false, logger, "no renderer or device");

    const float scale = _director->getContentScaleFactor();
    _rtTextureRect = _fullRect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    const float pixelsWide = static_cast<float>(width) * scale;
    const float pixelsHigh = static_cast<float>(height) * scale;
    // Tested while still floating point, because converting an out-of-range float to an unsigned
    // integer is undefined. Exactly 16384 passes, and a scale that shrinks a side below one pixel
    // is refused.
    KILN_CHECK_RETURN(pixelsWide >= 1 && pixelsHigh >= 1 && pixelsWide <= 16384 && pixelsHigh <= 16384, false,
                      logger, "{}x{} pixels refused", pixelsWide, pixelsHigh);
    // The fraction is dropped: 101 points at a scale of 1.5 give 151.5 and so 151 pixels. The
    // viewport is built from the truncated size so that it matches the texture exactly.
    const auto pw = static_cast<std::uint32_t>(pixelsWide);
    const auto ph = static_cast<std::uint32_t>(pixelsHigh);
    _fullViewport = Rect(0, 0, static_cast<float>(pw), static_cast<float>(ph));

    backend::TextureDescriptor descriptor;
    descriptor.textureFormat = PixelFormat::RGBA8;
    descriptor.textureUsage = backend::TextureUsage::RENDER_TARGET;
    descriptor.width = pw;
    descriptor.height = ph;
    descriptor.samplerDescriptor.magFilter = backend::SamplerFilter::LINEAR;
    descriptor.samplerDescriptor.minFilter = backend::SamplerFilter::LINEAR;
    descriptor.samplerDescriptor.sAddressMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;
    descriptor.samplerDescriptor.tAddressMode = backend::SamplerAddressMode::CLAMP_TO_EDGE;
    // Held only by this local until the sprite takes the texture, so an early return releases it.
    auto color = RefPtr<Texture2D>::adopt(new Texture2D());
    KILN_CHECK_RETURN(color->updateTextureDescriptor(descriptor, true), false, logger,
                      "no {}x{} colour texture", pw, ph);
    _renderTargetFlags = TargetBufferFlags::COLOR0;

    // Dropped first, so that a second init without depth doesn't keep the earlier texture.
    _depthStencilTexture = nullptr;
    // D32FS8 is the only format that asks for this texture; another value adds nothing unless the
    // target is shared. The one texture serves as both the depth and the stencil attachment.
    if (depthStencilFormat == PixelFormat::D32FS8 || sharedRenderTarget)
    {
        _renderTargetFlags = TargetBufferFlags::ALL;
        descriptor.textureFormat = PixelFormat::D32FS8;
        _depthStencilTexture = RefPtr<Texture2D>::adopt(new Texture2D());
        KILN_CHECK_RETURN(_depthStencilTexture->updateTextureDescriptor(descriptor, false), false, logger,
                          "no {}x{} depth-stencil texture", pw, ph);
    }
    backend::TextureBackend* depthStencil =
        _depthStencilTexture ? _depthStencilTexture->getBackendTexture() : nullptr;

    if (sharedRenderTarget)
    {
        _renderTarget.reset(renderer->getOffscreenTarget());
    }
    else
    {
        _renderTarget = RefPtr<backend::RenderTarget>::adopt(device->newRenderTarget(
            _renderTargetFlags, color->getBackendTexture(), depthStencil, depthStencil));
    }
    KILN_CHECK_RETURN(_renderTarget != nullptr, false, logger, "no render target");
    // Needed for the shared target above all, which may still carry another texture's attachments.
    // A null depth-stencil also takes off one left from before.
    _renderTarget->setColorAttachment(0, color->getBackendTexture());
    _renderTarget->setDepthAttachment(depthStencil);
    _renderTarget->setStencilAttachment(depthStencil);
    _renderTarget->setDirty(true);

    // A fresh texture's contents can't be relied on, so a clear is queued before anything is drawn
    // into it.
    clearColorAttachment();
    color->useLinearFiltering();

    // On a second init the old sprite has to leave the child list before the pointer is replaced,
    // or it would stay behind as a child that nothing here refers to.
    if (_sprite)
    {
        _sprite->removeFromParentAndCleanup(true);
    }
    _sprite.reset(Sprite::createWithTexture(color.get()));
    KILN_CHECK_RETURN(_sprite != nullptr, false, logger, "no sprite for the texture");
    // Blending for premultiplied colour, where the texel is not multiplied by its alpha again. A
    // texel of (0.5, 0, 0) with alpha 0.5 over white gives (1, 0.5, 0.5); multiplying by alpha
    // once more would darken the red to 0.75.
    _sprite->setBlendFunc(BlendFunc{backend::BlendFactor::ONE, backend::BlendFactor::ONE_MINUS_SRC_ALPHA});
    _sprite->setOpacityModifyRGB(true);
    addChild(_sprite.get());
    return true;
}

// Asks the sprite, so the result is null until init has made one.
Texture2D* RenderTexture::getTexture() const
{
    return _sprite ? _sprite->getTexture() : nullptr;
}

// Queues the command first and returns it for the caller to fill in. This works because the
// renderer runs it later, so func must be set straight away.
CallbackCommand* RenderTexture::queueCallback(float globalOrder)
{
    Renderer* renderer = _director->getRenderer();
    CallbackCommand* command = renderer->nextCallbackCommand();
    command->init(globalOrder);
    renderer->addCommand(command);
    return command;
}

void RenderTexture::clearColorAttachment()
{
    Renderer* renderer = _director->getRenderer();
    // Each queued step holds the node until the renderer has run it.
    RefPtr<RenderTexture> self(this);
    queueCallback(0)->func = [self, renderer]
    {
        // Read when the command runs, because the target in force while queueing need not be the
        // one in force then.
        self->_oldRenderTarget = renderer->getRenderTarget();
        renderer->setRenderTarget(self->_renderTarget.get());
    };
    renderer->clear(TargetBufferFlags::COLOR0, Color4F(0, 0, 0, 0), 1.0f, 0, _globalZOrder);
    queueCallback(0)->func = [self, renderer] { renderer->setRenderTarget(self->_oldRenderTarget); };
}

// Bounds of plus and minus 1/rx scale x by rx, and y likewise by ry. For a window 1024 pixels wide
// and a texture of 256, rx is 4: content 256 pixels wide is stretched over the window's full
// projected width, and the 256-pixel viewport brings it back to one pixel per pixel.
Mat4 RenderTexture::textureProjection() const
{
    const Size window = _director->getWinSizeInPixels();
    const float rx = window.width / _fullViewport.size.width;
    const float ry = window.height / _fullViewport.size.height;
    Mat4 orthoMatrix;
    Mat4::createOrthographicOffCenter(-1.0f / rx, 1.0f / rx, -1.0f / ry, 1.0f / ry, -1, 1, &orthoMatrix);
    return orthoMatrix;
}

// Sets up the director's matrices now, for the nodes about to be visited, and queues onBegin to do
// the same again when the renderer gets there. Each begin needs an end, which undoes the two
// pushes and the group.
void RenderTexture::begin()
{
    if (_begun)
    {
        logger.warning("begun again before it ended; refused");
        return;
    }
    _begun = true;
    _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // Captured before the projection is changed below; onBegin loads this copy and applies the
    // same change to it.
    _projectionMatrix = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _transformMatrix = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    _director->setProjection(_director->getProjection());
    _director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, textureProjection());

    Renderer* renderer = _director->getRenderer();
    GroupCommand* group = renderer->nextGroupCommand();
    group->init(_globalZOrder);
    // The group command goes into the current queue, and only then is its own queue pushed.
    // Everything queued from here to end, starting with the onBegin callback, lands inside the
    // group.
    renderer->addCommand(group);
    renderer->pushGroup(group->getQueueId());

    queueCallback(_globalZOrder)->func = [self = RefPtr<RenderTexture>(this)] { self->onBegin(); };
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // The zero depth and stencil aren't used by a colour-only clear, but they are stored and
    // replace values set through setClearDepth and setClearStencil.
    beginWithClear(r, g, b, a, 0, 0, TargetBufferFlags::COLOR0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth)
{
    beginWithClear(r, g, b, a, depth, 0, TargetBufferFlags::COLOR0 | TargetBufferFlags::DEPTH);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil)
{
    beginWithClear(r, g, b, a, depth, stencil, TargetBufferFlags::ALL);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil,
                                   TargetBufferFlags flags)
{
    // Tested here as well as in begin, because a begin refused further down would still leave the
    // clear values overwritten and a clear queued.
    if (_begun)
    {
        logger.warning("begun again before it ended; refused");
        return;
    }
    _clearColor = Color4F(r, g, b, a);
    _clearDepth = depth;
    _clearStencil = stencil;
    _clearFlags = flags;
    // NONE passes through unchanged. Any other request without a depth-stencil texture turns into
    // a colour clear, even one for DEPTH alone.
    if (flags != TargetBufferFlags::NONE && !_depthStencilTexture)
    {
        _clearFlags = TargetBufferFlags::COLOR0;
    }
    // Must come before the clear, so that the clear is queued inside the group and behind the
    // callback that switches the target.
    begin();
    _director->getRenderer()->clear(_clearFlags, _clearColor, _clearDepth,
                                    static_cast<unsigned int>(_clearStencil), _globalZOrder);
}

// Runs when the renderer reaches the start of the group. It saves the matrices, viewport and
// target in force at that moment, for onEnd to put back, and installs this texture's own.
void RenderTexture::onBegin()
{
    _oldProjMatrix = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _projectionMatrix);
    _oldTransMatrix = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _transformMatrix);

    _director->setProjection(_director->getProjection());
    _director->multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, textureProjection());

    Renderer* renderer = _director->getRenderer();
    _oldViewport = renderer->getViewport();
    renderer->setViewport(0, 0, static_cast<unsigned int>(_fullViewport.size.width),
                          static_cast<unsigned int>(_fullViewport.size.height));
    _oldRenderTarget = renderer->getRenderTarget();
    renderer->setRenderTarget(_renderTarget.get());
}

void RenderTexture::end()
{
    if (!_begun)
    {
        logger.warning("ended without a begin; refused");
        return;
    }
    _begun = false;
    // Queued while the group is still pushed, so it becomes the group's last command; after
    // popGroup it would land in the outer queue instead.
    queueCallback(_globalZOrder)->func = [self = RefPtr<RenderTexture>(this)] { self->onEnd(); };
    _director->getRenderer()->popGroup();
    // These pops match the pushes made in begin and affect only the matrices seen while queueing.
    // Those changed by onBegin are put back by onEnd.
    _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    _director->popModelView();
}

// Restores what onBegin saved, so commands after the group draw to the previous target with the
// previous matrices and viewport.
void RenderTexture::onEnd()
{
    _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _oldProjMatrix);
    _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _oldTransMatrix);
    Renderer* renderer = _director->getRenderer();
    renderer->setViewport(_oldViewport.x, _oldViewport.y, _oldViewport.w, _oldViewport.h);
    renderer->setRenderTarget(_oldRenderTarget);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    // Returns before the push, so the model-view stack stays balanced for a hidden node.
    if (!_visible)
    {
        return;
    }
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    _director->pushModelView(_modelViewTransform);
    // The sprite is missing until init has got as far as creating it.
    if (_sprite)
    {
        _sprite->visit(renderer, _modelViewTransform, flags);
    }
    if (isVisitableByVisitingCamera())
    {
        draw(renderer, _modelViewTransform, flags);
    }
    _director->popModelView();
}

// Nothing to queue here: the picture comes from the sprite, which visit has already handled. A
// subclass can override this to draw after it.
void RenderTexture::draw(Renderer*, const Mat4&, std::uint32_t) {}

} // namespace kiln
