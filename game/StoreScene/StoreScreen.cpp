/*
 * Builds the store layer from its layout and keeps it current by polling. CreateLayer fills the
 * list section by section through MakeHeader and MakeCell, wires the tabs, the scroll and the
 * purchase buttons, then refreshes once and jumps to the requested tab. The callbacks share one
 * Screen, which the root's repeating schedule owns and the others reach through weak pointers.
 * Refresh rereads GetState for the cells' buy buttons on each tick, so loaded products and
 * finished purchases appear without a notification. A section number indexes GetSections and the
 * recorded list positions, and Tabs holds such numbers, so the three must stay in step.
 */
#include "game/StoreScene/StoreScreen.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Store/IPremium.h"
#include "game/Text/Localization.h"

namespace Velmora::StoreScene
{
namespace
{

constexpr kiln::Logger logger{"STORESCENE"};
constexpr const char* RefreshKey = "StoreRefresh";
// In seconds; a changed price or state reaches the buttons within about a quarter of a second.
constexpr float RefreshInterval = 0.25f;
constexpr const char* HeaderFont = "Fonts/RobotoCondensed-Bold.ttf";

// What the screen keeps while it is shown: held by its nodes' callbacks.
struct Screen
{
    // Copied from the caller, so the shared services stay alive as long as the screen does.
    Sources sources;
    // Not owned, like the button pointers below: the nodes belong to the root's tree, so a Screen
    // must not be used once they are released.
    kiln::ui::ListView* list = nullptr;
    std::vector<kiln::ui::Button*> tabs;
    // The list item each section starts at.
    std::vector<long long> sectionItems;
    // Every buy button with the product it buys.
    std::vector<std::pair<kiln::ui::Button*, std::string>> buttons;

    // The text of the key; the fallback when there is none.
    std::string Text(std::string_view key, std::optional<std::string_view> fallback = std::nullopt) const
    {
        if (sources.texts != nullptr)
            if (const std::optional<std::string_view> found = sources.texts->Find(key))
                return std::string(*found);
        // Without a fallback the key itself is shown, which makes a missing text easy to spot.
        return std::string(fallback.value_or(key));
    }

    void Buy(const std::string& name) const
    {
        const BillingLib::Store::Product* product =
            sources.products != nullptr ? sources.products->Find(name) : nullptr;
        if (product == nullptr || sources.processor == nullptr)
        {
            logger.info("\"{}\" cannot be bought now", name);
            return;
        }
        // Checked again at the click: a cell's button can be one refresh old, and the separate
        // NoADS button is not among those that Refresh enables and disables.
        if (GetState(sources.products.get(), sources.premium.get(), name) != State::Available)
            return;
        // Nothing is read back here; a changed state shows at the next Refresh.
        sources.processor->Purchase(*product, nullptr);
    }

    void Refresh() const
    {
        for (const auto& [button, name] : buttons)
        {
            const State state = GetState(sources.products.get(), sources.premium.get(), name);
            const BillingLib::Store::Product* product =
                sources.products != nullptr ? sources.products->Find(name) : nullptr;
            switch (state)
            {
            case State::Available:
                button->setTitleText(product != nullptr ? product->price.text : std::string());
                break;
            case State::Loading:
                button->setTitleText(Text("Store.loading"));
                break;
            case State::Purchased:
                button->setTitleText(Text("Store.purchased"));
                break;
            case State::Locked:
                button->setTitleText(Text("Store.locked"));
                break;
            }
            // Set on each pass in both directions, so a button is unlocked when its product loads
            // and locked again once the product is owned.
            button->setEnabled(state == State::Available);
            button->setBright(state == State::Available);
        }
    }

    // The section whose items are at the top of the view.
    int VisibleSection() const
    {
        if (list == nullptr || sectionItems.empty())
            return 0;
        // The item at the centre of the view decides, not the first visible one.
        const long long centre = list->getIndex(list->getCenterItemInCurrentView());
        int section = 0;
        // The starts ascend, so the last one at or before the centre wins: with starts 0, 4, 7, 10
        // and 14, centre item 12 lies in section 3. An index before all starts leaves section 0.
        for (std::size_t i = 0; i < sectionItems.size(); ++i)
            if (sectionItems[i] <= centre)
                section = static_cast<int>(i);
        return section;
    }

    void HighlightTab(int section) const
    {
        // Picks the last tab whose first section is not past this one, which needs Tabs in
        // ascending order: section 4 is past 0 and 3 but not 6, so tab 1 lights up.
        int selected = 0;
        for (std::size_t tab = 0; tab < Tabs.size(); ++tab)
            if (Tabs[tab] <= section)
                selected = static_cast<int>(tab);
        for (std::size_t tab = 0; tab < tabs.size(); ++tab)
            tabs[tab]->setHighlighted(static_cast<int>(tab) == selected);
    }

