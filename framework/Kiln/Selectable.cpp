/*
 * Keeps the selected state of buttons and the rules that tie several of them into a group. A press
 * enters at Toggle, which asks the button's predicate, stores and shows the new state, then
 * notifies. A group puts its own Allows and Changed behind those two hooks, so a press on one
 * button can be refused or can clear the others. SetSelected, Select and SetAll are the
 * programmatic way in and bypass both hooks.
 */
#include "framework/Kiln/Selectable.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"

namespace
{
constexpr kiln::Logger logger{"UI"};
} // namespace

namespace QethGames::Kiln
{

// ---- Selectable -----------------------------------------------------------------------------------------

void ISelectable::SetSelected(bool selected, int mode, bool force)
{
    if (selected == selected_ && !force)
        return;
    selected_ = selected;
    ShowSelected(selected, mode);
}

void ISelectable::Toggle()
{
    const bool requested = !selected_;
    if (canChange_ && !canChange_(requested))
    {
        // The state is unchanged here; showing it again in mode 2 lets the button present the
        // refusal.
        ShowSelected(selected_, 2);
        return;
    }
    // Stored before showing and notifying, so IsSelected already gives the new state inside both
    // calls.
    selected_ = requested;
    ShowSelected(requested, 1);
    if (onChanged_)
        onChanged_(requested);
}

// ---- Group ----------------------------------------------------------------------------------------------

ButtonsGroup::ButtonsGroup(std::vector<ISelectable*> buttons) : buttons_(std::move(buttons))
{
    Init();
}

void ButtonsGroup::Init()
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        const int index = static_cast<int>(i);
        buttons_[i]->canChange_ = [this, index](bool requested) { return Allows(index, requested); };
        buttons_[i]->onChanged_ = [this, index](bool selected) { Changed(index, selected); };
    }
}

std::optional<int> ButtonsGroup::GetSelected() const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        if (buttons_[i]->IsSelected())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

void ButtonsGroup::Select(int index, bool selected, int mode, bool force)
{
    KILN_CHECK_RETURN(index >= 0 && static_cast<std::size_t>(index) < buttons_.size(), , logger,
                      "buttons group: index {} outside the {} buttons refused", index, buttons_.size());
    buttons_[static_cast<std::size_t>(index)]->SetSelected(selected, mode, force);
    // The chosen button is set before the others are cleared. Deselecting through here clears
    // nothing else and does not consult allowNone_.
    if (selected && !multiple_)
        ClearOthers(index, mode);
}

void ButtonsGroup::SetAll(bool selected, int mode, bool force)
{
    for (ISelectable* button : buttons_)
        button->SetSelected(selected, mode, force);
}

bool ButtonsGroup::Allows(int index, bool requested) const
{
    if (!requested && !allowNone_)
    {
        // Toggle asks before it changes the state, so the pressed button is still counted: a count
        // of 1 means it is the last one and stays selected, while 2 leaves another behind.
        const auto selected = std::count_if(buttons_.begin(), buttons_.end(),
                                            [](const ISelectable* b) { return b->IsSelected(); });
        if (selected < 2)
            return false;
    }
    return canChange_ ? canChange_(index, requested) : true;
}

void ButtonsGroup::Changed(int index, bool selected)
{
    // The others are cleared before the group's handler runs, so GetSelected called from it
    // returns the new index in a radio group.
    if (selected && !multiple_)
        ClearOthers(index, 1);
    if (onChanged_)
        onChanged_(index, selected);
}

void ButtonsGroup::ClearOthers(int index, int mode)
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        ISelectable* button = buttons_[i];
        if (static_cast<int>(i) != index && button->IsSelected())
        {
            // Written directly, so the cleared buttons send no notification; the group reports
            // just the pressed one.
            button->selected_ = false;
            button->ShowSelected(false, mode);
        }
    }
}

} // namespace QethGames::Kiln
