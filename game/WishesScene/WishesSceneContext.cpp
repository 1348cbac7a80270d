#include "game/WishesScene/WishesSceneContext.h"

#include <vector>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/Context.h"
#include "game/Game/FireDetector.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/WishesScene/AlertSummary.h"
#include "game/WishesSystem/Wishes.h"

namespace Velmora::FullVersion
{

WishesSceneContext::WishesSceneContext(std::shared_ptr<WishesScene::ApplicationContext> application,
                                       const std::shared_ptr<WishesSystem::Context>& wishes,
                                       const std::shared_ptr<Game::Context>& game,
                                       QethGames::Utils::Value<Portrait> portrait)
    : WishesScene::GameContext(std::move(application)), portrait_(std::move(portrait)),
      fireDetector_(game != nullptr ? game->fireDetector : nullptr),
      composer_(applicationContext != nullptr ? applicationContext->composer : nullptr),
      library_(wishes != nullptr ? wishes->GetLibrary() : nullptr),
      alertSummary_(std::make_shared<AlertSummary>(
          library_, game != nullptr ? game->propertyManager : nullptr, game != nullptr ? game->job : nullptr))
{
}

std::shared_ptr<WishesScene::Items> WishesSceneContext::GetItems() const
{
    std::vector<WishesScene::Item> items;
    items.reserve(WishesSystem::kKindCount + 1);
    if (composer_ == nullptr)
        return std::make_shared<QethGames::Utils::VectorList<WishesScene::Item>>(std::move(items));
    if (fireDetector_ != nullptr)
    {
        const auto missing =
            WishesScene::CategorySet::FromBits(fireDetector_->GetMissingCategories().GetBits());
        if (!missing.IsEmpty())
            items.push_back(
                composer_->CreateWarning(missing, fireDetector_->GetLimit() - fireDetector_->GetCount()));
    }
    if (library_ != nullptr)
        for (int kind = 0; kind < WishesSystem::kKindCount; ++kind)
            if (const WishesSystem::Entry* wish = library_->FindFulfilled(kind))
                items.push_back(composer_->CreateWish(wish->name, wish->value));
    return std::make_shared<QethGames::Utils::VectorList<WishesScene::Item>>(std::move(items));
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
WishesSceneContext::BindNodeLoader(const std::shared_ptr<WishesSceneContext>& context,
                                   std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    if (loader == nullptr || context == nullptr)
        return loader;
    loader->RegisterHandler(
        "AlertSummary",
        [summary = context->alertSummary_](kiln::Node* node, std::string_view, std::string_view)
        {
            if (auto* component = AlertSummaryComponent::Create(summary))
                node->addComponent(component);
        });
    if (context->applicationContext == nullptr || !context->applicationContext->valueFormatter)
        return loader;
    loader->RegisterHandler("DebuffLabel",
                            Kiln::AttachingFormatter(context->applicationContext->GetValueFormatter()));
    return loader;
}

} // namespace Velmora::FullVersion
