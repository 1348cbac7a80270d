#pragma once

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/PixelFormat.h"
#include "engine/renderer/backend/RenderTarget.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{

class Sprite;
class Texture2D;

// An off-screen RGBA8 colour texture, optionally with a depth-stencil texture, and the render target
// binding them. Nodes visited between begin and end are drawn into the texture; the texture shows
// through the node's sprite, its one drawn child. Begin and end only queue commands: the matrix,
// viewport and target switches happen when the renderer reaches them in the same frame. The content
// stays until cleared or drawn over. One render texture cannot be begun again before it ends.
// Main thread only.
class RenderTexture : public Node
{
public:
    // Sizes in points; the colour format is always RGBA8 (the argument is not used). D32FS8 as the
    // depth-stencil format, or a shared target, adds the depth-stencil texture. Shared: the renderer's
    // one off-screen target, whose attachments become this texture's. Autoreleased; null on failure.
    [[nodiscard]] static RenderTexture* create(int width, int height, backend::PixelFormat format,
                                               backend::PixelFormat depthStencilFormat,
                                               bool sharedRenderTarget = false);
    [[nodiscard]] static RenderTexture* create(int width, int height, bool sharedRenderTarget = false);

    [[nodiscard]] virtual bool initWithWidthAndHeight(int width, int height,
                                                      backend::PixelFormat depthStencilFormat,
                                                      bool sharedRenderTarget);

    virtual void begin();
    // The clearing forms: (r, g, b, a) clears colour; with depth, colour and depth; with stencil, all.
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void beginWithClear(float r, float g, float b, float a, float depth);
    virtual void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    // Without a depth-stencil texture any flags become colour only.
    virtual void beginWithClear(float r, float g, float b, float a, float depth, int stencil,
                                backend::TargetBufferFlags flags);
    virtual void end();
    virtual void setClearDepth(float depth) { _clearDepth = depth; }
    virtual void setClearStencil(int stencil) { _clearStencil = stencil; }
    float getClearDepth() const { return _clearDepth; }
    int getClearStencil() const { return _clearStencil; }
    backend::TargetBufferFlags getClearFlags() const { return _clearFlags; }

    // Queues a clear of the colour texture to transparent black.
    void clearColorAttachment();

    Sprite* getSprite() const { return _sprite.get(); }
    // The colour texture (held by the sprite).
    Texture2D* getTexture() const;
    Texture2D* getDepthStencilTexture() const { return _depthStencilTexture.get(); }
    backend::RenderTarget* getRenderTarget() const { return _renderTarget.get(); }
    backend::TargetBufferFlags getRenderTargetFlags() const { return _renderTargetFlags; }
    const Rect& getFullViewport() const { return _fullViewport; }
    bool isBegun() const { return _begun; }

    // Draws the sprite only: other children are not visited.
    void visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

protected:
    RenderTexture() = default;
    ~RenderTexture() override;

private:
    // The orthographic adjustment from the window's pixels to the texture's.
    Mat4 textureProjection() const;
    void onBegin();
    void onEnd();
    CallbackCommand* queueCallback(float globalOrder);

    Rect _rtTextureRect;
    Rect _fullRect;
    Rect _fullViewport;
    Renderer::Viewport _oldViewport;
    RefPtr<Texture2D> _depthStencilTexture;
    RefPtr<backend::RenderTarget> _renderTarget;
    backend::RenderTarget* _oldRenderTarget = nullptr;
    backend::TargetBufferFlags _renderTargetFlags = backend::TargetBufferFlags::NONE;
    Color4F _clearColor = Color4F(0, 0, 0, 0);
    float _clearDepth = 1.0f;
    int _clearStencil = 0;
    backend::TargetBufferFlags _clearFlags = backend::TargetBufferFlags::NONE;
    RefPtr<Sprite> _sprite;
    Mat4 _oldTransMatrix;
    Mat4 _oldProjMatrix;
    Mat4 _transformMatrix;
    Mat4 _projectionMatrix;
    bool _begun = false;
};

} // namespace kiln
