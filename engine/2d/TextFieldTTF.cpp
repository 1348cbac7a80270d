/*
 * Routes keyboard input into the editing state in _input and puts what that state answers on the
 * label. Typed text and backspaces are first offered to the delegate, which may swallow them; then
 * _input makes the edit and fills a Shown, and showText hands its text and colour to the label.
 * Attaching and detaching run through the IMEDelegate base: the can... overrides ask the delegate,
 * the did... overrides update _input and the display. The label is written through the qualified
 * Label::setString, because the setString of this class replaces the typed text instead.
 */
#include "engine/2d/TextFieldTTF.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"

#include <limits>

namespace kiln
{

TextFieldTTF::TextFieldTTF() : Label(TextHAlignment::LEFT, TextVAlignment::TOP) {}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                     const std::string& fontName, float fontSize)
{
    auto* field = new TextFieldTTF();
    field->initWithPlaceholder(placeholder, fontName, fontSize);
    field->autorelease();
    return field;
}

bool TextFieldTTF::initWithPlaceholder(const std::string& placeholder, const std::string& fontName,
                                       float fontSize)
{
    _input.setPlaceholder(placeholder);
    FileUtils* files = FileUtils::getInstance();
    bool ttf = false;
    if (files != nullptr && files->isFileExist(fontName))
        ttf = setTTFConfig(TTFConfig(fontName, fontSize, GlyphSet::Dynamic));
    // Reached when the font file does not exist and also when the label rejects it; both cases
    // fall back to a system font of the same name and size.
    if (!ttf)
    {
        setSystemFontName(fontName);
        setSystemFontSize(fontSize);
    }
    applyColor(_colorSpaceHolder);
    // Writes to the label alone: the typed text in _input is not touched and no cursor mark is
    // added.
    Label::setString(placeholder);
    return true;
}

// Bitmap-font labels take their colour from the node, without alpha. The other branch needs the
// qualified call: the plain setTextColor is the override below, which would store the colour as
// _colorText and call back into this method.
void TextFieldTTF::applyColor(const Color4B& color)
{
    if (getLabelType() == LabelType::BMFONT)
        setColor(Color3B(color.r, color.g, color.b));
    else
        Label::setTextColor(color);
}

void TextFieldTTF::show(const TextFieldInput::Shown& shown)
{
    // The shown text is already built here, so this setting counts from the next one on. Methods
    // that need it at once set it before they ask _input for a Shown.
    _input.setMarkWithBackspace(getLabelType() == LabelType::TTF || getLabelType() == LabelType::BMFONT);
    applyColor(shown.placeholder ? _colorSpaceHolder : _colorText);
    Label::setString(shown.text);
}

void TextFieldTTF::setKeyboardShown(bool shown)
{
    Director::getInstance()->setKeyboardShown(shown);
}

// ---- Attaching ---------------------------------------------------------------------------------------

bool TextFieldTTF::attachWithIME()
{
    // The keyboard is raised only after the base reports success, so a refused attach leaves it as
    // it was.
    const bool attached = IMEDelegate::attachWithIME();
    if (attached)
        setKeyboardShown(true);
    return attached;
}

bool TextFieldTTF::detachWithIME()
{
    const bool detached = IMEDelegate::detachWithIME();
    if (detached)
        setKeyboardShown(false);
    return detached;
}

bool TextFieldTTF::canAttachWithIME()
{
    // The answer is inverted: the delegate returns true to refuse. Without a delegate attaching is
    // allowed.
    return _delegate == nullptr || !_delegate->onAttachRequest(this);
}

bool TextFieldTTF::canDetachWithIME()
{
    return _delegate == nullptr || !_delegate->onDetachRequest(this);
}

void TextFieldTTF::didAttachWithIME()
{
    // Has to come before attach, which may already build a text with the cursor mark.
    _input.setMarkWithBackspace(getLabelType() == LabelType::TTF || getLabelType() == LabelType::BMFONT);
    TextFieldInput::Shown shown;
    if (_input.attach(shown))
        showText(shown);
}

void TextFieldTTF::didDetachWithIME()
{
    TextFieldInput::Shown shown;
    if (_input.detach(shown))
        showText(shown);
}

// ---- Editing -----------------------------------------------------------------------------------------

void TextFieldTTF::setString(const std::string& text)
{
    _input.setMarkWithBackspace(getLabelType() == LabelType::TTF || getLabelType() == LabelType::BMFONT);
    showText(_input.setString(text));
}

void TextFieldTTF::refreshDisplay()
{
    _input.setMarkWithBackspace(getLabelType() == LabelType::TTF || getLabelType() == LabelType::BMFONT);
    showText(_input.refresh());
}

// With the cursor on, every shown text starts from fresh letter sprites: a letter the cursor's blink hid
// stays hidden once a typed character takes its place.
void TextFieldTTF::showText(const TextFieldInput::Shown& shown)
{
    if (_input.isCursorEnabled())
        removeAllChildrenWithCleanup(false);
    show(shown);
}

