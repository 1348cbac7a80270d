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

    // The XML form of the element as the reader's options table.
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;

protected:
    const char* readerName() const override { return "ButtonReader"; }
};

} // namespace kilnstudio
