#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/schema/Readers3D_generated.h"

namespace kilnstudio
{

// "Particle3DReader": a particle-universe system compiled from a script (an empty one when the file is
// not there), with the 3D node options, returned running.
class Particle3DReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static Particle3DReader* getInstance();
    static kiln::Ref* createInstance();

    Particle3DReader() = default;
    ~Particle3DReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The 3D node options.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
