#include "platform/uikit/EAGLView.h"

#include "platform/uikit/ApplicationMain.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/NotificationCenter.h"
#include "platform/metal/Window.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Log.h"
#include "platform/uikit/TextInput.h"
#include "platform/uiscreen/Screen.h"

namespace platform::uikit
{

namespace
{

std::shared_ptr<metal::Window>& sharedWindow()
{
    static std::shared_ptr<metal::Window> window;
    return window;
}

int saturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::size_t drawableSide(double value)
{
    return value > 0 && !std::isnan(value) ? static_cast<std::size_t>(std::min(value, 65536.0)) : 0;
}

bool textInputAvailable()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

// Mouse touches use their own device key; fingers use their touch device and finger ids.
constexpr std::int64_t kMouseDevice = std::numeric_limits<std::int64_t>::min();

} // namespace

// ---- Text-input view ----------------------------------------------------------------------------------

KLInputView::~KLInputView()
{
    if (_firstResponder && textInputAvailable())
        SDL_StopTextInput();
}

bool KLInputView::becomeFirstResponder()
{
    if (_firstResponder)
        return true;
    _firstResponder = true;
    if (textInputAvailable())
        SDL_StartTextInput();
    showSystemKeyboard();
    return true;
}

bool KLInputView::resignFirstResponder()
{
    if (!_firstResponder)
        return true;
    _firstResponder = false;
    _markedText.reset();
    if (textInputAvailable())
        SDL_StopTextInput();
    hideSystemKeyboard();
    return true;
}

void KLInputView::touchesBegan()
{
    resignFirstResponder();
    removeFromSuperview();
}

void KLInputView::insertText(std::string_view text)
{
    _markedText.reset();
    if (_delegate != nullptr)
        _delegate->insertText(text.data(), text.size());
}

void KLInputView::deleteBackward()
{
    _markedText.reset();
    if (_delegate != nullptr)
        _delegate->deleteBackward();
}

void KLInputView::setMarkedText(std::optional<std::string> text)
{
    _markedText = std::move(text);
}

void KLInputView::unmarkText()
{
    if (!_markedText)
        return;
    const std::string committed = std::move(*_markedText);
    _markedText.reset();
    if (_delegate != nullptr)
        _delegate->insertText(committed.data(), committed.size());
}

// ---- View ---------------------------------------------------------------------------------------------

void KLEAGLView::setMainWindow(std::shared_ptr<metal::Window> window)
{
    sharedWindow() = std::move(window);
}

const std::shared_ptr<metal::Window>& KLEAGLView::mainWindow()
{
    return sharedWindow();
}

KLEAGLView::KLEAGLView(CGRect frame) : _originalRect(frame), _textInputView(frame)
{
    setFrame(frame);
}

KLEAGLView::KLEAGLView(const NSCoder& coder) : _originalRect(coder.decodeRect("frame")), _textInputView(coder)
{
    setFrame(_originalRect);
    _size = bounds().size;
}

std::shared_ptr<KLEAGLView> KLEAGLView::viewWithCoder(const NSCoder& coder)
{
    return std::shared_ptr<KLEAGLView>(new KLEAGLView(coder));
}

std::shared_ptr<KLEAGLView> KLEAGLView::viewWithFrame(CGRect frame, std::string_view, unsigned int, bool,
                                                      bool, unsigned int)
{
    std::shared_ptr<KLEAGLView> view(new KLEAGLView(frame));
    view->_contentScaleFactor = uiscreen::mainScreenAnswersScale() ? uiscreen::mainScreenScale() : 1.0;
    if (!(view->_contentScaleFactor > 0))
        view->_contentScaleFactor = 1.0;

    const std::shared_ptr<metal::Window>& window = sharedWindow();
    std::shared_ptr<metal::Device> device =
        window ? metal::createOpenGLDevice(window) : metal::createSystemDefaultDevice();
    if (!device)
    {
        uikitLog("UIKIT: KLEAGLView: no graphics device");
        return nullptr;
    }
    view->_layer = metal::MetalLayer::create();
    view->_layer->setDevice(std::move(device));
    view->_layer->setPixelFormat(metal::PixelFormat::BGRA8Unorm);
    view->_layer->setFramebufferOnly(true);
    view->_layer->setWindow(window);
    // A window goes on showing a still screen: unchanged frames are not drawn again.
    view->_layer->setSkipsUnchangedFrames(window != nullptr);
    // ... and a frame that changed draws only where it changed.
    view->_layer->setDrawsDamageOnly(window != nullptr);
    // The layer's drawable follows the view's bounds until the first layout.
    view->_layer->setDrawableSize({drawableSide(view->getWidth()), drawableSide(view->getHeight())});
    return view;
}

KLEAGLView::~KLEAGLView()
{
    removeFromSuperview();
}

void KLEAGLView::setContentScaleFactor(double scale)
{
    if (!(scale > 0))
        return;
    _contentScaleFactor = scale;
    setNeedsLayout();
}

int KLEAGLView::getWidth() const
{
    return saturatedInt(static_cast<double>(saturatedInt(frame().size.width)) * _contentScaleFactor);
}

int KLEAGLView::getHeight() const
{
    return saturatedInt(static_cast<double>(saturatedInt(frame().size.height)) * _contentScaleFactor);
}

CGPoint KLEAGLView::convertPointFromViewToSurface(CGPoint point) const
{
    const CGRect b = bounds();
    return {_size.width * (point.x - b.origin.x) / b.size.width,
            _size.height * (point.y - b.origin.y) / b.size.height};
}

CGRect KLEAGLView::convertRectFromViewToSurface(CGRect rect) const
{
    const CGRect b = bounds();
    return makeRect(_size.width * (rect.origin.x - b.origin.x) / b.size.width,
                    _size.height * (rect.origin.y - b.origin.y) / b.size.height,
                    _size.width * rect.size.width / b.size.width,
                    _size.height * rect.size.height / b.size.height);
}

void KLEAGLView::layoutIfNeeded()
{
    if (_needsLayout)
        layoutSubviews();
}

void KLEAGLView::layoutSubviews()
{
    _needsLayout = false;
    if (_delegate != nullptr && !_delegate->shouldLayout())
        return;
    _size = {frame().size.width * _contentScaleFactor, frame().size.height * _contentScaleFactor};
    if (_layer)
        _layer->setDrawableSize({drawableSide(_size.width), drawableSide(_size.height)});
    if (_delegate != nullptr)
        _delegate->didLayout(_size);
}

void KLEAGLView::didMoveToWindow()
{
    if (_observesKeyboard)
        return;
    _observesKeyboard = true;
    addKeyboardObserver(this, [this](const KeyboardNotification& notification)
                        { onKeyboardNotification(notification); });
}

void KLEAGLView::removeFromSuperview()
{
    if (_observesKeyboard)
    {
        removeKeyboardObserver(this);
        _observesKeyboard = false;
    }
    RunLoop::main().removeSource(this);
    _delegate = nullptr;
    _textInputView.setDelegate(nullptr);
    UIView::removeFromSuperview();
}

void KLEAGLView::showKeyboard()
{
    _textInputView._superview = this;
    _textInputView.becomeFirstResponder();
}

void KLEAGLView::hideKeyboard()
{
    _textInputView.resignFirstResponder();
    _textInputView.removeFromSuperview();
}

void KLEAGLView::onKeyboardNotification(const KeyboardNotification& notification)
{
    // Frames arrive in screen points; this view covers the screen, so view points are the same.
    CGRect begin = notification.frameBegin;
    CGRect end = notification.frameEnd;

    const int orientation = uiscreen::currentDeviceSystemVersion() >= 8
                                ? static_cast<int>(uiscreen::Orientation::Portrait)
                                : static_cast<int>(uiscreen::interfaceOrientation());
    const double w = frame().size.width;
    const double h = frame().size.height;
    const auto rewrite = [&](CGRect r)
    {
        switch (orientation)
        {
        case 1:
            return makeRect(r.origin.x, h - r.origin.y - r.size.height, r.size.width, r.size.height);
        case 2:
            return makeRect(w - r.origin.x - r.size.width, r.origin.y, r.size.width, r.size.height);
        case 3:
            return makeRect(r.origin.y, r.origin.x, r.size.height, r.size.width);
        case 4:
            return makeRect(r.origin.y, w - r.origin.x - r.size.width, r.size.height, r.size.width);
        default:
            return r;
        }
    };
    begin = rewrite(begin);
    end = rewrite(end);
    const double c = _contentScaleFactor;
    const auto toPixels = [c](CGRect r)
    { return makeRect(r.origin.x * c, r.origin.y * c, r.size.width * c, r.size.height * c); };
    begin = toPixels(begin);
    end = toPixels(end);

    if (notification.name == UIKeyboardDidShowNotification)
        _isKeyboardShown = true;
    else if (notification.name == UIKeyboardDidHideNotification)
        _isKeyboardShown = false;
    if (_delegate != nullptr)
        _delegate->keyboardNotification(notification.name, begin, end, notification.animationDuration);
}

void KLEAGLView::doAnimationWhenKeyboardMoveWithDuration(float, float distance, float scaleY)
{
    const double d = std::max(static_cast<double>(distance), 0.0) * scaleY / _contentScaleFactor;
    const int orientation = uiscreen::currentDeviceSystemVersion() >= 8
                                ? static_cast<int>(uiscreen::Orientation::Portrait)
                                : static_cast<int>(uiscreen::interfaceOrientation());
    CGRect moved = _originalRect;
    switch (orientation)
    {
    case 1:
        moved.origin.y -= d;
        break;
    case 2:
        moved.origin.y += d;
        break;
    case 3:
        moved.origin.x += d;
        break;
    case 4:
        moved.origin.x -= d;
        break;
    default:
        return;
    }
    CGRect frame = this->frame();
    frame.origin = moved.origin;
    setFrame(frame);
}

void KLEAGLView::doAnimationWhenAnotherEditBeClicked()
{
    if (_keyboardShowNotification)
        postKeyboardNotification(*_keyboardShowNotification);
}

void KLEAGLView::closeKeyboardOpenedByEditBox()
{
    for (const std::shared_ptr<UIView>& subview : subviews())
    {
        auto* editing = dynamic_cast<UITextInputView*>(subview.get());
        if (editing != nullptr && editing->isFirstResponder())
        {
            editing->resignFirstResponder();
            return;
        }
    }
}

// ---- Touches ------------------------------------------------------------------------------------------

void KLEAGLView::forward(Phase phase, const std::vector<UITouch>& touches)
{
    if (phase == Phase::Began && _isKeyboardShown && !touches.empty())
        closeKeyboardOpenedByEditBox();
    if (_delegate == nullptr || touches.empty())
        return;
    const int count = std::min(static_cast<int>(touches.size()), kMaxTouchesPerCall);
    std::intptr_t ids[kMaxTouchesPerCall];
    float xs[kMaxTouchesPerCall];
    float ys[kMaxTouchesPerCall];
    float forces[kMaxTouchesPerCall];
    float maxForces[kMaxTouchesPerCall];
    const bool hasForce = uiscreen::currentDeviceSystemVersion() >= 9;
    for (int i = 0; i < count; ++i)
    {
        const UITouch& touch = touches[static_cast<std::size_t>(i)];
        ids[i] = touch.id;
        xs[i] = static_cast<float>(touch.location.x * _contentScaleFactor);
        ys[i] = static_cast<float>(touch.location.y * _contentScaleFactor);
        forces[i] = hasForce ? static_cast<float>(touch.force) : 0.0f;
        maxForces[i] = hasForce ? static_cast<float>(touch.maximumPossibleForce) : 0.0f;
    }
    switch (phase)
    {
    case Phase::Began:
        _delegate->touchesBegan(count, ids, xs, ys);
        break;
    case Phase::Moved:
        _delegate->touchesMoved(count, ids, xs, ys, forces, maxForces);
        break;
    case Phase::Ended:
        _delegate->touchesEnded(count, ids, xs, ys);
        break;
    case Phase::Cancelled:
        _delegate->touchesCancelled(count, ids, xs, ys);
        break;
    case Phase::None:
        break;
    }
}

void KLEAGLView::touchesBegan(const std::vector<UITouch>& touches)
{
    forward(Phase::Began, touches);
}

void KLEAGLView::touchesMoved(const std::vector<UITouch>& touches)
{
    forward(Phase::Moved, touches);
}

void KLEAGLView::touchesEnded(const std::vector<UITouch>& touches)
{
    forward(Phase::Ended, touches);
}

void KLEAGLView::touchesCancelled(const std::vector<UITouch>& touches)
{
    forward(Phase::Cancelled, touches);
}

// ---- Window events ------------------------------------------------------------------------------------

std::intptr_t KLEAGLView::touchId(std::int64_t device, std::int64_t finger, bool begins, bool ends)
{
    const auto key = std::make_pair(device, finger);
    auto found = _touchIds.find(key);
    if (found == _touchIds.end())
    {
        // A move or an end of a touch that never began here gets an identity nobody knows.
        if (!begins)
            return 0;
        found = _touchIds.emplace(key, _nextTouchId++).first;
    }
    const std::intptr_t id = found->second;
    if (ends)
        _touchIds.erase(found);
    return id;
}

CGPoint KLEAGLView::windowToView(double x, double y) const
{
    const std::shared_ptr<metal::Window>& window = _layer ? _layer->window() : nullptr;
    if (!window || window->handle() == nullptr)
        return {x, y};
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window->handle(), &width, &height);
    if (width <= 0 || height <= 0)
        return {x, y};
    return {x * frame().size.width / width, y * frame().size.height / height};
}

