#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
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
    GLView* getOpenGLView() const { return _glView.get(); }
    // Shows or hides the on-screen keyboard through the view (nothing without one); for the layers
    // below the view, such as text fields.
    void setKeyboardShown(bool shown);

    void end();
    void mainLoop(float dt);
    void mainLoop();
    void drawScene();
    // While frames are not drawn, each loop runs as drawScene does (the view's input, the scheduler, the
    // change of scene, the visit of the scene, the swap the view paces its frames by) but runs no render
    // command and sends no draw event: time passes without paying for pixels. Drawn by default.
    void setDrawingFrames(bool drawing) { _drawingFrames = drawing; }
    bool isDrawingFrames() const { return _drawingFrames; }

    // The first scene: runWithScene; every later one: replaceScene (from the next frame). No push or pop.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void setNextScene();
    Scene* getRunningScene() const { return _runningScene.get(); }
    Scene* getNextScene() const { return _nextScene.get(); }
    size_t getSceneStackSize() const { return _scenesStack.size(); }

    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void stopAnimation();
    bool isAnimationInvalid() const { return _invalid; }

    void purgeCachedData();
    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return _contentScaleFactor; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    Renderer* getRenderer() const { return _renderer.get(); }
    TextureCache* getTextureCache() const { return _textureCache.get(); }
    Console* getConsole() const { return _console.get(); }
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
    // pushMatrix then loadMatrix of the model-view stack, as every visit does, without copying the top
    // first; popModelView is popMatrix of that stack.
    void pushModelView(const Mat4& mat) { _modelViewMatrixStack.push_back(mat); }
    void popModelView()
    {
        if (_modelViewMatrixStack.size() > 1)
            _modelViewMatrixStack.pop_back();
    }
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    // Names the projection on top of its stack: equal versions hold equal matrices (a version is never
    // reused), and loading the same matrix again keeps it.
    std::uint64_t getProjectionVersion() const
    {
        return _projectionVersions.empty() ? 0 : _projectionVersions.back();
    }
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
    LabelAtlas* getFPSLabel() const { return _fpsLabel.get(); }
    LabelAtlas* getDrawnBatchesLabel() const { return _drawnBatchesLabel.get(); }
    LabelAtlas* getDrawnVerticesLabel() const { return _drawnVerticesLabel.get(); }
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

    // Members go in reverse declaration order once the destructor's body is done: the statistics labels
    // and the scenes first, then the scheduler, the dispatcher's events, the renderer and the console, the
    // dispatcher, the texture cache and the view. The first member goes last of all.
    struct AfterMembers
    {
        AfterMembers() = default;
        AfterMembers(const AfterMembers&) = delete;
        AfterMembers& operator=(const AfterMembers&) = delete;
        // Tears down the configuration and the object factory, forgets the shared director and ends the
        // process through the exit handler.
        ~AfterMembers();
    };
    AfterMembers _afterMembers;

    RefPtr<GLView> _glView;
    RefPtr<TextureCache> _textureCache;
    RefPtr<EventDispatcher> _eventDispatcher;
    RefPtr<Console> _console;
    std::unique_ptr<Renderer> _renderer;
    RefPtr<EventCustom> _eventResetDirector;
    RefPtr<EventCustom> _eventProjectionChanged;
    RefPtr<EventCustom> _eventAfterVisit;
    RefPtr<EventCustom> _eventBeforeDraw;
    RefPtr<EventCustom> _eventAfterDraw;
    RefPtr<EventCustom> _eventAfterUpdate;
    RefPtr<EventCustom> _eventBeforeUpdate;
    RefPtr<EventCustom> _afterSetNextScene;
    RefPtr<EventCustom> _beforeSetNextScene;
    RefPtr<ActionManager> _actionManager;
    RefPtr<Scheduler> _scheduler;
    std::vector<RefPtr<Scene>> _scenesStack;
    RefPtr<Scene> _nextScene;
    RefPtr<Scene> _runningScene;
    RefPtr<LabelAtlas> _drawnBatchesLabel;
    RefPtr<LabelAtlas> _drawnVerticesLabel;
    RefPtr<LabelAtlas> _fpsLabel;

    bool _purgeDirectorInNextLoop = false;
    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<Mat4> _projectionMatrixStack;
    std::vector<Mat4> _textureMatrixStack;
    std::vector<std::uint64_t> _projectionVersions; // one per projection stack entry
    std::uint64_t _lastProjectionVersion = 0;
    float _deltaTime = 0.0f;
    bool _deltaTimePassedByCaller = false;
    float _animationInterval = 0.0f;
    float _oldAnimationInterval = 0.0f;
    bool _displayStats = false;
    float _accumDt = 0.0f;
    float _frameRate = 0.0f;
    unsigned int _frames = 0;
    float _secondsPerFrame = 1.0f;
    // The statistics of this director: the smoothed time per frame, the last counts shown and where the
    // labels are anchored.
    float _secondsPerFrameSmoothed = 0.0f;
    unsigned int _prevCalls = 0;
    unsigned int _prevVerts = 0;
    Vec2 _statsBasePosition;
    bool _paused = false;
    unsigned int _totalFrames = 0;
    bool _sendCleanupToScene = false;
    std::chrono::steady_clock::time_point _lastUpdate;
    bool _nextDeltaTimeZero = false;
    Projection _projection = Projection::DEFAULT;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    Color4F _clearColor = Color4F(0, 0, 0, 1);
    bool _isStatusLabelUpdated = true;
    bool _invalid = false;
    bool _drawingFrames = true;
};

} // namespace kiln
