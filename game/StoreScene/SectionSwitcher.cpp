/*
 * Keeps the store's tab bar and its scrolling list in step, in both directions. A tab is an index
 * into tabs_, whose entry is the section to show: with tabs {2, 5}, tab 1 stands for section 5. A
 * picked button goes through the group's callback to ScrollTo, while a scroll notice goes through
 * the listener to HighlightTab, which selects without scrolling, so the two directions do not feed
 * each other. OnLoad has to run before the buttons and the list can respond.
 */
#include "game/StoreScene/SectionSwitcher.h"

#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/List.h"

namespace Velmora::StoreScene
{
namespace
{
constexpr kiln::Logger logger{"STORESCENE"};
} // namespace

SectionSwitcher* SectionSwitcher::Create(std::shared_ptr<ContainerSources> sources, std::vector<int> tabs)
{
    return Kiln::Initialized(new (std::nothrow) SectionSwitcher(std::move(sources), std::move(tabs)));
}

void SectionSwitcher::OnLoad()
{
    kiln::Node* owner = getOwner();
    list_ = dynamic_cast<Kiln::List*>(QethGames::Kiln::FindNode(owner, "List"));
    std::vector<kiln::Node*> nodes;
    if (owner != nullptr)
        QethGames::Kiln::FindNodes(owner, "SectionButton", nodes);
    // A button's position in this vector is its tab index, so one unusable button empties the
    // whole vector. Skipping only the middle one of three would turn the third into tab 1 and
    // scroll to the wrong section.
    std::vector<QethGames::Kiln::ISelectable*> buttons;
    buttons.reserve(nodes.size());
    for (kiln::Node* node : nodes)
        if (auto* button = dynamic_cast<QethGames::Kiln::ISelectable*>(node))
            buttons.push_back(button);
        else
        {
            logger.warning("a \"SectionButton\" that cannot be selected: the tabs only scroll");
            buttons.clear();
            break;
        }
    // The old group is destroyed before the new one is built over the buttons; assignment alone
    // would destroy it afterwards.
    group_.reset();
    group_ = std::make_unique<QethGames::Kiln::ButtonsGroup>(std::move(buttons));
    group_->SetOnChanged([this](int tab, bool) { ScrollTo(tab); });
    // The list opens at its top: the first tab is lit until the player scrolls or picks another.
    if (!group_->GetButtons().empty())
        group_->Select(0, true, 0, false);
}

bool SectionSwitcher::IsTab(int tab) const
{
    // The sign is tested first, since a negative index would become a huge one in the cast.
    return tab >= 0 && sources_ != nullptr && tab < sources_->GetSectionCount() &&
           static_cast<std::size_t>(tab) < tabs_.size();
}

void SectionSwitcher::ScrollTo(int tab) const
{
    if (tab < 0 || static_cast<std::size_t>(tab) >= tabs_.size() || sources_ == nullptr)
        return;
    const int section = tabs_[static_cast<std::size_t>(tab)];
    // The bound is inclusive, so a section equal to the count still scrolls.
    if (section <= sources_->GetSectionCount() && list_ != nullptr)
        list_->ScrollToItem(sources_->GetSectionStart(section));
}

void SectionSwitcher::SelectTab(int tab, bool animated)
{
    if (!IsTab(tab))
        return;
    // Selecting does not scroll by itself, hence the ScrollTo below, which also runs when there is
    // no button for the tab.
    if (group_ != nullptr && static_cast<std::size_t>(tab) < group_->GetButtons().size())
        group_->Select(tab, true, animated ? 1 : 0, false);
    ScrollTo(tab);
}

void SectionSwitcher::HighlightTab(int tab)
{
    if (!IsTab(tab) || group_ == nullptr || static_cast<std::size_t>(tab) >= group_->GetButtons().size())
        return;
    group_->Select(tab, true, 0, false);
}

std::optional<int> SectionSwitcher::GetSelectedTab() const
{
    // No tab bar before the layout has loaded.
    return group_ != nullptr ? group_->GetSelected() : std::nullopt;
}

SectionListener* SectionListener::Create(SectionSwitcher* switcher, std::shared_ptr<ContainerSources> sources,
                                         std::vector<int> tabs)
{
    return Kiln::Initialized(new (std::nothrow)
                                 SectionListener(switcher, std::move(sources), std::move(tabs)));
}

// connection_ is declared before sources_, so it reads the parameter before the move empties it;
// the order of the two members must stay.
SectionListener::SectionListener(SectionSwitcher* switcher, std::shared_ptr<ContainerSources> sources,
                                 std::vector<int> tabs)
    : connection_(sources, this), sources_(std::move(sources)), switcher_(switcher), tabs_(std::move(tabs))
{
}

void SectionListener::OnScrollToItem(int row)
{
    if (sources_ == nullptr)
        return;
    const int section = sources_->GetSectionOfRow(row);
    // Rows within the same section stop here, so a tab the player has picked is not replaced until
    // the section changes.
    if (section == lastSection_)
        return;
    lastSection_ = section;
    // A section without a tab leaves the previous one lit; if two tabs share a section, the later
    // one ends up selected.
    for (std::size_t tab = 0; tab < tabs_.size(); ++tab)
        if (tabs_[tab] == section && switcher_ != nullptr)
            switcher_->HighlightTab(static_cast<int>(tab));
}

} // namespace Velmora::StoreScene
