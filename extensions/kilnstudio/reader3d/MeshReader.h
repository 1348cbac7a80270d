#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/schema/Readers3D_generated.h"

namespace kilnstudio
{

// "MeshReader": a mesh renderer from a model file (an empty one when the file is not there), optionally
// playing the model's animation forever, with flipped-face culling and a light mask.
class MeshReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static MeshReader* getInstance();
    static kiln::Ref* createInstance();

    MeshReader() = default;
    ~MeshReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The animation, colour, culling and light mask on a mesh renderer, then the 3D node options; a node
    // of another kind takes the 3D node options only.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
