// The game's screens the program starts on: the launch layer, then the application's root.

#include <memory>
#include <utility>

#include "app/linux/Screens.h"
#include "game/Application/MainThreadQueue.h"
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
        // The time server's answers come back through a queue of the application's own, drained by the
        // root every frame: the worker thread never reaches into the engine.
        auto queue = std::make_shared<Velmora::MainThreadQueue>();
        Velmora::ApplicationContext::Platform platform;
        platform.vibration = std::make_shared<Velmora::Vibration::Vibration>(true);
        platform.remoteTimer =
            std::make_shared<Velmora::RemoteTimerTask>(Velmora::MainThreadQueue::Poster(queue));
        kiln::Node* root = Velmora::CreateRootWidget(std::move(platform));
        if (root == nullptr)
            return nullptr;
        // The scheduled drain holds the queue as long as the root is scheduled.
        root->schedule([queue](float) { (void)queue->Drain(); }, "MainThreadQueue");
        return root;
    };
    return screens;
}
