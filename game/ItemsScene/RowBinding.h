#pragma once

// What the row handlers share: binding an update to a node's values, playing a timeline, and the
// application-scope objects of a row's context; and the game context every factory of the screen requires.

#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/Component.h"
#include "framework/Utils/Value.h"
#include "game/FullVersion/Install.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/GameContext.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/Kiln/ValueBinder.h"

#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

namespace Velmora::ItemsScene
{

// The game context a factory or a row of the screen is built with, with its application context; or
// FullVersion::MissingService naming the one missing.
inline GameContext& RequireGameContext(const std::shared_ptr<GameContext>& game)
{
    GameContext& required = FullVersion::Require(game, "ItemsScene", "game context");
    (void)FullVersion::Require(required.application, "ItemsScene", "items application");
    return required;
}

// The loader, with what its handlers refer to by plain pointer (a row's context) kept alive as long as
// it is: the loader a row or dialog loads with, made apart from any row.
template <class... Kept>
std::shared_ptr<QethGames::KilnStudio::NodeLoader>
KeepingAlive(std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader, Kept... kept)
{
    QethGames::KilnStudio::NodeLoader* raw = loader.get();
    auto held = std::make_shared<std::tuple<std::shared_ptr<QethGames::KilnStudio::NodeLoader>, Kept...>>(
        std::move(loader), std::move(kept)...);
    return std::shared_ptr<QethGames::KilnStudio::NodeLoader>(std::move(held), raw);
}

} // namespace Velmora::ItemsScene

namespace Velmora::ItemsScene::Row
{

template <class T> QethGames::Utils::Value<T> ValueOf(const std::shared_ptr<Utils::ValueProxy<T>>& proxy)
{
    return QethGames::Utils::Value<T>(proxy);
}

// The update runs when the node loads and after every change of the values; a node that already has a
// binder keeps it.
template <class Update, class... Ts>
void Bind(kiln::Node* node, Update update, const QethGames::Utils::Value<Ts>&... values)
{
    if (node == nullptr)
        return;
    Kiln::AttachValueBinder(
        node, Kiln::ValueBinder::Create([update = std::move(update)](bool) mutable { update(); }, values...));
}

// Plays the timeline once on track 0 at speed 1; false for a node without an animation or no name.
inline bool Play(kiln::Node* node, std::string_view name)
{
    if (name.empty())
        return false;
    const auto* component = QethGames::Kiln::GetComponent<QethGames::Kiln::AnimationComponent>(node);
    if (component == nullptr || component->GetAnimation() == nullptr)
        return false;
    QethGames::Kiln::IAnimation::Timeline timeline;
    timeline.name = std::string(name);
    component->GetAnimation()->Play(0, timeline, nullptr, 1.0f);
    return true;
}

// The screen's application-scope objects, which the row's game context has (ItemContext::Create requires
// them).
inline const ApplicationContext& ScreenOf(const ItemContext* context)
{
    return *context->gameContext->application;
}

} // namespace Velmora::ItemsScene::Row
