/*
 * Flattens a widget's children into a render texture and draws that texture in their place. OnLoad
 * and update call Render, which makes the texture if there is none and visits the children into
 * it; visit later shows the result with the canvas's own transform. A resize drops the texture, so
 * drawing and creation both have to cope with a null one.
 */
#include "game/Kiln/Canvas.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/renderer/Renderer.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{

Canvas* Canvas::create()
{
    return Creation::Make<Canvas>();
}

void Canvas::onEnter()
{
    Widget::onEnter();
    scheduleUpdate();
}

void Canvas::setContentSize(const kiln::Size& contentSize)
{
    const kiln::Size before = getContentSize();
    Widget::setContentSize(contentSize);
    // Compares the size the widget actually took, not the argument, so a call that leaves it
    // unchanged keeps the texture.
    if (getContentSize().equals(before) || renderTexture_ == nullptr)
        return;
    // The next render makes a texture of the new size.
    renderTexture_->removeFromParentAndCleanup(true);
    renderTexture_ = nullptr;
}

bool Canvas::CreateRenderTexture()
{
    const kiln::Size size = getContentSize();
    // Whole points; a size below one point is refused by the texture with a log line.
    const int width = static_cast<int>(std::clamp(size.width, 0.0f, 16384.0f));
    const int height = static_cast<int>(std::clamp(size.height, 0.0f, 16384.0f));
    kiln::RenderTexture* texture = kiln::RenderTexture::create(
        width, height, kiln::backend::PixelFormat::RGBA8, kiln::backend::PixelFormat::D32FS8);
    if (texture == nullptr)
        return false;
    renderTexture_.reset(texture);
    texture->setPosition(size.width / 2, size.height / 2);
    // setOpacity and setColor reach only an existing texture, so a new one has to pick up the
    // current values here.
    texture->getSprite()->setOpacity(getOpacity());
    texture->getSprite()->setColor(getColor());
    return true;
}

void Canvas::Render()
{
    if (getChildrenCount() == 0)
        return;
    if (renderTexture_ == nullptr && !CreateRenderTexture())
        return;
    kiln::Director* director = kiln::Director::getInstance();
    kiln::Renderer* renderer = director->getRenderer();
    // Held: a child's drawing may change the canvas's size, which drops the texture.
    const kiln::RefPtr<kiln::RenderTexture> texture = renderTexture_;
    texture->beginWithClear(0, 0, 0, 0);
    // Children are drawn with the director's current matrix, not the canvas's _modelViewTransform,
    // which visit applies when it shows the texture. The dirty flag makes them recompute their
    // transforms for this matrix.
    const kiln::Mat4 transform = director->getMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    for (kiln::Node* child : getChildren())
        child->visit(renderer, transform, FLAGS_TRANSFORM_DIRTY);
    texture->end();
    // Outside a frame the device takes no drawing: the commands wait for the next frame's render.
    if (renderer->isInFrame())
        renderer->render();
}

void Canvas::visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!isVisible())
        return;
    // Runs before the texture check, so the canvas's transform is kept up to date while there is
    // no picture. That check returns before pushMatrix, which keeps the matrix stack balanced.
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (renderTexture_ == nullptr)
        return;
    _director->pushMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _director->loadMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    renderTexture_->visit(renderer, _modelViewTransform, flags);
    _director->popMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Canvas::setOpacity(std::uint8_t opacity)
{
    Widget::setOpacity(opacity);
    if (renderTexture_ != nullptr)
        renderTexture_->getSprite()->setOpacity(opacity);
}

void Canvas::setColor(const kiln::Color3B& color)
{
    Widget::setColor(color);
    if (renderTexture_ != nullptr)
        renderTexture_->getSprite()->setColor(color);
}

void Canvas::update(float delta)
{
    Widget::update(delta);
    Render();
}

void Canvas::OnLoad()
{
    // Gives visit a picture before the first update. If no texture could be made, the next update
    // tries again.
    Render();
}

} // namespace Velmora::Kiln
