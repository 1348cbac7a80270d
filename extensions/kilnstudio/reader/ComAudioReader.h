#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace kilnstudio
{

class ComAudio;

// "SimpleAudio": a plain node carrying an audio component. The loader makes the node, asks this reader
// for the component and lets it apply the common node options. Not registered by name.
class ComAudioReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static ComAudioReader* getInstance();

    ComAudioReader() = default;
    ~ComAudioReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The common node options of a ComAudioOption table.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    // Always null: an audio component is not a node.
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // The component (autoreleased): the sound file when the reference is a file of its own (type 0), the
    // loop flag and the name; null when the table fails verification or no component could be made.
    [[nodiscard]] ComAudio* createComAudio(const flatbuffers::Table* options);
};

} // namespace kilnstudio
