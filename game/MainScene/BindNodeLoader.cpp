/*
 * Connects the names used in the main scene's layouts to the player's data.
 * Context::BindNodeLoader is the entry: it lets the balance and the optional animation context
 * register first, then calls the helpers above it, and adds a few handlers itself. Factories build
 * nodes, while handlers work on a node that already exists; both run later, when a layout is
 * loaded. They capture either the shared context, which the loader thereby keeps alive, or single
 * values taken at registration. Changing values reach a node through a binder attached to it.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Animation/AnimationContext.h"
#include "game/BalanceContext/BalanceContext.h"
#include "game/Character/CharacterComponent.h"
#include "game/DailyChallenge/Context.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/Game/Context.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/ValueBinder.h"
#include "game/MainScene/AnimationParametersController.h"
#include "game/MainScene/Bindings.h"
#include "game/MainScene/Context.h"
#include "game/MainScene/Labels.h"
#include "game/MainScene/Panels.h"
#include "game/MainScene/ProgressBars.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Text/TextContext.h"

namespace Velmora::MainScene
{

namespace
{

constexpr kiln::Logger logger{"MAINSCENE"};

using QethGames::KilnStudio::NodeLoader;
using QethGames::Utils::Value;
using Loader = std::shared_ptr<NodeLoader>;

// The inventory category an argument names; nothing for any other name or category.
std::optional<InventoryCategory> ToInventoryCategory(std::string_view argument)
{
    // A name can be a known item category without being an inventory one, so the second test is
    // needed. The cast keeps the number, which relies on both enumerations numbering their common
    // categories alike.
    const auto category = ToItemCategory(argument);
    if (!category || !IsValidInventoryCategory(static_cast<InventoryCategory>(*category)))
        return std::nullopt;
    return static_cast<InventoryCategory>(*category);
}

void AddComponent(kiln::Node* node, kiln::Component* component)
{
    // Accepts null, so handlers can pass the result of a Create call straight in; a failed
    // creation leaves the node as it was.
    if (node != nullptr && component != nullptr)
        node->addComponent(component);
}

// The node shows exactly while the predicate holds for the value.
template <class T, class Predicate> void BindVisibility(kiln::Node* node, Value<T> value, Predicate shows)
{
    // The flag is ignored because the value is read anew on each call. The node is a plain
    // pointer: the binder sits on that same node, and an owning reference would form a cycle.
    auto update = [node, value, shows](bool) { node->setVisible(shows(value.Get())); };
    Kiln::AttachValueBinder(node, Kiln::ValueBinder::Create(std::move(update), value));
}

template <class Tag>
void RegisterParameterBar(NodeLoader& loader, std::string_view bar, std::string_view procent,
                          const Value<QethGames::Utils::Number<double, Tag>>& value)
{
    // The bar and its percent text are bound to the same value, so the two cannot drift apart. The
    // Tag parameter lets differently tagged numbers share this one function.
    loader.RegisterHandler<LinearProgressBar>(
        bar, [value](LinearProgressBar* node, std::string_view, std::string_view)
        { BindLinearProgressBar(node, value); });
    loader.RegisterHandler<kiln::ui::Text>(procent,
                                           [value](kiln::ui::Text* label, std::string_view, std::string_view)
                                           { BindProcentType(label, value); });
}

// A level controller on the node, fed by a binder added after it, so that it has found its panels
// before the first value.
template <class Tag>
void RegisterParameterAnimation(NodeLoader& loader, std::string_view name,
                                const Value<QethGames::Utils::Number<double, Tag>>& value)
{
    loader.RegisterHandler(name,
                           [value](kiln::Node* node, std::string_view, std::string_view)
                           {
                               const kiln::RefPtr<AnimationParametersController> controller(
                                   AnimationParametersController::Create());
                               // Without an attached controller there would be nothing to feed, so
                               // no binder is made either.
                               if (controller == nullptr || !node->addComponent(controller.get()))
                                   return;
                               // The binder's function shares ownership of the controller, so the
                               // pointer stays valid as long as the binder can call it. A value of
                               // 45 arrives as 45.0f, falls in the Percents50 level and makes the
                               // panels loop "50Percents"; a change to 40 leaves that loop
                               // running.
                               auto update = [value, controller](bool)
                               { controller->SetValue(static_cast<float>(value.Get().Get())); };
                               Kiln::AttachValueBinder(node,
                                                       Kiln::ValueBinder::Create(std::move(update), value));
                           });
}

void RegisterFactories(NodeLoader& loader, const std::shared_ptr<Context>& context)
{
    loader.RegisterFactory<RadialProgressBar>("RadialProgressBar");
    loader.RegisterFactory<LinearProgressBar>("LinearProgressBar");
    // This node needs arguments, so a small object with a Create method carries the context to the
    // factory. The idle pointer and the tutorial are asked for at each creation, not at
    // registration.
    struct PointerCreation
    {
        std::shared_ptr<Context> context;
        kiln::Node* Create() const
        {
            return Pointer::create(context->GetIdlePointer(), context->GetTutorial());
        }
    };
    loader.RegisterFactory("Pointer", QethGames::KilnStudio::Context::NodeFactory(PointerCreation{context}));
    // Captures the profit Value itself rather than the amount it holds at registration, and needs
    // no hold on the context.
    struct StatsPanelCreation
    {
        Value<Coins> profit;
        kiln::Node* Create() const { return StatsPanel::create(profit); }
    };
    loader.RegisterFactory(
        "StatsPanel", QethGames::KilnStudio::Context::NodeFactory(StatsPanelCreation{context->GetProfit()}));
}

void RegisterItems(NodeLoader& loader, const std::shared_ptr<Context>& context)
{
    loader.RegisterHandler("InventoryImage",
                           [](kiln::Node* node, std::string_view, std::string_view argument)
                           {
                               // An argument that names no inventory category leaves the node
                               // without an image component, but still visible.
                               const auto category = ToInventoryCategory(argument);
                               if (!category)
                                   return;
                               AddComponent(node,
                                            Kiln::ImageComponent::Create(CreateInventoryAtlas(*category)));
                           });
    loader.RegisterHandler("PlayersInventory",
                           [context](kiln::Node* node, std::string_view, std::string_view argument)
                           {
                               const auto category = ToInventoryCategory(argument);
                               if (!category)
                               {
                                   // Unlike "InventoryImage", an unknown category hides the node
                                   // here, since there is no player's item to bind to it.
                                   node->setVisible(false);
                                   return;
                               }
                               // Set before the item is bound, so that it cannot overwrite a
                               // visibility that the binding chooses.
                               node->setVisible(true);
                               Kiln::BindItem(node, context->GetInventoryImage(*category));
                           });
    loader.RegisterHandler("CollectionsImage", [](kiln::Node* node, std::string_view, std::string_view)
                           { AddComponent(node, Kiln::ImageComponent::Create(CreateCollectionsAtlas())); });
    loader.RegisterHandler("PlayersCollections",
                           [context](kiln::Node* node, std::string_view, std::string_view)
                           { Kiln::BindItem(node, context->GetCollectionImage()); });
    loader.RegisterHandler(
        "PlayersPortrait",
        [portrait = context->GetPortrait()](kiln::Node* node, std::string_view, std::string_view)
        {
            auto update = [node, portrait](bool)
            {
                // The character is looked up at each update instead of being captured, so it may
                // be attached to the node after this handler has run. A node without one is
                // skipped.
                if (auto* character = QethGames::Kiln::GetComponent<CharacterComponent>(node))
                    character->SetPortrait(portrait.Get());
            };
            Kiln::AttachValueBinder(node, Kiln::ValueBinder::Create(std::move(update), portrait));
        });
    // This handler and the next differ only in the flag, which reverses the visibility rule.
    loader.RegisterHandler("ItemVisibility", [](kiln::Node* node, std::string_view, std::string_view)
                           { AddComponent(node, Kiln::VisibilityComponent::Create(false)); });
    loader.RegisterHandler("ReversedItemVisibility", [](kiln::Node* node, std::string_view, std::string_view)
                           { AddComponent(node, Kiln::VisibilityComponent::Create(true)); });
}

void RegisterBadges(NodeLoader& loader, const std::shared_ptr<Context>& context)
{
    loader.RegisterHandler("BuffIndicator",
                           [context](kiln::Node* node, std::string_view, std::string_view argument)
                           {
                               // An argument that names no buff binds nothing, and the node keeps
                               // the visibility its layout gave it.
                               if (const auto buff = ToBuffType(argument))
                                   BindVisibility(node, context->IsPremiumActive(*buff),
                                                  [](bool on) { return on; });
                           });
    // The challenge's button components come with the daily challenges; the visibility follows the state.
    const auto notDisabled = [](DailyChallenge::ChallengeState state)
    { return state != DailyChallenge::ChallengeState::Disabled; };
    // One handler serves both names below, so the button and the other nodes of the challenge
    // follow the same rule.
    const auto bindChallenge = [context, notDisabled](kiln::Node* node, std::string_view, std::string_view)
    {
        // Asked for at each layout load, so a challenge context that appears after registration is
        // still found by layouts loaded later. When there is none, the node is hidden without a
        // binder, and nothing here shows it again.
        const std::shared_ptr<DailyChallenge::Context> challenge = context->GetDailyChallenge();
        if (challenge)
            BindVisibility(node, challenge->GetChallengeStateValue(), notDisabled);
        else
            node->setVisible(false);
    };
    loader.RegisterHandler("DailyChallengeMainBtn", bindChallenge);
    loader.RegisterHandler("DailyChallengeVisible", bindChallenge);
    loader.RegisterHandler(
        "ExperienceTimer",
        [context](kiln::Node* node, std::string_view, std::string_view argument)
        {
            // Takes any item category, without the inventory check used for the images, because
            // the bar is also given the job and the education.
            const auto category = ToItemCategory(argument);
            if (!category)
                return;
            // Without a game context the bar's Create is still called, with null for the job, the
            // education and the loop; AddComponent then drops a null result.
            const std::shared_ptr<Game::Context>& game = context->GetGameContext();
            AddComponent(node, ExperienceBar::Create(
                                   game ? game->job : nullptr, game ? game->education : nullptr,
                                   context->GetTextContext(), game ? game->loop : nullptr, *category));
        });
}

} // namespace

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
Context::BindNodeLoader(const std::shared_ptr<Context>& context,
                        const std::shared_ptr<AnimationContext>& animation,
                        const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    // Both checks come before anything is registered: a null loader is returned as null, and a
    // null context returns the loader unchanged.
    KILN_CHECK_RETURN(loader != nullptr, loader, logger, "no loader to bind");
    KILN_CHECK_RETURN(context != nullptr, loader, logger, "no context to bind");
    const std::shared_ptr<TextContext>& text = context->GetTextContext();
    // Resolved once and handed to both the balance and the animation context, so they format coins
    // alike. Without texts a default-constructed formatter stands in.
    const auto coins = text ? text->ResolveCoinsFormatter() : QethGames::Text::Formatter<Coins>();

    BalanceContext::BindNodeLoader(context->GetBalance(), coins, loader);
    // The animation context is optional; without it the names it would register are simply not
    // added.
    if (animation)
        animation->BindNodeLoader(context->GetBalance(), coins, loader);

    // The factories, items and badges get the shared pointer because their handlers keep it; the
    // labels get a plain reference.
    RegisterFactories(*loader, context);
    RegisterLabels(*loader, *context);
    RegisterParameterBar(*loader, "HealthBar", "HealthProcent", context->GetHealth());
    RegisterParameterBar(*loader, "HappinessBar", "HappinessProcent", context->GetHappiness());
    // Uses the same value as the "HealthBar" above, so the panels' pulse and the bar's fill come
    // from one source.
    RegisterParameterAnimation(*loader, "HealthAnimation", context->GetHealth());
    RegisterParameterAnimation(*loader, "HappinessAnimation", context->GetHappiness());
    RegisterItems(*loader, context);
    RegisterBadges(*loader, context);

    // Only the formatter is attached here; this handler sets no time itself. The formatter is
    // chosen at registration, with the same fallback as for the coins.
    loader->RegisterHandler<kiln::ui::Text>(
        "TimeFormatLabel",
        [time = text ? text->ResolveTimeFormatter() : QethGames::Text::Formatter<double>()](
            kiln::ui::Text* label, std::string_view, std::string_view)
        { AddComponent(label, Kiln::FormatterComponent<double>::Create(time)); });
    // Captures just the deposit flag's Value, so this handler does not keep the whole context
    // alive.
    loader->RegisterHandler("DepositBadge", [deposit = context->HasDeposit()](
                                                kiln::Node* node, std::string_view, std::string_view)
                            { BindVisibility(node, deposit, [](bool on) { return on; }); });
    // The component receives the Value itself and not its current state, so it can follow the buff
    // after the layout has loaded.
    loader->RegisterHandler("TimePanelStoreComponent",
                            [immortal = context->IsPremiumActive(BuffType::Immortal)](
                                kiln::Node* node, std::string_view, std::string_view)
                            { AddComponent(node, TimePanelStoreComponent::Create(immortal)); });
    // The same loader that came in, so the caller can go on using the result directly.
    return loader;
}

} // namespace Velmora::MainScene
