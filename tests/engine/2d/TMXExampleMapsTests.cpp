// The example maps of the map editor's Debian package, unpacked by the test set-up step into the folder
// named by VELMORA_TILED_EXAMPLES, each read by the map parser and, independently, by pugixml.
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include <zlib.h>

#include "engine/2d/TMXXMLParser.h"
#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"

namespace kiln::testing
{
namespace
{

// Gives an empty string when the variable is unset, because building a std::string from a null
// pointer is undefined; the tests assert on the empty result. With the variable set to "/data" the
// result is "/data/examples/", ready for a map name to be appended.
std::string examplesFolder()
{
    const char* folder = std::getenv("VELMORA_TILED_EXAMPLES");
    return folder == nullptr ? std::string() : std::string(folder) + "/examples/";
}

// The gids of one data element, decoded here with zlib and pugixml's text.
std::vector<std::uint32_t> referenceGids(const pugi::xml_node& data, std::size_t cells)
{
    // pugixml gives "" for an absent attribute, so data written as plain tile elements matches
    // neither name below and reaches the last branch.
    const std::string encoding = data.attribute("encoding").value();
    std::vector<std::uint32_t> gids;
    if (encoding == "csv")
    {
        // A mutable copy, since strtoul hands back its end position as a char pointer that p then
        // takes over.
        std::string text = data.text().get();
        for (char* p = text.data(); *p != '\0';)
        {
            char* end = nullptr;
            // Read as unsigned, because flip flags occupy the top bits of a gid: 2147483652 is gid
            // 4 with the highest bit set.
            gids.push_back(static_cast<std::uint32_t>(std::strtoul(p, &end, 10)));
            p = end;
            // Skipping the whole run of separators also swallows the newline after the last
            // number, so "1,2,\n3\n" gives 1, 2, 3 and no trailing 0.
            while (*p == ',' || *p == '\n' || *p == '\r' || *p == ' ')
                ++p;
        }
    }
    else if (encoding == "base64")
    {
        // Files wrap and indent the encoded text, so its whitespace is removed before decoding.
        std::string text;
        for (const char c : std::string(data.text().get()))
            if (c != ' ' && c != '\n' && c != '\r')
                text.push_back(c);
        unsigned char* raw = nullptr;
        const std::size_t length = base64Decode(text.data(), text.size(), &raw);
        MallocPtr<unsigned char> decoded(raw);
        // One 32-bit gid per cell. For compressed data this is the full output capacity, which
        // lets a single inflate call finish; uncompressed data replaces the contents.
        std::vector<unsigned char> bytes(cells * 4);
        uLongf size = static_cast<uLongf>(bytes.size());
        if (std::string(data.attribute("compression").value()).empty())
            bytes.assign(decoded.get(), decoded.get() + length);
        else
        {
            // The braces zero the struct. inflateInit2 reads its allocator fields, and null there
            // selects zlib's default allocators.
            z_stream stream{};
            // Adding 32 to the window size makes zlib detect the header itself, so the value of
            // the compression attribute need not be compared.
            inflateInit2(&stream, 15 + 32); // zlib or gzip
            stream.next_in = decoded.get();
            stream.avail_in = static_cast<uInt>(length);
            stream.next_out = bytes.data();
            stream.avail_out = static_cast<uInt>(size);
            inflate(&stream, Z_FINISH);
            // A stream holding fewer gids than the layer has cells shrinks the buffer here, and
            // the resize at the end of the function fills the gap with zeros.
            bytes.resize(stream.total_out);
            inflateEnd(&stream);
        }
        // Gids are stored least significant byte first, so they are assembled by shifts, whatever
        // the host's byte order: 04 00 00 80 becomes 0x80000004. The top byte is widened to
        // unsigned first, as shifting a promoted int by 24 could reach its sign bit. One to three
        // left-over bytes are ignored.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
            gids.push_back(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                           static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    }
    else
        for (const pugi::xml_node& tile : data.children("tile"))
            gids.push_back(tile.attribute("gid").as_uint());
    // The parser's array has exactly one gid per cell, so the reference is cut or padded with 0 to
    // the same length before the two are compared.
    gids.resize(cells, 0);
    return gids;
}

// The parameter is a map's path relative to the examples folder.
class TiledExamples : public SceneGraphTest, public ::testing::WithParamInterface<const char*>
{
};

// Each section walks the XML elements in document order with a running index into the parser's
// records. The ASSERT_LT in each loop stops the test before an index runs past the records, and
// the comparison after the loop catches records that no element accounts for.
TEST_P(TiledExamples, ParseIntoTheRecordsTheFileDescribes)
{
    const std::string folder = examplesFolder();
    ASSERT_FALSE(folder.empty()) << "VELMORA_TILED_EXAMPLES is set by the test set-up step";
    const std::string path = folder + GetParam();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(path.c_str())) << path;
    const pugi::xml_node root = document.child("map");

    // Must exist before the map is created, so that anything logged while parsing is caught.
    ScopedLogCapture capture;
    auto info = RefPtr<TMXMapInfo>(TMXMapInfo::create(path));
    ASSERT_NE(info, nullptr) << path;
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();

    // Indexed by the parser's orientation value, so the order has to follow its numbering: 0
    // orthogonal, 1 hexagonal, 2 isometric, 3 staggered.
    static const char* const orientations[] = {"orthogonal", "hexagonal", "isometric", "staggered"};
    EXPECT_STREQ(orientations[info->_orientation], root.attribute("orientation").value());
    EXPECT_EQ(info->_mapSize, Size(root.attribute("width").as_float(), root.attribute("height").as_float()));
    EXPECT_EQ(info->_tileSize,
              Size(root.attribute("tilewidth").as_float(), root.attribute("tileheight").as_float()));
    // as_int gives 0 for an absent attribute, so maps that are not hexagonal must record a side
    // length of 0.
    EXPECT_EQ(info->_hexSideLength, root.attribute("hexsidelength").as_int());
    // A map without properties yields a null node here; its child range is empty and the expected
    // count is 0.
    EXPECT_EQ(info->_properties.size(),
              static_cast<std::size_t>(std::distance(root.child("properties").children("property").begin(),
                                                     root.child("properties").children("property").end())));

    // Layers: names, sizes and every gid.
    std::size_t layerIndex = 0;
    for (const pugi::xml_node& layer : root.children("layer"))
    {
        ASSERT_LT(layerIndex, info->_layers.size());
        const TMXLayerInfo* record = info->_layers.at(layerIndex++);
        EXPECT_EQ(record->_name, layer.attribute("name").value());
        EXPECT_EQ(record->_layerSize,
                  Size(layer.attribute("width").as_float(), layer.attribute("height").as_float()));
        const std::size_t cells = layer.attribute("width").as_uint() * layer.attribute("height").as_uint();
        // Has to stop the test on a mismatch, as the next line reads that many entries from a raw
        // array.
        ASSERT_EQ(record->_tileCount, cells) << record->_name;
        const std::vector<std::uint32_t> gids(record->_tiles.get(), record->_tiles.get() + cells);
        EXPECT_EQ(gids, referenceGids(layer.child("data"), cells)) << record->_name;
    }
    EXPECT_EQ(layerIndex, info->_layers.size());

    // Tilesets, inline or external: first gid, tile size, tile properties and animations.
    std::size_t tilesetIndex = 0;
    std::size_t tilesWithProperties = 0;
    for (const pugi::xml_node& reference : root.children("tileset"))
    {
        // Declared outside the condition because pugixml nodes are only handles into their
        // document, which has to live as long as tileset is used.
        pugi::xml_document external;
        pugi::xml_node tileset = reference;
        if (reference.attribute("source"))
        {
            // Keeps the last slash: a map at ".../rpg/island.tmx" looks for its tilesets from
            // ".../rpg/".
            const std::string mapFolder = path.substr(0, path.rfind('/') + 1);
            ASSERT_TRUE(external.load_file((mapFolder + reference.attribute("source").value()).c_str()));
            tileset = external.child("tileset");
        }
        ASSERT_LT(tilesetIndex, info->_tilesets.size());
        const TMXTilesetInfo* record = info->_tilesets.at(tilesetIndex++);
        // The first gid belongs to the map's own element, while the name, sizes and tiles come
        // from the external file when there is one.
        EXPECT_EQ(record->_firstGid, reference.attribute("firstgid").as_int());
        EXPECT_EQ(record->_name, tileset.attribute("name").value());
        EXPECT_EQ(record->_tileSize, Size(tileset.attribute("tilewidth").as_float(),
                                          tileset.attribute("tileheight").as_float()));
        EXPECT_EQ(record->_rawSourceImage, tileset.child("image").attribute("source").value());
        std::size_t animations = 0;
        for (const pugi::xml_node& tile : tileset.children("tile"))
        {
            // Tile ids count from 0 within their tileset, while the parser keys its records by
            // gid: id 2 under first gid 1 is gid 3.
            const int gid = record->_firstGid + tile.attribute("id").as_int();
            const auto properties = tile.child("properties").children("property");
            const auto count = static_cast<std::size_t>(std::distance(properties.begin(), properties.end()));
            if (count > 0)
            {
                ++tilesWithProperties;
                ASSERT_TRUE(info->_tileProperties.count(gid)) << gid;
                EXPECT_EQ(info->_tileProperties.at(gid).asValueMap().size(), count) << gid;
            }
            if (const pugi::xml_node animation = tile.child("animation"))
            {
                ++animations;
                const TMXTileAnimInfo* record_animation =
                    record->_animationInfo.at(static_cast<std::uint32_t>(gid));
                ASSERT_NE(record_animation, nullptr);
                const auto frames = animation.children("frame");
                EXPECT_EQ(record_animation->_frames.size(),
                          static_cast<std::size_t>(std::distance(frames.begin(), frames.end())));
            }
        }
        EXPECT_EQ(record->_animationInfo.size(), animations);
    }
    EXPECT_EQ(tilesetIndex, info->_tilesets.size());
    // A tile element can leave an empty dictionary behind, so only filled ones are counted. The
    // total runs over all tilesets, because the map keeps a single dictionary for every tile.
    std::size_t tileDictionaries = 0;
    for (const auto& [gid, value] : info->_tileProperties)
        tileDictionaries += value.asValueMap().empty() ? 0 : 1;
    EXPECT_EQ(tileDictionaries, tilesWithProperties);

    // Object groups and their objects.
    std::size_t groupIndex = 0;
    for (const pugi::xml_node& group : root.children("objectgroup"))
    {
        ASSERT_LT(groupIndex, info->_objectGroups.size());
        const TMXObjectGroup* record = info->_objectGroups.at(groupIndex++);
        EXPECT_EQ(record->_groupName, group.attribute("name").value());
        std::size_t objectIndex = 0;
        for (const pugi::xml_node& object : group.children("object"))
        {
            ASSERT_LT(objectIndex, record->_objects.size());
            const ValueMap& dictionary = record->_objects.at(objectIndex++).asValueMap();
            // An object without a name compares equal to "", so the parser has to store the key
            // even then; at would throw otherwise.
            EXPECT_EQ(dictionary.at("name").asString(), object.attribute("name").value());
            // as_int drops the fraction just as the parser does: 12.7 is compared as 12.
            EXPECT_FLOAT_EQ(dictionary.at("x").asFloat(), static_cast<float>(object.attribute("x").as_int()));
            EXPECT_FLOAT_EQ(dictionary.at("width").asFloat(),
                            static_cast<float>(object.attribute("width").as_int()));
        }
        EXPECT_EQ(objectIndex, record->_objects.size());
    }
    EXPECT_EQ(groupIndex, info->_objectGroups.size());
}

// A map added here goes through every comparison above, so it must parse without a single log line
// and keep its tiles in plain, unchunked data.
INSTANTIATE_TEST_SUITE_P(Maps, TiledExamples,
                         ::testing::Values("desert.tmx", "rpg/island.tmx", "sewers.tmx",
                                           "perspective_walls.tmx", "hexagonal-mini.tmx",
                                           "test_hexagonal_tile_60x60x30.tmx",
                                           "isometric_grass_and_water.tmx", "orthogonal-outside.tmx"));

class TiledExamplesUnreadParts : public SceneGraphTest
{
};

// Infinite chunked maps and maps of object templates carry parts the parser does not read: they load,
// and those parts are left out.
TEST_F(TiledExamplesUnreadParts, LoadWithoutThem)
{
    const std::string folder = examplesFolder();
    ASSERT_FALSE(folder.empty()) << "VELMORA_TILED_EXAMPLES is set by the test set-up step";
    ScopedLogCapture capture;
    auto infinite =
        RefPtr<TMXMapInfo>(TMXMapInfo::create(folder + "isometric_staggered_grass_and_water.tmx"));
    ASSERT_NE(infinite, nullptr);
    EXPECT_EQ(infinite->_orientation, TMXMapInfo::OrientationStaggered);
    EXPECT_EQ(infinite->_staggerIndex, TMXMapInfo::StaggerIndexOdd);
    ASSERT_EQ(infinite->_layers.size(), 1u);
    // The layer record itself is still made; only its gid array stays null, so users of a layer
    // have to test _tiles before reading it.
    EXPECT_EQ(infinite->_layers.at(0)->_tiles, nullptr) << "chunks are not read";

    for (const char* name : {"sticker-knight/map/sandbox.tmx", "sticker-knight/map/sandbox2.tmx"})
    {
        auto templated = RefPtr<TMXMapInfo>(TMXMapInfo::create(folder + name));
        ASSERT_NE(templated, nullptr) << name;
        // Only the presence of the groups is checked, not the contents of their objects.
        EXPECT_FALSE(templated->_objectGroups.empty()) << name;
    }
}

} // namespace
} // namespace kiln::testing
