#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace kiln
{
class Label;
}

namespace kiln::ui
{

// A widget showing text with a bitmap font (a ".fnt" file) through one label, its renderer (a protected
// child), fitted lazily before the next draw. Main thread only.
class TextBMFont : public Widget
{
public:
    [[nodiscard]] static TextBMFont* create();
    // The widget with its text and font; null on failure.
    [[nodiscard]] static TextBMFont* create(const std::string& text, const std::string& fntFile);

    std::string getDescription() const override { return "TextBMFont"; }

    // An empty name is ignored; the font keeps its own size.
    void setFntFile(const std::string& fileName);
    const std::string& getFntFile() const { return _fntFileName; }
    // Nothing when the label shows the text already.
    void setString(const std::string& value);
    const std::string& getString() const;
    int getStringLength() const;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabel() const { return _labelBMFontRenderer; }

protected:
    TextBMFont() = default;
    ~TextBMFont() override = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void labelBMFontScaleChangedWithSize();

    Label* _labelBMFontRenderer = nullptr; // a protected child
    std::string _fntFileName;
    std::string _stringValue;
    bool _labelBMFontRendererAdaptDirty = true;
};

} // namespace kiln::ui
