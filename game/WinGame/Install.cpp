#include "game/WinGame/Install.h"

#include <utility>

#include "engine/base/Log.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/Notifications.h"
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
} // namespace

FullVersion::ApplicationScreen InstallApplicationScreen(const ApplicationServices& services)
{
    auto dialog = std::make_shared<WinDialog::LayerFactory>(services.loader, services.scenes, services.stack);
    return [dialog](const std::shared_ptr<FullVersion::GameState>&)
    { return FullVersion::MakeApplicationScene(dialog, Scene::Location::WinGameScene, kVictoryLevel); };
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
