#pragma once

#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace kilnstudio
{

// "Button" (the editor's "TextButton"): the three state images, nine-slice, the title with its font,
// colour, effects and letter styles, then the common widget options.
class ButtonReader : public WidgetReader
{
public:
    static ButtonReader* getInstance();
    static kiln::Ref* createInstance();

    ButtonReader() = default;
    ~ButtonReader() override = default;

    // A ButtonOption table on a button (or a button class of the game).
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // ---- 1.x layouts ------------------------------------------------------------------------------------
    // The common widget keys, the three state images (their names kept in a four-entry user-data list
    // with the title font), nine-slice, the title, then the colour keys.
    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;

protected:
    const char* readerName() const override { return "ButtonReader"; }
};

} // namespace kilnstudio
