/*
 * Shows a string through one label that uses a bitmap font file. A new font or a new text goes
 * straight to the label, after which the widget receives the label's size and the fit is marked
 * stale for adaptRenderers to redo. Cloning replays the stored font name and text through the same
 * two setters, so the copy goes through the same size updates.
 */
#include "engine/ui/TextBMFont.h"

#include "engine/2d/Label.h"
#include "engine/base/ObjectFactory.h"
#include "engine/ui/LabelFitting.h"

namespace kiln::ui
{

namespace
{
const ObjectFactory::TypeRecord s_textBMFontRecord("TextBMFont",
                                                   [] { return static_cast<Ref*>(TextBMFont::create()); });
}

TextBMFont* TextBMFont::create()
{
    auto* widget = new TextBMFont();
    if (!widget->init())
    {
        // Deleted directly because autorelease has not been called yet.
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile)
{
    TextBMFont* widget = create();
    if (widget != nullptr)
    {
        widget->setFntFile(fntFile);
        widget->setString(text);
    }
    return widget;
}

void TextBMFont::initRenderer()
{
    // Must run before the setters and getters, which use the label without checking it for null.
    _labelBMFontRenderer = Label::create();
    addProtectedChild(_labelBMFontRenderer, -1, -1);
}

void TextBMFont::setFntFile(const std::string& fileName)
{
    // An empty name keeps the current font and the stored name, and leaves the size and the fit
    // alone.
    if (fileName.empty())
        return;
    _fntFileName = fileName;
    (void)_labelBMFontRenderer->setBMFontFilePath(fileName, 0.f); // a missing font leaves the label empty
    // The same text can take a different size in another font, so the size is refreshed although
    // the text did not change.
    updateContentSizeWithTextureSize(_labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::setString(const std::string& value)
{
    if (value == _labelBMFontRenderer->getString())
        return;
    _stringValue = value;
    _labelBMFontRenderer->setString(value);
    updateContentSizeWithTextureSize(_labelBMFontRenderer->getContentSize());
    _labelBMFontRendererAdaptDirty = true;
}

const std::string& TextBMFont::getString() const
{
    return _labelBMFontRenderer->getString();
}

int TextBMFont::getStringLength() const
{
    return _labelBMFontRenderer->getStringLength();
}

Node* TextBMFont::getVirtualRenderer()
{
    return _labelBMFontRenderer;
}

Size TextBMFont::getVirtualRendererSize() const
{
    return _labelBMFontRenderer->getContentSize();
}

void TextBMFont::onSizeChanged()
{
    Widget::onSizeChanged();
    // The font and text still stand after a resize; only the label's fit to the widget is out of
    // date.
    _labelBMFontRendererAdaptDirty = true;
}

void TextBMFont::adaptRenderers()
{
    if (!_labelBMFontRendererAdaptDirty)
        return;
    labelBMFontScaleChangedWithSize();
    _labelBMFontRendererAdaptDirty = false;
}

void TextBMFont::labelBMFontScaleChangedWithSize()
{
    (void)fitLabelToWidget(_labelBMFontRenderer, _contentSize, _ignoreSize); // no normal scale to keep
}

Widget* TextBMFont::createCloneInstance()
{
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(Widget* widget)
{
    auto* model = dynamic_cast<TextBMFont*>(widget);
    if (model == nullptr)
        return;
    // A model that never had a font passes an empty name here, which setFntFile ignores.
    setFntFile(model->_fntFileName);
    setString(model->_stringValue);
}

} // namespace kiln::ui
