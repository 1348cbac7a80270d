/*
 * Turns a parsed tile map into a node tree. Both factories parse first, return null if that fails,
 * then pass the result to buildWithMapInfo, which copies the map-wide data and adds the layer
 * nodes as children. The factory's own reference to the parse result ends when it returns.
 */
#include "engine/2d/FastTMXTiledMap.h"

#include <algorithm>

#include "engine/base/StringUtils.h"

namespace kiln
{

namespace
{

// The last tileset (searching from the end) whose first gid some cell of the layer reaches.
TMXTilesetInfo* tilesetForLayer(TMXMapInfo* mapInfo, const TMXLayerInfo* layer)
{
    if (!layer->_tiles)
        return nullptr;
    std::uint32_t highest = 0;
    // The mask drops the flip bits, which would otherwise inflate a flipped tile's gid.
    for (std::size_t cell = 0; cell < layer->_tileCount; ++cell)
        highest = std::max(highest, layer->_tiles.get()[cell] & kTMXFlippedMask);
    if (highest == 0)
        return nullptr;
    // Relies on ascending first gids: with 1 and 101, a highest gid of 150 picks the second
    // tileset, 60 the first.
    for (std::size_t i = mapInfo->_tilesets.size(); i-- > 0;)
    {
        TMXTilesetInfo* tileset = mapInfo->_tilesets.at(i);
        if (tileset != nullptr && highest >= static_cast<std::uint32_t>(tileset->_firstGid))
            return tileset;
    }
    return nullptr;
}

} // namespace

FastTMXTiledMap* FastTMXTiledMap::create(std::string_view tmxFile)
{
    RefPtr<TMXMapInfo> info(TMXMapInfo::create(tmxFile));
    if (!info)
        return nullptr;
    auto* map = new FastTMXTiledMap();
    // The build only grows the size, so it starts from zero.
    map->setContentSize(Size::ZERO);
    map->buildWithMapInfo(info.get());
    map->_tmxFile = std::string(tmxFile);
    map->autorelease();
    return map;
}

FastTMXTiledMap* FastTMXTiledMap::createWithXML(std::string_view tmxString, std::string_view resourcePath)
{
    RefPtr<TMXMapInfo> info(TMXMapInfo::createWithXML(tmxString, resourcePath));
    if (!info)
        return nullptr;
    auto* map = new FastTMXTiledMap();
    map->setContentSize(Size::ZERO);
    map->buildWithMapInfo(info.get());
    map->autorelease();
    return map;
}

std::string FastTMXTiledMap::getDescription() const
{
    return StringUtils::format("<FastTMXTiledMap | Tag = %d, Layers = %d", _tag,
                               static_cast<int>(_children.size()));
}

void FastTMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo)
{
    _mapSize = mapInfo->_mapSize;
    _tileSize = mapInfo->_tileSize;
    _mapOrientation = mapInfo->_orientation;
    _objectGroups = mapInfo->_objectGroups;
    _properties = mapInfo->_properties;
    _tileProperties = mapInfo->_tileProperties;

    int index = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->_layers)
    {
        if (!layerInfo->_visible)
            continue;
        // The tileset is chosen first because creating the layer takes over the tile array scanned
        // here.
        if (TMXTilesetInfo* tileset = tilesetForLayer(mapInfo, layerInfo))
            if (FastTMXLayer* layer = FastTMXLayer::create(tileset, layerInfo, mapInfo))
            {
                layer->setupTiles();
                addChild(layer, index, index);
                const Size& size = layer->getContentSize();
                // Width and height grow separately: 320x100 and 200x240 give 320x240.
                setContentSize(Size(std::max(_contentSize.width, size.width),
                                    std::max(_contentSize.height, size.height)));
            }
        // Advances even when no layer was added, so visible, empty, visible yields tags 0 and 2;
        // hidden layers use no index.
        ++index;
    }
}

} // namespace kiln
