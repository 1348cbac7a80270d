/*
 * Wires the victory into the application's screens, into a play-through and into its notification
 * queue. The play-through's Install registers the layouts and screens and provides the dialog
 * factory; the notification Install works with a factory found by that same type and adds a
 * callback that offers the victory when the queue is built. InstallApplicationScreen stands apart
 * from both and shows the win dialog for a saved game without an open play-through.
 */
#include "game/WinGame/Install.h"

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/Notifications.h"
#include "game/GameOverScene/GamePreviewComposer.h"
#include "game/QuestDialog/Context.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/WinGame/VictoryScreens.h"
#include "game/WinGame/WinDialog.h"
#include "game/WinGame/WinGameDialogNotification.h"

namespace Velmora::WinGame
{

namespace
{
constexpr kiln::Logger logger{"GAME"};
constexpr int kVictoryLevel = 2;
constexpr double kFullHappiness = 100.0;

// The win dialog over the start screen, with the saved game's character.
struct SavedGameDialog
{
    // Shared by the screens made from one installation; only the portrait differs from one to the
    // next.
    std::shared_ptr<const WinDialog::LayerFactory> dialog;
    std::optional<Portrait> portrait;

    kiln::Node* Create(const kiln::Vec2& size) const
    {
        kiln::Node* root = dialog->Create(size);
        // Without a portrait, or in a layout without a "Character" component, the dialog keeps the
        // character as the layout made it.
        if (root != nullptr && portrait)
            if (CharacterComponent* character = CharacterComponent::Find(root, "Character"))
                character->SetPortrait(*portrait);
        return root;
    }
};
} // namespace

FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services)
{
    auto dialog = std::make_shared<WinDialog::LayerFactory>(services.loader, services.scenes, services.stack);
    // The returned function owns all it needs, the dialog factory and the composer, so the
    // services passed in may go before it is called.
    return [dialog, composer = services.composer.Get()](const std::shared_ptr<FullVersion::GameState>& game)
    {
        std::optional<Portrait> portrait;
        // A null game is allowed: the portrait stays empty and the screen is still made.
        if (game != nullptr)
        {
            portrait = composer->ComposePortrait(*game);
            // Overrides the happiness composed from the save: a game saved at 40 is still drawn at
            // 100.
            portrait->happiness = kFullHappiness;
        }
        return FullVersion::MakeApplicationScene(SavedGameDialog{dialog, std::move(portrait)},
                                                 Scene::Location::WinGameScene, kVictoryLevel);
    };
}

Services Services::From(FullVersion::ServiceLookup& from)
{
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    FullVersion::Required<FullVersion::ITransfer> transfer = from.Need<FullVersion::ITransfer>("transfer");
    // The victory is looked up with Find, not Need, as a play-through may have none; Install copes
    // with a null one.
    return {std::move(scenes), std::move(transfer), from.Need<QethGames::KilnStudio::NodeLoader>("loader"),
            from.Find<Context>()};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    // The victory's screens and the win dialog load with the play-through's loader, which they bind.
    registrar.Layouts().Add("Scenes/WinGame/*.ksb", services.loader.Get());
    registrar.Layouts().Add(std::string(WinDialog::WinDialogComponent::kLayout), services.loader.Get());
    // RegisterVictoryScreens registers the win dialog in either case, but returns a null factory
    // when there is no victory.
    registrar.Provide(FullVersion::RegisterVictoryScreens(
        services.victory, services.scenes, services.transfer.Get(), services.loader, registrar.Screens()));
    return {};
}

NotificationServices NotificationServices::From(FullVersion::ServiceLookup& from)
{
    FullVersion::Required<FullVersion::NotificationOrder> order =
        from.Need<FullVersion::NotificationOrder>("notification order");
    return {from.Find<Context>(), from.Find<FullVersion::ITransfer>(), from.Find<DialogFactory>(),
            std::move(order)};
}

Refusal Install(const NotificationServices& services, Registrar&)
{
    if (services.victory == nullptr)
        return {};
    // Nothing is added to the queue here. The function stored in the order runs when the queue is
    // built and only then sees the quests.
    services.order->features.push_back(
        [victory = std::weak_ptr<Context>(services.victory), transfer = services.transfer,
         dialog = std::weak_ptr<DialogFactory>(services.dialog)](
            FullVersion::NotificationsManager& notifications, const QuestDialog::Context& quests)
        {
            // A victory that has gone by the time the queue is built simply adds no offer. While
            // it exists, the notification receives it as a shared pointer.
            const std::shared_ptr<Context> locked = victory.lock();
            if (locked == nullptr)
                return;
            if (quests.winQuests.empty())
            {
                logger.warning("no win quest: the victory is never offered");
                return;
            }
            notifications.Add(std::make_shared<FullVersion::WinGameDialogNotification>(
                                  transfer, locked,
                                  [dialog]
                                  {
                                      // The factory is locked at the moment of opening, not when
                                      // the offer is queued; if it has gone by then, the opener
                                      // returns false.
                                      const std::shared_ptr<DialogFactory> opened = dialog.lock();
                                      return opened != nullptr && opened->Create() != nullptr;
                                  },
                                  quests.winQuests.front()),
                              1);
        });
    return {};
}

} // namespace Velmora::WinGame
