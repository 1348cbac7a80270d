#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/schema/Common_generated.h"

namespace kilnstudio
{

// The reader of plain nodes ("Node") and the owner of the common node options, which every reader of a
// non-widget node applies with `applyOptions`. One shared instance, never freed.
class NodeReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static NodeReader* getInstance();
    // The object factory's creation function: the shared instance.
    static kiln::Ref* createInstance();

    NodeReader() = default;
    ~NodeReader() override = default;

    // The XML form as a CommonNodeOption table; a null offset without a builder.
    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The options are a CommonNodeOption table; works on any node.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // The common options of a verified table: absent fields read as their defaults.
    static void applyCommonOptions(kiln::Node* node, const schema::CommonNodeOption* options);
    // The layout rules of a node inside its parent, on the node's layout component.
    static void applyLayoutComponent(kiln::Node* node, const schema::LayoutComponentOption* layout);
    // A new extension-data component with the custom property and action tag, replacing the node's.
    static void replaceExtensionData(kiln::Node* node, const schema::CommonNodeOption* options);

    // The common options of an XML object element with its layout component; the widget form also
    // writes the callback type and name. Both cascade flags are written when false, so that they survive.
    static flatbuffers::Offset<schema::CommonNodeOption>
    createCommonOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder,
                               bool widgetForm = false);
};

// The refusal of an XML conversion, which comes with the 1.x and XML forms.
flatbuffers::Offset<flatbuffers::Table> refuseXmlConversion(const char* readerName);

} // namespace kilnstudio
