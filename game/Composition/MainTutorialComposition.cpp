/*
 * Builds the main tutorial for one play-through and ties it to the game model, the notification
 * queue, the items screen and the host screens. The constructor creates one shared tutorial
 * context, and the other methods work from that context, adding nothing when it is absent or no
 * longer active. Callbacks handed outside hold their targets weakly, so a late call finds nothing
 * instead of prolonging a lifetime. The destructor detaches the progress from the game model,
 * releases the context and checks that the game loop's pauses were given back.
 */
#include "game/Composition/MainTutorialComposition.h"

#include "base/Required.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "game/Composition/TutorialNotification.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/Notifications.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Game/Context.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Saver.h"
#include "game/Text/TextContext.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/LayerFactory.h"
#include "game/TutorialV3/Progress.h"

#include <utility>

namespace Velmora::FullVersion
{

MainTutorialComposition::Inputs MainTutorialComposition::Inputs::From(ServiceLookup& from)
{
    // The values fill the aggregate by position, so their order must follow the field declarations
    // of Inputs.
    return {from.Find<SceneContext>(),
            from.Find<Game::Context>(),
            from.Find<TextContext>(),
            from.Find<PortraitValue>(),
            from.Find<QethGames::KilnStudio::NodeLoader>(),
            from.Find<GameLoopExecutor>(),
            Storage::SaveNowOf(std::weak_ptr<Storage::Saver>(from.Find<Storage::Saver>())),
            [launcher = std::weak_ptr<DailyBonusScene::DailyBonusSceneLauncher>(
                 from.Find<DailyBonusScene::DailyBonusSceneLauncher>())]
            {
                if (const auto locked = launcher.lock())
                    (void)locked->Create();
            },
            [](std::function<void()> write)
            {
                // Without a director there is no scheduler to queue on, so the write runs inside
                // this call and is not lost.
                if (kiln::Director* director = kiln::Director::getInstance())
                    director->getScheduler()->runOnMainThread(std::move(write));
                else
                    write();
            }};
}

MainTutorialComposition::MainTutorialComposition(const GameState& gameState, Inputs inputs)
    : inputs_(std::move(inputs))
{
    // Leaving here keeps context_ null, the state the other methods test for.
    if (!gameState.IsMainTutorialPending() || !inputs_.game)
        return;
    TutorialV3::ScriptManager::Services services;
    services.scenes = inputs_.scenes;
    services.game = inputs_.game;
    if (inputs_.executor)
    {
        // The pause callback comes first and the resume second; both become no-ops once the
        // executor is gone.
        services.loop = {[executor = std::weak_ptr<GameLoopExecutor>(inputs_.executor)]
                         {
                             if (const auto locked = executor.lock())
                                 locked->Pause();
                         },
                         [executor = std::weak_ptr<GameLoopExecutor>(inputs_.executor)]
                         {
                             if (const auto locked = executor.lock())
                                 locked->Resume();
                         }};
    }
    services.save = inputs_.save;
    services.deferSave = inputs_.deferSave;
    // The texts are demanded only on this path, so a play-through without a pending tutorial can
    // be built without them.
    context_ = std::make_shared<TutorialV3::Context>(
        std::move(services), Require(inputs_.text, "MainTutorial", "texts").GetLocalization(),
        gameState.GetMainTutorial());
    if (inputs_.openDailyBonus)
        context_->AddDailyBonusAction(inputs_.openDailyBonus);
    // An inactive context is still kept, which is why later checks ask for both a context and
    // IsActive().
    if (context_->IsActive())
        inputs_.game->mainTutorialProgress = context_->GetProgress();
}

MainTutorialComposition::~MainTutorialComposition()
{
    if (!context_)
        return;
    // Cleared only while the model still points at this tutorial's progress; one set by someone
    // else stays.
    if (inputs_.game && inputs_.game->mainTutorialProgress == context_->GetProgress())
        inputs_.game->mainTutorialProgress.reset();
    // Both counts must be read before the reset, which can change them. With 3 pauses before and 2
    // held, 1 should remain; if 2 remain, the log reports 2 held and 1 given back.
    const int held = context_->GetScriptManager()->GetHeldPauses();
    const int before = inputs_.executor ? inputs_.executor->GetPauseCount() : 0;
    // Shows after the reset whether another owner still keeps the context; if so, its pauses may
    // rightly still be held and the check is skipped.
    const std::weak_ptr<TutorialV3::Context> gone = context_;
    context_.reset();
    // The tutorial gives back exactly the pauses it holds once the last holder lets it go.
    if (inputs_.executor && gone.expired() && before - inputs_.executor->GetPauseCount() != held)
        kiln::log("TutorialV3: the game loop's pauses are out of balance ({} held, {} given back)", held,
                  before - inputs_.executor->GetPauseCount());
}

void MainTutorialComposition::JoinNotifications(NotificationOrder& order) const
{
    order.first.push_back(
        [tutorial = std::weak_ptr<TutorialV3::Context>(context_)](NotificationsManager& manager)
        {
            // Activity is tested when the queue is filled, not when this entry is joined, so a
            // tutorial finished in between adds no notification.
            if (const std::shared_ptr<TutorialV3::Context> locked = tutorial.lock();
                locked && locked->IsActive())
                manager.Add(std::make_shared<TutorialNotification>(locked), 2);
        });
}

std::function<void(kiln::Node*, std::string)> MainTutorialComposition::GetItemInserter() const
{
    if (!context_ || !context_->IsActive())
        return nullptr;
    return context_->GetScriptManager()->GetItemInserter();
}

void MainTutorialComposition::DecorateScreens(GameContext::SceneFactory& screens,
                                              LayoutLoaders& layouts) const
{
    if (!context_ || !context_->IsActive() || !inputs_.scenes || !inputs_.loader)
        return;
    std::optional<QethGames::Utils::Value<Portrait>> portrait;
    if (inputs_.portrait)
        portrait = QethGames::Utils::Value<Portrait>(inputs_.portrait);
    bool recorded = false;
    for (Scene::Location location : kHosts)
    {
        // The scene is created only to reach its current layer factory. A location that yields
        // none is skipped, so the hosts must be registered before this call.
        const std::shared_ptr<Scene::Scene> scene = screens.Create(location);
        if (!scene)
            continue;
        // The existing factory goes inside the tutorial's one, which then takes its place for this
        // location.
        auto decorated = std::make_shared<TutorialV3::LayerFactory>(context_, inputs_.scenes, portrait,
                                                                    inputs_.loader, scene->factory);
        // Every host's overlays load alike: the first host's loader stands for them.
        if (!recorded)
            layouts.Add("Scenes/TutorialV3/*.ksb", decorated->GetLoader());
        // Set only after a host was really decorated: if MainScene yields no scene, the loader
        // made for FoodScene is recorded instead.
        recorded = true;
        screens.Register(location, GameContext::SceneFactory::LayerFactory(std::move(decorated)));
    }
}

} // namespace Velmora::FullVersion
