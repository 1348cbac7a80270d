#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace kilnstudio
{

// "BoneNode": a bone with its marker length and the blend function it hands to its skins; the common
// node options come last. Its bones and skins are entries of their own, added as children.
class BoneNodeReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static BoneNodeReader* getInstance();
    static kiln::Ref* createInstance();

    BoneNodeReader() = default;
    ~BoneNodeReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // Marker length and blend function of a bone (or skeleton); the common options are not applied here.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

protected:
    // The options applied to a new node of the reader's kind.
    kiln::Node* configure(kiln::Node* node, const flatbuffers::Table* options);
};

// "SkeletonNode": the same table on a skeleton.
class SkeletonNodeReader : public BoneNodeReader
{
public:
    static SkeletonNodeReader* getInstance();
    static kiln::Ref* createInstance();

    SkeletonNodeReader() = default;
    ~SkeletonNodeReader() override = default;

    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
