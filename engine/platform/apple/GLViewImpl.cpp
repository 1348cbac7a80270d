// The platform's view: the platform view's content scale, keyboard and layout, and its touches, text and
// keyboard notifications taken to the director's view and the input-method dispatcher.

#include "engine/platform/apple/GLViewImpl.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/PlatformLogs.h"
#include "engine/platform/apple/DirectorCaller.h"
#include "engine/renderer/backend/metal/DeviceMTL.h"
#include "engine/renderer/backend/metal/UtilsMTL.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uiscreen/Screen.h"

namespace
{
constexpr kiln::Logger logger{"VIEW"};
} // namespace

namespace kiln
{

namespace
{

constexpr unsigned int kDepth24Stencil8 = 35056;

// Looked up for each touch event, so touches go to whichever view the director holds at that
// moment, which need not be the object that received them. With no view set, the touch handlers
// drop the event.
GLView* directorView()
{
    return Director::getInstance()->getOpenGLView();
}

} // namespace

void GLViewImpl::convertAttrs()
{
    // Only exact combinations change the static formats. Bits of 8, 8, 8, 8 select RGBA8 and 5, 6,
    // 5, 0 select RGB565, while 8, 8, 8, 0 leaves the earlier pixel format in place. Depth works
    // the same way: 24 with 8 or 0 with 0 is taken, 24 with 0 is not.
    const GLContextAttrs& attrs = getGLContextAttrs();
    if (attrs.redBits == 8 && attrs.greenBits == 8 && attrs.blueBits == 8 && attrs.alphaBits == 8)
        s_pixelFormat = platform::uikit::kEAGLColorFormatRGBA8;
    else if (attrs.redBits == 5 && attrs.greenBits == 6 && attrs.blueBits == 5 && attrs.alphaBits == 0)
        s_pixelFormat = platform::uikit::kEAGLColorFormatRGB565;

    if (attrs.depthBits == 24 && attrs.stencilBits == 8)
        s_depthFormat = kDepth24Stencil8;
    else if (attrs.depthBits == 0 && attrs.stencilBits == 0)
        s_depthFormat = 0;

    s_multisamplingCount = attrs.multisamplingCount;
}

GLViewImpl* GLViewImpl::create(const std::string& viewName)
{
    auto* view = new GLViewImpl();
    if (!view->initWithRect(viewName, platform::uikit::mainScreenBounds()))
    {
        // Gives up the reference held since construction. The destructor then runs without a
        // platform view, which is why it tests _eaglView.
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl* GLViewImpl::createWithEAGLView(std::shared_ptr<platform::uikit::KLEAGLView> eaglView)
{
    KILN_CHECK_RETURN(eaglView != nullptr, nullptr, logger,
                      "GLViewImpl::createWithEAGLView refused: no view");
    // The context attributes are not consulted here, because the given view was already made with
    // its own formats.
    auto* view = new GLViewImpl();
    view->attach(std::move(eaglView));
    view->autorelease();
    return view;
}

bool GLViewImpl::initWithRect(const std::string&, platform::uikit::CGRect rect)
{
    // Must come before viewWithFrame, which is passed the static formats this call sets.
    convertAttrs();
    std::shared_ptr<platform::uikit::KLEAGLView> eaglView =
        platform::uikit::KLEAGLView::viewWithFrame(rect, s_pixelFormat, s_depthFormat, false, false, 0);
    KILN_CHECK_RETURN(eaglView != nullptr, false, logger,
                      "GLViewImpl::initWithRect failed: no platform view");
    eaglView->setMultipleTouchEnabled(true);
    attach(std::move(eaglView));
    return true;
}

// Shared last step of both ways to make a view. The argument must not be null: both callers check
// it first, and it is dereferenced here without a test. Screen and design size start out equal,
// both taken from the platform view.
void GLViewImpl::attach(std::shared_ptr<platform::uikit::KLEAGLView> eaglView)
{
    connectPlatformLogs();
    _eaglView = std::move(eaglView);
    _eaglView->setDelegate(this);
    _eaglView->textInputView().setDelegate(this);
    backend::DeviceMTL::setCAMetalLayer(_eaglView->layer());
    const auto width = static_cast<float>(_eaglView->getWidth());
    const auto height = static_cast<float>(_eaglView->getHeight());
    _screenSize = Size(width, height);
    _designResolutionSize = Size(width, height);
}

GLViewImpl::~GLViewImpl()
{
    if (_eaglView)
        _eaglView->removeFromSuperview();
}

void GLViewImpl::end()
{
    // Destroying the caller invalidates the display link, so no further tick is scheduled. This
    // can run inside a tick of that same caller, which therefore uses none of its members after
    // mainLoop. The platform view stays owned until the destructor, so isReady still answers true
    // after this.
    KLDirectorCaller::destroy();
    if (_eaglView)
        _eaglView->removeFromSuperview();
}

void GLViewImpl::swapBuffers()
{
    if (_eaglView)
        _eaglView->swapBuffers();
}

void GLViewImpl::setIMEKeyboardState(bool open)
{
    if (!_eaglView)
        return;
    if (open)
        _eaglView->showKeyboard();
    else
        _eaglView->hideKeyboard();
}

bool GLViewImpl::setContentScaleFactor(float contentScaleFactor)
{
    // The factor is kept as this view's scale and is not passed to the platform view, which is
    // only asked for a new layout. getContentScaleFactor reads the platform view's own factor, so
    // it can differ from the value set here.
    _scaleX = contentScaleFactor;
    _scaleY = contentScaleFactor;
    if (_eaglView)
        _eaglView->setNeedsLayout();
    return true;
}

float GLViewImpl::getContentScaleFactor() const
{
    return _eaglView ? static_cast<float>(_eaglView->contentScaleFactor()) : 1.0f;
}

Rect GLViewImpl::getSafeAreaRect() const
{
    if (platform::uiscreen::currentDeviceSystemVersion() < 11 || !_eaglView)
        return GLView::getSafeAreaRect();
    // Insets are multiplied by the content scale, shifted by the viewport origin and divided by
    // the view scale to reach design units. A left inset of 44 with content scale 3, viewport x 0
    // and view scale 2 gives 44 * 3 / 2 = 66. The clamps keep an edge from leaving the design area
    // when the viewport extends past the surface.
    const platform::uikit::UIEdgeInsets insets = _eaglView->safeAreaInsets();
    const auto c = static_cast<float>(_eaglView->contentScaleFactor());
    const float vx = _viewPortRect.origin.x;
    const float vy = _viewPortRect.origin.y;

    Vec2 leftBottom(std::max((static_cast<float>(insets.left) * c - vx) / _scaleX, 0.0f),
                    std::min((_screenSize.height - static_cast<float>(insets.bottom) * c - vy) / _scaleY,
                             _designResolutionSize.height));
    Vec2 rightTop(std::min((_screenSize.width - static_cast<float>(insets.right) * c - vx) / _scaleX,
                           _designResolutionSize.width),
                  std::max((static_cast<float>(insets.top) * c - vy) / _scaleY, 0.0f));
    // Until here y grows downwards, so the bottom edge holds the larger value. Both corners have
    // to be converted before the subtraction below, which takes the height as top minus bottom.
    leftBottom = Director::getInstance()->convertToGL(leftBottom);
    rightTop = Director::getInstance()->convertToGL(rightTop);
    return Rect(leftBottom.x, leftBottom.y, rightTop.x - leftBottom.x, rightTop.y - leftBottom.y);
}

// ---- From the platform view ---------------------------------------------------------------------------

void GLViewImpl::touchesBegan(int count, const intptr_t ids[], const float xs[], const float ys[])
{
    if (GLView* view = directorView())
        view->handleTouchesBegin(count, ids, xs, ys);
}

void GLViewImpl::touchesMoved(int count, const intptr_t ids[], const float xs[], const float ys[],
                              const float forces[], const float maxForces[])
{
    if (GLView* view = directorView())
        view->handleTouchesMove(count, ids, xs, ys, forces, maxForces);
}

void GLViewImpl::touchesEnded(int count, const intptr_t ids[], const float xs[], const float ys[])
{
    if (GLView* view = directorView())
        view->handleTouchesEnd(count, ids, xs, ys);
}

void GLViewImpl::touchesCancelled(int count, const intptr_t ids[], const float xs[], const float ys[])
{
    if (GLView* view = directorView())
        view->handleTouchesCancel(count, ids, xs, ys);
}

void GLViewImpl::keyboardNotification(std::string_view name, platform::uikit::CGRect begin,
                                      platform::uikit::CGRect end, double duration)
{
    // A viewport above the surface's bottom edge (negative y) shifts the frames into it.
    const double m = std::min(static_cast<double>(_viewPortRect.origin.y), 0.0);
    begin.origin.y += m;
    begin.size.height -= m;
    end.size.height -= m;

    // Scales position and size alike: at a view scale of 2, a keyboard 640 wide is reported as
    // 320.
    const auto toDesign = [this](const platform::uikit::CGRect& r)
    {
        return Rect(static_cast<float>(r.origin.x / _scaleX), static_cast<float>(r.origin.y / _scaleY),
                    static_cast<float>(r.size.width / _scaleX), static_cast<float>(r.size.height / _scaleY));
    };
    IMEKeyboardNotificationInfo info;
    info.begin = toDesign(begin);
    info.end = toDesign(end);
    info.duration = static_cast<float>(duration);

    IMEDispatcher* dispatcher = IMEDispatcher::sharedDispatcher();
    // One notification reaches at most one dispatcher call; a name that matches none of the four
    // is ignored.
    if (name == platform::uikit::UIKeyboardWillShowNotification)
        dispatcher->dispatchKeyboardWillShow(info);
    else if (name == platform::uikit::UIKeyboardDidShowNotification)
        dispatcher->dispatchKeyboardDidShow(info);
    else if (name == platform::uikit::UIKeyboardWillHideNotification)
        dispatcher->dispatchKeyboardWillHide(info);
    else if (name == platform::uikit::UIKeyboardDidHideNotification)
        dispatcher->dispatchKeyboardDidHide(info);
}

bool GLViewImpl::shouldLayout()
{
    // didLayout draws a scene, so layout is tied to the director's animation still being valid.
    return !Director::getInstance()->isAnimationInvalid();
}

void GLViewImpl::didLayout(platform::uikit::CGSize surfacePixels)
{
    // The backend holds one layer, and a view attached later replaces it. Comparing first keeps a
    // layout of the earlier view from resizing the attachment that now belongs to the other one.
    // The size comes from the layer's drawable, not from the argument.
    if (backend::DeviceMTL::getCAMetalLayer() == _eaglView->layer())
    {
        backend::UtilsMTL::resizeDefaultAttachmentTexture(_eaglView->layer()->drawableSize().width,
                                                          _eaglView->layer()->drawableSize().height);
    }
    (void)surfacePixels;
    // Draws at the new size at once instead of waiting for the next display link tick. On another
    // thread only the resize above takes place, since the director is driven from the main thread.
    if (platform::uikit::isMainThread())
        Director::getInstance()->drawScene();
}

void GLViewImpl::insertText(const char* text, size_t length)
{
    // Typed text goes straight to the shared dispatcher, without passing through the director's
    // view as touches do.
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text, length);
}

void GLViewImpl::deleteBackward()
{
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

} // namespace kiln
