// The TMX map reader: one SAX pass fills the map record, its tilesets (inline or from external files read
// by a nested parse), its layers with their decoded gid arrays (tile elements, CSV, base64 with optional
// zlib or gzip) and its object groups. Every layer array holds exactly width × height gids: shorter data
// is padded with empty cells and longer data cut, with one log line. External tileset files are read from
// the map's folder plus their source as written, and must lie in the resources, the writable folder or
// the map's own folder; a tileset that refers back to a file being read is refused.
#include "engine/2d/TMXXMLParser.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "engine/base/Base64.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SaturatingCast.h"
#include "engine/base/StringUtils.h"
#include "engine/base/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"

namespace
{
constexpr kiln::Logger logger{"TMX"};
} // namespace

namespace kiln
{

namespace
{

// External tilesets may name further tilesets; this bounds the nesting whatever the files say.
constexpr std::size_t kMaxTilesetNesting = 8;

// The first value of the attribute, or null when absent.
const char* attribute(const char** attributes, const char* name)
{
    // A null array is accepted as an element without attributes, so callers need no check of their
    // own.
    if (attributes == nullptr)
        return nullptr;
    // The array alternates names and values and ends with a null name, so the scan steps by two.
    for (const char** a = attributes; a[0] != nullptr; a += 2)
    {
        if (a[1] == nullptr)
            break;
        if (std::strcmp(a[0], name) == 0)
            return a[1];
    }
    return nullptr;
}

std::string_view text(const char** attributes, const char* name)
{
    // An absent and an empty attribute both come back as an empty view. Where the difference
    // matters, as with a tile's gid or an opacity, the code calls attribute() and tests for null.
    const char* value = attribute(attributes, name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// Decimal text to an int as the C library reads it (leading blanks, a sign, digits), held within the
// int range; no digits give 0.
int checkedInt(const char* text)
{
    // Only the leading integer counts: "12.7" gives 12, and "99999999999" fits long long but is
    // then held at 2147483647 by the clamp.
    const long long value = std::strtoll(text, nullptr, 10); // saturates at the long long bounds
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int asInt(const char** attributes, const char* name)
{
    // Zero stands for an absent attribute as well as for text without digits, so a caller cannot
    // tell the two apart.
    const char* value = attribute(attributes, name);
    return value == nullptr ? 0 : checkedInt(value);
}

float asFloat(const char** attributes, const char* name, float fallback = 0.0f)
{
    // The fallback covers only an absent attribute; text that is present goes through utils::atof
    // whatever it holds.
    const char* value = attribute(attributes, name);
    return value == nullptr ? fallback : static_cast<float>(utils::atof(value));
}

bool asBool(const char** attributes, const char* name, bool fallback)
{
    const char* value = attribute(attributes, name);
    if (value == nullptr)
        return fallback;
    // The match is exact and only these two spellings mean false, so "1", "true", "False" and an
    // empty value all count as true.
    return std::strcmp(value, "0") != 0 && std::strcmp(value, "false") != 0;
}

float contentScale()
{
    // The result is used as a divisor in startObject, so zero, a negative factor and NaN (which
    // fails the comparison) are replaced by 1.
    const float csf = Director::getInstance()->getContentScaleFactor();
    return csf > 0.0f ? csf : 1.0f;
}

// The file's path with links, "." and ".." resolved; empty when it cannot be resolved.
std::string resolvedPath(const std::string& file)
{
    // The overload with an error code reports a missing file through it instead of throwing, which
    // lets the caller treat the empty result as a refusal.
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::canonical(file, error);
    return error ? std::string() : resolved.string();
}

// Whether the resolved file lies inside one of the folders, resolved the same way.
bool insideAny(const std::string& resolved, std::initializer_list<std::string> folders)
{
    // The views point into the strings of the initializer list, which live until the call ends.
    for (std::string_view folder : folders)
    {
        // Stopping at one character keeps the root folder "/" from shrinking to an empty path.
        while (folder.size() > 1 && folder.back() == '/')
            folder.remove_suffix(1); // a trailing separator would count as one more component
        std::error_code error;
        // The weak form also resolves a folder that does not exist yet, where canonical would
        // report an error.
        const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
        // A map read from text without a resource folder passes an empty map directory; it must
        // match nothing, so it is skipped here.
        if (folder.empty() || error)
            continue;
        // The comparison goes by whole path components, not by text prefix. With the root
        // /game/maps, /game/maps/a/b.tsx gives "a/b.tsx" and is inside, while /game/maps2/b.tsx
        // gives "../maps2/b.tsx" and is not. Paths that cannot be related give an empty result,
        // which also counts as outside.
        const std::filesystem::path relative = std::filesystem::path(resolved).lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..")
            return true;
    }
    return false;
}

} // namespace

// ---- Records ------------------------------------------------------------------------------------------

TMXTileAnimInfo* TMXTileAnimInfo::create(std::uint32_t tileId)
{
    // The new object is handed to the autorelease pool, so a holder that needs it for longer must
    // keep a reference.
    auto* info = new TMXTileAnimInfo();
    info->_tileId = tileId;
    info->autorelease();
    return info;
}

long long TMXLayerInfo::cellCount() const
{
    // The product is taken in double because large sizes from the file could overflow an integer
    // before the limit is tested.
    const double cells = static_cast<double>(_layerSize.width) * static_cast<double>(_layerSize.height);
    // The negated comparison also catches NaN. The sign tests are needed separately because two
    // negative sides multiply to a positive count: -4 by -4 would pass as 16.
    if (!(cells >= 1.0) || _layerSize.width <= 0.0f || _layerSize.height <= 0.0f)
        return 0;
    // A layer above the limit is reported as having no cells rather than being cut down, so
    // callers that allocate by this count never ask for more than the limit.
    if (cells > static_cast<double>(kTMXMaxLayerCells))
        return 0;
    return static_cast<long long>(cells);
}

Rect TMXTilesetInfo::getRectForGid(std::uint32_t gid) const
{
    Rect rect;
    rect.size = _tileSize;
    // The mask is applied before the subtraction so that the bits it drops cannot disturb the
    // local index. The gid must not be below the tileset's first gid, as the unsigned difference
    // would wrap.
    const std::uint32_t local = (gid & kTMXFlippedMask) - static_cast<std::uint32_t>(_firstGid);
    const float spanX = _tileSize.width + static_cast<float>(_spacing);
    // The last column has no spacing after it, so one spacing is added back before dividing. A 256
    // wide image with 32 wide tiles, margin 1 and spacing 2 gives (256 - 1 + 2) / 34 = 7.55, hence
    // 7 whole columns.
    const float columnsF =
        spanX != 0.0f
            ? (_imageSize.width - static_cast<float>(_margin) + static_cast<float>(_spacing)) / spanX
            : 0.0f;
    // An image narrower than one tile (or a degenerate size) has no whole column: the row is 0 and the
    // column is the local index, without dividing by zero.
    const int columns = std::isfinite(columnsF) && columnsF >= 1.0f && columnsF < 2147483647.0f
                            ? static_cast<int>(columnsF)
                            : 0;
    std::uint32_t column = local;
    std::uint32_t row = 0;
    if (columns > 0)
    {
        // With 7 columns and a first gid of 1, gid 10 has local index 9 and lands in column 2, row
        // 1. With 32 pixel tiles, spacing 2 and margin 1 its origin is (69, 35).
        column = local % static_cast<std::uint32_t>(columns);
        row = local / static_cast<std::uint32_t>(columns);
    }
    rect.origin.x = static_cast<float>(column) * spanX + static_cast<float>(_margin);
    rect.origin.y = static_cast<float>(row) * (_tileSize.height + static_cast<float>(_spacing)) +
                    static_cast<float>(_margin);
    return rect;
}

// ---- Creation -----------------------------------------------------------------------------------------

TMXMapInfo* TMXMapInfo::create(std::string_view tmxFile)
{
    auto* info = new TMXMapInfo();
    // On failure the object has not been given to the autorelease pool yet, so a direct delete is
    // right; after autorelease it would be released twice.
    if (!info->initWithTMXFile(tmxFile))
    {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

TMXMapInfo* TMXMapInfo::createWithXML(std::string_view tmxString, std::string_view resourcePath)
{
    auto* info = new TMXMapInfo();
    // The file name stays empty here, which makes mapFolder() fall back to the resource path. This
    // has to run before parsing because it sets the state the callbacks rely on.
    info->internalInit({}, resourcePath);
    if (!info->parseXMLString(tmxString))
    {
        delete info;
        return nullptr;
    }
    info->autorelease();
    return info;
}

void TMXMapInfo::internalInit(std::string_view tmxFile, std::string_view resourcePath)
{
    // An empty name or resource path leaves the matching member as it is. A name that cannot be
    // found shows as an empty _tmxFileName, which initWithTMXFile tests.
    if (!tmxFile.empty())
        _tmxFileName = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    if (!resourcePath.empty())
        _resources = std::string(resourcePath);
    _objectGroups.reserve(4);
    // From here on this is parser state: it says which record a property element belongs to,
    // whether text is being collected and which first gid an external tileset takes over.
    _parentElement = ParentNone;
    _tileDataFlags = TileDataXml;
    _storingCharacters = false;
    _currentString.clear();
    _currentFirstGid = -1;
}

bool TMXMapInfo::initWithTMXFile(std::string_view tmxFile)
{
    internalInit(tmxFile, {});
    if (_tmxFileName.empty())
    {
        logger.warning("map file \"{}\" not found", tmxFile);
        return false;
    }
    // The map itself is the first entry in the list of files being read, so a tileset reference
    // that leads back to the map is refused by parseExternalTileset.
    _tilesetFiles.push_back(resolvedPath(_tmxFileName));
    SAXParser parser;
    (void)parser.init("UTF-8"); // accepts every encoding
    parser.setDelegator(this);
    // The parser calls startElement, characters and endElement on this object during the call, so
    // the record is filled when it returns. The result speaks only of the XML: a refused tileset
    // or a layer whose data does not decode is logged and the map still loads.
    const bool parsed = parser.parse(_tmxFileName, SAXParser::TrimSpaces);
    _tilesetFiles.clear();
    if (!parsed)
        logger.warning("map file \"{}\" is not well-formed XML", _tmxFileName);
    return parsed;
}

bool TMXMapInfo::parseXMLString(std::string_view xmlString)
{
    // This does not reset any parser state itself; createWithXML runs internalInit first.
    if (xmlString.empty())
        return false;
    SAXParser parser;
    (void)parser.init("UTF-8"); // accepts every encoding
    parser.setDelegator(this);
    const bool parsed = parser.parseBuffer(xmlString.data(), xmlString.size(), SAXParser::TrimSpaces);
    if (!parsed)
        logger.warning("map text is not well-formed XML");
    return parsed;
}

std::string TMXMapInfo::mapFolder() const
{
    // The result ends in a slash, so a source can be appended directly: "maps/level1.tmx" gives
    // "maps/". With neither a folder in the file name nor a resource path it would be "/", which
    // is why callers test for that case before using it.
    const auto slash = _tmxFileName.rfind('/');
    if (slash != std::string::npos)
        return _tmxFileName.substr(0, slash + 1);
    return _resources + "/";
}

// ---- Start of elements --------------------------------------------------------------------------------

void TMXMapInfo::startElement(void* /*context*/, const char* name, const char** attributes)
{
    // SAX delivers elements one at a time without their ancestors, so the nesting is tracked by
    // hand: _parentElement picks the owner of a property, _tilesetDepth tells whether an inline
    // tileset is open, and _chunkDepth whether a chunk is. Most child elements are applied to the
    // last record of their list.
    const std::string_view element(name);
    if (element == "map")
    {
        // An absent or unknown name matches no branch and leaves the member's current value; the
        // same holds for the stagger axis and index below.
        const std::string_view orientation = text(attributes, "orientation");
        if (orientation == "orthogonal")
            _orientation = OrientationOrtho;
        else if (orientation == "hexagonal")
            _orientation = OrientationHex;
        else if (orientation == "isometric")
            _orientation = OrientationIso;
        else if (orientation == "staggered")
            _orientation = OrientationStaggered;
        const std::string_view axis = text(attributes, "staggeraxis");
        if (axis == "x")
            _staggerAxis = StaggerAxisX;
        else if (axis == "y")
            _staggerAxis = StaggerAxisY;
        const std::string_view index = text(attributes, "staggerindex");
        if (index == "odd")
            _staggerIndex = StaggerIndexOdd;
        else if (index == "even")
            _staggerIndex = StaggerIndexEven;
        _hexSideLength = asInt(attributes, "hexsidelength");
        _mapSize = Size(asFloat(attributes, "width"), asFloat(attributes, "height"));
        // Object groups and objects use the map and tile size to compute positions, so the map
        // element must come before them.
        _tileSize = Size(asFloat(attributes, "tilewidth"), asFloat(attributes, "tileheight"));
        _parentElement = ParentMap;
    }
    else if (element == "tileset")
        startTileset(attributes);
    else if (element == "tileoffset")
    {
        // Without an open tileset the last one in the list is already complete and must not be
        // changed.
        if (_tilesetDepth > 0 && !_tilesets.empty())
            _tilesets.back()->_tileOffset = Vec2(asFloat(attributes, "x"), asFloat(attributes, "y"));
    }
    else if (element == "image")
    {
        // The TMX format also uses image elements in image layers; the depth test keeps those from
        // replacing the image of the last tileset.
        if (_tilesetDepth > 0 && !_tilesets.empty())
        {
            TMXTilesetInfo* tileset = _tilesets.back();
            tileset->_rawSourceImage = std::string(text(attributes, "source"));
            if (_tmxFileName.find('/') != std::string::npos || !_resources.empty())
                tileset->_sourceImage = mapFolder() + tileset->_rawSourceImage;
            else
                tileset->_sourceImage = tileset->_rawSourceImage;
        }
    }
    else if (element == "tile")
    {
        // The same element name has two meanings: inside a layer it is one cell of unencoded data,
        // inside a tileset it describes one tile and opens a scope for its properties and
        // animation.
        if (_parentElement == ParentLayer)
        {
            if (_layers.empty() || _chunkDepth > 0)
                return;
            TMXLayerInfo* layer = _layers.back();
            // The array was allocated when the data element opened and is null for a layer without
            // cells. Elements beyond the last cell fail the bound and are dropped.
            if (layer->_tiles && _xmlTileIndex >= 0 &&
                static_cast<std::size_t>(_xmlTileIndex) < layer->_tileCount)
            {
                // The gid is parsed as unsigned because flip flags sit in its top bits: 2147483649
                // (0x80000001) is a valid value here, while asInt would clamp it to 2147483647.
                const char* gid = attribute(attributes, "gid");
                layer->_tiles.get()[_xmlTileIndex++] =
                    gid == nullptr ? 0u : static_cast<std::uint32_t>(std::strtoul(gid, nullptr, 10));
            }
        }
        else if (_tilesetDepth > 0 && !_tilesets.empty())
        {
            // Tile ids in the file count from zero within the tileset. With a first gid of 65, id
            // 3 becomes gid 68, the key for both its properties and its animation.
            _parentGid = _tilesets.back()->_firstGid + asInt(attributes, "id");
            // The entry is made even for a tile without properties, and a second description of
            // the same gid starts again from an empty map.
            _tileProperties[_parentGid] = Value(ValueMap());
            _parentElement = ParentTile;
        }
    }
    else if (element == "animation")
    {
        // The animation belongs to the tile opened last, whose gid is still in _parentGid; its
        // frames find it again under the same key.
        if (_tilesets.empty())
            return;
        _tilesets.back()->_animationInfo.insert(
            static_cast<std::uint32_t>(_parentGid),
            TMXTileAnimInfo::create(static_cast<std::uint32_t>(_parentGid)));
        // This parent has no case in the property switch, so properties read inside an animation
        // are dropped rather than added to the tile.
        _parentElement = ParentAnimation;
    }
    else if (element == "frame")
    {
        if (_tilesets.empty())
            return;
        TMXTilesetInfo* tileset = _tilesets.back();
        TMXTileAnimInfo* animation = tileset->_animationInfo.at(static_cast<std::uint32_t>(_parentGid));
        if (animation == nullptr)
            return;
        TMXTileAnimFrame frame;
        // Frame ids are local to the tileset as well and are stored as gids: with a first gid of
        // 65, tileid 4 becomes 69.
        frame.tileId = static_cast<std::uint32_t>(tileset->_firstGid + asInt(attributes, "tileid"));
        frame.duration = asFloat(attributes, "duration");
        animation->_frames.push_back(frame);
    }
    else if (element == "layer")
    {
        // adopt takes over the reference the object is created with, and the list holds its own,
        // so the layer survives the end of this scope.
        auto layer = RefPtr<TMXLayerInfo>::adopt(new TMXLayerInfo());
        layer->_name = std::string(text(attributes, "name"));
        layer->_layerSize = Size(asFloat(attributes, "width"), asFloat(attributes, "height"));
        layer->_visible = asBool(attributes, "visible", true);
        // Without the attribute the record keeps its own default.
        if (attribute(attributes, "opacity") != nullptr)
        {
            // The fraction is scaled to a byte and truncated, so 1 gives 255 and 0.5 gives 127.
            // Clamping first keeps the conversion to an integer defined for huge values, and a
            // value that is not finite counts as opaque.
            const double opacity = static_cast<double>(asFloat(attributes, "opacity")) * 255.0;
            layer->_opacity = static_cast<std::uint8_t>(
                std::isfinite(opacity) ? static_cast<long long>(std::clamp(opacity, -1e9, 1e9)) : 255);
        }
        layer->_offset = Vec2(asFloat(attributes, "x"), asFloat(attributes, "y"));
        _layers.pushBack(layer.get());
        _parentElement = ParentLayer;
    }
    else if (element == "data")
    {
        const std::string_view encoding = text(attributes, "encoding");
        const std::string_view compression = text(attributes, "compression");
        // These two describe the current data element only and steer endData, whereas
        // _tileDataFlags gathers the kinds seen in the whole map. An encoding that is not
        // recognised leaves zero, for which endData does nothing.
        _currentEncoding = 0;
        _currentCompression = 0;
        if (encoding.empty())
        {
            _tileDataFlags |= TileDataXml;
            _currentEncoding = TileDataXml;
            if (!_layers.empty())
            {
                // Unencoded cells are written one by one as their tile elements arrive, so the
                // array must exist now. The encoded forms are collected as text and get their
                // array in endData.
                TMXLayerInfo* layer = _layers.back();
                const long long cells = layer->cellCount();
                layer->_tiles =
                    cells > 0 ? allocateBlock<std::uint32_t>(static_cast<std::size_t>(cells), true) : nullptr;
                // The count follows the pointer, so a failed allocation leaves a layer with no
                // tiles rather than a count without memory.
                layer->_tileCount = layer->_tiles ? static_cast<std::size_t>(cells) : 0;
            }
        }
        else if (encoding == "base64")
        {
            _tileDataFlags |= TileDataBase64;
            _currentEncoding = TileDataBase64;
            if (compression == "gzip")
                _currentCompression = TileDataGzip;
            else if (compression == "zlib")
                _currentCompression = TileDataZlib;
            _tileDataFlags |= _currentCompression;
            // Text is ignored until this is set; from here characters() gathers it until the
            // element closes.
            _storingCharacters = true;
        }
        else if (encoding == "csv")
        {
            _tileDataFlags |= TileDataCsv;
            _currentEncoding = TileDataCsv;
            _storingCharacters = true;
        }
    }
    else if (element == "chunk")
        ++_chunkDepth;
    else if (element == "objectgroup")
    {
        auto group = RefPtr<TMXObjectGroup>::adopt(new TMXObjectGroup());
        group->_groupName = std::string(text(attributes, "name"));
        // The group's offset is given in tiles and kept in pixels: x="2" with 32 wide tiles
        // becomes 64.
        group->_positionOffset =
            Vec2(asFloat(attributes, "x") * _tileSize.width, asFloat(attributes, "y") * _tileSize.height);
        _objectGroups.pushBack(group.get());
        _parentElement = ParentObjectGroup;
    }
    else if (element == "object")
        startObject(attributes);
    else if (element == "polygon")
        readPoints(attribute(attributes, "points"), "points");
    else if (element == "polyline")
        readPoints(attribute(attributes, "points"), "polylinePoints");
    else if (element == "property")
    {
        const std::string propertyName(text(attributes, "name"));
        Value value(text(attributes, "value"));
        switch (_parentElement)
        {
        case ParentMap:
            // emplace keeps the first value when a name is repeated. Layers and object groups
            // behave the same, while objects and tiles below assign and so keep the last.
            _properties.emplace(propertyName, std::move(value));
            break;
        case ParentLayer:
            if (!_layers.empty())
                _layers.back()->_properties.emplace(propertyName, std::move(value));
            break;
        case ParentObjectGroup:
            if (!_objectGroups.empty())
                _objectGroups.back()->_properties.emplace(propertyName, std::move(value));
            break;
        case ParentObject:
            if (!_objectGroups.empty() && !_objectGroups.back()->_objects.empty())
            {
                // Custom properties share one map with the built-in keys from startObject, so a
                // property named "x" replaces the object's position.
                Value& object = _objectGroups.back()->_objects.back();
                if (object.getType() == Value::Map)
                    object.asValueMap()[propertyName] = std::move(value);
            }
            break;
        case ParentTile:
        {
            // The entry was made when the tile element opened, so it is only looked up here.
            auto it = _tileProperties.find(_parentGid);
            if (it != _tileProperties.end() && it->second.getType() == Value::Map)
                it->second.asValueMap()[propertyName] = std::move(value);
            break;
        }
        default:
            break;
        }
    }
}

void TMXMapInfo::startTileset(const char** attributes)
{
    // A source marks a mere reference: no tileset record is made for the element itself, the
    // nested parse adds it from the file.
    const std::string_view source = text(attributes, "source");
    if (!source.empty())
    {
        _externalTilesetFilename = std::string(source);
        const int firstGid = asInt(attributes, "firstgid");
        // The first gid stands in the map, not in the tileset file, so it is parked here for the
        // nested parse. For a reference with firstgid="65", the tileset read from the file starts
        // at 65.
        _currentFirstGid = std::max(firstGid, 0);
        // This must be set before the nested parse starts, as it makes the file's own tileset
        // element take the parked value. The end of a tileset element switches it back.
        _recordFirstGid = false;
        parseExternalTileset(source);
        return;
    }
    auto tileset = RefPtr<TMXTilesetInfo>::adopt(new TMXTilesetInfo());
    tileset->_name = std::string(text(attributes, "name"));
    if (_recordFirstGid)
        tileset->_firstGid = std::max(asInt(attributes, "firstgid"), 0);
    else
    {
        tileset->_firstGid = std::max(_currentFirstGid, 0);
        // The parked value is spent once used, so no later tileset can inherit it.
        _currentFirstGid = 0;
    }
    tileset->_spacing = asInt(attributes, "spacing");
    tileset->_margin = asInt(attributes, "margin");
    tileset->_tileSize = Size(asFloat(attributes, "tilewidth"), asFloat(attributes, "tileheight"));
    _tilesets.pushBack(tileset.get());
    // Only tilesets described in place count; a reference returned above without raising the
    // depth.
    ++_tilesetDepth;
}

void TMXMapInfo::parseExternalTileset(std::string_view source)
{
    // The map's folder followed by the source as written; a map read from text without a resource folder
    // finds its tilesets through the search paths.
    FileUtils* files = FileUtils::getInstance();
    const bool inFolder = _tmxFileName.find('/') != std::string::npos || !_resources.empty();
    const std::string path =
        files->fullPathForFilename(inFolder ? mapFolder() + std::string(source) : std::string(source));
    // A tileset that cannot be read is skipped and the rest of the map goes on loading; the
    // refusals below work the same way.
    if (path.empty() || !files->isFileExist(path))
    {
        logger.warning("external tileset \"{}\" not found", source);
        return;
    }
    // Maps are bundle resources, so their tilesets may be shared from a sibling folder ("../tilesets/"),
    // but never read from outside the game's own folders.
    const std::string mapDirectory = inFolder ? files->fullPathForDirectory(mapFolder()) : std::string();
    // Links and ".." are resolved before the folder test, so it judges where the file really lies
    // and not how its source is spelled. The resolved form also makes different spellings of one
    // file compare equal below.
    const std::string resolved = resolvedPath(path);
    if (!insideAny(resolved, {platform::filesystem::resourceRoot(), files->getWritablePath(), mapDirectory}))
    {
        logger.warning(
            "external tileset \"{}\" refused: it lies outside the resources and the writable folder", source);
        return;
    }
    // The list is a stack of the files open right now, not of all files read, so two references to
    // the same tileset one after the other are allowed. The map's own file takes one of the eight
    // places, which leaves seven levels of tilesets beneath it.
    if (std::find(_tilesetFiles.begin(), _tilesetFiles.end(), resolved) != _tilesetFiles.end() ||
        _tilesetFiles.size() >= kMaxTilesetNesting)
    {
        logger.warning("external tileset \"{}\" refused: it refers back to a file being read", source);
        return;
    }
    _tilesetFiles.push_back(resolved);
    // The nested parse reports to this same object and shares its depth counter, so the value is
    // saved and put back.
    const int tilesetDepth = _tilesetDepth;
    SAXParser parser;
    (void)parser.init("UTF-8"); // accepts every encoding
    parser.setDelegator(this);
    if (!parser.parse(path, SAXParser::TrimSpaces))
        logger.warning("external tileset \"{}\" is not well-formed XML", source);
    // A malformed file may leave its tileset element open.
    _tilesetDepth = tilesetDepth;
    // The entry is removed after a failed parse too; otherwise a later reference to the same file
    // would be taken for a loop.
    _tilesetFiles.pop_back();
}

void TMXMapInfo::startObject(const char** attributes)
{
    // Objects belong to the group opened last; without one there is nowhere to put them.
    if (_objectGroups.empty())
        return;
    TMXObjectGroup* group = _objectGroups.back();
    const float csf = contentScale();
    ValueMap object;
    for (const char* key : {"name", "type", "gid", "id"})
    {
        const char* value = attribute(attributes, key);
        // The key is stored even when the attribute is absent, with an empty value, so all four
        // names can be looked up in every object.
        object[key] = value == nullptr ? Value() : Value(value);
    }
    // Position and size are read as whole numbers, so "10.5" becomes 10; only the rotation keeps
    // its fraction.
    const int x = asInt(attributes, "x");
    const int y = asInt(attributes, "y");
    const int width = asInt(attributes, "width");
    const int height = asInt(attributes, "height");
    object["x"] = Value((group->_positionOffset.x + static_cast<float>(x)) / csf);
    // The file measures y downwards from the top of the map, the stored value upwards from the
    // bottom to the object's lower edge. With 10 rows of 32 pixels, y 64, height 32 and no group
    // offset it is 320 - 64 - 32 = 224, or 112 at a content scale of 2.
    object["y"] = Value((_mapSize.height * _tileSize.height - static_cast<float>(y) -
                         group->_positionOffset.y - static_cast<float>(height)) /
                        csf);
    object["width"] = Value(static_cast<float>(width) / csf);
    object["height"] = Value(static_cast<float>(height) / csf);
    const char* rotation = attribute(attributes, "rotation");
    object["rotation"] = Value(rotation == nullptr ? 0.0 : utils::atof(rotation));
    // The object has to be in the list before its children arrive, since its properties and points
    // are added to the last entry.
    group->_objects.emplace_back(std::move(object));
    _parentElement = ParentObject;
}

void TMXMapInfo::readPoints(const char* points, const char* key)
{
    if (points == nullptr || *points == '\0' || _objectGroups.empty())
        return;
    TMXObjectGroup* group = _objectGroups.back();
    if (group->_objects.empty() || group->_objects.back().getType() != Value::Map)
        return;
    // The offsets are held as long long so that adding one to a full-range int cannot overflow;
    // the sum is then clamped back to int.
    const long long offsetX = saturatingCast<int>(group->_positionOffset.x);
    const long long offsetY = saturatingCast<int>(group->_positionOffset.y);
    const auto shifted = [](const std::string& text, long long offset)
    { return static_cast<int>(std::clamp<long long>(checkedInt(text.c_str()) + offset, INT_MIN, INT_MAX)); };
    ValueVector list;
    list.reserve(10);
    const std::string_view all(points);
    std::size_t start = 0;
    // Each single space separates two points, and the condition includes the end of the text. A
    // trailing or doubled space therefore adds an entry without coordinates.
    while (start <= all.size())
    {
        std::size_t end = all.find(' ', start);
        if (end == std::string_view::npos)
            end = all.size();
        const std::string piece(all.substr(start, end - start));
        ValueMap point;
        if (!piece.empty())
        {
            const auto comma = piece.find(',');
            // Points get the group offset but, unlike the object's own position, are neither
            // flipped in y nor divided by the content scale. With an offset of (64, 0), "0,0 10,5"
            // gives (64, 0) and (74, 5). A piece without a comma sets only x.
            point["x"] = Value(shifted(piece.substr(0, comma), offsetX));
            if (comma != std::string::npos)
            {
                // The y text ends at a second comma if there is one, so "1,2,3" gives x 1 and y 2.
                // Without one, the length computed from npos is still huge and substr cuts it at
                // the end.
                const auto next = piece.find(',', comma + 1);
                point["y"] = Value(shifted(piece.substr(comma + 1, next - comma - 1), offsetY));
            }
        }
        list.emplace_back(std::move(point));
        // Leaving here avoids a further pass after the last piece, which would add an empty entry.
        if (end == all.size())
            break;
        start = end + 1;
    }
    group->_objects.back().asValueMap()[key] = Value(std::move(list));
}

// ---- End of elements and text -------------------------------------------------------------------------

void TMXMapInfo::endElement(void* /*context*/, const char* name)
{
    const std::string_view element(name);
    if (element == "data")
        endData();
    else if (element == "chunk")
        _chunkDepth = std::max(_chunkDepth - 1, 0);
    else if (element == "map" || element == "layer" || element == "objectgroup" || element == "object" ||
             element == "animation")
        _parentElement = ParentNone;
    else if (element == "tileset")
    {
        // The next tileset element reads its own firstgid again, also when an external file was
        // refused and no nested parse took place.
        _recordFirstGid = true;
        // A reference closes without having raised the depth, so at map level the clamp holds the
        // counter at zero.
        _tilesetDepth = std::max(_tilesetDepth - 1, 0);
    }
}

void TMXMapInfo::characters(void* /*context*/, const char* chars, std::size_t length)
{
    // Text inside chunks is skipped, in line with the tile elements there.
    if (!_storingCharacters || _chunkDepth > 0)
        return;
    // The text is cut at the first null character if it contains one.
    const std::size_t end = std::find(chars, chars + length, '\0') - chars;
    _currentString.reserve(_currentString.size() + end);
    for (std::size_t i = 0; i < end; ++i)
    {
        const char c = chars[i];
        // The parser may deliver one text in several pieces, so they are appended, and dropping
        // blanks and line breaks makes base64 continuous. For CSV this joins the rows, so a row
        // must end in a comma: "1,2," and "3,4" become "1,2,3,4".
        if (c != '\n' && c != '\r' && c != ' ')
            _currentString.push_back(c);
    }
}

void TMXMapInfo::endData()
{
    // Each data element is decoded by its own encoding (a map may mix them).
    const std::uint32_t encoding = _currentEncoding;
    _currentEncoding = 0;
    if (encoding == TileDataBase64)
    {
        // Collecting stops before any early return, so text outside data elements is not gathered.
        _storingCharacters = false;
        if (_layers.empty())
            return;
        TMXLayerInfo* layer = _layers.back();
        unsigned char* raw = nullptr;
        const std::size_t decodedLength = base64Decode(_currentString.data(), _currentString.size(), &raw);
        // The decoder hands back a raw buffer; wrapping it at once frees it on every way out.
        MallocPtr<unsigned char> decoded(raw);
        if (!decoded)
        {
            logger.warning("layer \"{}\": its base64 tile data decodes to nothing", layer->_name);
            return;
        }
        if (_currentCompression != 0)
        {
            const long long cells = layer->cellCount();
            // The hint is the expected output size at four bytes per gid: a 100 by 100 layer gives
            // 40000. The lower bound keeps it positive for a layer without cells.
            const long long hint = std::clamp<long long>(cells * 4, 4, kTMXMaxLayerCells * 4);
            unsigned char* inflatedRaw = nullptr;
            // gzip and zlib data take the same call; the compression flag only decides whether to
            // inflate at all.
            const long long inflatedLength = ZipUtils::inflateMemoryWithHint(
                decoded.get(), static_cast<long long>(decodedLength), &inflatedRaw, hint);
            MallocPtr<unsigned char> inflated(inflatedRaw);
            // The compressed bytes are no longer needed, so they are freed before storeTiles
            // allocates the final array.
            decoded.reset();
            if (!inflated)
            {
                logger.warning("layer \"{}\": its compressed tile data does not inflate", layer->_name);
                return;
            }
            storeTiles(layer, inflated.get(), static_cast<std::size_t>(inflatedLength));
        }
        else
            storeTiles(layer, decoded.get(), decodedLength);
        _currentString.clear();
    }
    else if (encoding == TileDataCsv)
    {
        _storingCharacters = false;
        if (_layers.empty())
            return;
        TMXLayerInfo* layer = _layers.back();
        const long long cells = layer->cellCount();
        // This comes before the reserve below, which relies on a positive count within the layer
        // limit.
        if (cells <= 0)
        {
            logger.warning("layer \"{}\" has no cells to hold its tile data", layer->_name);
            return;
        }
        // Read at most one token per cell; the rest is cut.
        std::vector<std::uint32_t> gids;
        gids.reserve(static_cast<std::size_t>(cells));
        std::size_t tokens = 0;
        const std::string_view csv(_currentString);
        std::size_t lineStart = 0;
        while (lineStart < csv.size())
        {
            std::size_t lineEnd = csv.find('\n', lineStart);
            if (lineEnd == std::string_view::npos)
                lineEnd = csv.size();
            std::size_t start = lineStart;
            while (start < lineEnd)
            {
                std::size_t comma = csv.find(',', start);
                if (comma == std::string_view::npos || comma > lineEnd)
                    comma = lineEnd;
                // Tokens beyond the last cell are still counted, so that the log line can give the
                // real number.
                ++tokens;
                if (gids.size() < static_cast<std::size_t>(cells))
                {
                    const std::string token(csv.substr(start, comma - start));
                    // Parsed as unsigned to keep the flag bits at the top; an empty token, as
                    // between two commas, reads as 0.
                    gids.push_back(static_cast<std::uint32_t>(std::strtoul(token.c_str(), nullptr, 10)));
                }
                // A comma at the very end leaves the start at the end of the text, so no extra
                // token is counted: "1,2," holds two.
                start = comma + 1;
            }
            lineStart = lineEnd + 1;
        }
        if (tokens == 0)
        {
            logger.warning("layer \"{}\": its CSV tile data holds no gids", layer->_name);
            return;
        }
        MallocPtr<std::uint32_t> tiles = allocateBlock<std::uint32_t>(static_cast<std::size_t>(cells), true);
        if (!tiles)
            return;
        // The block has the full cell count and is filled with zeros, so cells without a token
        // stay empty.
        std::copy(gids.begin(), gids.end(), tiles.get());
        if (tokens != static_cast<std::size_t>(cells))
            logger.warning("layer \"{}\" holds {} gids for {} cells", layer->_name, tokens, cells);
        layer->_tiles = std::move(tiles);
        layer->_tileCount = static_cast<std::size_t>(cells);
        _currentString.clear();
    }
    else if (encoding == TileDataXml)
        _xmlTileIndex = 0;
}

void TMXMapInfo::storeTiles(TMXLayerInfo* layer, const unsigned char* bytes, std::size_t length)
{
    // The bytes remain the caller's; they are only read here. The layer's tiles change at the very
    // end, so an early return leaves them as they were.
    const long long cells = layer->cellCount();
    if (cells <= 0)
    {
        logger.warning("layer \"{}\" has no cells to hold its tile data", layer->_name);
        return;
    }
    MallocPtr<std::uint32_t> tiles = allocateBlock<std::uint32_t>(static_cast<std::size_t>(cells), true);
    if (!tiles)
        return;
    // A remainder of one to three bytes makes no gid and is left out: 10 bytes hold two.
    const std::size_t count = length / 4;
    const std::size_t stored = std::min(count, static_cast<std::size_t>(cells));
    std::uint32_t* out = tiles.get();
    for (std::size_t i = 0; i < stored; ++i)
    {
        const unsigned char* p = bytes + i * 4;
        // Gids are stored with the low byte first. Building them from single bytes gives the same
        // result on any host and needs no alignment: 01 00 00 80 becomes 0x80000001.
        out[i] = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                 static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    // The remainder is tested on its own because the division hides it: 17 bytes for 4 cells give
    // a matching count of 4.
    if (count != static_cast<std::size_t>(cells) || length % 4 != 0)
        logger.warning("layer \"{}\" holds {} gids for {} cells", layer->_name, count, cells);
    layer->_tiles = std::move(tiles);
    layer->_tileCount = static_cast<std::size_t>(cells);
}

} // namespace kiln
