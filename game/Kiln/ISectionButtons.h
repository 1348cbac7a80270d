#pragma once

// What a sections switcher asks of its row of tab buttons. The buttons group component implements it and
// is registered on its node under `kButtonsGroupComponentName`, where the switcher looks for it on the
// descendant "ButtonsPanel". A selection made in code changes the buttons' looks only.

#include <functional>
#include <optional>

namespace Velmora::Kiln
{

class ISectionButtons
{
public:
    using CanSelect = std::function<bool(int index, bool selected)>;
    using SelectionHandler = std::function<void(int index, bool selected)>;

    virtual ~ISectionButtons() = default;
    virtual void SetCanSelect(CanSelect predicate) = 0;
    virtual void AddSelectionHandler(SelectionHandler handler) = 0;
    virtual void Select(int index, bool selected, bool animated) = 0;
    virtual std::optional<int> GetSelected() const = 0;
};

// The component name of `ButtonsGroupComponent`.
inline constexpr const char* kButtonsGroupComponentName = "N7Velmora4Kiln21ButtonsGroupComponentE";

} // namespace Velmora::Kiln
