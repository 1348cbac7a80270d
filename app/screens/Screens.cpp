// The game's screens the program starts on: the launch layer, then the application's root.

#include <memory>
#include <string>
#include <utility>

#include "app/linux/Screens.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "game/Application/MainThreadQueue.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Launch/LauncherLayer.h"
#include "game/Remote/RemoteTimerTask.h"
#include "game/RemoteServer/RemoteServerContext.h"
#include "game/SceneContext/RootWidget.h"
#include "game/TriggerTutorial/Progress.h"
#include "game/TutorialV3/Progress.h"
#include "game/Vibration/Vibration.h"
#include "platform/ads/AppLovinHelper.h"

namespace
{
// The advertising client answers on the main thread through the engine's scheduler; its own target.
char adsAnswers;

void PostLater(float delay, std::function<void()> task)
{
    static unsigned long long posted = 0;
    kiln::Director::getInstance()->getScheduler()->schedule([task = std::move(task)](float) { task(); },
                                                            &adsAnswers, 0.0f, 0u, delay, false,
                                                            "AdsAnswer" + std::to_string(++posted));
}
} // namespace

AppDelegate::Screens GameScreens()
{
    AppDelegate::Screens screens;
    screens.launchLayer = [](const kiln::Vec2& size, std::function<void()> completion) -> kiln::Node*
    {
        Velmora::Launch::LauncherLayer* layer = Velmora::Launch::LauncherLayer::create(size);
        if (layer == nullptr)
            return nullptr;
        layer->setName(kLaunchLayerNode);
        layer->SetCompletion(std::move(completion));
        return layer;
    };
    screens.rootWidget = []() -> kiln::Node*
    {
        // The time server's answers come back through a queue of the application's own, drained by the
        // root every frame: the worker thread never reaches into the engine.
        auto queue = std::make_shared<Velmora::MainThreadQueue>();
        platform::ads::VelmoraAppLovinHelper::shared().configure(platform::ads::settingsFromMainBundle(),
                                                                 PostLater);
        Velmora::ApplicationContext::Platform platform;
        platform.vibration = std::make_shared<Velmora::Vibration::Vibration>(true);
        platform.remoteTimer =
            std::make_shared<Velmora::RemoteTimerTask>(Velmora::MainThreadQueue::Poster(queue));
        // The game server's replies come back through the same queue.
        platform.remoteServer = std::make_shared<Velmora::RemoteServerContext>(
            Velmora::RemoteServerContext::ConfiguredURL(), Velmora::MainThreadQueue::Poster(queue));
        // The analytics' launch requests answer through it too.
        platform.mainQueue = Velmora::MainThreadQueue::Poster(queue);
        kiln::Node* root = Velmora::CreateRootWidget(std::move(platform));
        if (root == nullptr)
            return nullptr;
        // The scheduled drain holds the queue as long as the root is scheduled.
        root->schedule([queue](float) { (void)queue->Drain(); }, "MainThreadQueue");
        return root;
    };
    screens.finishTutorial = [](kiln::Node* scene)
    {
        if (scene == nullptr)
            return false;
        for (kiln::Node* child : scene->getChildren())
        {
            const auto* root = dynamic_cast<Velmora::RootWidget*>(child);
            const auto composition = root ? root->GetComposition() : nullptr;
            const auto& launcher = composition ? composition->GetGameLauncher() : nullptr;
            const auto& playThrough = launcher ? launcher->GetPlayThrough() : nullptr;
            const auto& game = playThrough ? playThrough->GetGame() : nullptr;
            if (game == nullptr)
                continue;
            bool finished = false;
            if (const auto& main = game->mainTutorialProgress; main != nullptr && main->IsActive())
            {
                main->FinishAll();
                finished = true;
            }
            if (const auto& triggered = game->triggerTutorialProgress;
                triggered != nullptr && triggered->HasUnfinishedStages())
            {
                for (const Velmora::TriggerTutorial::Stage stage : Velmora::TriggerTutorial::kAllStages)
                    triggered->SetFinishState(stage);
                finished = true;
            }
            return finished;
        }
        return false;
    };
    return screens;
}
