#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace kiln
{
class Label;
}

namespace kiln::ui
{

// A widget showing text with a character map (an image cut into equal cells, one per character code)
// through one label, its renderer (a protected child), fitted lazily before the next draw. Main thread
// only.
class TextAtlas : public Widget
{
public:
    [[nodiscard]] static TextAtlas* create();
    // The widget with its text and map; null on failure.
    [[nodiscard]] static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile,
                                           int itemWidth, int itemHeight, const std::string& startCharMap);

    std::string getDescription() const override { return "TextAtlas"; }

    // The map's first cell is the character code of the first byte of `startCharMap` (0 when empty).
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                     int itemHeight, const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const;
    int getStringLength() const;

    Node* getVirtualRenderer() override;
    Size getVirtualRendererSize() const override;
    Label* getLabel() const { return _labelAtlasRenderer; }

protected:
    TextAtlas() = default;
    ~TextAtlas() override = default;

    void initRenderer() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void labelAtlasScaleChangedWithSize();

    Label* _labelAtlasRenderer = nullptr; // a protected child
    std::string _stringValue;
    std::string _charMapFileName;
    int _itemWidth = 0;
    int _itemHeight = 0;
    std::string _startCharMap;
    bool _labelAtlasRendererAdaptDirty = true;
};

} // namespace kiln::ui
