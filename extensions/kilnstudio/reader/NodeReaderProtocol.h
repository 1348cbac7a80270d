#pragma once

#include <flatbuffers/flatbuffers.h>

namespace kiln
{
class Node;
}

namespace pugi
{
class xml_node;
}

namespace kilnstudio
{

// What the layout loader asks of a node reader: create a configured node from the reader's options
// table, or configure an existing one. Tables are those of the document being loaded (OptionsDocument).
class NodeReaderProtocol
{
public:
    NodeReaderProtocol() = default;
    NodeReaderProtocol(const NodeReaderProtocol&) = delete;
    NodeReaderProtocol& operator=(const NodeReaderProtocol&) = delete;
    virtual ~NodeReaderProtocol() = default;

    // Called with a tree entry's non-empty custom class name before the node is created.
    virtual void setCustomClassName(const char* /*className*/) {}
    // The options table of the editor's XML description, written into the builder.
    virtual flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) = 0;
    virtual void applyOptions(kiln::Node* node, const flatbuffers::Table* options) = 0;
    // Autoreleased, or null when nothing could be built.
    [[nodiscard]] virtual kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) = 0;
};

} // namespace kilnstudio
