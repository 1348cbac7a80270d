/*
 * Builds the tutorial's context from the saved game and hands it to the rest of the game, then
 * wraps the guided screens with its layer. The first Install creates the context, ties its
 * progress to the game model until uninstall and provides it; the second takes that context
 * through ScreenServices, so it must run later, and after the screens are registered. The closures
 * made here hold the launcher, the loop executor and the context weakly and do nothing once these
 * are gone.
 */
#include "game/TutorialV3/Install.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Game/Context.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Saver.h"
#include "game/Text/TextContext.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/ItemInserter.h"
#include "game/TutorialV3/LayerFactory.h"
#include "game/TutorialV3/Notification.h"
#include "game/TutorialV3/Progress.h"

#include <optional>
#include <utility>

namespace Velmora::TutorialV3
{

namespace
{
// The tutorial while it is installed: once uninstalled, the game model lets go of its progress.
class Installed
{
public:
    Installed(std::shared_ptr<Context> context, std::shared_ptr<Game::Context> game)
        : context_(std::move(context)), game_(std::move(game))
    {
    }
    ~Installed()
    {
        // The progress is cleared only if it is still this context's: one put there since by
        // another context stays.
        if (game_ && game_->mainTutorialProgress == context_->GetProgress())
            game_->mainTutorialProgress.reset();
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    // A strong reference: the context lives at least until the uninstall, even if the others
    // holding it let go.
    std::shared_ptr<Context> context_;
    std::shared_ptr<Game::Context> game_;
};
} // namespace

Services Services::From(ServiceLookup& from)
{
    // Need is for what the installer cannot do without; what is looked up by Find below may be
    // null, and Install checks it before use.
    Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    Required<FullVersion::NotificationOrder> order =
        from.Need<FullVersion::NotificationOrder>("notification order");
    return {std::move(record),
            std::move(order),
            from.Find<SceneContext>(),
            from.Find<Game::Context>(),
            from.Find<TextContext>(),
            from.Find<FullVersion::GameLoopExecutor>(),
            Storage::SaveNowOf(std::weak_ptr<Storage::Saver>(from.Find<Storage::Saver>())),
            [launcher = std::weak_ptr<DailyBonusScene::DailyBonusSceneLauncher>(
                 from.Find<DailyBonusScene::DailyBonusSceneLauncher>())]
            {
                if (const auto locked = launcher.lock())
                    (void)locked->Create();
            },
            [](std::function<void()> write)
            {
                // Without a director there is no scheduler to defer to, so the write runs at once
                // in the caller.
                if (kiln::Director* director = kiln::Director::getInstance())
                    director->getScheduler()->runOnMainThread(std::move(write));
                else
                    write();
            }};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    // Stays null when the tutorial is not pending or there is no game model; the code after the
    // block has to work with null too.
    std::shared_ptr<Context> context;
    if (services.record->IsMainTutorialPending() && services.game)
    {
        // Refused before anything is registered, so there is nothing to undo.
        if (!services.text)
            return {Services::kFeature, "texts"};
        ScriptManager::Services inputs;
        inputs.scenes = services.scenes;
        inputs.game = services.game;
        if (services.executor)
        {
            // Each closure keeps its own weak reference, so the script manager does not keep the
            // executor alive by holding them.
            inputs.loop = {[executor = std::weak_ptr<FullVersion::GameLoopExecutor>(services.executor)]
                           {
                               if (const auto locked = executor.lock())
                                   locked->Pause();
                           },
                           [executor = std::weak_ptr<FullVersion::GameLoopExecutor>(services.executor)]
                           {
                               if (const auto locked = executor.lock())
                                   locked->Resume();
                           }};
        }
        inputs.save = services.save;
        inputs.deferSave = services.deferSave;
        context = std::make_shared<Context>(std::move(inputs), services.text->GetLocalization(),
                                            services.record->GetMainTutorial());
        // An empty function is not added, as calling it when the stage starts would throw.
        if (services.openDailyBonus)
            context->AddDailyBonusAction(services.openDailyBonus);
        // A record may still be pending with every stage finished; the context is then provided,
        // but the model gets no progress and the items screen no inserter.
        if (context->IsActive())
        {
            services.game->mainTutorialProgress = context->GetProgress();
            registrar.Provide(std::make_shared<const ItemInserter>(
                ItemInserter{context->GetScriptManager()->GetItemInserter()}));
        }
        // Installed cannot be copied, so a shared pointer holds it and the closure stays copyable.
        // The reset runs its destructor at the moment of uninstall and not whenever the closure
        // itself is destroyed.
        registrar.OnUninstall([installed = std::make_shared<Installed>(context, services.game)]() mutable
                              { installed.reset(); });
    }
    // The tutorial's notification first in the queue: it holds the queue from its first showing until its
    // end.
    services.order->first.push_back(
        [tutorial = std::weak_ptr<Context>(context)](FullVersion::NotificationsManager& manager)
        {
            // Checked each time the queue is filled, not at install: a tutorial finished meanwhile
            // adds nothing, and a null context never locks.
            if (const std::shared_ptr<Context> locked = tutorial.lock(); locked && locked->IsActive())
                manager.Add(std::make_shared<Notification>(locked), 2);
        });
    // The copy has to come first: the next line moves the pointer out and leaves it empty.
    registrar.Provide(context);
    registrar.Provide(std::shared_ptr<ITutorialContext>(std::move(context)));
    return {};
}

ScreenServices ScreenServices::From(ServiceLookup& from)
{
    return {from.Find<Context>(), from.Find<SceneContext>(), from.Find<FullVersion::PortraitValue>(),
            from.Find<QethGames::KilnStudio::NodeLoader>()};
}

Refusal Install(const ScreenServices& services, Registrar& registrar)
{
    // Nothing to guide or to draw with is no refusal: the screens stay as they were registered.
    if (!services.context || !services.context->IsActive() || !services.scenes || !services.loader)
        return {};
    std::optional<QethGames::Utils::Value<Portrait>> portrait;
    if (services.portrait)
        portrait = QethGames::Utils::Value<Portrait>(services.portrait);
    IScreenRegistrar& screens = registrar.Screens();
    bool recorded = false;
    for (Scene::Location location : kHosts)
    {
        IScreenRegistrar::LayerFactory screen = screens.Get(location);
        // A host with no factory yet is passed over, and nothing comes back to it later.
        if (!screen)
            continue;
        // The screen's own factory moves into the decorating one, which then takes its place under
        // the same location.
        auto decorated = std::make_shared<LayerFactory>(services.context, services.scenes, portrait,
                                                        services.loader, std::move(screen));
        // Every host's overlays load alike: the first host's loader stands for them.
        if (!recorded)
            registrar.Layouts().Add("Scenes/TutorialV3/*.ksb", decorated->GetLoader());
        // Set by the first host that has a factory, not by the first in the list: with no main
        // screen registered but a food screen present, the food screen's loader is recorded.
        recorded = true;
        screens.Register(location, IScreenRegistrar::LayerFactory(std::move(decorated)));
    }
    return {};
}

} // namespace Velmora::TutorialV3
