#pragma once

// Buttons whose whole look is their layout's timeline: each press state plays a named animation of the
// node's AnimationComponent on track 0. Without the component, or without the named animation, a state
// change shows nothing. The layout loader attaches the component after the button is made, so the first
// animation plays at the first state change.

#include "engine/ui/Widget.h"
#include "framework/Kiln/Selectable.h"
#include "framework/KilnStudio/ExtendedWidget.h"

namespace QethGames::KilnStudio
{

// Plays "Normal", "Pressed" and "Disabled".
class AnimatedButton : public ExtendedWidget<kiln::ui::Widget>
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static AnimatedButton* create();

protected:
    AnimatedButton() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
};

// A selectable animated button. The press states play their selected variant while selected, when the
// layout has it: "Selected", "SelectedPressed", "SelectedDisabled". A release toggles the state through
// ISelectable (its predicate may refuse) and then runs the touch and click callbacks; its release
// handlers are not run.
//
// ShowSelected modes: 0 shows the state (as the press states do); 1 plays the transition that was made,
// "Select", "Unselect", "SelectDisabled" or "UnselectDisabled", falling back to the state reached; 2 plays
// the refusal, "CantSelect" or "CantUnselect" (with "Disabled" appended when disabled), falling back to
// "CantChange" or "CantChangeDisabled". Other modes show nothing.
class AnimatedSelectableButton : public ExtendedWidget<kiln::ui::Widget>, public Kiln::ISelectable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static AnimatedSelectableButton* create();

    void ShowSelected(bool selected, int mode) override;

protected:
    AnimatedSelectableButton() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void notifyRelease() override;
};

} // namespace QethGames::KilnStudio