    void JumpToTab(int tab) const
    {
        // An unknown tab number leaves both scroll position and highlight as they are.
        if (list == nullptr || tab < 0 || tab >= static_cast<int>(Tabs.size()))
            return;
        const std::size_t section = static_cast<std::size_t>(Tabs[static_cast<std::size_t>(tab)]);
        if (section >= sectionItems.size())
            return;
        // The list is laid out first so that the jump works from the positions of the items just
        // added.
        list->doLayout();
        // Both anchors are the top centre, which puts the section's header at the top edge of the
        // view.
        list->jumpToItem(sectionItems[section], kiln::Vec2(0.5f, 1.0f), kiln::Vec2(0.5f, 1.0f));
        // Uses the requested section, not the centre item that VisibleSection would go by.
        HighlightTab(static_cast<int>(section));
    }
};

kiln::ui::Widget* MakeHeader(const Screen& screen, const Section& section, float width)
{
    auto* row = kiln::ui::Layout::create();
    row->setContentSize(kiln::Size(width, 90.0f));
    auto* title = kiln::ui::Text::create(screen.Text(section.title), HeaderFont, 44.0f);
    title->setName("SectionTitle");
    title->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
    title->setPosition(kiln::Vec2(width / 2.0f, 45.0f));
    title->setTextColor(kiln::Color4B(255, 255, 255, 255));
    row->addChild(title);
    return row;
}

// Both screen arguments refer to the same object: the reference is used while building, the shared
// pointer only to give the click handler a weak one. Returns null when the cell layout does not
// load as a widget.
kiln::ui::Widget* MakeCell(Screen& screen, const std::shared_ptr<Screen>& shared, const std::string& name)
{
    // The loader is not checked here; CreateLayer has already turned a null one away.
    kiln::Node* loaded = screen.sources.loader->Create(CellLayout);
    auto* cell = dynamic_cast<kiln::ui::Widget*>(loaded);
    if (cell == nullptr)
        return nullptr;
    cell->setName("Cell" + name);
    if (auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(cell, "Title")))
        title->setString(screen.Text("Store." + name));
    // The explicit fallback keeps the raw key off the cell when a product has no description.
    if (auto* description = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(cell, "Description")))
        description->setString(screen.Text("Store." + name + ".description", ""));
    if (auto* buy = dynamic_cast<kiln::ui::Button*>(QethGames::Kiln::FindNode(cell, "Buy")))
    {
        // The name carries the product, so buttons from the same layout can be told apart: NoADS
        // gives BuyNoADS.
        buy->setName("Buy" + name);
        buy->addClickEventListener(
            [weak = std::weak_ptr<Screen>(shared), name](kiln::Ref*)
            {
                if (const std::shared_ptr<Screen> locked = weak.lock())
                    locked->Buy(name);
            });
        // Only buttons listed here are updated by Refresh; a cell without one is still shown.
        screen.buttons.emplace_back(buy, name);
    }
    return cell;
}

} // namespace

const std::vector<Section>& GetSections()
{
    // Built once, so the returned reference stays valid. Tabs refers to these positions (0, 3, 6
    // and 8 are Store.tab1, tab3, tab5 and tab6), so inserting or moving a section means changing
    // Tabs too.
    static const std::vector<Section> sections = {
        {"Store.tab1", {"StarterKit", "PlayerKit", "WinnerKit"}, false},
        {"Store.tab2", {"CoinsKit1", "IncomeKit"}, false},
        {"Store.tab8", {"NoADS", "PriorityPass"}, false},
        {"Store.tab3", {"Coins1", "Coins2", "Coins3", "Coins4", "Coins5", "Coins6"}, true},
        {"Store.tab4", {"Income1", "Income2", "Income3", "Income4"}, true},
        {"Store.tab9", {"Rejuvenation1", "Rejuvenation2", "Rejuvenation3", "Immortal"}, true},
        {"Store.tab5",
         {"InvestPremium1", "InvestPremium2", "InvestPremium3", "InvestPremium4", "InvestPremium5",
          "InvestPremium6", "InvestPremium7"},
         true},
        {"Store.tab7", {"SpeedUpTime"}, false},
        {"Store.tab6", {}, false},
    };
    return sections;
}

std::string_view ToString(State state)
{
    switch (state)
    {
    case State::Loading:
        return "Loading";
    case State::Available:
        return "Available";
    case State::Purchased:
        return "Purchased";
    case State::Locked:
        return "Locked";
    }
    // Reached only by a value outside the enumerators.
    return "Loading";
}

// The order of the checks matters: before loading, a failed lookup says nothing about the product,
// so Loading comes first. Ownership is asked last, so an owned product missing from the list is
// Locked, not Purchased.
State GetState(const BillingLib::Store::IProductsList* products, const Store::IPremium* premium,
               std::string_view product)
{
    if (products == nullptr || !products->IsLoaded())
        return State::Loading;
    if (products->Find(product) == nullptr)
        return State::Locked;
    if (premium != nullptr && premium->IsActive(product))
        return State::Purchased;
    return State::Available;
}

