/*
 * Builds list rows, each with its own ItemContext and its own loader. MakeContext looks up the
 * category, LoaderFor binds the context's handlers, and Create loads the layout the rule picks,
 * attaches the context to the row and then tells the inserter. MakeLoader stops after the binding
 * and hands out the loader with the context tied to it.
 */
#include "game/ItemsScene/ItemFactory.h"

#include "engine/base/RefPtr.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/ItemsScene/RowBinding.h"
#include "game/Settings/Library.h"

#include <utility>

namespace Velmora::ItemsScene
{

ItemFactory::ItemFactory(std::shared_ptr<GameContext> gameContext,
                         std::shared_ptr<const Velmora::Settings::Library> library,
                         std::shared_ptr<FullVersion::AdsContext> adsContext,
                         std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                         ItemContext::ActivateFunction onActivate, LayoutRule rowLayout)
    : gameContext_(std::move(gameContext), "ItemsScene", "game context"),
      library_(std::move(library), "ItemsScene", "library"),
      loader_(std::move(loader), "ItemsScene", "loader"), rowLayout_(std::move(rowLayout)),
      onActivate_(std::move(onActivate)), adsContext_(std::move(adsContext))
{
}

// The returned reference keeps the autoreleased context alive until a row or loader holds it. An
// unlisted id gets category -1.
kiln::RefPtr<ItemContext> ItemFactory::MakeContext(std::string_view id) const
{
    const std::optional<ItemCategory> category = library_->GetCategory(id);
    return kiln::RefPtr<ItemContext>(ItemContext::Create(
        gameContext_, id, category ? static_cast<int>(*category) : -1, adsContext_, onActivate_));
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> ItemFactory::LoaderFor(ItemContext* context) const
{
    // A fresh loader per row, because its handlers point at this one context.
    auto rowLoader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_);
    ItemContext::BindNodeLoader(context, rowLoader);
    return rowLoader;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> ItemFactory::MakeLoader(std::string_view id) const
{
    const kiln::RefPtr<ItemContext> context = MakeContext(id);
    if (!context)
        return nullptr;
    return KeepingAlive(LoaderFor(context.get()), context);
}

kiln::Node* ItemFactory::Create(std::string_view id, float width) const
{
    // Calling an empty std::function would throw. MakeLoader needs no rule and works without one.
    if (!rowLayout_)
        return nullptr;
    const kiln::RefPtr<ItemContext> context = MakeContext(id);
    if (!context)
        return nullptr;
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> rowLoader = LoaderFor(context.get());
    // The rule receives an empty optional for an unlisted id, not the -1 the context was given.
    const std::string path = rowLayout_(context->IsAdsItem(), library_->GetCategory(id));
    kiln::Node* row = width > 0.0f ? rowLoader->Create(path, width) : rowLoader->Create(path);
    if (row == nullptr)
        return nullptr;
    (void)row->addComponent(context.get());
    // Comes after the context is attached, so the inserter receives a complete row.
    if (itemInserter_)
        itemInserter_(row, std::string(id));
    return row;
}

} // namespace Velmora::ItemsScene
