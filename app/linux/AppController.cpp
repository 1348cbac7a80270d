/*
 * Carries the platform's application callbacks to the engine application and the analytics
 * clients. Launching does the ordered work: context attributes first, then the window for the
 * views, then the root view controller, whose view goes to the director unless it is already
 * there, then the clients and last the launcher. The launcher runs the engine from a notification
 * after launching, by which time the director has its view. The destructor takes back only the
 * event source that launching added.
 */
#include "app/linux/AppController.h"

#include "app/linux/KilnLauncher.h"
#include "app/linux/RootViewController.h"
#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "framework/Statistics/AppsFlyerHelper.h"
#include "platform/analytics/Clients.h"
#include "platform/foundation/Bundle.h"
#include "platform/metal/Window.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/EAGLView.h"

AppController::AppController(std::shared_ptr<platform::metal::Window> window) : window_(std::move(window)) {}

AppController::~AppController()
{
    // Runs before the members go, so the view controller and its view still exist; a view that the
    // start-up pumps has no source here to remove.
    if (pumpsView_)
        platform::uikit::RunLoop::main().removeSource(viewController_->view().get());
}

bool AppController::didFinishLaunchingWithOptions(platform::uikit::UIApplication&,
                                                  const platform::uikit::LaunchOptions& options)
{
    using platform::foundation::mainBundleObjectForInfoDictionaryKey;

    // The attributes are set before they are converted, and both before the view controller is
    // made below.
    if (kiln::Application* application = kiln::Application::getInstance())
        application->initGLContextAttrs();
    kiln::GLViewImpl::convertAttrs();

    // The window shows the root view controller's view: views draw into the main window.
    platform::uikit::KLEAGLView::setMainWindow(window_);
    viewController_ = std::make_unique<RootViewController>();

    // A view the director shows already (the start-up's) stays, its events pumped by the start-up.
    const std::shared_ptr<platform::uikit::KLEAGLView>& view = viewController_->view();
    // Null when the director has no view or one of another class; both cases then take the branch
    // that wraps the controller's view.
    auto* engineView = dynamic_cast<kiln::GLViewImpl*>(kiln::Director::getInstance()->getOpenGLView());
    if (view != nullptr && (engineView == nullptr || engineView->getPlatformView() != view.get()))
    {
        pumpsView_ = true;
        kiln::Director::getInstance()->setGLView(kiln::GLViewImpl::createWithEAGLView(view));
        view->didMoveToWindow();
        // The source's key and its lambda hold a bare pointer: the controller keeps the view
        // alive, and the destructor removes the source first.
        platform::uikit::RunLoop::main().addSource(view.get(), [v = view.get()] { v->pumpEvents(); });
    }

    platform::analytics::SocialAppEvents::applicationDidFinishLaunching(options);
    QethGamesStatisticsAppsFlyerHelper::initializeWithDevKey(
        mainBundleObjectForInfoDictionaryKey("AppsFlyerDevKey"),
        mainBundleObjectForInfoDictionaryKey("AppleAppId"));
    platform::analytics::ProductAnalytics::sharedInstance().initializeWithApiKey(
        mainBundleObjectForInfoDictionaryKey("AmplitudeApiKey"));
    platform::analytics::Measurement::configure();

    kilnLauncher_ = std::make_unique<KilnLauncher>();
    return true;
}

void AppController::applicationDidBecomeActive(platform::uikit::UIApplication&)
{
    platform::analytics::SocialAppEvents::activateApp();
}

void AppController::applicationDidEnterBackground(platform::uikit::UIApplication&)
{
    if (kiln::Application* application = kiln::Application::getInstance())
        application->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground(platform::uikit::UIApplication&)
{
    if (kiln::Application* application = kiln::Application::getInstance())
        application->applicationWillEnterForeground();
}

bool AppController::openURL(platform::uikit::UIApplication&, const std::string& url,
                            const platform::uikit::LaunchOptions& options)
{
    return platform::analytics::SocialAppEvents::openURL(url, options);
}
