#pragma once

// The platform view the engine draws into, and its hidden text-input view.
//
// KLEAGLView owns the drawing layer (platform/metal) sized to its bounds times its content scale (in a
// window the layer skips unchanged frames, and a window event that may have lost what the window showed
// makes it draw the next one; MetalLayer::setSkipsUnchangedFrames turns that off), turns
// window events into touches (SDL2 mouse buttons and fingers), forwards keyboard notifications and holds
// the hidden KLInputView, which while first responder receives typed text, compositions and backspaces.
// Everything goes to the delegates the engine's view installs: touches in surface pixels, keyboard
// frames in surface pixels with the origin at the bottom left, text as UTF-8.
//
//   platform::uikit::KLEAGLView::setMainWindow(window);          // or none: headless
//   auto view = platform::uikit::KLEAGLView::viewWithFrame(platform::uikit::mainScreenBounds());
//   view->setDelegate(engineView);
//   view->textInputView().setDelegate(engineView);
//   view->didMoveToWindow();                                      // keyboard notifications from now on
//   platform::uikit::RunLoop::main().addSource(view.get(), [v = view.get()] { v->pumpEvents(); });
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/metal/Metal.h"
#include "platform/uikit/Geometry.h"
#include "platform/uikit/Keyboard.h"
#include "platform/uikit/View.h"

union SDL_Event;

namespace platform::metal
{
class Window;
}

namespace platform::uikit
{

// Posted on the default centre when a window event may have lost what the window showed (exposed, shown,
// restored, resized): the display link's driver draws the next frame even while the application is
// inactive and draws nothing else.
inline constexpr std::string_view KLEAGLViewNeedsDisplayNotification = "KLEAGLViewNeedsDisplayNotification";

inline constexpr std::string_view kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
inline constexpr std::string_view kEAGLColorFormatRGB565 = "EAGLColorFormatRGB565";

struct UIEdgeInsets
{
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

// One touch of a touch set: its identity, where it is in view points, and its force.
struct UITouch
{
    std::intptr_t id = 0;
    CGPoint location;
    double force = 0;
    double maximumPossibleForce = 0;
};

class KLEAGLViewDelegate
{
public:
    virtual ~KLEAGLViewDelegate() = default;
    // Parallel arrays of at most KLEAGLView::kMaxTouchesPerCall touches; positions in surface pixels,
    // origin at the top left.
    virtual void touchesBegan(int count, const std::intptr_t ids[], const float xs[], const float ys[]) = 0;
    virtual void touchesMoved(int count, const std::intptr_t ids[], const float xs[], const float ys[],
                              const float forces[], const float maxForces[]) = 0;
    virtual void touchesEnded(int count, const std::intptr_t ids[], const float xs[], const float ys[]) = 0;
    virtual void touchesCancelled(int count, const std::intptr_t ids[], const float xs[],
                                  const float ys[]) = 0;
    // A keyboard notification (its name) with both frames in surface pixels, origin at the bottom left.
    virtual void keyboardNotification(std::string_view name, CGRect beginPixels, CGRect endPixels,
                                      double duration) = 0;
    // False skips the layout (nothing is drawn while the animation is stopped).
    virtual bool shouldLayout() = 0;
    // The surface has its new size (pixels).
    virtual void didLayout(CGSize surfacePixels) = 0;
};

class KLInputViewDelegate
{
public:
    virtual ~KLInputViewDelegate() = default;
    virtual void insertText(const char* text, std::size_t length) = 0;
    virtual void deleteBackward() = 0;
};

class KLEAGLView;

// The hidden view that takes the keyboard's text. Marked (composed) text stays here until it is
// committed; it never reaches the delegate while being composed.
class KLInputView
{
public:
    explicit KLInputView(CGRect frame) : _frame(frame) {}
    explicit KLInputView(const NSCoder& coder) : _frame(coder.decodeRect("frame")) {}
    ~KLInputView();
    KLInputView(const KLInputView&) = delete;
    KLInputView& operator=(const KLInputView&) = delete;

    void setDelegate(KLInputViewDelegate* delegate) { _delegate = delegate; }

    bool canBecomeFirstResponder() const { return true; }
    // Becoming first responder starts text input and shows the system keyboard; resigning undoes both.
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const { return _firstResponder; }
    KLEAGLView* superview() const { return _superview; }
    void removeFromSuperview() { _superview = nullptr; }

    // Touching the input view closes the keyboard.
    void touchesBegan();

    void insertText(std::string_view text);
    void deleteBackward();
    // Null (no value) clears the composition.
    void setMarkedText(std::optional<std::string> text);
    void unmarkText();
    bool hasMarkedText() const { return _markedText.has_value(); }
    const std::optional<std::string>& textInRange() const { return _markedText; }
    bool hasText() const { return false; }
    int autocorrectionType() const { return 1; }

private:
    friend class KLEAGLView;

    CGRect _frame;
    KLInputViewDelegate* _delegate = nullptr;
    KLEAGLView* _superview = nullptr;
    std::optional<std::string> _markedText;
    bool _firstResponder = false;
};

class KLEAGLView : public UIView
{
public:
    static constexpr int kMaxTouchesPerCall = 10;

    // The window every view draws into (null: headless, the default). Set before making views.
    static void setMainWindow(std::shared_ptr<metal::Window> window);
    static const std::shared_ptr<metal::Window>& mainWindow();

