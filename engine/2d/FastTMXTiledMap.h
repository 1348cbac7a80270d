#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/2d/FastTMXLayer.h"
#include "engine/2d/Node.h"
#include "engine/2d/TMXXMLParser.h"

namespace kiln
{

// A parsed tile map as nodes: one fast layer per visible tile layer that has a tileset (local Z order and
// tag = its index among the visible layers), with the map's size, orientation, object groups and
// properties.
class FastTMXTiledMap : public Node
{
public:
    // Autoreleased, or null when the map cannot be read.
    [[nodiscard]] static FastTMXTiledMap* create(std::string_view tmxFile);
    [[nodiscard]] static FastTMXTiledMap* createWithXML(std::string_view tmxString,
                                                        std::string_view resourcePath);

    std::string getDescription() const override;
    void buildWithMapInfo(TMXMapInfo* mapInfo);

    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    int getMapOrientation() const { return _mapOrientation; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    const ValueMap& getProperties() const { return _properties; }
    const ValueMapIntKey& getTileProperties() const { return _tileProperties; }
    const std::string& getTmxFile() const { return _tmxFile; }

protected:
    FastTMXTiledMap() = default;

    Size _mapSize;
    Size _tileSize;
    int _mapOrientation = TMXMapInfo::OrientationOrtho;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    std::string _tmxFile;
};

} // namespace kiln
