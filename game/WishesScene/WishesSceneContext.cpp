/*
 * Supplies the wishes page with its portrait and rows from one play-through, and adds alert
 * handlers to a loader. The constructor resolves the services once and GetItems reads their
 * current state on each call, so a returned list is a snapshot that does not follow later changes.
 * The alert summary is built over the same wishes library and shared with the nodes that show it.
 */
#include "game/WishesScene/WishesSceneContext.h"

#include <string_view>
#include <vector>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/Context.h"
#include "game/Game/FireDetector.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/WishesScene/AlertSummary.h"
#include "game/WishesSystem/Wishes.h"

namespace Velmora::FullVersion
{

namespace
{
constexpr std::string_view kFeature = "WishesScene";
} // namespace

// The base is built first, which makes applicationContext usable for the composer. Require on game
// runs before alertSummary_ dereferences the plain pointer, so keep the member order.
WishesSceneContext::WishesSceneContext(std::shared_ptr<WishesScene::ApplicationContext> application,
                                       const std::shared_ptr<WishesSystem::Context>& wishes,
                                       const std::shared_ptr<Game::Context>& game,
                                       QethGames::Utils::Value<Portrait> portrait)
    : WishesScene::GameContext(std::move(application)), portrait_(std::move(portrait)),
      fireDetector_(Require(game, kFeature, "game").fireDetector, kFeature, "fire detector"),
      composer_(applicationContext->composer, kFeature, "composer"),
      library_(Require(wishes, kFeature, "wishes").GetLibrary(), kFeature, "wishes library"),
      alertSummary_(std::make_shared<AlertSummary>(library_, game->propertyManager, game->job))
{
}

std::shared_ptr<WishesScene::Items> WishesSceneContext::GetItems() const
{
    std::vector<WishesScene::Item> items;
    items.reserve(WishesSystem::kKindCount + 1);
    // The set crosses over as raw bits, so both sides must give a category the same bit.
    const auto missing = WishesScene::CategorySet::FromBits(fireDetector_->GetMissingCategories().GetBits());
    // The warning comes first and carries the room left: a limit of 30 with a count of 12 passes
    // 18.
    if (!missing.IsEmpty())
        items.push_back(
            composer_->CreateWarning(missing, fireDetector_->GetLimit() - fireDetector_->GetCount()));
    // At most one row per kind, in kind order, so the list holds no more than 5 rows with the
    // warning. A kind with no fulfilled wish is skipped.
    for (int kind = 0; kind < WishesSystem::kKindCount; ++kind)
        if (const WishesSystem::Entry* wish = library_->FindFulfilled(kind))
            items.push_back(composer_->CreateWish(wish->name, wish->value));
    return std::make_shared<QethGames::Utils::VectorList<WishesScene::Item>>(std::move(items));
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
WishesSceneContext::BindNodeLoader(const std::shared_ptr<WishesSceneContext>& context,
                                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    (void)Require(context, kFeature, "context");
    if (loader == nullptr)
        return loader;
    // The handler captures the summary and not the context, so the loader does not keep the whole
    // context alive.
    loader->RegisterHandler(
        "AlertSummary",
        [summary = context->alertSummary_](kiln::Node* node, std::string_view, std::string_view)
        {
            if (auto* component = AlertSummaryComponent::Create(summary))
                node->addComponent(component);
        });
    if (!context->applicationContext->valueFormatter)
        return loader;
    loader->RegisterHandler("DebuffLabel",
                            Kiln::AttachingFormatter(context->applicationContext->GetValueFormatter()));
    return loader;
}

} // namespace Velmora::FullVersion
