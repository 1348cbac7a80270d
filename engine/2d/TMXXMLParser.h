#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Data.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/platform/SAXParser.h"

namespace kiln
{

// Gids are unsigned 32-bit: the low 29 bits are the tile number, the top three the flip flags.
constexpr std::uint32_t kTMXTileHorizontalFlag = 0x80000000u;
constexpr std::uint32_t kTMXTileVerticalFlag = 0x40000000u;
constexpr std::uint32_t kTMXTileDiagonalFlag = 0x20000000u;
constexpr std::uint32_t kTMXFlippedAll = 0xE0000000u;
constexpr std::uint32_t kTMXFlippedMask = 0x1FFFFFFFu;

// Layers larger than this many cells are refused (their tile data is not decoded).
constexpr long long kTMXMaxLayerCells = 1LL << 24;

// ---- Tile animations ----------------------------------------------------------------------------------

struct TMXTileAnimFrame
{
    std::uint32_t tileId = 0; // gid shown by this frame
    float duration = 0.0f;    // as written (milliseconds in the format)
};

// One animated tile of a tileset: the frames it cycles through, in file order.
class TMXTileAnimInfo : public Ref
{
public:
    // Autoreleased.
    [[nodiscard]] static TMXTileAnimInfo* create(std::uint32_t tileId);

    std::uint32_t _tileId = 0;
    std::vector<TMXTileAnimFrame> _frames;
};

// ---- Records ------------------------------------------------------------------------------------------

// One tile layer. `_tiles` holds exactly `_tileCount` gids, row by row from the top; whoever builds the
// layer node takes the array over by moving it out.
class TMXLayerInfo : public Ref
{
public:
    ValueMap& getProperties() { return _properties; }
    // The number of cells the layer's size describes (0 for empty, negative or refused sizes).
    long long cellCount() const;

    ValueMap _properties;
    std::string _name;
    Size _layerSize;
    MallocPtr<std::uint32_t> _tiles;
    std::size_t _tileCount = 0;
    bool _visible = true;
    std::uint8_t _opacity = 255;
    Vec2 _offset; // in tiles
};

// How gids map to rectangles of one image.
class TMXTilesetInfo : public Ref
{
public:
    // The pixel rectangle of the gid's tile inside the image (flip bits ignored).
    Rect getRectForGid(std::uint32_t gid) const;

    std::string _name;
    int _firstGid = 0;
    Size _tileSize;
    int _spacing = 0;
    int _margin = 0;
    Vec2 _tileOffset;
    std::string _sourceImage;
    Size _imageSize;
    std::string _rawSourceImage;
    Map<std::uint32_t, TMXTileAnimInfo> _animationInfo;
};

// Free-standing objects as dictionaries.
class TMXObjectGroup : public Ref
{
public:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};

// ---- The map and its parser ---------------------------------------------------------------------------

// A parsed TMX map. It is its own SAX delegate: one pass over the file fills the records. External
// tileset files are read only from the map's own folder (or a folder below it), never through an
// absolute path or "..", and a tileset file that refers back to one being read is refused.
class TMXMapInfo : public Ref, public SAXDelegator
{
public:
    enum Orientation
    {
        OrientationOrtho = 0,
        OrientationHex = 1,
        OrientationIso = 2,
        OrientationStaggered = 3,
    };
    enum StaggerAxis
    {
        StaggerAxisX = 0,
        StaggerAxisY = 1,
    };
    enum StaggerIndex
    {
        StaggerIndexOdd = 0,
        StaggerIndexEven = 1,
    };
    enum ParentElement
    {
        ParentNone = 0,
        ParentMap = 1,
        ParentLayer = 2,
        ParentObjectGroup = 3,
        ParentObject = 4,
        ParentTile = 5,
        ParentAnimation = 6,
    };
    enum TileData : std::uint32_t
    {
        TileDataXml = 1,
        TileDataBase64 = 2,
        TileDataGzip = 4,
        TileDataZlib = 8,
        TileDataCsv = 16,
    };

    // Autoreleased, or null when the file cannot be read or is not well-formed XML.
    [[nodiscard]] static TMXMapInfo* create(std::string_view tmxFile);
    // From map text in memory; external tilesets and images are looked up under resourcePath.
    [[nodiscard]] static TMXMapInfo* createWithXML(std::string_view tmxString, std::string_view resourcePath);

    [[nodiscard]] bool initWithTMXFile(std::string_view tmxFile);
    [[nodiscard]] bool parseXMLString(std::string_view xmlString);

    // SAX events.
    void startElement(void* context, const char* name, const char** attributes) override;
    void endElement(void* context, const char* name) override;
    void characters(void* context, const char* text, std::size_t length) override;

    // Map attributes and results.
    int _orientation = OrientationOrtho;
    int _staggerAxis = StaggerAxisY;
    int _staggerIndex = StaggerIndexEven;
    int _hexSideLength = 0;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;

    // Parse state.
    int _parentElement = ParentNone;
    int _parentGid = 0;
    std::uint32_t _tileDataFlags = 0;
    bool _storingCharacters = false;
    std::string _currentString;
    int _xmlTileIndex = 0;
    std::string _tmxFileName;
    std::string _resources;
    int _currentFirstGid = -1;
    bool _recordFirstGid = true;
    std::string _externalTilesetFilename;

private:
    void internalInit(std::string_view tmxFile, std::string_view resourcePath);
    void startTileset(const char** attributes);
    void parseExternalTileset(std::string_view source);
    void startObject(const char** attributes);
    void readPoints(const char* points, const char* key);
    void endData();
    void storeTiles(TMXLayerInfo* layer, const unsigned char* bytes, std::size_t length);
    std::string mapFolder() const;

    // The encoding of the data element being read (one of the TileData bits).
    std::uint32_t _currentEncoding = 0;
    std::uint32_t _currentCompression = 0;
    // Tileset elements open (image and tile offsets go to the last tileset only inside one).
    int _tilesetDepth = 0;
    // Inside an infinite map's chunk, whose tiles are not read.
    int _chunkDepth = 0;
    // The map file and the tileset files being read, innermost last, as resolved paths (links, "." and
    // ".." resolved).
    std::vector<std::string> _tilesetFiles;
};

} // namespace kiln
