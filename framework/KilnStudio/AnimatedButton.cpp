/*
 * Plays one-shot named animations on the button's own node in answer to press states and selection
 * changes. Both create functions share one helper that initialises the new button and hands it to
 * the autorelease pool. On the selectable button, the press-state functions choose a name by
 * IsSelected(), while ShowSelected looks up a pair of names by mode, enabled state and selection.
 * Either way the second name of the pair is played when the layout lacks the first.
 */
#include "framework/KilnStudio/AnimatedButton.h"

#include <array>
#include <new>
#include <string_view>

#include "framework/Kiln/AnimationComponent.h"

namespace QethGames::KilnStudio
{

namespace
{

// Owns the button until autorelease: one whose init fails is deleted directly and never enters the
// pool.
template <class Button> Button* Made(Button* button)
{
    // Nothrow new reports a failed allocation as null.
    if (button == nullptr)
        return nullptr;
    if (!button->init())
    {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

// Plays `first` once on track 0 when the node's animation has it, otherwise `otherwise`.
void PlayEither(kiln::Node* node, std::string_view first, std::string_view otherwise)
{
    Kiln::PlayAnimation(node, Kiln::HasAnimation(node, first) ? first : otherwise, false);
}

// The views point at string literals, so the entries never dangle.
struct Choice
{
    std::string_view first;
    std::string_view otherwise;
};

// By mode 1 and 2, then enabled and selected, enabled and not, disabled and selected, disabled and not.
constexpr std::array<std::array<Choice, 4>, 2> kChanges = {{
    {{{"Select", "Selected"},
      {"Unselect", "Normal"},
      {"SelectDisabled", "SelectedDisabled"},
      {"UnselectDisabled", "Disabled"}}},
    {{{"CantUnselect", "CantChange"},
      {"CantSelect", "CantChange"},
      {"CantUnselectDisabled", "CantChangeDisabled"},
      {"CantSelectDisabled", "CantChangeDisabled"}}},
}};

} // namespace

// ---- Animated button ------------------------------------------------------------------------------------

AnimatedButton* AnimatedButton::create()
{
    return Made(new (std::nothrow) AnimatedButton());
}

void AnimatedButton::onPressStateChangedToNormal()
{
    Kiln::PlayAnimation(this, "Normal", false);
}

void AnimatedButton::onPressStateChangedToPressed()
{
    Kiln::PlayAnimation(this, "Pressed", false);
}

void AnimatedButton::onPressStateChangedToDisabled()
{
    Kiln::PlayAnimation(this, "Disabled", false);
}

// ---- Selectable -----------------------------------------------------------------------------------------

AnimatedSelectableButton* AnimatedSelectableButton::create()
{
    return Made(new (std::nothrow) AnimatedSelectableButton());
}

void AnimatedSelectableButton::ShowSelected(bool selected, int mode)
{
    if (mode == 0)
    {
        // `selected` is not used in mode 0: the press-state functions ask IsSelected() themselves.
        if (isEnabled())
            onPressStateChangedToNormal();
        else
            onPressStateChangedToDisabled();
        return;
    }
    // Guards the table index below, which has rows for modes 1 and 2 alone.
    if (mode != 1 && mode != 2)
        return;
    // Example: mode 2, disabled and selected gives row 1, column 2 + 0 = 2:
    // "CantUnselectDisabled", or else "CantChangeDisabled".
    const Choice& choice =
        kChanges[static_cast<std::size_t>(mode - 1)][(isEnabled() ? 0u : 2u) + (selected ? 0u : 1u)];
    PlayEither(this, choice.first, choice.otherwise);
}

void AnimatedSelectableButton::onPressStateChangedToNormal()
{
    PlayEither(this, IsSelected() ? "Selected" : "Normal", "Normal");
}

void AnimatedSelectableButton::onPressStateChangedToPressed()
{
    PlayEither(this, IsSelected() ? "SelectedPressed" : "Pressed", "Pressed");
}

void AnimatedSelectableButton::onPressStateChangedToDisabled()
{
    PlayEither(this, IsSelected() ? "SelectedDisabled" : "Disabled", "Disabled");
}

void AnimatedSelectableButton::notifyRelease()
{
    // Held: the change callback may remove the button.
    const kiln::RefPtr<kiln::Ref> alive(this);
    // Toggled before the base class handles the release, so the callbacks run there see the new
    // state.
    Toggle();
    kiln::ui::Widget::notifyRelease();
}

} // namespace QethGames::KilnStudio
