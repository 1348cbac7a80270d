#pragma once

#include "game/ItemsScene/ItemContext.h"
#include "game/ItemsScene/ListSources.h"
#include "game/ItemsScene/Sections.h"
#include "game/Quantities/ItemCategory.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::FullVersion
{
class AdsContext;
class InvestitionContext;
} // namespace Velmora::FullVersion

namespace Velmora::ItemsScene
{

class Cache;
class GameContext;

// Whether a category's lists begin with its investments.
bool HasInvestments(ItemCategory category);

// A section's ids behind the category's investments (the second one first): as many investment rows as
// the investment table holds for the category, at most two.
class ItemsListInvestitionExtention : public IdList
{
public:
    ItemsListInvestitionExtention(std::shared_ptr<const IdList> inner, ItemCategory category,
                                  std::shared_ptr<FullVersion::InvestitionContext> investments);

    int GetCount() const override;
    // An index past the list gives an empty id.
    std::string_view Get(int index) const override;

private:
    int InvestmentCount() const;

    std::shared_ptr<const IdList> inner_;
    ItemCategory category_;
    std::shared_ptr<FullVersion::InvestitionContext> investments_;
};

// The list page of one section: its investments, a separator and its items, or the welfare pairs,
// opening at the row of the section's default item.
class ItemsListLayerFactory
{
public:
    // An item row of an id at a width.
    using RowFactory = std::function<kiln::Node*(std::string_view id, float width)>;

    ItemsListLayerFactory(const std::shared_ptr<GameContext>& gameContext,
                          const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                          const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                          const std::shared_ptr<Cache>& cache,
                          const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                          const ItemContext::ActivateFunction& onActivate, const RowFactory& rowFactory,
                          Section section);

    // The page at the size, with its "List"; null when the page layout cannot be loaded.
    [[nodiscard]] kiln::Node* Create(const kiln::Vec2& size) const;

    static std::shared_ptr<Kiln::IListItemsSource>
    CreateListItemsSource(const std::shared_ptr<GameContext>& gameContext,
                          const std::shared_ptr<FullVersion::AdsContext>& adsContext,
                          const std::shared_ptr<FullVersion::InvestitionContext>& investments,
                          const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader,
                          const ItemContext::ActivateFunction& onActivate, const RowFactory& rowFactory,
                          Section section);

    const std::shared_ptr<Kiln::IListItemsSource>& GetSource() const { return source_; }
    // The loader the page loads with.
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& GetLoader() const { return loader_; }

private:
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::string layoutPath_;
    std::shared_ptr<Kiln::IListItemsSource> source_;
};

} // namespace Velmora::ItemsScene
