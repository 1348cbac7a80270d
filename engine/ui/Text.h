#pragma once

#include <string>

#include "engine/2d/LabelLayout.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace kiln
{
class Label;
class Sprite;
} // namespace kiln

namespace kiln::ui
{

// A widget showing text with a TrueType font file or a system font through one label, its renderer (a
// protected child). The label is fitted to the widget lazily, before the next draw: scaled to the
// widget's size unless the widget takes the label's own size. Main thread only.
class Text : public Widget, public BlendProtocol
{
public:
    enum class Type : int
    {
        SYSTEM = 0,
        TTF = 1,
    };

    [[nodiscard]] static Text* create();
    // The widget with the text, a font file or system font name, and the size; null on failure.
    [[nodiscard]] static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    std::string getDescription() const override { return "Label"; }

    // Nothing when the label shows the text already.
    void setString(const std::string& text);
    const std::string& getString() const;
    // Characters, not bytes.
    int getStringLength() const;
    // The label's sprite for the letter (null where the label has none).
    Sprite* getLetter(int index);
    // The label's blend function.
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override;

    // An existing file is a TrueType font (at the stored size), anything else a system font name.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    Type getType() const { return _type; }

    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;

    // The label grows by 0.5 in each direction while the widget is pressed.
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }

    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    // The size in pixels; the label's size changes with it.
    void enableOutline(const Color4B& color, int outlineSize = 1);
    // Only with a TrueType font.
    void enableGlow(const Color4B& color);

    // The unwrapped size of the text (the label's own size when ignoring the custom size).
    virtual Size getAutoRenderSize();
    // Text, font name and size; false when the widget cannot be initialised.
    virtual bool init(const std::string& text, const std::string& fontName, float fontSize);
    using Widget::init;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabel() const { return _labelRenderer; }
    // The label's scale in the normal look.
    Vec2 getNormalScale() const { return Vec2(_normalScaleValueX, _normalScaleValueY); }

protected:
    Text() = default;
    ~Text() override = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override {}
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void labelScaleChangedWithSize();
    void refit();

    bool _touchScaleChangeEnabled = false;
    float _normalScaleValueX = 1.f;
    float _normalScaleValueY = 1.f;
    std::string _fontName = "Thonburi";
    float _fontSize = 10.f;
    float _onSelectedScaleOffset = 0.5f;
    Label* _labelRenderer = nullptr; // a protected child
    bool _labelRendererAdaptDirty = true;
    Type _type = Type::SYSTEM;
};

} // namespace kiln::ui
