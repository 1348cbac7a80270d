#pragma once

// The game's text-entry node: its descendant "TextField" (the framework's extended text field) is the
// input, "Placeholder" shows while the field is empty and idle, "ClearButton" empties it. Every change
// goes through a validator; the accepted text is written back into the input and told to the owner, and
// the node plays its timeline "Edit" while editing a non-empty text, "Idle" otherwise. White space typed
// at the end that the validator removes stays in the input until the next character or until the
// keyboard leaves, without being part of the accepted text, so that words can be typed apart. Without an
// input named "TextField" the node stays inert. The node retains its input and clear button. Main thread
// only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/TextField.h"
#include "framework/Kiln/Component.h"

namespace Velmora::Kiln
{

// Turns what was typed into the accepted text; by default the input trimmed of white space.
class ITextValidator
{
public:
    explicit ITextValidator(std::optional<int> maxLength = std::nullopt) : maxLength_(maxLength) {}
    virtual ~ITextValidator() = default;

    // The accepted text is the input, normalised.
    virtual void Validate(std::string_view input, std::string& accepted);
    // Removes white space at both ends (bytes of multi-byte characters never count as space).
    virtual void Normalize(std::string& text);
    // In characters; none leaves the input unlimited.
    virtual std::optional<int> GetMaxLength() const { return maxLength_; }

private:
    std::optional<int> maxLength_;
};

class TextField : public kiln::Node, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails. A null validator accepts the input as typed.
    [[nodiscard]] static TextField* Create(std::shared_ptr<ITextValidator> validator);

    ~TextField() override;

    void OnLoad() override;

    // Replaces the accepted text (normalised) and shows it selected, as a filled-in value: the first
    // character typed replaces it. The owner is not told.
    void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }
    bool IsEditing() const { return editing_; }
    // Borrowed; null before load or when missing.
    kiln::ui::TextField* GetInput() const { return input_.get(); }
    kiln::Node* GetPlaceholder() const { return placeholder_; }

    // Called with the accepted text after each change, on the clear button and when the keyboard leaves.
    std::function<void(const std::string&)> onTextChanged;
    // Called when the return key is pressed, before the keyboard leaves.
    std::function<void()> onReturn;

protected:
    explicit TextField(std::shared_ptr<ITextValidator> validator) : validator_(std::move(validator)) {}

private:
    void OnInputEvent(kiln::ui::TextField::EventType type);
    // Shows the accepted text in the input, followed by the pending white space; with a length limit the
    // accepted text is what the input kept of it.
    void ShowText(std::string_view pending = {});
    void TellOwner();
    void Refresh();

    kiln::Node* placeholder_ = nullptr;
    kiln::RefPtr<kiln::ui::TextField> input_;
    std::shared_ptr<ITextValidator> validator_;
    std::string text_;
    bool editing_ = false;
    kiln::RefPtr<kiln::ui::Widget> clearButton_;
};

} // namespace Velmora::Kiln
