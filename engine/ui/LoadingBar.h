#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"

namespace kiln::ui
{

class Scale9Sprite;

// A horizontal progress bar: one image shown over a percentage of the bar's length, from the left or
// from the right. Without nine-slice scaling the image is cut by narrowing its texture rectangle; with it
// the image is resized. Main thread only.
class LoadingBar : public Widget
{
public:
    enum class Direction
    {
        LEFT = 0,
        RIGHT = 1,
    };

    // An autoreleased full bar without an image; null when `init` fails.
    [[nodiscard]] static LoadingBar* create();

    std::string getDescription() const override;

    // Nothing for an empty name.
    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // Refused (true) while nine-slice scaling is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return _barRendererTextureSize; }
    float getTotalLength() const { return _totalLength; }
    // Borrowed.
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }

protected:
    LoadingBar() = default;

    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void setupTexture();
    void barRendererScaleChangedWithSize();
    void updateProgressBar();
    void restoreFullRect();

    Direction _direction = Direction::LEFT;
    float _percent = 100.0f;
    float _totalLength = 0.0f;
    Scale9Sprite* _barRenderer = nullptr;
    TextureResType _renderBarTexType = TextureResType::LOCAL;
    Size _barRendererTextureSize;
    Rect _originalRect;
    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    bool _barRendererAdaptDirty = true;
    std::string _textureFile;
};

} // namespace kiln::ui