    // A view over the main window's graphics device (headless: the system default device); null when
    // there is no device. The pixel and depth formats, back-buffer, share-group and sampling arguments
    // are not kept: the layer always draws BGRA8.
    static std::shared_ptr<KLEAGLView>
    viewWithFrame(CGRect frame, std::string_view pixelFormat = kEAGLColorFormatRGB565,
                  unsigned int depthFormat = 0, bool preserveBackbuffer = false, bool multiSampling = false,
                  unsigned int numberOfSamples = 0);
    // A view decoded from an archive (its frame): no graphics layer, and its surface size is its bounds
    // in points.
    static std::shared_ptr<KLEAGLView> viewWithCoder(const NSCoder& coder);
    ~KLEAGLView();
    KLEAGLView(const KLEAGLView&) = delete;
    KLEAGLView& operator=(const KLEAGLView&) = delete;

    void setDelegate(KLEAGLViewDelegate* delegate) { _delegate = delegate; }

    CGRect originalRect() const { return _originalRect; }
    double contentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(double scale);
    void setMultipleTouchEnabled(bool enabled) { _multipleTouchEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return _multipleTouchEnabled; }
    UIEdgeInsets safeAreaInsets() const { return _safeAreaInsets; }
    void setSafeAreaInsets(UIEdgeInsets insets) { _safeAreaInsets = insets; }

    // The surface in pixels: bounds times the content scale factor.
    int getWidth() const;
    int getHeight() const;
    // The surface size of the last layout (pixels).
    CGSize surfaceSize() const { return _size; }
    std::string_view pixelFormat() const { return {}; }
    unsigned int depthFormat() const { return 0; }

    const std::shared_ptr<metal::MetalLayer>& layer() const { return _layer; }
    // Presenting happens when the frame's command buffer ends.
    void swapBuffers() {}

    CGPoint convertPointFromViewToSurface(CGPoint point) const;
    CGRect convertRectFromViewToSurface(CGRect rect) const;

    // Layout runs once after setNeedsLayout, at the next layoutIfNeeded (the event pump calls it).
    void setNeedsLayout() { _needsLayout = true; }
    bool needsLayout() const { return _needsLayout; }
    void layoutIfNeeded();
    void layoutSubviews();

    // Registers for the keyboard notifications; removeFromSuperview unregisters and drops the delegates.
    void didMoveToWindow();
    void removeFromSuperview();

    KLInputView& textInputView() { return _textInputView; }
    void showKeyboard();
    void hideKeyboard();
    bool isKeyboardShown() const { return _isKeyboardShown; }
    // A keyboard notification to post again when another edit box is clicked.
    void setKeyboardShowNotification(std::optional<KeyboardNotification> notification)
    {
        _keyboardShowNotification = notification;
    }
    // Moves the frame away from the keyboard by distance (design points) times scale Y over the content
    // scale, from the original rectangle, by the interface orientation.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance, float scaleY);
    void doAnimationWhenAnotherEditBeClicked();
    // The first subview that is a text field or text view and first responder resigns (at most one is).
    void closeKeyboardOpenedByEditBox();

    // Touch sets as UIKit delivers them, in enumeration order; locations in view points.
    void touchesBegan(const std::vector<UITouch>& touches);
    void touchesMoved(const std::vector<UITouch>& touches);
    void touchesEnded(const std::vector<UITouch>& touches);
    void touchesCancelled(const std::vector<UITouch>& touches);

    // Window events, in order: mouse buttons and motion with the left button held and fingers become
    // touches (runs of one phase go in one touch set), text input and editing and backspace go to the
    // text-input view while it is first responder, Escape posts the back request, and focus, minimising,
    // restoring and closing the window reach the shared application (ApplicationMain.h); closing also
    // stops the main run loop, and exposing, showing, restoring or resizing it has the next frame drawn
    // (KLEAGLViewNeedsDisplayNotification).
    void handleEvents(const SDL_Event* events, std::size_t count);
    // Polls the window's events and handles them, then lays out when needed.
    void pumpEvents();

private:
    enum class Phase
    {
        None,
        Began,
        Moved,
        Ended,
        Cancelled,
    };

    explicit KLEAGLView(CGRect frame);
    explicit KLEAGLView(const NSCoder& coder);
    void onKeyboardNotification(const KeyboardNotification& notification);
    void handleWindowEvent(std::uint8_t windowEvent);
    void forward(Phase phase, const std::vector<UITouch>& touches);
    std::intptr_t touchId(std::int64_t device, std::int64_t finger, bool begins, bool ends);
    CGPoint windowToView(double x, double y) const;

    CGRect _originalRect;
    CGSize _size;
    double _contentScaleFactor = 1.0;
    bool _multipleTouchEnabled = true;
    bool _needsLayout = true;
    bool _isKeyboardShown = false;
    bool _observesKeyboard = false;
    UIEdgeInsets _safeAreaInsets;
    std::optional<KeyboardNotification> _keyboardShowNotification;
    KLInputView _textInputView;
    KLEAGLViewDelegate* _delegate = nullptr;
    std::shared_ptr<metal::MetalLayer> _layer;
    // Platform touches (device, finger) in progress and the identities handed out for them.
    std::map<std::pair<std::int64_t, std::int64_t>, std::intptr_t> _touchIds;
    std::intptr_t _nextTouchId = 1;
};

} // namespace platform::uikit
