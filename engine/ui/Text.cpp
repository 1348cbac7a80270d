/*
 * Shows text through a single label and passes text, font, alignment and effect settings on to it.
 * Changes that can alter the label's size go through refit, which updates the widget's size and
 * marks the fit as stale. adaptRenderers later does the actual fitting and records the resulting
 * scale, which the press states use as their base. The font kind decides how a new size is applied
 * and whether glow is available, so the font name has to be set before either.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/base/ObjectFactory.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/LabelFitting.h"

namespace kiln::ui
{

namespace
{
// Constructing this object at static initialisation registers a creator under the name "Text". The
// cast gives the lambda the return type Ref* and converts the pointer to that base.
const ObjectFactory::TypeRecord s_textRecord("Text", [] { return static_cast<Ref*>(Text::create()); });

// Each channel times 255, truncated (and kept within a byte).
std::uint8_t toByte(float channel)
{
    // Clamping comes before the cast because converting a float outside the target's range is
    // undefined. For example, 0.5 gives 127.5 and then 127, while 1.2 gives 306 and is held at
    // 255.
    return static_cast<std::uint8_t>(std::clamp(channel * 255.f, 0.f, 255.f));
}

Color4B toBytes(const Color4F& c)
{
    return Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
}
} // namespace

Text* Text::create()
{
    auto* widget = new Text();
    if (!widget->init())
    {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize)
{
    auto* widget = new Text();
    if (!widget->init(text, fontName, fontSize))
    {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Text::init(const std::string& text, const std::string& fontName, float fontSize)
{
    // The base init must come first, as the setters below dereference the label. The name goes
    // before the size because it settles _type, which setFontSize uses to choose between the
    // system and TrueType paths.
    if (!Widget::init())
        return false;
    setFontName(fontName);
    setFontSize(fontSize);
    setString(text);
    return true;
}

void Text::initRenderer()
{
    _labelRenderer = Label::create();
    addProtectedChild(_labelRenderer, -1, -1);
}

void Text::refit()
{
    // The widget's size is updated at once, but scaling the label is left to adaptRenderers, so
    // several changes in a row cost one fit.
    updateContentSizeWithTextureSize(_labelRenderer->getContentSize());
    _labelRendererAdaptDirty = true;
}

// ---- Text and font ------------------------------------------------------------------------------------

void Text::setString(const std::string& text)
{
    if (text == _labelRenderer->getString())
        return;
    _labelRenderer->setString(text);
    refit();
}

const std::string& Text::getString() const
{
    return _labelRenderer->getString();
}

int Text::getStringLength() const
{
    return _labelRenderer->getStringLength();
}

Sprite* Text::getLetter(int index)
{
    return _labelRenderer->getLetter(index);
}

void Text::setBlendFunc(const BlendFunc& blendFunc)
{
    _labelRenderer->setBlendFunc(blendFunc);
}

const BlendFunc& Text::getBlendFunc() const
{
    return _labelRenderer->getBlendFunc();
}

void Text::setFontName(const std::string& name)
{
    if (FileUtils::getInstance()->isFileExist(name))
    {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = _fontSize;
        (void)_labelRenderer->setTTFConfig(config); // a font that gives no atlas leaves the label empty
        _type = Type::TTF;
    }
    else
    {
        _labelRenderer->setSystemFontName(name);
        // _type still describes the previous font here, so the refresh is requested just on a
        // change from TrueType to a system font. It must be tested before the assignment below.
        if (_type == Type::TTF)
            _labelRenderer->requestSystemFontRefresh();
        _type = Type::SYSTEM;
    }
    _fontName = name;
    refit();
}

void Text::setFontSize(float size)
{
    if (_type == Type::SYSTEM)
        _labelRenderer->setSystemFontSize(size);
    else
    {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontSize = size;
        (void)_labelRenderer->setTTFConfig(config); // as in setFontName
    }
    _fontSize = size;
    refit();
}

void Text::setTextAreaSize(const Size& size)
{
    _labelRenderer->setDimensions(size.width, size.height);
    // With a custom size in use, the text area also becomes the widget's size, stored before refit
    // so that the update works with the new value.
    if (!_ignoreSize)
        _customSize = size;
    refit();
}

const Size& Text::getTextAreaSize() const
{
    return _labelRenderer->getDimensions();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _labelRenderer->setAlignment(alignment, _labelRenderer->getVerticalAlignment());
}

TextHAlignment Text::getTextHorizontalAlignment() const
{
    return _labelRenderer->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _labelRenderer->setAlignment(_labelRenderer->getHorizontalAlignment(), alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const
{
    return _labelRenderer->getVerticalAlignment();
}

void Text::setTextColor(const Color4B& color)
{
    _labelRenderer->setTextColor(color);
}

const Color4B& Text::getTextColor() const
{
    return _labelRenderer->getTextColor();
}

void Text::enableShadow(const Color4B& color, const Size& offset, int blurRadius)
{
    _labelRenderer->enableShadow(color, offset, blurRadius);
}

void Text::enableOutline(const Color4B& color, int outlineSize)
{
    _labelRenderer->enableOutline(color, outlineSize);
    refit();
}

void Text::enableGlow(const Color4B& color)
{
    if (_type == Type::TTF)
        _labelRenderer->enableGlow(color);
}

// ---- Sizes and looks ----------------------------------------------------------------------------------

Node* Text::getVirtualRenderer()
{
    return _labelRenderer;
}

Size Text::getVirtualRendererSize() const
{
    return _labelRenderer->getContentSize();
}

Size Text::getAutoRenderSize()
{
    if (_ignoreSize)
        return _labelRenderer->getContentSize();
    // Zero dimensions lift the wrapping so the text can be measured at its natural size. The
    // result is a copy, so giving the label the widget's box again does not disturb it.
    _labelRenderer->setDimensions(0, 0);
    const Size unwrapped = _labelRenderer->getContentSize();
    _labelRenderer->setDimensions(_contentSize.width, _contentSize.height);
    return unwrapped;
}

void Text::onSizeChanged()
{
    Widget::onSizeChanged();
    _labelRendererAdaptDirty = true;
}

void Text::adaptRenderers()
{
    // The fit runs just when something has marked it stale. The flag is cleared after the work, so
    // a mark set during the fit is dropped too.
    if (!_labelRendererAdaptDirty)
        return;
    labelScaleChangedWithSize();
    _labelRendererAdaptDirty = false;
}

void Text::labelScaleChangedWithSize()
{
    if (!_ignoreSize)
        _labelRenderer->setDimensions(_contentSize.width, _contentSize.height); // wraps to the widget's box
    // When the fitting yields no scale, the previous normal values stay. Otherwise they are stored
    // for the press handlers, which set the label's scale from them.
    if (const std::optional<Vec2> scale = fitLabelToWidget(_labelRenderer, _contentSize, _ignoreSize))
    {
        _normalScaleValueX = scale->x;
        _normalScaleValueY = scale->y;
    }
}

void Text::onPressStateChangedToNormal()
{
    if (!_touchScaleChangeEnabled)
        return;
    _labelRenderer->setScaleX(_normalScaleValueX);
    _labelRenderer->setScaleY(_normalScaleValueY);
}

void Text::onPressStateChangedToPressed()
{
    if (!_touchScaleChangeEnabled)
        return;
    // The offset is added to the stored normal scale, not to the label's current one, so repeated
    // presses do not build up. A label fitted at 0.8 is shown at 1.3 while pressed and returns to
    // 0.8.
    _labelRenderer->setScaleX(_normalScaleValueX + _onSelectedScaleOffset);
    _labelRenderer->setScaleY(_normalScaleValueY + _onSelectedScaleOffset);
}

// ---- Cloning ------------------------------------------------------------------------------------------

Widget* Text::createCloneInstance()
{
    return Text::create();
}

void Text::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<Text*>(widget);
    if (model == nullptr)
        return;
    Label* label = model->_labelRenderer;
    // The name precedes the size for the same reason as in init, and it also fixes _type before
    // enableGlow below, which does nothing for a system font.
    setFontName(model->_fontName);
    setFontSize(model->_fontSize);
    setTextColor(label->getTextColor());
    setString(label->getString());
    setTouchScaleChangeEnabled(model->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(label->getHorizontalAlignment());
    setTextVerticalAlignment(label->getVerticalAlignment());
    setTextAreaSize(label->getDimensions());
    // The content size comes after the text area because setTextAreaSize can overwrite the custom
    // size with the label's dimensions.
    setContentSize(model->getContentSize());

    switch (label->getLabelEffectType())
    {
    case LabelEffect::OUTLINE:
        // The label holds its effect colours as floats while the setters take bytes, hence the
        // conversion: a channel of 1.0 becomes 255.
        enableOutline(toBytes(label->getEffectColor()), static_cast<int>(label->getOutlineSize()));
        break;
    case LabelEffect::GLOW:
        enableGlow(toBytes(label->getEffectColor()));
        break;
    default:
        break;
    }
    if (label->isShadowEnabled())
        enableShadow(toBytes(label->getShadowColor()), label->getShadowOffset(),
                     label->getShadowBlurRadius());
}

} // namespace kiln::ui
