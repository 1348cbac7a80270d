#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace kilnstudio
{

// "SpineSkeleton": a Spine skeleton node playing one animation on track 0, with the skin named, its data
// shared through SpineSkeletonDataCache. Data that cannot be loaded gives null.
class SpineSkeletonReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static SpineSkeletonReader* getInstance();
    static kiln::Ref* createInstance();

    SpineSkeletonReader() = default;
    ~SpineSkeletonReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // Nodes are built, not configured: the given node is left as it is.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    // The built node, or null.
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // Stores the node the options build (autoreleased, the common options applied, then their scale,
    // colour and opacity once more) in `*node`; stores nothing when none is built.
    virtual void buildFromOptions(kiln::Node** node, const flatbuffers::Table* options);
};

} // namespace kilnstudio
