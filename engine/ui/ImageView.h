#pragma once

#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"

namespace kiln::ui
{

class Scale9Sprite;

// A widget showing one image from a file or a named sprite frame, whole or in nine slices. Main thread.
class ImageView : public Widget
{
public:
    // An autoreleased image view without an image; null when `init` fails.
    [[nodiscard]] static ImageView* create();
    // With the image loaded (a failed load is logged and leaves no image).
    [[nodiscard]] static ImageView* create(const std::string& imageFileName,
                                           TextureResType texType = TextureResType::LOCAL);

    std::string getDescription() const override;
    bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType texType);

    // Nothing for an empty name; otherwise the image and its size (see the widget notes).
    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Stored clamped to the image; applied while nine-slice drawing is on.
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    // Refused (true) while nine-slice drawing is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override { return _imageTextureSize; }
    const std::string& getFileName() const { return _textureFile; }
    TextureResType getTextureType() const { return _imageTexType; }
    // Borrowed.
    Scale9Sprite* getImageRenderer() const { return _imageRenderer; }

protected:
    ImageView() = default;

    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void setupTexture();

    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    Scale9Sprite* _imageRenderer = nullptr;
    TextureResType _imageTexType = TextureResType::LOCAL;
    Size _imageTextureSize;
    bool _imageRendererAdaptDirty = true;
    std::string _textureFile;
};

} // namespace kiln::ui
