#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "extensions/kilnstudio/reader/NodeReaderProtocol.h"

namespace kiln
{
class TMXMapInfo;
}

namespace kilnstudio
{

// "GameMap": a tile map from a TMX file, after checking that every visible layer uses a tile of the
// map's tile sets. A map that fails the check becomes a plain node holding a label that names the layer;
// a file that is not there gives a plain node with the common options; a file that cannot be parsed or
// built gives null.
class GameMapReader : public kiln::Ref, public NodeReaderProtocol
{
public:
    static GameMapReader* getInstance();
    static kiln::Ref* createInstance();

    GameMapReader() = default;
    ~GameMapReader() override = default;

    flatbuffers::Offset<flatbuffers::Table>
    createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder) override;
    // The common node options only.
    void applyOptions(kiln::Node* node, const flatbuffers::Table* options) override;
    [[nodiscard]] kiln::Node* createNodeFromOptions(const flatbuffers::Table* options) override;

    // The name of the first layer, in file order, that is visible and holds no tile of any tile set; an
    // empty name for a map without layers. False when every layer passes.
    static bool findLayerWithoutTiles(const kiln::TMXMapInfo& map, std::string& layerName);
    // The error label's text for the failing layer.
    static std::string gidErrorText(const std::string& layerName)
    {
        return "Some error of gid are in TMX Layer '" + layerName + "'";
    }
};

} // namespace kilnstudio
