#pragma once

#include <functional>
#include <string>

#include "engine/base/StringUtils.h"

namespace kiln
{

// The application's life-cycle hooks and answers. The game's application delegate derives from
// Application and overrides the hooks.
class ApplicationProtocol
{
public:
    enum class Platform : int
    {
        OS_IOS = 6,
    };

    virtual ~ApplicationProtocol() = default;

    // The game builds its first scene here; false leaves the display link as it is.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(float interval) = 0;
    // The game sets the view's context attributes here (GLView::setGLContextAttrs).
    virtual void initGLContextAttrs() {}
    virtual LanguageType getCurrentLanguage() = 0;
    virtual const char* getCurrentLanguageCode() = 0;
    virtual int getTargetPlatform() = 0;
    virtual std::string getVersion() = 0;
    virtual bool openURL(const std::string& url) = 0;
};

// The one application object: the constructor registers it, the destructor clears the registration.
// Its frame ticks come from the display link (KLDirectorCaller).
class Application : public ApplicationProtocol
{
public:
    // Why the frame interval changes: 0 the game changed it, 1 the engine starts the animation.
    enum class SetIntervalReason : int
    {
        BY_GAME = 0,
        BY_ENGINE = 1,
    };

    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered instance; null before construction and after destruction.
    static Application* getInstance() { return s_sharedApplication; }

    // Calls applicationDidFinishLaunching and, when it answers true, starts the display link. Always 0.
    int run();

    // Hands the interval (seconds) to the display link: interval x 60 refreshes per frame, truncated.
    void setAnimationInterval(float interval) override;
    // The reason is not used on this platform.
    virtual void setAnimationInterval(float interval, SetIntervalReason reason);

    // The first preferred language's code (at most two letters); the buffer is overwritten by every call.
    const char* getCurrentLanguageCode() override;
    LanguageType getCurrentLanguage() override;
    int getTargetPlatform() override { return static_cast<int>(Platform::OS_IOS); }
    // The bundle's "CFBundleShortVersionString"; empty when missing.
    std::string getVersion() override;
    // Opens the URL without waiting for it; false when the text is refused or nothing could open it.
    bool openURL(const std::string& url) override;
    // The same; the function then gets the outcome once, on the main thread at the end of a scheduler
    // update (false also when the opener started but failed).
    bool openURL(const std::string& url, std::function<void(bool opened)> completion);

    // After a rotation, with the view's size in pixels.
    virtual void applicationScreenSizeChanged(int width, int height);

private:
    inline static Application* s_sharedApplication = nullptr;
};

} // namespace kiln
