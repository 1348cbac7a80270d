#pragma once

// A component that makes every descendant of its node carrying one name into a group of selectable
// buttons (tabs, radio buttons), built at load. Selections made before load are remembered (the last
// selected index) and applied then; selections in code change only the buttons' states, while taps ask the
// can-select predicate and notify the selection handlers. On a sections switcher's "ButtonsPanel" it is
// the switcher's row of tabs. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/Selectable.h"
#include "game/Kiln/ISectionButtons.h"

namespace Velmora::Kiln
{

class ButtonsGroupComponent : public QethGames::Kiln::Component<ButtonsGroupComponent>,
                              public QethGames::Kiln::ILoadable,
                              public ISectionButtons
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static ButtonsGroupComponent* Create(std::string buttonName,
                                                       std::optional<int> selection = std::nullopt,
                                                       bool multipleSelection = false,
                                                       bool allowNone = false);

    // Both leave no function of the group in its buttons.
    ~ButtonsGroupComponent() override;
    void onRemove() override;

    // Builds the group over the descendants of the button name (those that are not selectable buttons
    // are skipped) and applies the remembered selection.
    void OnLoad() override;

    void SetCanSelect(CanSelect canSelect) override;
    void AddSelectionHandler(SelectionHandler handler) override;
    // No predicate, no handlers; an index outside the group selects nothing.
    void Select(int index, bool selected, bool animated) override;
    std::optional<int> GetSelected() const override;

    const std::string& GetButtonName() const { return buttonName_; }
    // The group's buttons in index order; empty before load.
    std::vector<QethGames::Kiln::ISelectable*> GetButtons() const;

private:
    friend struct Creation;
    ButtonsGroupComponent(std::string buttonName, std::optional<int> selection, bool multipleSelection,
                          bool allowNone);

    void DestroyGroup();

    CanSelect canSelect_;
    std::vector<SelectionHandler> handlers_;
    std::optional<QethGames::Kiln::ButtonsGroup> group_;
    // The group refers to its buttons without owning them: they are held while it exists.
    std::vector<kiln::RefPtr<kiln::Node>> buttonNodes_;
    bool multipleSelection_;
    bool allowNone_;
    std::optional<int> selection_;
    std::string buttonName_;
};

} // namespace Velmora::Kiln
