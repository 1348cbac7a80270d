/*
 * Hands out one shared platform view, settled on the first request, and reports its pixel size to
 * the engine after a rotation. Both jobs start from the director's current view, so the engine's
 * own view is adopted only if it is attached before that first request.
 */
#include "app/linux/RootViewController.h"

#include "engine/base/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/apple/GLViewImpl.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uikit/Keyboard.h"

const std::shared_ptr<platform::uikit::KLEAGLView>& RootViewController::view()
{
    if (!_loaded)
        loadView();
    return _view;
}

void RootViewController::loadView()
{
    // Set before the outcome is known: if no view can be made, later calls return null without
    // trying again.
    _loaded = true;
    // The engine's start-up made the view already: the controller shows that one.
    auto* engineView = dynamic_cast<kiln::GLViewImpl*>(kiln::Director::getInstance()->getOpenGLView());
    if (engineView != nullptr && engineView->getPlatformView() != nullptr)
    {
        // Shares ownership through the view's existing control block; a new shared_ptr from the
        // raw pointer would delete the view twice.
        _view = std::static_pointer_cast<platform::uikit::KLEAGLView>(
            engineView->getPlatformView()->shared_from_this());
        _view->setMultipleTouchEnabled(false);
        return;
    }
    const int samples = kiln::GLViewImpl::getMultisamplingCount();
    // A sample count of 4 passes true and 4; zero or less passes false and 0, so a negative count
    // never wraps to a huge unsigned.
    _view = platform::uikit::KLEAGLView::viewWithFrame(platform::uikit::mainScreenBounds(),
                                                       kiln::GLViewImpl::getPixelFormat(),
                                                       kiln::GLViewImpl::getDepthFormat(), false, samples > 0,
                                                       samples > 0 ? static_cast<unsigned int>(samples) : 0u);
    if (_view != nullptr)
        _view->setMultipleTouchEnabled(false);
}

void RootViewController::didRotateFromInterfaceOrientation()
{
    auto* view = static_cast<kiln::GLViewImpl*>(kiln::Director::getInstance()->getOpenGLView());
    platform::uikit::KLEAGLView* platformView = view != nullptr ? view->getPlatformView() : nullptr;
    kiln::Application* application = kiln::Application::getInstance();
    if (platformView == nullptr || application == nullptr)
        return;
    // Points times scale gives pixels: 414x896 at 3 is 1242x2688, any fraction being cut off.
    const double scale = platformView->contentScaleFactor();
    const auto& bounds = platformView->frame();
    application->applicationScreenSizeChanged(static_cast<int>(bounds.size.width * scale),
                                              static_cast<int>(bounds.size.height * scale));
}
