#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/GLView.h"
#include "platform/uikit/EAGLView.h"

namespace kiln
{

// The view on this platform, over a KLEAGLView: answers its content scale, opens and closes the
// keyboard, ends the view, and takes its touches, typed text and keyboard notifications to the engine
// (the director's view and the input-method dispatcher). Making one registers the view's drawing layer
// with the Metal backend. Main thread only.
//
//   GLViewImpl::convertAttrs();
//   auto view = platform::uikit::KLEAGLView::viewWithFrame(platform::uikit::mainScreenBounds(),
//                                                          GLViewImpl::getPixelFormat(), ...);
//   Director::getInstance()->setGLView(GLViewImpl::createWithEAGLView(view));
class GLViewImpl : public GLView,
                   public platform::uikit::KLEAGLViewDelegate,
                   public platform::uikit::KLInputViewDelegate
{
public:
    // Autoreleased; null when the platform view cannot be made (no graphics device).
    [[nodiscard]] static GLViewImpl* create(const std::string& viewName);
    // Autoreleased, over an existing view (kept alive by this one); null for a null view.
    [[nodiscard]] static GLViewImpl* createWithEAGLView(std::shared_ptr<platform::uikit::KLEAGLView> view);

    // The platform view's formats from the context attributes (GLView::setGLContextAttrs).
    static void convertAttrs();
    static std::string_view getPixelFormat() { return s_pixelFormat; }
    static unsigned int getDepthFormat() { return s_depthFormat; }
    static int getMultisamplingCount() { return s_multisamplingCount; }

    ~GLViewImpl() override;

    // A view of the main screen's bounds; false without a graphics device. The name is not stored.
    [[nodiscard]] bool initWithRect(const std::string& viewName, platform::uikit::CGRect rect);

    // Stops the display link and takes the platform view off the screen; the director drops its
    // reference to this view afterwards.
    void end() override;
    bool isReady() override { return _eaglView != nullptr; }
    void swapBuffers() override;
    void setIMEKeyboardState(bool open) override;
    bool setContentScaleFactor(float contentScaleFactor) override;
    float getContentScaleFactor() const override;
    bool isRetinaDisplay() const override { return getContentScaleFactor() == 2.0f; }
    void* getEAGLView() const override { return _eaglView.get(); }
    platform::uikit::KLEAGLView* getPlatformView() const { return _eaglView.get(); }
    Rect getSafeAreaRect() const override;

    // From the platform view.
    void touchesBegan(int count, const intptr_t ids[], const float xs[], const float ys[]) override;
    void touchesMoved(int count, const intptr_t ids[], const float xs[], const float ys[],
                      const float forces[], const float maxForces[]) override;
    void touchesEnded(int count, const intptr_t ids[], const float xs[], const float ys[]) override;
    void touchesCancelled(int count, const intptr_t ids[], const float xs[], const float ys[]) override;
    void keyboardNotification(std::string_view name, platform::uikit::CGRect beginPixels,
                              platform::uikit::CGRect endPixels, double duration) override;
    bool shouldLayout() override;
    void didLayout(platform::uikit::CGSize surfacePixels) override;
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

private:
    GLViewImpl() = default;
    void attach(std::shared_ptr<platform::uikit::KLEAGLView> view);

    std::shared_ptr<platform::uikit::KLEAGLView> _eaglView;

    inline static std::string_view s_pixelFormat = platform::uikit::kEAGLColorFormatRGB565;
    inline static unsigned int s_depthFormat = 33189;
    inline static int s_multisamplingCount = 0;
};

} // namespace kiln
