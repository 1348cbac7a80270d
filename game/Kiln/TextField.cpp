/*
 * Keeps an accepted text in step with an input widget, a placeholder and a clear button. Typing
 * runs from the input's event through the validator into text_, back into the input by ShowText,
 * then to the owner and to Refresh, which sets the placeholder and the timeline. SetText takes the
 * same way without the typed event and without telling the owner. OnLoad finds the nodes and
 * connects the callbacks, and the destructor disconnects them.
 */
#include "game/Kiln/TextField.h"

#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/ExtendedTextField.h"
#include "game/Kiln/Creation.h"

namespace Velmora::Kiln
{
namespace
{

// The C library's white space in the "C" locale; bytes from 0x80 up never count.
bool IsSpace(char c)
{
    // Compared directly, since std::isspace follows the current locale and is undefined for a
    // negative char.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The white space at the end of what was typed that the accepted text lacks: it stays in the input while
// the player types, so that a word can follow it.
std::string_view PendingSpace(std::string_view typed, std::string_view accepted)
{
    // With nothing accepted there is no word to follow, so an input of spaces alone is shown as
    // empty.
    if (accepted.empty())
        return {};
    const auto trailing = [](std::string_view text)
    {
        std::size_t count = 0;
        while (count < text.size() && IsSpace(text[text.size() - 1 - count]))
            ++count;
        return count;
    };
    const std::size_t typedSpace = trailing(typed);
    const std::size_t acceptedSpace = trailing(accepted);
    // Only the surplus is returned, as a view into typed: "ab" with two spaces typed and "ab"
    // accepted gives 2 against 0, so the last two characters. A validator that keeps the spaces
    // gives equal counts and an empty view.
    return typedSpace > acceptedSpace ? typed.substr(typed.size() - (typedSpace - acceptedSpace))
                                      : std::string_view{};
}

} // namespace

// ---- Validator ------------------------------------------------------------------------------------------

void ITextValidator::Validate(std::string_view input, std::string& accepted)
{
    // Normalize is virtual and serves SetText as well, so overriding it alone changes typed and
    // assigned texts alike.
    accepted.assign(input);
    Normalize(accepted);
}

void ITextValidator::Normalize(std::string& text)
{
    // The end is trimmed first and bounds the second loop, so a text of white space alone stops at
    // 0 and 0 and becomes empty. For two spaces, "hi" and one space, end is 4 and begin is 2,
    // which leaves "hi".
    std::size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    text = text.substr(begin, end - begin);
}

// ---- Text field -----------------------------------------------------------------------------------------

TextField* TextField::Create(std::shared_ptr<ITextValidator> validator)
{
    return Initialized(new (std::nothrow) TextField(std::move(validator)));
}

TextField::~TextField()
{
    // The input and the button may outlive the node: they must not call back into it.
    if (input_ != nullptr)
    {
        input_->addEventListener(kiln::ui::TextField::ccTextFieldCallback());
        if (auto* extended = dynamic_cast<QethGames::KilnStudio::ExtendedTextField*>(input_.get()))
            extended->SetReturnHandler({});
    }
    if (clearButton_ != nullptr)
        clearButton_->addClickEventListener({});
}

void TextField::OnLoad()
{
    placeholder_ = QethGames::Kiln::FindNode(this, "Placeholder");
    input_ = kiln::RefPtr<kiln::ui::TextField>(
        dynamic_cast<kiln::ui::TextField*>(QethGames::Kiln::FindNode(this, "TextField")));
    KILN_CHECK_RETURN(input_ != nullptr, , "TOOLKIT: text field \"{}\" has no input \"TextField\"",
                      getName());
    input_->setTextVerticalAlignment(kiln::TextVAlignment::CENTER);
    input_->setTextHorizontalAlignment(kiln::TextHAlignment::CENTER);
    input_->setCursorEnabled(true);
    input_->addEventListener([this](kiln::Ref*, kiln::ui::TextField::EventType type) { OnInputEvent(type); });
    if (auto* extended = dynamic_cast<QethGames::KilnStudio::ExtendedTextField*>(input_.get()))
    {
        extended->SetReturnHandler(
            [this]
            {
                if (onReturn)
                    onReturn();
                return false; // the input goes on to close the keyboard
            });
    }
    // Without a validator, or with one that gives no length, the limit is switched off explicitly,
    // whatever the layout had set on the input.
    const std::optional<int> maxLength = validator_ != nullptr ? validator_->GetMaxLength() : std::nullopt;
    input_->setMaxLengthEnabled(maxLength.has_value());
    if (maxLength)
        input_->setMaxLength(*maxLength);
    clearButton_ = kiln::RefPtr<kiln::ui::Widget>(
        dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(this, "ClearButton")));
    if (clearButton_ != nullptr)
    {
        clearButton_->addClickEventListener(
            [this](kiln::Ref*)
            {
                // SetText does not report to the owner, so clearing by the button does it
                // separately.
                SetText("");
                TellOwner();
            });
    }
}

void TextField::SetText(std::string_view text)
{
    text_.assign(text);
    if (validator_ != nullptr)
        validator_->Normalize(text_);
    ShowText();
    if (input_ != nullptr)
        input_->setTextSelected(true);
    Refresh();
}

void TextField::ShowText(std::string_view pending)
{
    if (input_ == nullptr)
        return;
    const std::string shown = text_ + std::string(pending);
    // Shown already: the caret and a selection stay where they are.
    if (input_->getString() == shown)
        return;
    input_->setString(shown);
    if (!input_->isMaxLengthEnabled())
        return;
    // The input may have cut the string to its limit. With a limit of 5, "diamond" is kept as
    // "diamo", which becomes the accepted text and is normalised again, as the cut may end in a
    // space. If only pending space was cut, as with "hello" and a space, the kept 5 bytes are no
    // fewer than the accepted 5 and text_ stays.
    const std::string& kept = input_->getString();
    if (kept.size() >= text_.size())
        return;
    text_ = kept;
    if (validator_ != nullptr)
        validator_->Normalize(text_);
}

void TextField::TellOwner()
{
    if (onTextChanged)
        onTextChanged(text_);
}

void TextField::OnInputEvent(kiln::ui::TextField::EventType type)
{
    // The owner's callback may release this field, and Refresh still runs after it.
    const kiln::RefPtr<TextField> keep(this);
    switch (type)
    {
    case kiln::ui::TextField::EventType::ATTACH_WITH_IME:
        editing_ = true;
        Refresh();
        break;
    case kiln::ui::TextField::EventType::DETACH_WITH_IME:
        editing_ = false;
        // Shown without pending space, so white space kept for a following word disappears when
        // editing ends.
        ShowText();
        TellOwner();
        Refresh();
        break;
    case kiln::ui::TextField::EventType::INSERT_TEXT:
    case kiln::ui::TextField::EventType::DELETE_BACKWARD:
    {
        // The pending space is a view into this string, so it must live until ShowText has used
        // it.
        const std::string typed = input_->getString();
        if (validator_ != nullptr)
            validator_->Validate(typed, text_);
        else
            text_ = typed;
        // Comes before TellOwner, because ShowText may shorten text_ to what the input kept, and
        // the owner should get that text.
        ShowText(PendingSpace(typed, text_));
        TellOwner();
        Refresh();
        break;
    }
    }
}

void TextField::Refresh()
{
    if (placeholder_ != nullptr)
        placeholder_->setVisible(!editing_ && text_.empty());
    // An empty field plays "Idle" even while it is being edited, though its placeholder is hidden
    // then.
    QethGames::Kiln::PlayAnimation(this, editing_ && !text_.empty() ? "Edit" : "Idle", false);
}

} // namespace Velmora::Kiln
