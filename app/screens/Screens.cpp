// The game's screens the program starts on: the launch layer, then the application's root.

#include <memory>
#include <utility>

#include "app/linux/Screens.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "game/Launch/LauncherLayer.h"
#include "game/Remote/RemoteTimerTask.h"
#include "game/RootWidget.h"
#include "game/Vibration/Vibration.h"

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
        Velmora::ApplicationContext::Platform platform;
        platform.vibration = std::make_shared<Velmora::Vibration::Vibration>(true);
        // The time server's answers come back on the engine's main-thread queue.
        platform.remoteTimer = std::make_shared<Velmora::RemoteTimerTask>(
            [](std::function<void()> function)
            { kiln::Director::getInstance()->getScheduler()->runOnMainThread(std::move(function)); });
        return Velmora::CreateRootWidget(std::move(platform));
    };
    return screens;
}
