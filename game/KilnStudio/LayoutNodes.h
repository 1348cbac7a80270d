#pragma once

// Small node classes that layouts name in place of the engine's: the extended panel with a blend
// function, the child that keys a text's colour, the grey-scale marker node, and the extended button
// with release handlers. Main thread only.

#include <cstdint>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "framework/KilnStudio/ExtendedWidget.h"
#include "game/Kiln/Creation.h"

namespace Velmora::KilnStudio
{

// Every panel of the game's layouts: the engine layout whose background renderers (gradient layer,
// colour layer, background image) take one blend function.
class ExtendedLayout : public kiln::ui::Layout, public kiln::BlendProtocol
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ExtendedLayout* create();

    // To each background renderer there is.
    void setBlendFunc(const kiln::BlendFunc& blendFunc) override;
    // That of the first renderer there is in the order gradient, colour, image; one and zero (no
    // blending) without any.
    const kiln::BlendFunc& getBlendFunc() const override;

protected:
    friend struct Kiln::Creation;
    ExtendedLayout() = default;
};

// A child of a text widget whose displayed colour and opacity, which timelines can key, become the
// text colour of its parent. Under a parent that is not a text widget it changes nothing.
class LabelTextColor : public kiln::Node
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static LabelTextColor* create();

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const kiln::Color3B& parentColor) override;

protected:
    friend struct Kiln::Creation;
    LabelTextColor() = default;

private:
    void PassToParent();
};

// A plain node that draws nothing of its own; it changes its visibility only when the flag differs.
class GreyScaleEffect : public kiln::Node
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static GreyScaleEffect* create();

    void setVisible(bool visible) override;

protected:
    friend struct Kiln::Creation;
    GreyScaleEffect() = default;
};

// Every button of the game's layouts: release handlers of order 0 or less run before the button's own
// release events (touch ended, click), the others after them.
class ExtendedButton : public QethGames::KilnStudio::ExtendedWidget<kiln::ui::Button>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ExtendedButton* create();

protected:
    friend struct Kiln::Creation;
    ExtendedButton() = default;
};

} // namespace Velmora::KilnStudio
