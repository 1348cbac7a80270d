/*
 * Shows a string through one label that draws from a character map, and passes map, text and size
 * changes on to that label. Setting the map or the text pushes the values into the label, hands
 * the label's new size to the widget and marks the fit as stale. adaptRenderers later does the
 * fitting once, however many changes came before it. The map settings are also kept in fields, so
 * that a clone can be built by replaying them through setProperty.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/2d/Label.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/LabelFitting.h"

namespace kiln::ui
{

namespace
{
// Built during static initialization; it ties the type name to a function that makes a default
// widget.
const ObjectFactory::TypeRecord s_textAtlasRecord("TextAtlas",
                                                  [] { return static_cast<Ref*>(TextAtlas::create()); });
}

TextAtlas* TextAtlas::create()
{
    auto* widget = new TextAtlas();
    if (!widget->init())
    {
        // Not yet in the autorelease pool at this point, so a failed widget is deleted directly.
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap)
{
    TextAtlas* widget = create();
    if (widget != nullptr)
        widget->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return widget;
}

void TextAtlas::initRenderer()
{
    // The setters and getters use this label without a null check, so it must exist before they
    // run.
    _labelAtlasRenderer = Label::create();
    _labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedChild(_labelAtlasRenderer, -1, -1);
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap)
{
    _stringValue = stringValue;
    _charMapFileName = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // Only the first byte counts: "0" gives 48, and an empty string gives 0.
    const int start = startCharMap.empty() ? 0 : static_cast<int>(static_cast<signed char>(startCharMap[0]));
    (void)_labelAtlasRenderer->setCharMap(charMapFile, itemWidth, itemHeight, start); // a missing map: empty
    _labelAtlasRenderer->setString(stringValue);
    // Read after both the map and the text are set, since the label's size depends on the two
    // together.
    updateContentSizeWithTextureSize(_labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::setString(const std::string& value)
{
    if (value == _labelAtlasRenderer->getString())
        return;
    _stringValue = value;
    _labelAtlasRenderer->setString(value);
    updateContentSizeWithTextureSize(_labelAtlasRenderer->getContentSize());
    _labelAtlasRendererAdaptDirty = true;
}

const std::string& TextAtlas::getString() const
{
    return _labelAtlasRenderer->getString();
}

int TextAtlas::getStringLength() const
{
    return _labelAtlasRenderer->getStringLength();
}

Node* TextAtlas::getVirtualRenderer()
{
    return _labelAtlasRenderer;
}

Size TextAtlas::getVirtualRendererSize() const
{
    return _labelAtlasRenderer->getContentSize();
}

void TextAtlas::onSizeChanged()
{
    Widget::onSizeChanged();
    _labelAtlasRendererAdaptDirty = true;
}

void TextAtlas::adaptRenderers()
{
    if (!_labelAtlasRendererAdaptDirty)
        return;
    labelAtlasScaleChangedWithSize();
    _labelAtlasRendererAdaptDirty = false;
}

void TextAtlas::labelAtlasScaleChangedWithSize()
{
    (void)fitLabelToWidget(_labelAtlasRenderer, _contentSize, _ignoreSize); // no normal scale to keep
}

Widget* TextAtlas::createCloneInstance()
{
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(Widget* widget)
{
    // A null widget or one of another type leaves this one unchanged.
    if (auto* model = dynamic_cast<TextAtlas*>(widget))
        setProperty(model->_stringValue, model->_charMapFileName, model->_itemWidth, model->_itemHeight,
                    model->_startCharMap);
}

} // namespace kiln::ui
