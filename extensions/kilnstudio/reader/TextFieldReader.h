#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace kilnstudio
{

// "TextField": placeholder, text, font, length limit and password mode of a text-field widget, which
// always keeps the size of its layout node.
class TextFieldReader : public WidgetReader
{
public:
    static TextFieldReader* getInstance();
    static kiln::Ref* createInstance();

    TextFieldReader() = default;
    ~TextFieldReader() override = default;

    void applyJsonProperties(kiln::ui::Widget* widget, const rapidjson::Value& options) override;
    void applyBinaryProperties(kiln::ui::Widget* widget, BinaryJsonDocument* document,
                               BinaryJsonNode* options) override;
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // A TextFieldOption table on any text-field widget.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    const char* readerName() const override { return "TextFieldReader"; }
};

// "TextFieldEx": the extended text field (a plain node with keyboard input), built from its table.
class TextFieldExReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static TextFieldExReader* getInstance();
    static kiln::Ref* createInstance();

    TextFieldExReader() = default;
    ~TextFieldExReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // Creates the field into `node` (whatever it held), or null.
    virtual void buildFromOptions(kiln::Node*& node, const flatbuffers::Table* options);
    // The field is made from its table, so an existing node is left untouched.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
