#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Widget.h"

namespace kiln
{
class Label;
}

namespace kiln::ui
{

class Scale9Sprite;

// The push button: one of three images by press state (normal, pressed, disabled), an optional title,
// optional nine-slice images and a zoom while pressed. Without a pressed image the normal image zooms at
// once; without a disabled image the normal image turns grey. Main thread only.
class Button : public Widget
{
public:
    // An autoreleased button without images; null when `init` fails.
    [[nodiscard]] static Button* create();
    [[nodiscard]] static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                                        const std::string& disableImage = "",
                                        TextureResType texType = TextureResType::LOCAL);

    std::string getDescription() const override;
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage,
                      const std::string& disableImage, TextureResType texType);

    // ---- Images ---------------------------------------------------------------------------------------

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    float getZoomScale() const { return _zoomScale; }
    virtual Size getNormalTextureSize() const { return _normalTextureSize; }
    // Borrowed renderers.
    Scale9Sprite* getRendererNormal() const { return _buttonNormalRenderer; }
    Scale9Sprite* getRendererClicked() const { return _buttonClickedRenderer; }
    Scale9Sprite* getRendererDisabled() const { return _buttonDisabledRenderer; }

    // ---- Title ----------------------------------------------------------------------------------------

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    // -1 without a title.
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // A font file (".fnt" in any case: bitmap font, else TrueType) when one exists, else a system font.
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    // Borrowed: the title, or null before the first title operation.
    Label* getTitleRenderer() const { return _titleRenderer; }
    virtual void updateTitleLocation();
    virtual void createTitleRenderer();

    // ---- Sizes ----------------------------------------------------------------------------------------

    virtual Size getNormalSize() const;
    // Refused (true) while nine-slice scaling is on.
    void ignoreContentAdaptWithSize(bool ignore) override;
    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;

protected:
    Button();

    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // The content size after a title change.
    void updateContentSize();
    // Steps after an image load (or copy) of the normal renderer.
    void setupNormalTexture(bool textureLoaded);
    void setupPressedTexture(bool textureLoaded);
    void setupDisabledTexture(bool textureLoaded);
    static void loadInto(Scale9Sprite* renderer, const std::string& name, TextureResType texType);

    Scale9Sprite* _buttonNormalRenderer = nullptr;
    Scale9Sprite* _buttonClickedRenderer = nullptr;
    Scale9Sprite* _buttonDisabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    float _zoomScale = 0.1f;
    bool _prevIgnoreSize = true;
    bool _scale9Enabled = false;
    bool _pressedActionEnabled = false;
    Rect _capInsetsNormal;
    Rect _capInsetsPressed;
    Rect _capInsetsDisabled;
    Size _normalTextureSize;
    Size _pressedTextureSize;
    Size _disabledTextureSize;
    bool _normalTextureLoaded = false;
    bool _pressedTextureLoaded = false;
    bool _disabledTextureLoaded = false;
    bool _normalTextureAdaptDirty = true;
    bool _pressedTextureAdaptDirty = true;
    bool _disabledTextureAdaptDirty = true;
    std::string _normalFileName;
    std::string _clickedFileName;
    std::string _disabledFileName;
    TextureResType _normalTexType = TextureResType::LOCAL;
    TextureResType _pressedTexType = TextureResType::LOCAL;
    TextureResType _disabledTexType = TextureResType::LOCAL;
    std::string _fontName;
};

} // namespace kiln::ui
