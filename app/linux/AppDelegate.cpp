/*
 * Takes the engine from launch to its root scene. Launching makes sure the director has a view,
 * derives the design size and resource folder from the frame, and runs a scene with the launch
 * layer, whose completion leads to CompleteLaunch, which swaps in the root scene. Failures go
 * through Fail, which logs, sets the flag that Program::Launch and Program::Run read, and asks the
 * platform application to end.
 */
#include "app/linux/AppDelegate.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "platform/uikit/ApplicationMain.h"

AppDelegate::AppDelegate(Screens screens) : screens_(std::move(screens)) {}

bool AppDelegate::applicationDidFinishLaunching()
{
    kiln::Director* director = kiln::Director::getInstance();
    if (director->getOpenGLView() == nullptr)
    {
        kiln::GLViewImpl* view = kiln::GLViewImpl::create("Velmora");
        if (view == nullptr)
        {
            // True comes back here too: the failure travels through failed_, not through the
            // result.
            Fail("LAUNCH: the engine's view could not be made (no graphics device)");
            return true;
        }
        director->setGLView(view);
    }
    director->setStatsDisplay(false);
    director->setAnimationInterval(1.0f / 60.0f);

    kiln::GLView* view = director->getOpenGLView();
    const kiln::Size& frame = view->getFrameSize();
    // A 1242 x 2688 frame gives round(748.53) = 749, raised to 828; 1242 / 828 = 1.5 is over 1, so
    // the content scale is 1.5 and the folder "3x".
    geometry_ = ComputeLaunchGeometry(frame.width, frame.height);
    view->setDesignResolutionSize(geometry_.designWidth, 1.0f,
                                  static_cast<int>(kiln::ResolutionPolicy::FIXED_WIDTH));
    if (geometry_.contentScale > 0.f)
        director->setContentScaleFactor(geometry_.contentScale);
    kiln::FileUtils::getInstance()->addSearchPath(geometry_.folder, false);

    const kiln::Size visible = director->getVisibleSize();
    kiln::Node* layer = screens_.launchLayer ? screens_.launchLayer(kiln::Vec2(visible.width, visible.height),
                                                                    [this] { CompleteLaunch(); })
                                             : nullptr;
    kiln::Scene* scene = kiln::Scene::create();
    if (layer != nullptr)
        scene->addChild(layer);
    else
        kiln::log("LAUNCH: the launch layer could not be made; the application starts without it");
    director->runWithScene(scene);
    // Only after runWithScene, since CompleteLaunch replaces the running scene.
    if (layer == nullptr)
        CompleteLaunch();
    return true;
}

void AppDelegate::CompleteLaunch()
{
    if (completed_ || failed_)
        return;
    // Set before the root is built, so a second completion, even one from inside rootWidget,
    // returns above.
    completed_ = true;
    kiln::Node* root = screens_.rootWidget ? screens_.rootWidget() : nullptr;
    if (root == nullptr)
    {
        Fail("LAUNCH: the application's root could not be built; the program ends");
        return;
    }
    kiln::Scene* scene = kiln::Scene::create();
    scene->addChild(root);
    kiln::Director::getInstance()->replaceScene(scene);
}

void AppDelegate::Fail(const char* why)
{
    kiln::log(why);
    failed_ = true;
    if (platform::uikit::UIApplication* application = platform::uikit::UIApplication::sharedApplication())
        application->terminate();
}

void AppDelegate::applicationDidEnterBackground()
{
    kiln::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground()
{
    kiln::Director::getInstance()->startAnimation();
}

void AppDelegate::initGLContextAttrs()
{
    kiln::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0, true, true, false});
}
