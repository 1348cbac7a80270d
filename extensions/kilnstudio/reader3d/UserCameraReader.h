#pragma once

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"
#include "extensions/kilnstudio/schema/Readers3D_generated.h"

namespace kilnstudio
{

// "UserCameraReader": a perspective camera with its flag and a sky-box background: its own when all six
// faces are there, else the current sky box of the layout's game node.
class UserCameraReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static UserCameraReader* getInstance();
    static kiln::Ref* createInstance();

    UserCameraReader() = default;
    ~UserCameraReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The flag, the 3D node options and the background on a camera; other nodes take the 3D node options.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    // The field of view, clip planes and the window's aspect (1 for an empty window).
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // The camera flag of a "UserCameraFlagMode" text ("DEFAULT", "USER1" ... "USER4"); 0 for any other.
    static int cameraFlagFromName(std::string_view name);
};

} // namespace kilnstudio
