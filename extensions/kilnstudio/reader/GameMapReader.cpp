#include "extensions/kilnstudio/reader/GameMapReader.h"

#include <algorithm>
#include <cstdint>

#include <pugixml.hpp>

#include "engine/2d/FastTMXTiledMap.h"
#include "engine/2d/Label.h"
#include "engine/2d/TMXXMLParser.h"
#include "extensions/kilnstudio/reader/NodeReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/SceneNodeXml.h"
#include "extensions/kilnstudio/schema/SceneNodes_generated.h"

namespace kilnstudio
{

namespace
{
// The three high bits of a cell are its flip flags.
constexpr std::uint32_t GidMask = 0x1FFFFFFFu;

bool layerUsesTileSet(const kiln::TMXLayerInfo& layer, const kiln::TMXMapInfo& map)
{
    if (map._tilesets.empty())
        return false;
    const long long cells = std::min<long long>(layer.cellCount(), static_cast<long long>(layer._tileCount));
    const std::uint32_t* tiles = layer._tiles.get();
    for (long long index = 0; tiles != nullptr && index < cells; ++index)
    {
        const std::uint32_t gid = tiles[index] & GidMask;
        if (gid == 0)
            continue;
        for (const kiln::TMXTilesetInfo* tileset : map._tilesets)
        {
            if (tileset->_firstGid >= 0 && gid >= static_cast<std::uint32_t>(tileset->_firstGid))
                return true;
        }
    }
    return false;
}
} // namespace

GameMapReader* GameMapReader::getInstance()
{
    static auto* instance = new GameMapReader();
    return instance;
}

kiln::Ref* GameMapReader::createInstance()
{
    return getInstance();
}

flatbuffers::Offset<flatbuffers::Table>
GameMapReader::createOptionsFromXml(const pugi::xml_node& objectData, flatbuffers::FlatBufferBuilder* builder)
{
    const auto nodeOptions = NodeReader::getInstance()->createOptionsFromXml(objectData, builder);
    const auto fileNameData = fileResourceFromXml(objectData, builder);
    const auto table = schema::CreateGameMapOption(
        *builder, flatbuffers::Offset<schema::CommonNodeOption>(nodeOptions.o), fileNameData);
    return flatbuffers::Offset<flatbuffers::Table>(table.o);
}

void GameMapReader::applyOptions(kiln::Node* node, const flatbuffers::Table* options)
{
    if (node == nullptr)
        return;
    if (const auto* option = OptionsDocument::view<schema::GameMapOption>(options, "GameMapOption"))
        NodeReader::applyCommonOptions(node, option->nodeOptions());
}

bool GameMapReader::findLayerWithoutTiles(const kiln::TMXMapInfo& map, std::string& layerName)
{
    if (map._layers.empty())
    {
        layerName.clear();
        return true;
    }
    for (const kiln::TMXLayerInfo* layer : map._layers)
    {
        if (layer->_visible && !layerUsesTileSet(*layer, map))
        {
            layerName = layer->_name;
            return true;
        }
    }
    return false;
}

kiln::Node* GameMapReader::createNodeFromOptions(const flatbuffers::Table* options)
{
    if (OptionsDocument::refuses<schema::GameMapOption>(options, "GameMapOption"))
        return nullptr;
    const auto* option = OptionsDocument::view<schema::GameMapOption>(options, "GameMapOption");
    const Resource file(option != nullptr ? option->fileNameData() : nullptr);
    if (file.type != 0 || !fileExists(file.path))
    {
        kiln::Node* node = kiln::Node::create();
        if (node != nullptr)
            applyOptions(node, options);
        return node;
    }

    kiln::TMXMapInfo* info = kiln::TMXMapInfo::create(file.path);
    if (info == nullptr)
        return nullptr;
    std::string layerName;
    if (findLayerWithoutTiles(*info, layerName))
    {
        kiln::Node* node = kiln::Node::create();
        if (node == nullptr)
            return nullptr;
        applyOptions(node, options);
        kiln::Label* label = kiln::Label::create();
        if (label != nullptr)
        {
            label->setString(gidErrorText(layerName));
            node->setScale(1.0f);
            node->addChild(label);
        }
        return node;
    }

    kiln::FastTMXTiledMap* map = kiln::FastTMXTiledMap::create(file.path);
    if (map == nullptr)
        return nullptr;
    // The size the map file gives wins over the stored one.
    const kiln::Size fileSize = map->getContentSize();
    applyOptions(map, options);
    map->setContentSize(fileSize);
    return map;
}

} // namespace kilnstudio
