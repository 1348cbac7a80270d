#pragma once

// A widget that draws its children into an offscreen render texture once per frame (and at load) and
// shows only that texture, so that its children are flattened into one picture; its opacity and colour
// also apply to that picture. The texture is made on first need and again after a change of size. Main
// thread only.

#include <cstdint>

#include "engine/2d/RenderTexture.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"

namespace Velmora::Kiln
{

class Canvas : public kiln::ui::Widget, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static Canvas* create();

    void onEnter() override;
    void setContentSize(const kiln::Size& contentSize) override;
    // Draws the texture in place of the children.
    void visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
               std::uint32_t parentFlags) override;
    using Widget::visit;
    void setOpacity(std::uint8_t opacity) override;
    void setColor(const kiln::Color3B& color) override;
    void update(float delta) override;
    void OnLoad() override;

    // Draws the children into the texture now; nothing without children.
    void Render();

    // Null until the first render, and after a change of size until the next.
    kiln::RenderTexture* GetRenderTexture() const { return renderTexture_.get(); }

private:
    friend struct Creation;
    Canvas() = default;

    bool CreateRenderTexture();

    kiln::RefPtr<kiln::RenderTexture> renderTexture_;
};

} // namespace Velmora::Kiln
