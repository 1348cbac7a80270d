#include "platform/uikit/ApplicationMain.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/DisplayLink.h"

namespace platform::uikit
{

namespace
{
UIApplication*& sharedSlot()
{
    static UIApplication* shared = nullptr;
    return shared;
}

void post(std::string_view name)
{
    foundation::NotificationCenter::defaultCenter().postNotification(name);
}
} // namespace

UIApplication::UIApplication(std::unique_ptr<UIApplicationDelegate> delegate) : _delegate(std::move(delegate))
{
    sharedSlot() = this;
    setApplicationState(UIApplicationState::Inactive);
}

UIApplication::~UIApplication()
{
    if (sharedSlot() == this)
        sharedSlot() = nullptr;
    setApplicationState(UIApplicationState::Active);
}

UIApplication* UIApplication::sharedApplication()
{
    return sharedSlot();
}

bool UIApplication::launch(const LaunchOptions& options)
{
    if (_launchAsked)
        return false;
    _launchAsked = true;
    if (_delegate == nullptr || !_delegate->didFinishLaunchingWithOptions(*this, options))
        return false;
    _launched = true;
    post(UIApplicationDidFinishLaunchingNotification);
    becomeActive();
    return true;
}

void UIApplication::becomeActive()
{
    if (!_launched || _terminated || applicationState() != UIApplicationState::Inactive)
        return;
    // The state is active before the delegate hears of it, as on the device.
    setApplicationState(UIApplicationState::Active);
    if (_delegate != nullptr)
        _delegate->applicationDidBecomeActive(*this);
    postApplicationDidBecomeActive();
}

void UIApplication::resignActive()
{
    if (!_launched || _terminated || applicationState() != UIApplicationState::Active)
        return;
    if (_delegate != nullptr)
        _delegate->applicationWillResignActive(*this);
    postApplicationWillResignActive();
}

void UIApplication::enterBackground()
{
    if (!_launched || _terminated || applicationState() != UIApplicationState::Inactive)
        return;
    setApplicationState(UIApplicationState::Background);
    if (_delegate != nullptr)
        _delegate->applicationDidEnterBackground(*this);
    postApplicationDidEnterBackground();
}

void UIApplication::enterForeground()
{
    if (!_launched || _terminated || applicationState() != UIApplicationState::Background)
        return;
    if (_delegate != nullptr)
        _delegate->applicationWillEnterForeground(*this);
    postApplicationWillEnterForeground();
    setApplicationState(UIApplicationState::Inactive);
}

void UIApplication::terminate()
{
    if (_terminated)
        return;
    resignActive();
    enterBackground();
    _terminated = true;
    if (_delegate != nullptr)
        _delegate->applicationWillTerminate(*this);
    post(UIApplicationWillTerminateNotification);
    RunLoop::main().stop();
}

void UIApplication::receiveMemoryWarning()
{
    if (_terminated)
        return;
    if (_delegate != nullptr)
        _delegate->applicationDidReceiveMemoryWarning(*this);
    postApplicationDidReceiveMemoryWarning();
}

void UIApplication::handleWindowEvent(WindowEvent event)
{
    switch (event)
    {
    case WindowEvent::FocusGained:
        becomeActive();
        break;
    case WindowEvent::FocusLost:
        resignActive();
        break;
    case WindowEvent::Minimized:
        resignActive();
        enterBackground();
        break;
    case WindowEvent::Restored:
        enterForeground();
        becomeActive();
        break;
    case WindowEvent::Closed:
        terminate();
        break;
    }
}

bool UIApplication::openURL(const std::string& url, const LaunchOptions& options)
{
    return _delegate != nullptr && _delegate->openURL(*this, url, options);
}

void postBackRequest()
{
    post(UIApplicationBackRequestNotification);
}

int UIApplicationMain(int, char*[], const DelegateFactory& makeDelegate)
{
    UIApplication application(makeDelegate ? makeDelegate() : nullptr);
    if (!application.launch())
        return 1;
    RunLoop::main().run();
    application.terminate();
    return 0;
}

} // namespace platform::uikit
