#pragma once

namespace kiln
{

// The engine's application object; one instance registers itself at construction.
class Application
{
public:
    // Why the frame interval changes: 0 the game changed it, 1 the engine starts the animation.
    enum class SetIntervalReason : int
    {
        BY_GAME = 0,
        BY_ENGINE = 1,
    };

    Application() { s_sharedApplication = this; }
    virtual ~Application()
    {
        if (s_sharedApplication == this)
        {
            s_sharedApplication = nullptr;
        }
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance() { return s_sharedApplication; }

    // Hands the frame interval to the display-link driver; the reason is not used here.
    virtual void setAnimationInterval(float interval) { _animationInterval = interval; }
    virtual void setAnimationInterval(float interval, SetIntervalReason) { setAnimationInterval(interval); }
    float getAnimationInterval() const { return _animationInterval; }

private:
    float _animationInterval = 1.0f / 60.0f;
    inline static Application* s_sharedApplication = nullptr;
};

} // namespace kiln
