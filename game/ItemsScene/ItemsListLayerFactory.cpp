/*
 * Builds the list page of one items-screen section. CreateListItemsSource picks between two
 * shapes: health and happiness ids go into column cells, while other sections get rows with the
 * category's investments put in front by ItemsListInvestitionExtention, plus a separator. When the
 * game context supplies defaults, either shape is wrapped in a decorator that receives them. The
 * constructor registers the finished source under the name "List" on its own loader, and Create
 * then loads the page layout through that loader.
 */
#include "game/ItemsScene/ItemsListLayerFactory.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeFactory.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/InvestitionContext.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/GameContext.h"
#include "game/ItemsScene/ItemFactory.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/ItemsScene/Settings.h"
#include "game/Kiln/List.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/TriggerTutorial/Context.h"

#include <algorithm>
#include <utility>

namespace Velmora::ItemsScene
{

namespace
{

// Caps the investment rows and is also handed to the separator source and the defaults decorator,
// so the three change together.
constexpr int kInvestmentRows = 2;

} // namespace

bool HasInvestments(ItemCategory category)
{
    switch (category)
    {
    case ItemCategory::Marital:
    case ItemCategory::Transport:
    case ItemCategory::Food:
    case ItemCategory::Accommodation:
    case ItemCategory::Clothes:
    case ItemCategory::Education:
    case ItemCategory::Job:
        return true;
    // Health, Happiness and Investition itself are among those that end here, so their lists get
    // no investment rows.
    default:
        return false;
    }
}

ItemsListInvestitionExtention::ItemsListInvestitionExtention(
    std::shared_ptr<const IdList> inner, ItemCategory category,
    std::shared_ptr<FullVersion::InvestitionContext> investments)
    : inner_(std::move(inner)), category_(category), investments_(std::move(investments))
{
}

// Computed afresh at each call, so the row count follows the table: 5 held entries give min(5, 2)
// = 2, one gives 1. A category without investments or an empty context gives 0, and the class then
// passes straight through to the inner list.
int ItemsListInvestitionExtention::InvestmentCount() const
{
    if (!HasInvestments(category_) || !investments_)
        return 0;
    const int held = static_cast<int>(investments_->GetByGroup(static_cast<int>(category_)).size());
    return std::min(held, kInvestmentRows);
}

int ItemsListInvestitionExtention::GetCount() const
{
    return InvestmentCount() + (inner_ ? inner_->GetCount() : 0);
}

std::string_view ItemsListInvestitionExtention::Get(int index) const
{
    const int investments = InvestmentCount();
    if (index < 0)
        return {};
    if (index < investments)
    {
        const auto entries = investments_->GetByGroup(static_cast<int>(category_));
        // The shown entries run backwards: with 2 rows, index 0 reads entries[1] and index 1 reads
        // entries[0]. Because the count is capped, entries after the second are not reached.
        return entries[static_cast<std::size_t>(investments - 1 - index)]->id;
    }
    // Past the investments the index shifts down: with 2 of them, index 5 is the inner list's 3.
    const int position = index - investments;
    if (!inner_ || position >= inner_->GetCount())
        return {};
    return inner_->Get(position);
}

std::shared_ptr<Kiln::IListItemsSource> ItemsListLayerFactory::CreateListItemsSource(
    const std::shared_ptr<GameContext>& gameContext,
    const std::shared_ptr<FullVersion::AdsContext>& adsContext,
    const std::shared_ptr<FullVersion::InvestitionContext>& investments,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
    const ItemContext::ActivateFunction& onActivate, const RowFactory& rowFactory, Section section)
{
    GameContext& game = RequireGameContext(gameContext);
    const ApplicationContext& screen = *game.application;
    std::shared_ptr<const IdList> ids = screen.GetIds(section);
    // Empty: the list opens where its source says.
    const std::shared_ptr<IDefaults> defaults = game.GetDefaults();
    std::shared_ptr<const Settings> settings = screen.settings;
    const std::shared_ptr<const Velmora::Settings::Library> library = screen.library;

    if (section == Section::Health || section == Section::Happiness)
    {
        // The lambdas in this function capture by value because the source calls them after it has
        // returned, when its reference parameters may be gone.
        auto itemFactory = [rowFactory](std::string_view id, int) { return rowFactory(id, 0.0f); };
        auto cellFactory = [loader](float width, bool single) -> kiln::ui::Widget*
        {
            const QethGames::Kiln::NodeFactory<kiln::ui::Widget> cells(
                loader, single ? "Scenes/ItemsScene/WelfareItem/AdsRow.ksb"
                               : "Scenes/ItemsScene/WelfareItem/Row.ksb");
            return cells.Create(width);
        };
        auto isSingle = [library](std::string_view id) { return library->IsAdsItem(id); };
        std::shared_ptr<Kiln::IListItemsSource> source =
            std::make_shared<ColumnListItemsSource>(itemFactory, cellFactory, isSingle, ids);
        if (defaults)
            source = std::make_shared<ListItemsSourceDefaultsDecorator>(source, defaults, ids, section, 2);
        return source;
    }

    const ItemCategory category = ToCategory(section);
    // The layout callback gives investment rows their own premium layout; other rows take the
    // layout of the list's category, whatever category they report.
    auto premiumFactory = std::make_shared<ItemFactory>(
        gameContext, library, adsContext, loader, onActivate,
        [category](bool, std::optional<ItemCategory> rowCategory)
        {
            return std::string(GetPremiumItemLayout(
                rowCategory == ItemCategory::Investition ? ItemCategory::Investition : category));
        });
    auto rowFunction = [settings, premiumFactory, rowFactory](std::string_view id, int, float width)
    {
        kiln::Node* row = settings->IsPremium(id) ? premiumFactory->Create(id, width) : rowFactory(id, width);
        return dynamic_cast<kiln::ui::Widget*>(row);
    };
    auto separator = [loader](float width) -> kiln::ui::Widget*
    {
        const QethGames::Kiln::NodeFactory<kiln::ui::Widget> separators(
            loader, "Scenes/ItemsScene/PropertyItems/SeparatorItem.ksb");
        return separators.Create(width);
    };
    // The rows and the defaults decorator share this extended list, so both count the investment
    // rows in their positions; the bare ids would leave them out.
    auto extended = std::make_shared<ItemsListInvestitionExtention>(ids, category, investments);
    std::shared_ptr<Kiln::IListItemsSource> source = std::make_shared<ListWithSeparatorItemsSource>(
        kInvestmentRows, separator, std::make_shared<ListItemsSource>(rowFunction, extended));
    // The braces make a one-element vector holding 2; parentheses would make two zeros.
    if (defaults)
        source = std::make_shared<ListItemsSourceDefaultsDecorator>(source, defaults, extended, section, 1,
                                                                    std::vector<int>{kInvestmentRows});
    return source;
}

// The loader is copied so that "List" is registered on this page's copy, while rows and cells load
// through the one passed in, which must not be null. Members initialise in declaration order, and
// source_ has to be ready before the body hands it to ListNodeMaker.
ItemsListLayerFactory::ItemsListLayerFactory(
    const std::shared_ptr<GameContext>& gameContext,
    const std::shared_ptr<FullVersion::AdsContext>& adsContext,
    const std::shared_ptr<FullVersion::InvestitionContext>& investments, const std::shared_ptr<Cache>&,
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
    const ItemContext::ActivateFunction& onActivate, const RowFactory& rowFactory, Section section)
    : loader_(std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader)),
      layoutPath_(GetListLayout(ToCategory(section))),
      source_(CreateListItemsSource(gameContext, adsContext, investments, loader, onActivate, rowFactory,
                                    section))
{
    loader_->RegisterFactory("List", QethGames::KilnStudio::Context::NodeFactory(ListNodeMaker{
                                         source_, gameContext->triggerTutorial, gameContext->tutorial}));
}

kiln::Node* ItemsListLayerFactory::Create(const kiln::Vec2& size) const
{
    return loader_->Create(layoutPath_, size);
}

} // namespace Velmora::ItemsScene