void KLEAGLView::handleWindowEvent(std::uint8_t windowEvent)
{
    UIApplication* application = UIApplication::sharedApplication();
    const auto tell = [application](WindowEvent event)
    {
        if (application != nullptr)
            application->handleWindowEvent(event);
    };
    // What the window showed may be gone: the next frame is drawn even if unchanged, and even while the
    // application is inactive (another window closed over this one).
    if (_layer && (windowEvent == SDL_WINDOWEVENT_EXPOSED || windowEvent == SDL_WINDOWEVENT_SHOWN ||
                   windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_SIZE_CHANGED))
    {
        _layer->setNeedsDisplay();
        foundation::NotificationCenter::defaultCenter().postNotification(KLEAGLViewNeedsDisplayNotification);
    }
    switch (windowEvent)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        tell(WindowEvent::FocusGained);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        tell(WindowEvent::FocusLost);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        tell(WindowEvent::Minimized);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        tell(WindowEvent::Restored);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // Without an application to terminate, closing still ends the loop.
        tell(WindowEvent::Closed);
        RunLoop::main().stop();
        break;
    default:
        break;
    }
}

void KLEAGLView::handleEvents(const SDL_Event* events, std::size_t count)
{
    Phase phase = Phase::None;
    std::vector<UITouch> touches;
    const auto flush = [&]
    {
        Phase done = phase;
        phase = Phase::None;
        std::vector<UITouch> set;
        set.swap(touches);
        forward(done, set);
    };
    const auto add = [&](Phase p, UITouch touch)
    {
        if (touch.id == 0)
            return;
        if (p != phase)
            flush();
        phase = p;
        touches.push_back(touch);
    };

    for (std::size_t i = 0; i < count; ++i)
    {
        const SDL_Event& event = events[i];
        switch (event.type)
        {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
                break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const bool known = _touchIds.count({kMouseDevice, 0}) != 0;
            if (down == known)
                break;
            UITouch touch;
            touch.id = touchId(kMouseDevice, 0, down, !down);
            touch.location = windowToView(event.button.x, event.button.y);
            add(down ? Phase::Began : Phase::Ended, touch);
            break;
        }
        case SDL_MOUSEMOTION:
        {
            if ((event.motion.state & SDL_BUTTON_LMASK) == 0 || event.motion.which == SDL_TOUCH_MOUSEID ||
                _touchIds.count({kMouseDevice, 0}) == 0)
                break;
            UITouch touch;
            touch.id = touchId(kMouseDevice, 0, false, false);
            touch.location = windowToView(event.motion.x, event.motion.y);
            add(Phase::Moved, touch);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            const bool begins = event.type == SDL_FINGERDOWN;
            const bool ends = event.type == SDL_FINGERUP;
            UITouch touch;
            touch.id = touchId(event.tfinger.touchId, event.tfinger.fingerId, begins, ends);
            touch.location = {event.tfinger.x * frame().size.width, event.tfinger.y * frame().size.height};
            if (event.type == SDL_FINGERMOTION)
            {
                touch.force = event.tfinger.pressure;
                touch.maximumPossibleForce = 1.0;
            }
            add(begins ? Phase::Began : (ends ? Phase::Ended : Phase::Moved), touch);
            break;
        }
        case SDL_TEXTINPUT:
            flush();
            if (_textInputView.isFirstResponder())
                _textInputView.insertText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            flush();
            if (_textInputView.isFirstResponder())
            {
                const std::string_view composed = event.edit.text;
                _textInputView.setMarkedText(composed.empty() ? std::nullopt
                                                              : std::optional<std::string>(composed));
            }
            break;
        case SDL_KEYDOWN:
            flush();
            if (event.key.keysym.sym == SDLK_ESCAPE)
            {
                if (event.key.repeat == 0)
                    postBackRequest();
                break;
            }
            if (!_textInputView.isFirstResponder())
                break;
            if (event.key.keysym.sym == SDLK_BACKSPACE)
                _textInputView.deleteBackward();
            else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                _textInputView.insertText("\n");
            break;
        case SDL_WINDOWEVENT:
            flush();
            handleWindowEvent(event.window.event);
            break;
        case SDL_QUIT:
            flush();
            handleWindowEvent(SDL_WINDOWEVENT_CLOSE);
            break;
        default:
            break;
        }
    }
    flush();
}

void KLEAGLView::pumpEvents()
{
    std::vector<SDL_Event> events;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            events.push_back(event);
    }
    handleEvents(events.data(), events.size());
    layoutIfNeeded();
}

} // namespace platform::uikit
