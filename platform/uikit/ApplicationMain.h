#pragma once

// The application object and its loop: what UIApplicationMain does on the device, and what the
// desktop's window events mean for the application's life cycle.
//
//   class AppController : public platform::uikit::UIApplicationDelegate { ... };
//   int main(int argc, char** argv)
//   {
//       return platform::uikit::UIApplicationMain(argc, argv, [] { return std::make_unique<AppController>();
//       });
//   }
//
// Launching calls the delegate's didFinishLaunchingWithOptions, posts the did-finish-launching
// notification and makes the application active. Every life-cycle transition calls the delegate first
// and then posts its notification on the default centre (ApplicationNotifications.h); a transition the
// current state does not allow does nothing, so window events may repeat one another. Window events:
// focus lost resigns active, focus gained becomes active; minimising resigns active, then enters the
// background; restoring enters the foreground, then becomes active; closing resigns active, enters the
// background and terminates, so what saves on pause writes on the way out. The back key (Escape) posts
// the back request, which the platform application object hands to its handlers. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/uikit/ApplicationNotifications.h"

namespace platform::uikit
{

inline constexpr std::string_view UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr std::string_view UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";
// A platform's back request (the device never sends one; the desktop's Escape key does).
inline constexpr std::string_view UIApplicationBackRequestNotification =
    "UIApplicationBackRequestNotification";

using LaunchOptions = std::map<std::string, std::string>;

class UIApplication;

class UIApplicationDelegate
{
public:
    virtual ~UIApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) = 0;
    virtual void applicationDidBecomeActive(UIApplication&) {}
    virtual void applicationWillResignActive(UIApplication&) {}
    virtual void applicationDidEnterBackground(UIApplication&) {}
    virtual void applicationWillEnterForeground(UIApplication&) {}
    virtual void applicationWillTerminate(UIApplication&) {}
    virtual void applicationDidReceiveMemoryWarning(UIApplication&) {}
    virtual bool openURL(UIApplication&, const std::string&, const LaunchOptions&) { return false; }
};

enum class WindowEvent
{
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Closed,
};

class UIApplication
{
public:
    // The application becomes the shared one until it is destroyed; the state starts inactive.
    explicit UIApplication(std::unique_ptr<UIApplicationDelegate> delegate);
    ~UIApplication();
    UIApplication(const UIApplication&) = delete;
    UIApplication& operator=(const UIApplication&) = delete;

    // Null when no application lives.
    static UIApplication* sharedApplication();

    UIApplicationDelegate* delegate() const { return _delegate.get(); }
    // Launched, and the delegate's launch succeeded.
    bool isLaunched() const { return _launched; }
    bool isTerminated() const { return _terminated; }

    // The delegate's launch, the did-finish-launching notification, then active; the delegate's answer
    // (false: nothing after it). Once.
    bool launch(const LaunchOptions& options = {});
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    // Resigns active and enters the background first when needed, then terminates: the delegate, the
    // notification, and the main run loop stops.
    void terminate();
    void receiveMemoryWarning();
    void handleWindowEvent(WindowEvent event);
    // Asks the delegate; false when there is none or it declines.
    bool openURL(const std::string& url, const LaunchOptions& options = {});

private:
    std::unique_ptr<UIApplicationDelegate> _delegate;
    bool _launchAsked = false;
    bool _launched = false;
    bool _terminated = false;
};

// Posts the back request on the default centre.
void postBackRequest();

using DelegateFactory = std::function<std::unique_ptr<UIApplicationDelegate>()>;

// Makes the application with the delegate, launches it and runs the main run loop (RunLoop::run) until
// it stops; then terminates what has not terminated. SIGTERM, SIGINT and SIGHUP while it runs terminate the
// application as a closed window does. 0, or 1 when the delegate's launch failed.
int UIApplicationMain(int argc, char* argv[], const DelegateFactory& makeDelegate);

} // namespace platform::uikit
