#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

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

// Bit counts of the drawing surface and its sample count, shared by every view; the three flags are
// not read on this platform.
struct GLContextAttrs
{
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
    bool visible = true;
    bool decorated = true;
    bool vsync = false;
};

// The engine's view: frame size in pixels, design resolution in points with its policy, scales and
// viewport; turns platform touches into touch events for the director's dispatcher. This base is a
// headless view: presenting and input polling do nothing (GLViewImpl is the platform's view).
class GLView : public Ref
{
public:
    GLView() = default;
    ~GLView() override = default;

    // Replaced as a whole; read when the platform view is made.
    static void setGLContextAttrs(const GLContextAttrs& attrs) { s_glContextAttrs = attrs; }
    static const GLContextAttrs& getGLContextAttrs() { return s_glContextAttrs; }

    virtual void end() {}
    virtual bool isReady() { return true; }
    virtual void swapBuffers() {}
    virtual void setIMEKeyboardState(bool) {}
    // A desktop window's close request; a phone's view is never closed this way.
    virtual bool windowShouldClose() { return false; }
    virtual void pollInputEvents() {}

    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);

    // Desktop window hooks: a phone's view has no zoomed frame and no cursor.
    virtual void setFrameZoomFactor(float) {}
    virtual float getFrameZoomFactor() const { return 1.0f; }
    virtual void setCursorVisible(bool) {}
    virtual bool isCursorVisible() const { return true; }

    virtual bool setContentScaleFactor(float) { return false; }
    virtual float getContentScaleFactor() const { return 1.0f; }
    virtual bool isRetinaDisplay() const { return false; }
    // The platform view (borrowed); null for this base.
    virtual void* getEAGLView() const { return nullptr; }

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual Rect getSafeAreaRect() const { return getVisibleRect(); }

    // Ignored when width or height is 0.
    virtual void setDesignResolutionSize(float width, float height, int resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    int getResolutionPolicy() const { return _resolutionPolicy; }

    // The cameras' default viewport, from design points to surface pixels (truncated).
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    // The renderer's scissor rectangle, from design points to surface pixels (truncated).
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled() const;
    // The renderer's scissor rectangle in design points.
    virtual Rect getScissorRect() const;
    virtual void setViewName(const std::string& viewName) { _viewName = viewName; }
    const std::string& getViewName() const { return _viewName; }
    const Rect& getViewportRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    void renderScene(Scene* scene, Renderer* renderer);

    // Parallel arrays of platform ids and positions in surface pixels (origin at the top left).
    virtual void handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[],
                                   const float fs[], const float ms[]);
    virtual void handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int num, const intptr_t ids[], const float xs[], const float ys[]);

    // A desktop window's icon: a phone's view has none.
    virtual void setIcon(const std::string&) {}
    virtual void setDefaultIcon() {}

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

    inline static GLContextAttrs s_glContextAttrs;

    static constexpr int MAX_TOUCHES = 15;
    static Touch* s_touches[MAX_TOUCHES];
    static unsigned int s_indexBitsUsed;
    static std::map<intptr_t, int> s_touchIdReorderMap;
};

} // namespace kiln
