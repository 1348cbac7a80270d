#pragma once

// The store's tab bar: the switcher gathers the "SectionButton"s into one radio group and scrolls the
// list to a tab's section when the player picks it; the listener follows the list's scrolling and lights
// the tab of the section come to rest in, without scrolling. Both sit on the screen's root. Main thread
// only.

#include <memory>
#include <optional>
#include <vector>

#include "base/HandlerRegistration.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/Selectable.h"
#include "game/StoreScene/ContainerSources.h"

namespace Velmora::Kiln
{
class List;
} // namespace Velmora::Kiln

namespace Velmora::StoreScene
{

class SectionSwitcher final : public QethGames::Kiln::Component<SectionSwitcher>,
                              public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation fails.
    [[nodiscard]] static SectionSwitcher* Create(std::shared_ptr<ContainerSources> sources,
                                                 std::vector<int> tabs);

    // Finds the list and the tab buttons and builds their group.
    void OnLoad() override;
    // Selects the tab and scrolls the list to its section; an index that is no tab is ignored.
    void SelectTab(int tab, bool animated);
    // Selects the tab only.
    void HighlightTab(int tab);

    // The selected tab, if any.
    std::optional<int> GetSelectedTab() const;
    Kiln::List* GetList() const { return list_; }

private:
    SectionSwitcher(std::shared_ptr<ContainerSources> sources, std::vector<int> tabs)
        : sources_(std::move(sources)), tabs_(std::move(tabs))
    {
    }
    bool IsTab(int tab) const;
    void ScrollTo(int tab) const;

    std::unique_ptr<QethGames::Kiln::ButtonsGroup> group_;
    Kiln::List* list_ = nullptr;
    std::shared_ptr<ContainerSources> sources_;
    std::vector<int> tabs_;
};

class SectionListener final : public QethGames::Kiln::Component<SectionListener>, public IContainerHandler
{
public:
    // The switcher is borrowed: it sits on the same node.
    [[nodiscard]] static SectionListener*
    Create(SectionSwitcher* switcher, std::shared_ptr<ContainerSources> sources, std::vector<int> tabs);

    void OnScrollToItem(int row) override;

private:
    SectionListener(SectionSwitcher* switcher, std::shared_ptr<ContainerSources> sources,
                    std::vector<int> tabs);

    HandlerRegistration<ContainerSources, IContainerHandler> connection_;
    std::shared_ptr<ContainerSources> sources_;
    SectionSwitcher* switcher_;
    std::vector<int> tabs_;
    int lastSection_ = 0;
};

} // namespace Velmora::StoreScene
