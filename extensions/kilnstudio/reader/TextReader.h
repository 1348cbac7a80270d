#pragma once

#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace kiln
{
class Node;
}

namespace kilnstudio
{

// "Text" (the editor's "Label" and "TextArea"): font, size, text area, alignment, effects, the stored or
// localized text and the letter styles. The node colour of the layout colours the letters.
class TextReader : public WidgetReader
{
public:
    static TextReader* getInstance();
    static kiln::Ref* createInstance();

    TextReader() = default;
    ~TextReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // A TextOption table on any text widget, the common widget options included.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "TextReader"; }
};

// "TextBMFont" (the editor's "LabelBMFont"): a bitmap-font text; its size follows its label.
class TextBMFontReader : public WidgetReader
{
public:
    static TextBMFontReader* getInstance();
    static kiln::Ref* createInstance();

    TextBMFontReader() = default;
    ~TextBMFontReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "TextBMFontReader"; }
};

// "RichText": a rich text made from the markup stored in the layout, then the common widget options.
class RichTextReader : public WidgetReader
{
public:
    static RichTextReader* getInstance();
    static kiln::Ref* createInstance();

    RichTextReader() = default;
    ~RichTextReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // Creates the rich text into `node` (whatever it held); null when the markup cannot be parsed.
    virtual void buildFromOptions(kiln::Node*& node, const flatbuffers::Table* options);
    // A rich text is made from its markup, so an existing node is left untouched.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "RichTextReader"; }
};

} // namespace kilnstudio
