#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace QethGames::Kiln
{

// A button with a selected state. Modes passed to ShowSelected: 0 shows the state at once, 1 the state
// has just changed, 2 a requested change was refused.
class ISelectable
{
public:
    using CanChange = std::function<bool(bool requested)>;
    using OnChanged = std::function<void(bool selected)>;

    virtual ~ISelectable() = default;
    // Presents the state; the button class implements it.
    virtual void ShowSelected(bool selected, int mode) = 0;

    bool IsSelected() const { return selected_; }
    // Stores and shows the state when it differs or force is set; no veto, no notification.
    void SetSelected(bool selected, int mode, bool force);
    // The reaction to a completed press: flips the state unless the predicate refuses, then notifies.
    void Toggle();

    void SetCanChange(CanChange canChange) { canChange_ = std::move(canChange); }
    void SetOnChanged(OnChanged onChanged) { onChanged_ = std::move(onChanged); }

private:
    friend class ButtonsGroup;

    CanChange canChange_;
    OnChanged onChanged_;
    bool selected_ = false;
};

// Ties buttons together as radio buttons (the default) or as toggles. It installs, into every button, a
// veto and a change handling that know the button's index and the group's address: the group stays at
// one address and must outlive every press of its buttons. The buttons are not owned.
class ButtonsGroup
{
public:
    using CanChange = std::function<bool(int index, bool requested)>;
    using OnChanged = std::function<void(int index, bool selected)>;

    explicit ButtonsGroup(std::vector<ISelectable*> buttons);
    ButtonsGroup(const ButtonsGroup&) = delete;
    ButtonsGroup& operator=(const ButtonsGroup&) = delete;

    // Installs the group's functions into every button, replacing theirs.
    void Init();

    // The first selected button in group order, or nothing.
    std::optional<int> GetSelected() const;
    // Sets one button (no veto, no notification); a radio group clears the others. An index outside the
    // list is refused with a log line.
    void Select(int index, bool selected, int mode, bool force);
    void SetAll(bool selected, int mode, bool force);

    // Several buttons may be selected at once.
    void SetMultiple(bool multiple) { multiple_ = multiple; }
    // The user may deselect the last selected button.
    void SetAllowNone(bool allowNone) { allowNone_ = allowNone; }
    void SetCanChange(CanChange canChange) { canChange_ = std::move(canChange); }
    void SetOnChanged(OnChanged onChanged) { onChanged_ = std::move(onChanged); }

    const std::vector<ISelectable*>& GetButtons() const { return buttons_; }

private:
    bool Allows(int index, bool requested) const;
    void Changed(int index, bool selected);
    // Clears every other selected button, those before the index first, showing the change in the mode.
    void ClearOthers(int index, int mode);

    std::vector<ISelectable*> buttons_;
    bool multiple_ = false;
    bool allowNone_ = false;
    CanChange canChange_;
    OnChanged onChanged_;
};

} // namespace QethGames::Kiln
