#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace kilnstudio
{

// "SingleNode": a plain node with the common node options.
class SingleNodeReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static SingleNodeReader* getInstance();
    static kiln::Ref* createInstance();

    SingleNodeReader() = default;
    ~SingleNodeReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

// "Sprite": an image file or a sprite-sheet frame, with blend function, colour and flips.
class SpriteReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static SpriteReader* getInstance();
    static kiln::Ref* createInstance();

    SpriteReader() = default;
    ~SpriteReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The node must be a sprite.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;
};

} // namespace kilnstudio
