/*
 * Extends a few engine nodes for use in layouts: a panel that passes one blend function on to its
 * background renderers, a node that turns its own displayed colour into its parent's text colour,
 * a node that filters repeated visibility calls, and a button. The create functions build their
 * nodes through the shared creation helper.
 */
#include "game/KilnStudio/LayoutNodes.h"

#include "engine/2d/LayerColor.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Text.h"
#include "game/Kiln/Creation.h"

namespace Velmora::KilnStudio
{

// ---- Extended layout ------------------------------------------------------------------------------------

ExtendedLayout* ExtendedLayout::create()
{
    return Kiln::Creation::Make<ExtendedLayout>();
}

// Reaches the renderers that exist at this moment; the value is not stored, so one created later
// keeps its own blend function until this is called again.
void ExtendedLayout::setBlendFunc(const kiln::BlendFunc& blendFunc)
{
    if (kiln::LayerGradient* gradient = getBackgroundGradientRenderer(); gradient != nullptr)
        gradient->setBlendFunc(blendFunc);
    if (kiln::LayerColor* color = getBackgroundColorRenderer(); color != nullptr)
        color->setBlendFunc(blendFunc);
    if (kiln::ui::Scale9Sprite* image = getBackgroundImage(); image != nullptr)
        image->setBlendFunc(blendFunc);
}

const kiln::BlendFunc& ExtendedLayout::getBlendFunc() const
{
    if (const kiln::LayerGradient* gradient = getBackgroundGradientRenderer(); gradient != nullptr)
        return gradient->getBlendFunc();
    if (const kiln::LayerColor* color = getBackgroundColorRenderer(); color != nullptr)
        return color->getBlendFunc();
    if (const kiln::ui::Scale9Sprite* image = getBackgroundImage(); image != nullptr)
        return image->getBlendFunc();
    // Static because the function returns a reference, which must outlive the call.
    static const kiln::BlendFunc disabled{kiln::backend::BlendFactor::ONE, kiln::backend::BlendFactor::ZERO};
    return disabled;
}

// ---- Text colour ----------------------------------------------------------------------------------------

LabelTextColor* LabelTextColor::create()
{
    return Kiln::Creation::Make<LabelTextColor>();
}

void LabelTextColor::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    // The base call comes first: it computes the displayed values that PassToParent then reads.
    Node::updateDisplayedOpacity(parentOpacity);
    PassToParent();
}

void LabelTextColor::updateDisplayedColor(const kiln::Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    PassToParent();
}

void LabelTextColor::PassToParent()
{
    // The cast also gives null when the node has no parent yet, so early updates are harmless.
    if (auto* text = dynamic_cast<kiln::ui::Text*>(getParent()); text != nullptr)
    {
        const kiln::Color3B& color = getDisplayedColor();
        // The displayed opacity becomes the alpha: red at opacity 128 gives the text colour (255,
        // 0, 0, 128).
        text->setTextColor(kiln::Color4B(color.r, color.g, color.b, getDisplayedOpacity()));
    }
}

// ---- Grey-scale effect ----------------------------------------------------------------------------------

GreyScaleEffect* GreyScaleEffect::create()
{
    return Kiln::Creation::Make<GreyScaleEffect>();
}

void GreyScaleEffect::setVisible(bool visible)
{
    if (visible != isVisible())
        Node::setVisible(visible);
}

// ---- Extended button ------------------------------------------------------------------------------------

ExtendedButton* ExtendedButton::create()
{
    return Kiln::Creation::Make<ExtendedButton>();
}

} // namespace Velmora::KilnStudio
