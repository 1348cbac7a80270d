#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace kilnstudio
{

// "Particle": a 2D quad particle system from a particle property list, its particles grouped with the
// emitter. A list that is not there gives a plain node with the common options; one that exists but
// builds no system gives null.
class ParticleReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static ParticleReader* getInstance();
    static kiln::Ref* createInstance();

    ParticleReader() = default;
    ~ParticleReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The blend function (on a particle system only), then the common node options.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
