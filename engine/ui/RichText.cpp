// The rich-text widget: markup to elements, elements to lines of labels and sprites in either size
// mode, placement with alignment, and link opening.
//
// The working lines hold one reference of each node until placement hands them to the protected
// children; every layout starts from nothing. Main thread only.
#include "engine/ui/RichText.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TextScale.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/RichTextLinks.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/RichTextWrap.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace kiln::ui
{

namespace
{
// Label colours get full alpha because the element's opacity is applied to the whole label through
// setOpacity.
Color4B opaque(const Color3B& color)
{
    return Color4B(color.r, color.g, color.b, 255);
}
} // namespace

// ---- Creation and content ----------------------------------------------------------------------------

RichText* RichText::createWithXML(std::string_view markup, const ValueMap& defaults, OpenUrlHandler handler)
{
    auto* widget = new RichText();
    if (!widget->initWithXML(markup, defaults, std::move(handler)))
    {
        // Null is also the answer to markup that does not parse, since initWithXML returns the
        // result of setMarkup.
        widget->release();
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool RichText::initWithXML(std::string_view markup, const ValueMap& defaults, OpenUrlHandler handler)
{
    if (!Widget::init())
        return false;
    // The defaults must be in place before setMarkup, which uses them both to wrap and to parse
    // the markup.
    setDefaults(defaults);
    _openUrlHandler = std::move(handler);
    return setMarkup(markup);
}

bool RichText::setMarkup(std::string_view markup)
{
    // Setting the same markup again keeps the elements and the finished layout.
    if (markup == _markupSource)
        return true;
    _layoutDirty = true;
    // The old elements go before parsing, so a failed parse does not leave the previous text in
    // place.
    _elements.clear();
    _markupSource = std::string(markup);
    _markupBuffer = wrapRichTextMarkup(markup, _defaults);
    const bool parsed = parseRichTextMarkup(_markupBuffer, _defaults, _elements);
    KILN_CHECK_RETURN(parsed, false, logger, "rich-text markup does not parse");
    return true;
}

void RichText::openUrl(std::string_view url)
{
    // A handler takes over completely: it gets the link as written, even an empty one or one with
    // another scheme. The checks below apply only when there is none.
    if (_openUrlHandler)
    {
        _openUrlHandler(url);
        return;
    }
    // Images get a link listener even when their url is empty, so a tap on a plain image can
    // arrive here and must not log a refusal.
    if (url.empty())
        return;
    KILN_CHECK_RETURN(isOpenableLink(url), , logger, "only http and https links are opened, '{}' refused",
                      url);
    Application* application = Application::getInstance();
    KILN_CHECK_RETURN(application != nullptr, , logger, "no application to open '{}'", url);
    KILN_CHECK_RETURN(application->openURL(std::string(url)), , logger, "the system could not open '{}'",
                      url);
}

void RichText::ignoreContentAdaptWithSize(bool ignore)
{
    // The mode decides whether lines are broken at the custom width, so only a real change calls
    // for a new layout.
    if (ignore == _ignoreSize)
        return;
    _layoutDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

// ---- Nodes -------------------------------------------------------------------------------------------

void RichText::addNewLine()
{
    // A new line starts with the full width free. Lines and heights must grow together, as
    // placeRenderers reads both with the same index.
    _leftSpaceWidth = _customSize.width;
    _lineRenderers.emplace_back();
    _lineHeights.push_back(0.f);
}

void RichText::pushToCurrentLine(Node* node)
{
    // A node pushed before the first line exists is dropped, which is why formatText opens a line
    // before it visits the elements.
    if (!_lineRenderers.empty() && node != nullptr)
        _lineRenderers.back().emplace_back(node);
}

void RichText::addLinkComponent(Node* node, const std::string& url)
{
    // The listener goes through openUrl and not straight to the handler, so a tap uses the handler
    // set at that moment.
    node->addComponent(
        ListenerComponent::create(node, url, [this](std::string_view link) { openUrl(link); }));
}

Label* RichText::makeLabel(const RichElementText& element, const std::string& text, bool fileFont)
{
    // A font file that gives no label falls back to a system font of the same name and size. The
    // caller looks the file up once and passes the answer in for every piece of a run.
    Label* label = fileFont ? Label::createWithTTF(text, element._fontName, element._fontSize) : nullptr;
    if (label == nullptr)
        label = Label::createWithSystemFont(text, element._fontName, element._fontSize);
    const std::uint32_t flags = element._flags;
    if (flags & RichElementText::ITALICS_FLAG)
        label->enableItalics();
    if (flags & RichElementText::BOLD_FLAG)
        label->enableBold();
    if (flags & RichElementText::UNDERLINE_FLAG)
        label->enableUnderline();
    if (flags & RichElementText::STRIKETHROUGH_FLAG)
        label->enableStrikethrough();
    // A link that wraps is split into several labels, and each of them gets its own listener.
    if (flags & RichElementText::URL_FLAG)
        addLinkComponent(label, element._url);
    if (flags & RichElementText::OUTLINE_FLAG)
        label->enableOutline(opaque(element._outlineColor), element._outlineSize);
    if (flags & RichElementText::SHADOW_FLAG)
        label->enableShadow(opaque(element._shadowColor), element._shadowOffset, element._shadowBlurRadius);
    if (flags & RichElementText::GLOW_FLAG)
        label->enableGlow(opaque(element._glowColor));
    label->setTextColor(opaque(element._color));
    return label;
}

Sprite* RichText::makeSprite(const RichElementImage& element) const
{
    return element._textureType != 0 ? Sprite::createWithSpriteFrameName(element._filePath)
                                     : Sprite::create(element._filePath);
}

// ---- Wrapping mode -----------------------------------------------------------------------------------

void RichText::layoutTextElement(const RichElementText& element)
{
    FileUtils* files = FileUtils::getInstance();
    const bool fileFont = files != nullptr && files->isFileExist(element._fontName);
    const bool perCharacter = _defaults.getDefaults().at(RichTextDefaults::KEY_WRAP_MODE).asInt() != 0;
    // One label serves all measurements. It is built with the element's styles, so widths are
    // taken from text styled like the final pieces, and it is not pushed to a line, so it is not
    // drawn.
    RefPtr<Label> trial(makeLabel(element, std::string(), fileFont));
    auto measure = [&](const std::string& text)
    {
        trial->setString(text);
        return trial->getContentSize().width;
    };
    // Breaking starts from the space the earlier elements left on the current line, so a run can
    // continue behind an image or another text.
    for (const RichTextWrap::Step& step : RichTextWrap::breakText(
             element._text, element._fontSize, perCharacter, _customSize.width, _leftSpaceWidth, measure))
    {
        if (step.kind == RichTextWrap::Step::Kind::NewLine)
        {
            addNewLine();
            // The font size is recorded so that the line has a height even while it holds no
            // label.
            _lineHeights.back() = element._fontSize;
            continue;
        }
        Label* label = makeLabel(element, step.text, fileFont);
        label->setOpacity(element._opacity);
        pushToCurrentLine(label);
    }
}

void RichText::layoutImageElement(const RichElementImage& element)
{
    Sprite* sprite = makeSprite(element);
    if (sprite == nullptr)
        return;
    const Size natural = sprite->getContentSize();
    float scaleX = 1.f, scaleY = 1.f;
    // -1 keeps the natural size, and the test for a positive size avoids a division by zero. A 200
    // wide image with _width 50 gets 0.25, and a _scaleX of 2 then makes it 0.5, or 100 wide.
    if (element._width != -1 && natural.width > 0.f)
        scaleX = static_cast<float>(element._width) / natural.width;
    if (element._height != -1 && natural.height > 0.f)
        scaleY = static_cast<float>(element._height) / natural.height;
    scaleX *= element._scaleX;
    scaleY *= element._scaleY;
    sprite->setContentSize(Size(natural.width * scaleX, natural.height * scaleY));
    const float width = sprite->getContentSize().width;
    // The width is taken off before the test. With a custom width of 300 and 40 left, a 100 wide
    // image gives -60 and moves to a new line; addNewLine resets the space to 300, so the width is
    // taken off again, leaving 200.
    _leftSpaceWidth -= width;
    if (_leftSpaceWidth < 0.f)
    {
        addNewLine();
        pushToCurrentLine(sprite);
        _leftSpaceWidth -= width;
    }
    else
        pushToCurrentLine(sprite);
    addLinkComponent(sprite, element._url);
}

void RichText::layoutCustomNode(Node* node)
{
    const float width = node->getContentSize().width;
    _leftSpaceWidth -= width;
    // A node that fits exactly leaves 0 and stays on the line. One wider than a whole line leaves
    // a negative space behind, so a following image or node with any width wraps too.
    if (_leftSpaceWidth < 0.f)
    {
        addNewLine();
        pushToCurrentLine(node);
        _leftSpaceWidth -= width;
    }
    else
        pushToCurrentLine(node);
}

// ---- Layout ------------------------------------------------------------------------------------------

void RichText::formatText(bool force)
{
    _layoutDirty = _layoutDirty || force;
    if (!_layoutDirty)
        return;
    // Custom nodes survive this because their elements hold a reference; they are added again in
    // placeRenderers. Labels and sprites are made anew.
    removeAllProtectedChildren();
    _lineRenderers.clear();
    _lineHeights.clear();
    addNewLine();
    FileUtils* files = FileUtils::getInstance();
    for (const RefPtr<RichElement>& element : _elements)
    {
        switch (element->_type)
        {
        case RichElement::Type::TEXT:
        {
            const auto& text = static_cast<const RichElementText&>(*element);
            // A fixed size breaks the run at the custom width. Otherwise there is no width to
            // break at, and the whole run becomes one label.
            if (!_ignoreSize)
            {
                layoutTextElement(text);
                break;
            }
            Label* label =
                makeLabel(text, text._text, files != nullptr && files->isFileExist(text._fontName));
            label->setOpacity(text._opacity);
            pushToCurrentLine(label);
            break;
        }
        case RichElement::Type::IMAGE:
        {
            const auto& image = static_cast<const RichElementImage&>(*element);
            if (!_ignoreSize)
            {
                layoutImageElement(image);
                break;
            }
            Sprite* sprite = makeSprite(image);
            if (sprite == nullptr)
                break;
            if (image._width != -1 || image._height != -1)
            {
                // A dimension left at -1 takes only its scale. A 64 wide image with _width 32 and
                // _scaleX 1.5 gets 0.75 and is 48 wide.
                const Size natural = sprite->getContentSize();
                const float sx = image._width != -1 && natural.width > 0.f
                                     ? static_cast<float>(image._width) / natural.width * image._scaleX
                                     : image._scaleX;
                const float sy = image._height != -1 && natural.height > 0.f
                                     ? static_cast<float>(image._height) / natural.height * image._scaleY
                                     : image._scaleY;
                // The content size alone carries the size: a scale on top would draw the image at the
                // square of its scale.
                sprite->setContentSize(Size(natural.width * sx, natural.height * sy));
                addLinkComponent(sprite, image._url);
                sprite->setColor(image._color);
            }
            sprite->setOpacity(image._opacity);
            pushToCurrentLine(sprite);
            break;
        }
        case RichElement::Type::CUSTOM:
        {
            Node* node = static_cast<const RichElementCustomNode&>(*element)._customNode;
            if (node == nullptr)
                break;
            if (_ignoreSize)
            {
                node->setColor(element->_color);
                node->setOpacity(element->_opacity);
                pushToCurrentLine(node);
            }
            else
                layoutCustomNode(node);
            break;
        }
        case RichElement::Type::NEWLINE:
            // Only the line is opened; its recorded height stays 0, unlike a line started by
            // wrapped text.
            addNewLine();
            break;
        }
    }
    placeRenderers();
    _layoutDirty = false;
}

void RichText::placeRenderers()
{
    const ValueMap& options = _defaults.getDefaults();
    const int alignment = options.at(RichTextDefaults::KEY_HORIZONTAL_ALIGNMENT).asInt();
    std::vector<RichTextPlacement::Line> lines;
    for (std::size_t i = 0; i < _lineRenderers.size(); ++i)
    {
        RichTextPlacement::Line& line = lines.emplace_back();
        // Sizes are taken before any trimming below, so the line's width still includes trailing
        // blanks and trimmedWidth corrects it.
        for (const RefPtr<Node>& node : _lineRenderers[i])
            line.nodes.push_back(node->getContentSize());
        line.recordedHeight = _lineHeights[i];
        // Aligned lines end at their last label's last visible character.
        if (alignment != 0 && !_lineRenderers[i].empty())
        {
            // A line that ends in a sprite or another node that is not a label has nothing to
            // trim.
            if (auto* label = dynamic_cast<Label*>(_lineRenderers[i].back().get()))
            {
                const std::string trimmed = RichTextWrap::trimLineEnd(label->getString());
                if (trimmed != label->getString())
                {
                    const float before = label->getContentSize().width;
                    label->setString(trimmed);
                    // The difference is negative when trimming narrows the label: from 120 to 112
                    // wide it is -8.
                    line.trimmedWidth = label->getContentSize().width - before;
                }
            }
        }
    }
    const RichTextPlacement placement = RichTextPlacement::place(
        lines, !_ignoreSize, _customSize.width, options.at(RichTextDefaults::KEY_VERTICAL_SPACE).asFloat(),
        options.at(RichTextDefaults::KEY_FONT_SIZE).asFloat(), alignment);
    for (std::size_t i = 0; i < _lineRenderers.size(); ++i)
    {
        // The positions follow the lines and nodes one for one, so neither list may change between
        // place and this loop.
        for (std::size_t j = 0; j < _lineRenderers[i].size(); ++j)
        {
            Node* node = _lineRenderers[i][j];
            // With the anchor at zero, a position names the node's lower left corner.
            node->setAnchorPoint(Vec2::ZERO);
            node->setPosition(placement.positions[i][j]);
            addProtectedChild(node, 1);
        }
    }
    // The working references are dropped only now that the nodes are protected children; a label
    // or sprite released earlier could lose its last owner.
    _lineRenderers.clear();
    _lineHeights.clear();
    if (_ignoreSize)
        setContentSize(placement.contentSize);
    else
    {
        // Only the height follows the text, as the width is the one the lines were broken at: a
        // custom size of 300 by 50 with 72 of text becomes 300 by 72.
        _customSize.height = placement.contentSize.height;
        setContentSize(_customSize);
    }
    updateContentSizeWithTextureSize(_contentSize);
}

} // namespace kiln::ui
