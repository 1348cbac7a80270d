#include "game/WinGame/Install.h"

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/ITransfer.h"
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
    std::shared_ptr<const WinDialog::LayerFactory> dialog;
    std::optional<Portrait> portrait;

    kiln::Node* Create(const kiln::Vec2& size) const
    {
        kiln::Node* root = dialog->Create(size);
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
    return [dialog, composer = services.composer.Get()](const std::shared_ptr<FullVersion::GameState>& game)
    {
        std::optional<Portrait> portrait;
        if (game != nullptr)
        {
            portrait = composer->ComposePortrait(*game);
            portrait->happiness = kFullHappiness;
        }
        return FullVersion::MakeApplicationScene(SavedGameDialog{dialog, std::move(portrait)},
                                                 Scene::Location::WinGameScene, kVictoryLevel);
    };
}

std::shared_ptr<DialogFactory> Install(const Services& services, FullVersion::Registrar& registrar,
                                       FullVersion::IScreenRegistrar& screens)
{
    // The victory's screens and the win dialog load with the play-through's loader, which they bind.
    registrar.Layouts().Add("Scenes/WinGame/*.ksb", services.loader.Get());
    registrar.Layouts().Add(std::string(WinDialog::WinDialogComponent::kLayout), services.loader.Get());
    return FullVersion::RegisterVictoryScreens(services.victory, services.scenes, services.transfer.Get(),
                                               services.loader, screens);
}

void InstallNotification(const std::shared_ptr<Context>& victory,
                         std::weak_ptr<FullVersion::ITransfer> transfer,
                         const std::shared_ptr<DialogFactory>& dialog, const QuestDialog::Context& quests,
                         FullVersion::NotificationsManager& notifications)
{
    if (victory == nullptr)
        return;
    if (quests.winQuests.empty())
    {
        logger.warning("no win quest: the victory is never offered");
        return;
    }
    notifications.Add(std::make_shared<FullVersion::WinGameDialogNotification>(
                          std::move(transfer), victory,
                          [weak = std::weak_ptr<DialogFactory>(dialog)]
                          {
                              const std::shared_ptr<DialogFactory> locked = weak.lock();
                              return locked != nullptr && locked->Create() != nullptr;
                          },
                          quests.winQuests.front()),
                      1);
}

} // namespace Velmora::WinGame
