#include "framework/KilnStudio/ExtendedTextField.h"

#include <algorithm>
#include <new>

#include "engine/2d/Sprite.h"
#include "engine/base/Touch.h"
#include "framework/Kiln/NodeUtils.h"

namespace QethGames::KilnStudio
{

namespace
{

constexpr float kFontSize = 12.0f;
// The caret mark: a backspace (which does not advance) and the caret letter, shown at the caret position
// while the field holds the keyboard with its caret on.
constexpr std::size_t kCaretLetters = 2;

struct Range
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The letters of the line under the point (world space): the first line, from the top, whose first
// valid letter the point is above the bottom of; else the last line.
Range LineUnder(kiln::Label& text, const kiln::LabelLayout& layout, const kiln::Vec2& point)
{
    const auto& letters = layout.lettersInfo;
    const std::size_t count =
        std::min(letters.size(), static_cast<std::size_t>(std::max(layout.lengthOfString, 0)));
    if (layout.numberOfLines < 2)
        return {0, count};
    std::size_t lineStart = 0;
    while (lineStart < count)
    {
        const int line = letters[lineStart].lineIndex;
        if (line >= layout.numberOfLines - 1)
            break;
        std::size_t lineEnd = lineStart;
        while (lineEnd < count && letters[lineEnd].lineIndex == line)
            ++lineEnd;
        for (std::size_t i = lineStart; i < lineEnd; ++i)
        {
            if (!letters[i].valid)
                continue;
            const kiln::Sprite* letter = text.getLetter(static_cast<int>(i));
            if (letter != nullptr && letter->convertToNodeSpace(point).y > 0.0f)
                return {i, lineEnd};
            break;
        }
        lineStart = lineEnd;
    }
    return {lineStart, count};
}

// Moves the caret of the text to the letter under the point (world space), the letters being the shown
// text with the caret mark in it.
void PlaceCaret(kiln::TextFieldTTF& text, const kiln::Vec2& point)
{
    if (text.getLabelType() == kiln::Label::LabelType::STRING_TEXTURE)
        return;
    text.updateContent();
    const kiln::LabelLayout& layout = text.getLayout();
    const std::size_t caret = text.getCursorPosition();
    // The mark is shown only while the caret is on and the field holds the keyboard.
    if (caret >= layout.lettersInfo.size() || layout.lettersInfo[caret].utf32Char != U'\b')
        return;

    const Range range = LineUnder(text, layout, point);
    // Past the last letter by default: the end of the range, less the mark when the mark lies in it.
    std::size_t placed = range.end;
    if (range.end >= caret)
        placed = range.end > kCaretLetters ? range.end - kCaretLetters : 0;
    for (std::size_t i = range.begin; i < range.end; ++i)
    {
        if (i >= caret && i < caret + kCaretLetters)
            continue;
        if (!layout.lettersInfo[i].valid)
            continue;
        const kiln::Sprite* letter = text.getLetter(static_cast<int>(i));
        if (letter == nullptr)
            continue;
        if (letter->convertToNodeSpace(point).x < letter->getContentSize().width / 2.0f)
        {
            placed = i < caret ? i : i - kCaretLetters;
            break;
        }
    }
    if (placed == caret)
        return;
    text.moveCursorTo(placed);
    // Shown again, with the mark at its new place.
    text.refreshDisplay();
}

} // namespace

// ---- Field ----------------------------------------------------------------------------------------------

ExtendedTextField* ExtendedTextField::create()
{
    auto* field = new (std::nothrow) ExtendedTextField();
    if (field == nullptr)
        return nullptr;
    if (!field->init())
    {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

void ExtendedTextField::initRenderer()
{
    extendedRenderer_ = ExtendedUIKLTextField::create();
    _textFieldRenderer = extendedRenderer_;
    addProtectedChild(extendedRenderer_, -1, -1);
}

void ExtendedTextField::SetKeyboardType(int type)
{
    if (extendedRenderer_ != nullptr)
        extendedRenderer_->SetKeyboardType(type);
}

void ExtendedTextField::SetReturnHandler(std::function<bool()> handler)
{
    if (extendedRenderer_ != nullptr)
        extendedRenderer_->SetReturnHandler(std::move(handler));
}

void ExtendedTextField::onTouchMoved(kiln::Touch* touch, kiln::Event* event)
{
    ExtendedWidget::onTouchMoved(touch, event);
    if (extendedRenderer_ != nullptr)
        PlaceCaret(*extendedRenderer_, touch->getLocation());
}

void ExtendedTextField::onExitTransitionStarted()
{
    if (extendedRenderer_ != nullptr)
        extendedRenderer_->closeIME();
}

// ---- Renderer -------------------------------------------------------------------------------------------

ExtendedTextField::ExtendedUIKLTextField* ExtendedTextField::ExtendedUIKLTextField::create()
{
    auto* renderer = new (std::nothrow) ExtendedUIKLTextField();
    if (renderer == nullptr)
        return nullptr;
    if (!renderer->init())
    {
        delete renderer;
        return nullptr;
    }
    renderer->autorelease();
    return renderer;
}

bool ExtendedTextField::ExtendedUIKLTextField::init()
{
    return initWithPlaceholder("", "", kFontSize);
}

bool ExtendedTextField::ExtendedUIKLTextField::attachWithIME()
{
    Kiln::SetKeyboardType(keyboardType_);
    const bool attached = kiln::TextFieldTTF::attachWithIME();
    if (!attached)
        Kiln::SetKeyboardType(0);
    return attached;
}

bool ExtendedTextField::ExtendedUIKLTextField::detachWithIME()
{
    const bool detached = kiln::TextFieldTTF::detachWithIME();
    if (detached)
        Kiln::SetKeyboardType(0);
    return detached;
}

bool ExtendedTextField::ExtendedUIKLTextField::onTextFieldInsertText(kiln::TextFieldTTF* sender,
                                                                     const char* text, std::size_t length)
{
    if (length == 1 && returnHandler_ && text != nullptr && text[0] == '\n')
        return returnHandler_();
    return UIKLTextField::onTextFieldInsertText(sender, text, length);
}

} // namespace QethGames::KilnStudio
