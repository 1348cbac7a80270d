#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/schema/Readers3D_generated.h"

namespace kilnstudio
{

// "Light3DReader": a plain node carrying one white light: directional or spot along (0, 0, 1), point or
// spot at the node's origin, or ambient. A type outside 0 to 3 gives the node without a light.
class Light3DReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static Light3DReader* getInstance();
    static kiln::Ref* createInstance();

    Light3DReader() = default;
    ~Light3DReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The 3D node options of the carrying node.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
