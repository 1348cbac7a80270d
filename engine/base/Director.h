#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace kiln
{

class ActionManager;
class Console;
class EventCustom;
class EventDispatcher;
class GLView;
class LabelAtlas;
class Renderer;
class Scene;
class Scheduler;
class Texture2D;
class TextureCache;

enum class MATRIX_STACK_TYPE : int
{
    MATRIX_STACK_MODELVIEW = 0,
    MATRIX_STACK_PROJECTION = 1,
    MATRIX_STACK_TEXTURE = 2,
};

// The root of the engine at run time: owns the scheduler, the action manager, the event dispatcher,
// the renderer, the texture cache and the console; holds the scenes and runs the main loop.
class Director : public Ref
{
public:
    static const char* EVENT_BEFORE_SET_NEXT_SCENE;
    static const char* EVENT_AFTER_SET_NEXT_SCENE;
    static const char* EVENT_PROJECTION_CHANGED;
    static const char* EVENT_BEFORE_UPDATE;
    static const char* EVENT_AFTER_UPDATE;
    static const char* EVENT_RESET;
    static const char* EVENT_AFTER_VISIT;
    static const char* EVENT_BEFORE_DRAW;
    static const char* EVENT_AFTER_DRAW;

    enum class Projection : int
    {
        _2D = 0,
        _3D = 1,
        CUSTOM = 2,
        DEFAULT = _3D,
    };

    // Where the statistics labels go (see setStatsAnchor).
    enum class StatsAnchor : int
    {
        BOTTOM_LEFT = 0,
        BOTTOM_CENTER,
        BOTTOM_RIGHT,
        MIDDLE_LEFT,
        MIDDLE_CENTER,
        MIDDLE_RIGHT,
        TOP_LEFT,
        TOP_CENTER,
        TOP_RIGHT,
    };

    enum class SetIntervalReason : int
    {
        BY_GAME = 0,
        BY_ENGINE = 1,
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using ExitHandler = std::function<void(int)>;
    // Makes the glyph texture of the statistics labels in the cache under the key; null when the glyph
    // image cannot be decoded.
    using StatsTextureMaker = std::function<Texture2D*(TextureCache*, const std::string& key)>;

    // The projection a "kiln.gl.projection" text selects: "2d", "3d" or "custom"; anything else 3D.
    static Projection projectionFromText(std::string_view text);
    // The frame interval for a "kiln.fps" value: 1 / fps (60 frames per second for 0, less or no number).
    static float animationIntervalFromRate(double fps);

    static Director* getInstance();
    static bool hasInstance() { return s_sharedDirector != nullptr; }

    // The monotonic clock of the frame deltas (default: the steady clock). Tests drive it by hand.
    static void setClock(Clock clock);
    static std::chrono::steady_clock::time_point now();
    // Ending the process goes through this handler (default: std::exit). Returns the previous one.
    static ExitHandler setExitHandler(ExitHandler handler);
    // Maker of the statistics glyph texture (default, and restored by null: makeStatsTexture, which
    // decodes the glyph image the program carries).
    static void setStatsTextureMaker(StatsTextureMaker maker);

    // Purges and destroys the director if one exists (the exit handler is called, as on a purge).
    static void destroyInstance();

    ~Director() override;

    bool init();

    virtual void startAnimation(SetIntervalReason reason);
    void startAnimation() { startAnimation(SetIntervalReason::BY_ENGINE); }
    virtual void setAnimationInterval(float interval, SetIntervalReason reason);
    void setAnimationInterval(float interval) { setAnimationInterval(interval, SetIntervalReason::BY_GAME); }

    void setGLView(GLView* glView);
    GLView* getOpenGLView() const { return _glView; }
    // Shows or hides the on-screen keyboard through the view (nothing without one); for the layers
    // below the view, such as text fields.
    void setKeyboardShown(bool shown);

    void end();
    void mainLoop(float dt);
    void mainLoop();
    void drawScene();

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void setNextScene();
    Scene* getRunningScene() const { return _runningScene; }
    Scene* getNextScene() const { return _nextScene; }
    size_t getSceneStackSize() const { return _scenesStack.size(); }

    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void stopAnimation();
    bool isAnimationInvalid() const { return _invalid; }

    void purgeCachedData();
    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return _contentScaleFactor; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    Renderer* getRenderer() const { return _renderer; }
    TextureCache* getTextureCache() const { return _textureCache; }
    Console* getConsole() const { return _console; }
    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    float getAnimationInterval() const { return _animationInterval; }
    float getFrameRate() const { return _frameRate; }
    const Color4F& getClearColor() const { return _clearColor; }

    // Matrix stacks.
    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    size_t getMatrixStackSize(MATRIX_STACK_TYPE type) const;
    void initMatrixStack();
    void resetMatrixStack() { initMatrixStack(); }

    // Projection and sizes.
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    float getZEye() const;
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getSafeAreaRect() const;
    Vec2 convertToGL(const Vec2& point) const;

    // Called by the view when its design resolution was recomputed.
    void onViewDesignResolutionChanged(GLView* view);

    // Frame statistics.
    void setStatsDisplay(bool displayStats) { _displayStats = displayStats; }
    bool isDisplayStats() const { return _displayStats; }
    void setStatsAnchor(StatsAnchor anchor = StatsAnchor::BOTTOM_LEFT);
    LabelAtlas* getFPSLabel() const { return _FPSLabel; }
    LabelAtlas* getDrawnBatchesLabel() const { return _drawnBatchesLabel; }
    LabelAtlas* getDrawnVerticesLabel() const { return _drawnVerticesLabel; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }

protected:
    Director();

    void purgeDirector();
    void showStats();
    void createStatsLabel();
    void calculateDeltaTime();
    void setDefaultValues();
    void dispatchDirectorEvent(EventCustom* event);

    static Director* s_sharedDirector;

    bool _purgeDirectorInNextLoop = false;
    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<Mat4> _projectionMatrixStack;
    std::vector<Mat4> _textureMatrixStack;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    EventCustom* _eventProjectionChanged = nullptr;
    EventCustom* _eventBeforeDraw = nullptr;
    EventCustom* _eventAfterDraw = nullptr;
    EventCustom* _eventAfterVisit = nullptr;
    EventCustom* _eventBeforeUpdate = nullptr;
    EventCustom* _eventAfterUpdate = nullptr;
    EventCustom* _eventResetDirector = nullptr;
    EventCustom* _beforeSetNextScene = nullptr;
    EventCustom* _afterSetNextScene = nullptr;
    float _deltaTime = 0.0f;
    bool _deltaTimePassedByCaller = false;
    GLView* _glView = nullptr;
    TextureCache* _textureCache = nullptr;
    float _animationInterval = 0.0f;
    float _oldAnimationInterval = 0.0f;
    bool _displayStats = false;
    float _accumDt = 0.0f;
    float _frameRate = 0.0f;
    LabelAtlas* _FPSLabel = nullptr;
    LabelAtlas* _drawnBatchesLabel = nullptr;
    LabelAtlas* _drawnVerticesLabel = nullptr;
    unsigned int _frames = 0;
    float _secondsPerFrame = 1.0f;
    bool _paused = false;
    unsigned int _totalFrames = 0;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    bool _sendCleanupToScene = false;
    std::vector<Scene*> _scenesStack;
    std::chrono::steady_clock::time_point _lastUpdate;
    bool _nextDeltaTimeZero = false;
    Projection _projection = Projection::DEFAULT;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    Renderer* _renderer = nullptr;
    Color4F _clearColor = Color4F(0, 0, 0, 1);
    Console* _console = nullptr;
    bool _isStatusLabelUpdated = true;
    bool _invalid = false;
};

} // namespace kiln
