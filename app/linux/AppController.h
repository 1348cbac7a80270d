#pragma once

#include <memory>

#include "platform/uikit/ApplicationMain.h"

namespace platform::metal
{
class Window;
}

class KilnLauncher;
class RootViewController;

// The application delegate: at launch it takes the engine application's context attributes, makes the
// root view controller (whose view is the engine's platform view, in the window when there is one),
// hands the engine view over that view to the director, starts the outside clients from the information
// dictionary and makes the launcher, which runs the engine once launching has finished. Going to the
// background and coming back reach the engine application. Main thread only.
class AppController : public platform::uikit::UIApplicationDelegate
{
public:
    // The window the view draws into; null draws headless.
    explicit AppController(std::shared_ptr<platform::metal::Window> window);
    ~AppController() override;

    bool didFinishLaunchingWithOptions(platform::uikit::UIApplication& application,
                                       const platform::uikit::LaunchOptions& options) override;
    void applicationDidBecomeActive(platform::uikit::UIApplication& application) override;
    void applicationDidEnterBackground(platform::uikit::UIApplication& application) override;
    void applicationWillEnterForeground(platform::uikit::UIApplication& application) override;
    // The social platform's client answers (it opens nothing here).
    bool openURL(platform::uikit::UIApplication& application, const std::string& url,
                 const platform::uikit::LaunchOptions& options) override;

    const std::shared_ptr<platform::metal::Window>& window() const { return window_; }
    RootViewController* viewController() const { return viewController_.get(); }
    KilnLauncher* kilnLauncher() const { return kilnLauncher_.get(); }

private:
    std::shared_ptr<platform::metal::Window> window_;
    std::unique_ptr<RootViewController> viewController_;
    std::unique_ptr<KilnLauncher> kilnLauncher_;
    // Whether the view's events are pumped here (the view was made here).
    bool pumpsView_ = false;
};