kiln::Node* CreateLayer(const Sources& sources, const kiln::Vec2& size, int tab)
{
    if (sources.loader == nullptr)
        return nullptr;
    kiln::Node* root = sources.loader->Create(Layout, size);
    if (root == nullptr)
    {
        logger.warning("\"{}\" could not be loaded", Layout);
        return nullptr;
    }
    auto screen = std::make_shared<Screen>();
    screen->sources = sources;
    screen->list = dynamic_cast<kiln::ui::ListView*>(QethGames::Kiln::FindNode(root, "List"));
    if (screen->list == nullptr)
    {
        logger.warning("\"{}\" has no list", Layout);
        // The Screen is dropped on this path, so the layer is returned with no handlers and no
        // refresh.
        return root;
    }
    const float width = screen->list->getContentSize().width;
    for (const Section& section : GetSections())
    {
        // Taken before the header is added, so the number is the header's own index. A section
        // without entries still gets a header and a valid jump target.
        screen->sectionItems.push_back(static_cast<long long>(screen->list->getItems().size()));
        screen->list->pushBackCustomItem(MakeHeader(*screen, section, width));
        // Starts empty for each section, so a half-filled row is never continued by the next one.
        kiln::ui::Layout* row = nullptr;
        for (const std::string& name : section.entries)
        {
            kiln::ui::Widget* cell = MakeCell(*screen, screen, name);
            // A failed cell takes no column; the next one moves up into its place.
            if (cell == nullptr)
                continue;
            if (row == nullptr)
            {
                // The row is created only once a cell exists, and takes its height from that first
                // cell.
                row = kiln::ui::Layout::create();
                row->setContentSize(kiln::Size(width, cell->getContentSize().height));
                screen->list->pushBackCustomItem(row);
            }
            const std::size_t column = row->getChildrenCount();
            const float columns = section.twoColumns ? 2.0f : 1.0f;
            cell->setAnchorPoint(kiln::Vec2(0.5f, 0.0f));
            // Centres the cell in its column: at width 600, two columns put the centres at 150 and
            // 450, a single column at 300.
            cell->setPosition(kiln::Vec2(width / columns * (static_cast<float>(column) + 0.5f), 0.0f));
            row->addChild(cell);
            // Closes a full row; seven entries in two columns make four rows, the last with its
            // left cell only.
            if (!section.twoColumns || column == 1)
                row = nullptr;
        }
    }
    std::vector<kiln::Node*> tabNodes;
    if (kiln::Node* switcher = QethGames::Kiln::FindNode(root, "SectionSwitcher"))
        QethGames::Kiln::FindNodes(switcher, "SectionButton", tabNodes);
    // The order in which the nodes were found gives the tab number; nodes beyond the size of Tabs
    // get no handler.
    for (std::size_t index = 0; index < tabNodes.size() && index < Tabs.size(); ++index)
        if (auto* button = dynamic_cast<kiln::ui::Button*>(tabNodes[index]))
        {
            button->setName("SectionButton" + std::to_string(index));
            button->addClickEventListener(
                [weak = std::weak_ptr<Screen>(screen), index](kiln::Ref*)
                {
                    if (const std::shared_ptr<Screen> locked = weak.lock())
                        locked->JumpToTab(static_cast<int>(index));
                });
            screen->tabs.push_back(button);
        }
    // The event type is ignored: the highlight is worked out afresh from the view each time.
    screen->list->addEventListener(
        [weak = std::weak_ptr<Screen>(screen)](kiln::Ref*, kiln::ui::ScrollView::EventType)
        {
            if (const std::shared_ptr<Screen> locked = weak.lock())
                locked->HighlightTab(locked->VisibleSection());
        });
    if (auto* restore = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(root, "RestorePurchases")))
        restore->addClickEventListener(
            [weak = std::weak_ptr<Screen>(screen)](kiln::Ref*)
            {
                // The locked pointer keeps the screen alive for the whole call, and a missing
                // processor makes the click do nothing.
                if (const std::shared_ptr<Screen> locked = weak.lock(); locked && locked->sources.processor)
                    locked->sources.processor->Restore(nullptr);
            });
    if (auto* noAds = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(root, "NoADSButtonPurchase")))
        noAds->addClickEventListener(
            [weak = std::weak_ptr<Screen>(screen)](kiln::Ref*)
            {
                if (const std::shared_ptr<Screen> locked = weak.lock())
                    locked->Buy("NoADS");
            });
    // Run once now, or the buttons would show the layout's own texts until the first tick.
    screen->Refresh();
    // Must follow the filling of the list and the tabs, since it reads both.
    screen->JumpToTab(tab);
    // The screen lives as long as its root's schedule: nodes are released with the root.
    root->schedule([screen](float) { screen->Refresh(); }, RefreshInterval, RefreshKey);
    return root;
}

} // namespace Velmora::StoreScene
