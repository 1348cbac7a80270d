#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace platform::uikit
{
class KLEAGLView;
}

namespace kiln
{

class Renderer;
class Scene;
class Touch;

enum class ResolutionPolicy : int
{
    STRETCH = 0,
    COVER = 1,
    FIT = 2,
    FIXED_HEIGHT = 3,
    FIXED_WIDTH = 4,
    UNSET = 5,
};

// The engine's view: frame size in pixels, design resolution in points with its policy, scales and
// viewport; turns platform touches into touch events for the director's dispatcher. This base is a
// headless view: presenting and input polling do nothing.
class GLView : public Ref
{
public:
    GLView() = default;
    ~GLView() override = default;

    virtual void end() {}
    virtual bool isReady() { return true; }
    virtual void swapBuffers() {}
    virtual void setIMEKeyboardState(bool) {}
    virtual void pollInputEvents() {}

    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual Rect getSafeAreaRect() const { return getVisibleRect(); }

    // Ignored when width or height is 0.
    virtual void setDesignResolutionSize(float width, float height, int resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    int getResolutionPolicy() const { return _resolutionPolicy; }

    virtual void setViewPortInPoints(float x, float y, float w, float h);
    const Rect& getViewportRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    void renderScene(Scene* scene, Renderer* renderer);

    // The native engine view, to which native inputs, players and web views are added; made on first
    // use and owned by this view (borrowed).
    platform::uikit::KLEAGLView* getEAGLView();

    // Parallel arrays of platform ids and positions in surface pixels (origin at the top left).
    virtual void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[],
                                   const float fs[], const float ms[]);
    virtual void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);

    // Releases every touch still held in a slot (the slots are shared by all views).
    static void resetTouches();

protected:
    void updateDesignResolutionSize();
    void handleTouchesOfEndOrCancel(int eventCode, int num, const intptr_t ids[], const float xs[],
                                    const float ys[]);
    Vec2 toDesignPoint(float x, float y) const;

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    int _resolutionPolicy = static_cast<int>(ResolutionPolicy::UNSET);
    std::shared_ptr<platform::uikit::KLEAGLView> _eaglView;

    static constexpr int MAX_TOUCHES = 15;
    static Touch* s_touches[MAX_TOUCHES];
    static unsigned int s_indexBitsUsed;
    static std::map<intptr_t, int> s_touchIdReorderMap;
};

} // namespace kiln
