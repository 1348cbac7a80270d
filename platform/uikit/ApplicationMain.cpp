#include "platform/uikit/ApplicationMain.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/DisplayLink.h"

#include <array>
#include <csignal>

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

// A termination asked by a signal (the session ending, Ctrl+C, the terminal closing) ends the loop the way a
// closed window does, so the game saves. The handler only records the signal; it keeps its default action
// for a second one, so a program stuck in its save can still be ended.
volatile std::sig_atomic_t terminationSignal = 0;
constexpr std::array terminationSignals{SIGTERM, SIGINT, SIGHUP};

extern "C" void recordTerminationSignal(int signal)
{
    terminationSignal = signal;
}

class TerminationSignals
{
public:
    TerminationSignals()
    {
        terminationSignal = 0;
        struct sigaction action
        {
        };
        action.sa_handler = recordTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        for (std::size_t i = 0; i < terminationSignals.size(); ++i)
            sigaction(terminationSignals[i], &action, &_previous[i]);
    }
    ~TerminationSignals()
    {
        for (std::size_t i = 0; i < terminationSignals.size(); ++i)
            sigaction(terminationSignals[i], &_previous[i], nullptr);
    }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    static bool asked() { return terminationSignal != 0; }

private:
    std::array<struct sigaction, terminationSignals.size()> _previous{};
};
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
    const TerminationSignals signals;
    UIApplication application(makeDelegate ? makeDelegate() : nullptr);
    if (!application.launch())
        return 1;
    RunLoop::main().addSource(&signals,
                              [&application]
                              {
                                  if (TerminationSignals::asked())
                                      application.terminate();
                              });
    RunLoop::main().run();
    RunLoop::main().removeSource(&signals);
    application.terminate();
    return 0;
}

} // namespace platform::uikit
