#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/schema/Readers3D_generated.h"

namespace kilnstudio
{

// "Node3DReader": the 3D transform and camera mask of a plain node. Its table, Node3DOption, is the first
// field of every other 3D reader's table, and its application the first step of theirs.
class Node3DReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static Node3DReader* getInstance();
    static kiln::Ref* createInstance();

    Node3DReader() = default;
    ~Node3DReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // Position, rotation in degrees and scale when present, the camera mask's low 16 bits (0 when
    // absent) on the node and its children, then the common node options.
    static void applyNode3DOptions(kiln::Node* node, const schema::Node3DOption* options);

    // The XML object element's 3D base part (common options, anchor and size zero, no rotation, flip or
    // Z order) and node part ("Position3D", "Rotation3D", "Scale3D", "CameraFlagMode").
    static flatbuffers::Offset<schema::Node3DOption>
    createNode3DOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder);
    static flatbuffers::Offset<schema::CommonNodeOption>
    createCommon3DOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder& builder);
};

// The bit of a light flag name "LIGHT0" to "LIGHT12"; 0 for any other text.
int lightFlagFromName(std::string_view name);

} // namespace kilnstudio