void TextFieldTTF::setTextSelected(bool selected)
{
    _input.setSelected(selected);
}

// Handles the part before the first line feed and the line feed itself as two steps, each offered
// to the delegate. For "ab\ncd", "ab" is inserted, the line feed detaches the field and "cd" is
// dropped. The text need not end in a zero byte, as the length is used.
void TextFieldTTF::insertText(const char* text, std::size_t length)
{
    bool lineFeed = false;
    const std::string typed = TextFieldInput::cutAtLineFeed(std::string(text, length), lineFeed);
    if (!typed.empty())
    {
        // Swallowing the text ends the whole call, so a line feed behind it neither reaches the
        // delegate nor detaches the field.
        if (_delegate != nullptr && _delegate->onInsert(this, typed.c_str(), typed.size()))
            return;
        TextFieldInput::Shown shown;
        if (_input.insert(typed, shown))
            showText(shown);
    }
    if (!lineFeed)
        return;
    if (_delegate != nullptr && _delegate->onInsert(this, "\n", 1))
        return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward()
{
    if (_input.getInputText().empty())
        return;
    // A selected text is removed as a whole, so the delegate gets all of it. The copy is taken
    // before the edit, while the text is still complete.
    const std::string last = _input.isSelected() ? _input.getInputText() : _input.lastCharacter();
    if (_delegate != nullptr && _delegate->onDeleteBackward(this, last.c_str(), last.size()))
        return;
    TextFieldInput::Shown shown;
    if (_input.deleteBackward(shown))
        showText(shown);
}

void TextFieldTTF::controlKey(EventKeyboard::KeyCode keyCode)
{
    TextFieldInput::Shown shown;
    bool detach = false;
    // The key is passed as its plain number, so renumbering KeyCode would change which keys the
    // field reacts to.
    if (!_input.controlKey(static_cast<int>(keyCode), shown, detach))
        return;
    // For a detaching key the Shown is not used; the display is updated by didDetachWithIME.
    if (detach)
        detachWithIME();
    else
        showText(shown);
}

void TextFieldTTF::setTextColor(const Color4B& color)
{
    _colorText = color;
    // While the text is empty the colour is only stored, so the placeholder keeps its own; show
    // applies it with the next text that is not a placeholder.
    if (!_input.getInputText().empty())
        applyColor(_colorText);
}

void TextFieldTTF::setPlaceholderColor(const Color4B& color)
{
    _colorSpaceHolder = color;
    if (_input.getInputText().empty())
        applyColor(_colorSpaceHolder);
}

void TextFieldTTF::setPlaceholder(const std::string& text)
{
    _input.setPlaceholder(text);
    // An attached empty field may be showing its cursor, so its label is left alone and the new
    // placeholder is only stored.
    if (_input.getInputText().empty() && !_input.isAttached())
    {
        applyColor(_colorSpaceHolder);
        Label::setString(text);
    }
}

void TextFieldTTF::setPasswordMode(bool on)
{
    if (on == _input.isPasswordMode())
        return;
    _input.setPasswordMode(on);
    refreshDisplay();
}

void TextFieldTTF::setPasswordMask(const std::string& mask)
{
    if (_input.setPasswordMask(mask))
        refreshDisplay();
}

void TextFieldTTF::enableCursor(bool enabled)
{
    if (enabled == _input.isCursorEnabled())
        return;
    _input.enableCursor(enabled);
    // The blink works on letter sprites, so only these two label types get updates. The label is
    // not redrawn here; a change of the cursor mark appears with the next shown text.
    const bool blinks = getLabelType() == LabelType::TTF || getLabelType() == LabelType::BMFONT;
    if (blinks && enabled)
        scheduleUpdate();
    else if (blinks)
        unscheduleUpdate();
}

void TextFieldTTF::update(float delta)
{
    if (!_input.isCursorEnabled() || !_input.isAttached())
        return;
    // The blink clock advances before the letter is looked up, so it keeps time even when there is
    // no sprite to change.
    const bool shown = _input.blink(delta);
    // The cursor mark's byte 8 sits at the cursor position, its letter right after it.
    const std::size_t index = _input.getCursorPosition() + 1;
    if (index > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return;
    Sprite* cursor = getLetter(static_cast<int>(index));
    if (cursor == nullptr)
        return;
    // The colour of a bitmap-font label sits on the node (see applyColor), so the cursor's sprite
    // is given it here.
    if (getLabelType() == LabelType::BMFONT)
        cursor->setColor(getColor());
    // Blinking changes only the opacity; the label's string stays the same, so nothing is laid out
    // anew by it.
    cursor->setOpacity(shown ? 255 : 0);
    cursor->setDirty(true);
}

void TextFieldTTF::visit(Renderer* renderer, const Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (_delegate != nullptr && _delegate->onVisit(this, renderer, parentTransform, parentFlags))
        return;
    Label::visit(renderer, parentTransform, parentFlags);
}

} // namespace kiln
