/*
 * Declares a widget that turns a horizontal touch position into a whole number and shows it with
 * two bars and a ball. Loading images records their own sizes, and size changes only raise dirty
 * flags; adaptRenderers later fits the bars and sets _barLength. Drawing and touch mapping both
 * work from that length, so neither is meaningful before the first fit. Touches and outside
 * callers change the value through setPercent, which clamps, redraws and reports in that order.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"

namespace kiln::ui
{

// Only pointers are used here, so code that calls methods on the borrowed renderers must include
// Scale9Sprite.h itself.
class Scale9Sprite;

// A horizontal slider: a bar, a progress bar up to the value and a ball that the player drags. The value
// is a whole percent in 0..maximum (100); touches on the ball or the bar set it from the touch's x along
// the bar. A bar of zero length gives 0. Main thread only.
class Slider : public Widget
{
public:
    // The first is sent by setPercent when the value really changes, the others by the touch
    // handlers. A press that moves the ball therefore sends ON_PERCENTAGE_CHANGED before
    // ON_SLIDEBALL_DOWN.
    enum class EventType
    {
        ON_PERCENTAGE_CHANGED = 0,
        ON_SLIDEBALL_DOWN = 1,
        ON_SLIDEBALL_UP = 2,
        ON_SLIDEBALL_CANCEL = 3,
    };
    using SliderCallback = std::function<void(Ref*, EventType)>;

    // An autoreleased slider at 0 % without images; null when `init` fails.
    [[nodiscard]] static Slider* create();

    std::string getDescription() const override;
    bool init() override;

    void loadBarTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    // The one resource type applies to all three names; use the single loaders to mix types.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "",
                              TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    // An empty name means there is no pressed face: the normal ball is enlarged while held.
    void loadSlidBallTexturePressed(const std::string& pressed,
                                    TextureResType texType = TextureResType::LOCAL);
    // An empty name means there is no disabled face: the normal ball is drawn grey.
    void loadSlidBallTextureDisabled(const std::string& disabled,
                                     TextureResType texType = TextureResType::LOCAL);

    // Clamped to 0..maximum; reports a change.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    int getMaxPercent() const { return _maxPercent; }
    // Zero until adaptRenderers has first fitted the bar.
    float getBarLength() const { return _barLength; }
    using Widget::addEventListener;
    // Holds one callback: a new one replaces the old, and an empty one turns reporting through it
    // off. The base overload stays callable through the using line, which this declaration would
    // otherwise hide.
    void addEventListener(const SliderCallback& callback) { _sliderEventCallback = callback; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Added to the ball's scale while it is pressed without a pressed image.
    float getZoomScale() const { return _zoomScale; }

    // On the ball or on the bar.
    bool hitTest(const Vec2& point, const Camera* camera, Vec3* hit) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // Refused (true) while nine-slice scaling is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

    // Borrowed renderers.
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return _progressBarRenderer; }
    Scale9Sprite* getSlidBallNormalRenderer() const { return _slidBallNormalRenderer; }
    Scale9Sprite* getSlidBallPressedRenderer() const { return _slidBallPressedRenderer; }
    Scale9Sprite* getSlidBallDisabledRenderer() const { return _slidBallDisabledRenderer; }
    Node* getSlidBallRenderer() const { return _slidBallRenderer; }

protected:
    Slider();

    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // The percent of a point in scene coordinates; 0 for a bar of zero length.
    int getPercentWithBallPos(const Vec2& point) const;
    // Places the ball and cuts the progress bar for the current _percent and _barLength; call it
    // after either changes.
    void updateVisualSlider();
    void barRendererScaleChangedWithSize();
    void progressBarRendererScaleChangedWithSize();
    void setupBarTexture();
    void setupProgressBarTexture();
    void sendEvent(EventType type);
    static void load(Scale9Sprite* renderer, const std::string& name, TextureResType texType);

    // Null until initRenderer has run; the bars and the ball node are then protected children of
    // the slider.
    Scale9Sprite* _barRenderer = nullptr;
    Scale9Sprite* _progressBarRenderer = nullptr;
    // The image's own size, not the fitted one; it is the divisor when the bar is scaled to the
    // slider.
    Size _barTextureSize;
    Rect _originalBarRect;
    Size _progressBarTextureSize;
    Rect _originalProgressBarRect;
    Scale9Sprite* _slidBallNormalRenderer = nullptr;
    Scale9Sprite* _slidBallPressedRenderer = nullptr;
    Scale9Sprite* _slidBallDisabledRenderer = nullptr;
    Node* _slidBallRenderer = nullptr;
    float _barLength = 0.0f;
    // Stays within 0.._maxPercent, because setPercent is the only writer.
    int _percent = 0;
    int _maxPercent = 100;
    bool _scale9Enabled = false;
    // The last choice accepted by ignoreContentAdaptWithSize, or the model's in a clone; handed on
    // when nine-slice scaling is switched.
    bool _prevIgnoreSize = true;
    float _zoomScale = 0.1f;
    float _sliderBallNormalTextureScaleX = 1.0f;
    float _sliderBallNormalTextureScaleY = 1.0f;
    bool _isSliderBallPressedTextureLoaded = false;
    bool _isSliderBallDisabledTexturedLoaded = false;
    // Passed through restrictCapInsetRect on each nine-slice switch, since insets have to fit the
    // image.
    Rect _capInsetsBarRenderer;
    Rect _capInsetsProgressBarRenderer;
    SliderCallback _sliderEventCallback;
    TextureResType _barTexType = TextureResType::LOCAL;
    TextureResType _progressBarTexType = TextureResType::LOCAL;
    TextureResType _ballNTexType = TextureResType::LOCAL;
    TextureResType _ballPTexType = TextureResType::LOCAL;
    TextureResType _ballDTexType = TextureResType::LOCAL;
    // Both start true, so the first adaptRenderers fits the bars even if no size change came
    // before it.
    bool _barRendererAdaptDirty = true;
    bool _progressBarRendererDirty = true;
    std::string _textureFile;
    std::string _progressBarTextureFile;
    std::string _slidBallNormalTextureFile;
    std::string _slidBallPressedTextureFile;
    std::string _slidBallDisabledTextureFile;
};

} // namespace kiln::ui
