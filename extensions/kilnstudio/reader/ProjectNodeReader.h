#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace kilnstudio
{

// "ProjectNode": a node that embeds another layout file. The loader builds the embedded document itself
// and uses this reader for the options table and the common node options only. Not registered by name.
class ProjectNodeReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static ProjectNodeReader* getInstance();

    ProjectNodeReader() = default;
    ~ProjectNodeReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The common node options of a ProjectNodeOption table, on the embedded document's root.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    // Always null: the loader builds project nodes.
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
