/*
 * Feeds the map parser small maps, mostly inline XML and otherwise fixture files, and checks the
 * records it builds and the messages it logs. The parser tests share a fixture that points the
 * resource root at the map folder and the writable folder at a temporary one, because external
 * tilesets are accepted only from inside those two. Inline maps are mostly put together by the
 * fixture's map and layer helpers, parsed, and their gids read back as a vector. A log capture
 * collects messages for the whole test, so loops that check the log clear it for each case. The
 * rectangle lookup of a tileset is tested on its own, without parsing.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/TMXXMLParser.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{
namespace
{

using kiln::testing::TempFolder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Ends with a slash, so file names are appended directly.
const std::string kFixtures = std::string(VELMORA_FIXTURES_DIR) + "/tmx/";

// Both folders set here are global state that outlives a test, which is why TearDown has to reset
// them.
class TMXMapInfoTest : public SceneGraphTest
{
protected:
    // The maps' folder is the resource root; the writable folder is elsewhere.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        platform::filesystem::setResourceRoot(kFixtures);
        FileUtils::getInstance()->setWritablePath(writable.path() + "/");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, with the base class last.
        FileUtils::getInstance()->setWritablePath("");
        platform::filesystem::setResourceRoot("");
        SceneGraphTest::TearDown();
    }

    // Parses text with an empty resource folder and gives null when the parser refuses it. The
    // RefPtr holds its own reference, so the map stays valid after a test drains the pool.
    RefPtr<TMXMapInfo> parse(const std::string& xml)
    {
        return RefPtr<TMXMapInfo>(TMXMapInfo::createWithXML(xml, ""));
    }

    // Attributes and body are pasted in as they are, so callers can pass malformed or unknown
    // values on purpose.
    static std::string map(const std::string& attributes, const std::string& body)
    {
        return "<?xml version=\"1.0\"?><map version=\"1.0\" " + attributes + ">" + body + "</map>";
    }

    // The layer is always called "l", the name that the log message about gid counts is checked
    // for. The data argument may hold any child elements, or none at all.
    static std::string layer(int width, int height, const std::string& data, const std::string& extra = "")
    {
        return "<layer name=\"l\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(height) + "\" " + extra + ">" + data + "</layer>";
    }

    // A layer without an array gives an empty vector, so comparing it with expected gids fails
    // cleanly instead of reading through null.
    static std::vector<std::uint32_t> gids(const TMXLayerInfo* layer)
    {
        if (!layer->_tiles)
            return {};
        return std::vector<std::uint32_t>(layer->_tiles.get(), layer->_tiles.get() + layer->_tileCount);
    }

    TempFolder writable;
    // Built before SetUp runs, so it also records what is logged there.
    ScopedLogCapture capture;
};

// ---- Map attributes -----------------------------------------------------------------------------------

TEST_F(TMXMapInfoTest, ReadsOrientationAndStaggerAttributes)
{
    struct Case
    {
        const char* attributes;
        int orientation, staggerAxis, staggerIndex, hexSide;
    };
    // The numbers are the parser's own values: stagger axis x is 0 and y is 1, stagger index odd
    // is 0 and even is 1. The first row shows the defaults for absent attributes. The last row
    // shows that names are matched with their case and that unknown ones fall back to those same
    // defaults, so "Isometric" gives 0 rather than 2.
    const Case cases[] = {
        {"", 0, 1, 1, 0},
        {"orientation=\"hexagonal\" staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"10\"", 1, 0, 0,
         10},
        {"orientation=\"isometric\"", 2, 1, 1, 0},
        {"orientation=\"staggered\" staggeraxis=\"y\" staggerindex=\"even\"", 3, 1, 1, 0},
        {"orientation=\"Isometric\" staggeraxis=\"z\" staggerindex=\"third\"", 0, 1, 1, 0},
    };
    for (const Case& c : cases)
    {
        auto info = parse(map(c.attributes, ""));
        ASSERT_NE(info, nullptr) << c.attributes;
        EXPECT_EQ(info->_orientation, c.orientation) << c.attributes;
        EXPECT_EQ(info->_staggerAxis, c.staggerAxis) << c.attributes;
        EXPECT_EQ(info->_staggerIndex, c.staggerIndex) << c.attributes;
        EXPECT_EQ(info->_hexSideLength, c.hexSide) << c.attributes;
    }
}

TEST_F(TMXMapInfoTest, RefusesMissingFilesEmptyTextAndMalformedXml)
{
    EXPECT_EQ(TMXMapInfo::create(kFixtures + "nothing-here.tmx"), nullptr);
    EXPECT_TRUE(capture.contains("TMX: map file"));
    EXPECT_EQ(TMXMapInfo::createWithXML("", ""), nullptr);
    // The text ends with both elements still open. The parser refuses the whole map rather than
    // returning the layer it had begun.
    EXPECT_EQ(parse("<map width=\"2\"><layer name=\"a\">"), nullptr);
    EXPECT_TRUE(capture.contains("not well-formed"));
}

// ---- Layers and tile data -----------------------------------------------------------------------------

TEST_F(TMXMapInfoTest, DecodesEveryTileEncodingToTheSameGids)
{
    // A 2 x 2 layer of gids 1, 2, 3 and 4 with the horizontal flip bit.
    const std::vector<std::uint32_t> expected = {1, 2, 3, 0x80000004u};
    // 2147483652 is 0x80000004, which exceeds a signed 32-bit integer, so each path has to read
    // gids as unsigned. The first case lists five tiles for four cells, and the fifth is dropped.
    // The text cases are wrapped and indented, which must not change the result.
    const std::string cases[] = {
        "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"3\"/><tile gid=\"2147483652\"/>"
        "<tile gid=\"9\"/></data>",
        "<data encoding=\"csv\">\n1,2,\n3,2147483652\n</data>",
        "<data encoding=\"base64\">\n   AQAAAAIAAAAD\n   AAAABAAAgA==\n  </data>",
        "<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiBmYWBoAAAA4ACL</data>",
        "<data encoding=\"base64\" compression=\"gzip\">H4sIAAAAAAACA2NkYGBgAmJmIGZhYGgAAM9XvUIQAAAA</data>",
    };
    for (const std::string& data : cases)
    {
        auto info =
            parse(map("width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"", layer(2, 2, data)));
        ASSERT_NE(info, nullptr) << data;
        ASSERT_EQ(info->_layers.size(), 1u);
        EXPECT_EQ(gids(info->_layers.at(0)), expected) << data;
    }
}

// The encoding found on one layer must not carry over to the next. The compressed layer comes
// first, so a parser that kept its settings would treat the CSV text after it as base64.
TEST_F(TMXMapInfoTest, EachLayerIsDecodedByItsOwnEncoding)
{
    auto info = parse(map(
        "width=\"2\" height=\"2\"",
        layer(2, 2, "<data encoding=\"base64\" compression=\"zlib\">eJxjZGBgYAJiZiBmYWBoAAAA4ACL</data>") +
            layer(2, 2, "<data encoding=\"csv\">4,3,2,1</data>") +
            layer(2, 2, "<data><tile gid=\"7\"/></data>")));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->_layers.size(), 3u);
    EXPECT_THAT(gids(info->_layers.at(1)), ElementsAre(4, 3, 2, 1));
    // One tile element for four cells: the cells that are not listed hold 0.
    EXPECT_THAT(gids(info->_layers.at(2)), ElementsAre(7, 0, 0, 0));
    // Unlike the decoding, these flags accumulate over the map, so they name each form of data met
    // in its three layers.
    EXPECT_EQ(info->_tileDataFlags, TMXMapInfo::TileDataXml | TMXMapInfo::TileDataBase64 |
                                        TMXMapInfo::TileDataZlib | TMXMapInfo::TileDataCsv);
}

TEST_F(TMXMapInfoTest, GidCountsThatDifferFromTheLayerSizeArePaddedOrCut)
{
    struct Case
    {
        std::string data;
        std::vector<std::uint32_t> expected;
    };
    // An empty CSV field still takes up a cell: "8,,9" gives 8, 0, 9, and the fourth cell is
    // padded with 0. In the raw case 6 bytes divide into one gid of 4 bytes, and the 2 left over
    // are discarded.
    const Case cases[] = {
        // Three gids (zlib) for four cells, and six CSV gids for four.
        {"<data encoding=\"base64\" compression=\"zlib\">eJxjZWBgYANidiAGAACUABM=</data>", {5, 6, 7, 0}},
        {"<data encoding=\"csv\">1,2,3,4,5,6</data>", {1, 2, 3, 4}},
        {"<data encoding=\"csv\">8,,9</data>", {8, 0, 9, 0}},
        // Raw base64 of 6 bytes: one whole gid.
        {"<data encoding=\"base64\">AQAAAAIA</data>", {1, 0, 0, 0}},
        // Tabs stay in the text, and decoding stops at the first one.
        {"<data encoding=\"base64\">AQAAAAIA\tAAADAAAABAAAgA==</data>", {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Without this, the message logged by an earlier case would satisfy the check at the end
        // of the loop.
        capture.clear();
        auto info = parse(map("width=\"2\" height=\"2\"", layer(2, 2, c.data)));
        ASSERT_NE(info, nullptr) << c.data;
        // The count is the number of cells, 2 x 2, and not the number of gids found in the data.
        EXPECT_EQ(info->_layers.at(0)->_tileCount, 4u);
        EXPECT_EQ(gids(info->_layers.at(0)), c.expected) << c.data;
        EXPECT_TRUE(capture.contains("TMX: layer \"l\" holds")) << c.data;
    }
}

TEST_F(TMXMapInfoTest, UndecodableDataLeavesTheLayerWithoutTiles)
{
    // Two base64 characters carry 12 bits, too few for a 32-bit gid. The second case is valid
    // base64 but not a zlib stream. The third has text that would pass as CSV, yet its encoding
    // name is unknown, and the parser does not guess from the contents.
    const std::string cases[] = {
        "<data encoding=\"base64\">AB</data>",
        "<data encoding=\"base64\" compression=\"zlib\">AQAAAAIAAAADAAAABAAAgA==</data>",
        "<data encoding=\"uuencode\">1,2,3,4</data>",
    };
    for (const std::string& data : cases)
    {
        auto info = parse(map("width=\"2\" height=\"2\"", layer(2, 2, data)));
        // Bad data costs only the layer its tiles; the map is still returned. This differs from a
        // wrong number of gids, which is padded or cut.
        ASSERT_NE(info, nullptr) << data;
        EXPECT_EQ(info->_layers.at(0)->_tiles, nullptr) << data;
        EXPECT_EQ(info->_layers.at(0)->_tileCount, 0u) << data;
    }
    // A layer size that cannot be held gets no array, whatever its data says.
    auto huge = parse(map("", layer(100000, 100000, "<data encoding=\"csv\">1,2</data>") +
                                  layer(-2, 2, "<data><tile gid=\"1\"/></data>")));
    ASSERT_NE(huge, nullptr);
    // 100000 x 100000 is 10,000,000,000 cells, beyond the 4,294,967,295 that 32 bits can count.
    // The second layer has a negative width.
    EXPECT_EQ(huge->_layers.at(0)->_tiles, nullptr);
    EXPECT_EQ(huge->_layers.at(1)->_tiles, nullptr);
}

TEST_F(TMXMapInfoTest, ReadsLayerVisibilityOpacityAndOffset)
{
    struct Case
    {
        const char* extra;
        bool visible;
        int opacity;
    };
    // Only "0" and "false" hide a layer; another word such as "no" leaves it visible. Opacity is
    // scaled to 0..255 and truncated: 0.5 x 255 is 127.5, stored as 127.
    const Case cases[] = {
        {"", true, 255},
        {"visible=\"0\"", false, 255},
        {"visible=\"false\"", false, 255},
        {"visible=\"no\"", true, 255},
        {"opacity=\"0.5\"", true, 127},
        {"opacity=\"1\"", true, 255},
    };
    for (const Case& c : cases)
    {
        // The layer has no data element at all, which is accepted. Its x and y are kept as
        // written, negative values included.
        auto info = parse(map("", layer(1, 1, "", std::string(c.extra) + " x=\"2\" y=\"-3\"")));
        ASSERT_NE(info, nullptr);
        const TMXLayerInfo* l = info->_layers.at(0);
        EXPECT_EQ(l->_visible, c.visible) << c.extra;
        EXPECT_EQ(l->_opacity, c.opacity) << c.extra;
        EXPECT_EQ(l->_offset, Vec2(2, -3));
    }
}

// ---- Properties ---------------------------------------------------------------------------------------

TEST_F(TMXMapInfoTest, RoutesPropertiesByTheirParentElement)
{
    // Names are repeated to show which value survives. On the map, a layer or an object group the
    // first one wins; on a tile or an object the last one does. Tile 4 has its properties after an
    // animation, and tile 5 appears twice, the second time without any.
    const std::string body =
        "<properties><property name=\"a\" value=\"1\"/><property name=\"a\" value=\"2\"/></properties>"
        "<tileset firstgid=\"10\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
        " <tile id=\"3\"><properties><property name=\"p\" value=\"x\"/><property name=\"p\" value=\"y\"/>"
        " </properties></tile>"
        " <tile id=\"4\"><animation><frame tileid=\"4\" duration=\"10\"/></animation>"
        "  <properties><property name=\"dropped\" value=\"1\"/></properties></tile>"
        " <tile id=\"5\"><properties><property name=\"gone\" value=\"1\"/></properties></tile>"
        " <tile id=\"5\"/>"
        "</tileset>" +
        layer(1, 1, "<data encoding=\"csv\">0</data>", "") +
        "<objectgroup name=\"g\"><properties><property name=\"k\" value=\"first\"/>"
        "<property name=\"k\" value=\"second\"/></properties>"
        "<object name=\"o\"><properties><property name=\"k\" value=\"first\"/>"
        "<property name=\"k\" value=\"second\"/></properties></object></objectgroup>";
    // The layer's own properties: the first value wins.
    const std::string withLayerProperties = map("width=\"1\" height=\"1\"", body);
    auto info = parse(withLayerProperties);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_properties.at("a").asString(), "1");
    // Tile properties are keyed by gid, the first gid plus the tile's id: 10 + 3 is 13, and tiles
    // 4 and 5 become 14 and 15.
    EXPECT_EQ(info->_tileProperties.at(13).asValueMap().at("p").asString(), "y");
    EXPECT_TRUE(info->_tileProperties.at(14).asValueMap().empty()) << "dropped after an animation";
    EXPECT_TRUE(info->_tileProperties.at(15).asValueMap().empty()) << "a repeated tile starts afresh";
    EXPECT_EQ(info->_objectGroups.at(0)->_properties.at("k").asString(), "first");
    EXPECT_EQ(info->_objectGroups.at(0)->_objects.at(0).asValueMap().at("k").asString(), "second");

    auto layered = parse(map("", layer(1, 1,
                                       "<properties><property name=\"z\" value=\"1\"/>"
                                       "<property name=\"z\" value=\"2\"/></properties>")));
    ASSERT_NE(layered, nullptr);
    EXPECT_EQ(layered->_layers.at(0)->getProperties().at("z").asString(), "1");
}

// ---- Objects ------------------------------------------------------------------------------------------

TEST_F(TMXMapInfoTest, BuildsObjectDictionariesMeasuredFromTheMapBottom)
{
    // With a factor of 2, positions and sizes in the dictionaries come out halved. The values that
    // stay in unscaled pixels can then be told apart from them.
    director->setContentScaleFactor(2.0f);
    auto info =
        parse(map("width=\"10\" height=\"5\" tilewidth=\"16\" tileheight=\"16\"",
                  "<objectgroup name=\"g\" x=\"1\" y=\"0.5\">"
                  " <object id=\"4\" name=\"door\" type=\"exit\" x=\"12.7\" y=\"20\" width=\"8\" height=\"6\""
                  "  rotation=\"45.5\"/>"
                  " <object id=\"5\" x=\"0\" y=\"0\"><polygon points=\"0,0 32,0 32,32\"/>"
                  "  <polyline points=\"1,2  3\"/></object>"
                  "</objectgroup>"));
    ASSERT_NE(info, nullptr);
    const TMXObjectGroup* group = info->_objectGroups.at(0);
    EXPECT_EQ(group->_groupName, "g");
    // The group's offset is given in tiles and stored in pixels: 1 x 16 and 0.5 x 16. It is not
    // divided by the content scale.
    EXPECT_EQ(group->_positionOffset, Vec2(16, 8));
    const ValueMap& door = group->_objects.at(0).asValueMap();
    EXPECT_EQ(door.at("name").asString(), "door");
    EXPECT_EQ(door.at("type").asString(), "exit");
    EXPECT_EQ(door.at("id").asString(), "4");
    // The key exists even for an object without a gid, but holds an empty value, so testing for
    // the key alone does not identify a tile object.
    EXPECT_EQ(door.at("gid").getType(), Value::None);
    // The fraction of 12.7 is dropped before the group's offset is added: (16 + 12) / 2 is 14.
    EXPECT_FLOAT_EQ(door.at("x").asFloat(), (16 + 12) / 2.0f);
    // The file measures y downwards from the top, the dictionary upwards to the object's lower
    // edge. The map is 5 x 16 = 80 pixels high, less 20 for y, 8 for the group's offset and 6 for
    // the object's height, which leaves 46, or 23 after scaling.
    EXPECT_FLOAT_EQ(door.at("y").asFloat(), (5 * 16 - 20 - 8 - 6) / 2.0f);
    EXPECT_FLOAT_EQ(door.at("width").asFloat(), 4.0f);
    EXPECT_FLOAT_EQ(door.at("height").asFloat(), 3.0f);
    EXPECT_DOUBLE_EQ(door.at("rotation").asDouble(), 45.5);

    const ValueMap& shape = group->_objects.at(1).asValueMap();
    // An object without a size gets a width of 0, not a missing key.
    EXPECT_FLOAT_EQ(shape.at("width").asFloat(), 0.0f);
    EXPECT_FLOAT_EQ(shape.at("y").asFloat(), (80 - 8) / 2.0f);
    std::vector<std::pair<int, int>> points;
    for (const Value& p : shape.at("points").asValueVector())
        points.emplace_back(p.asValueMap().at("x").asInt(), p.asValueMap().at("y").asInt());
    // Points are the object's position plus the group's offset plus the written pair, still in
    // pixels and with y pointing down. The corner 32,32 therefore becomes 48,40, without the flip
    // or the scaling applied to the object's own position.
    EXPECT_THAT(points, ElementsAre(std::pair(16, 8), std::pair(48, 8), std::pair(48, 40)));
    const ValueVector& line = shape.at("polylinePoints").asValueVector();
    // The text is split at each single space, so "1,2  3" has three parts: a full pair, nothing,
    // and a lone x. The first y is 2 + 8 = 10 and the last x is 3 + 16 = 19. Code that reads
    // points has to allow for absent keys.
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].asValueMap().at("y").asInt(), 10);
    EXPECT_TRUE(line[1].asValueMap().empty()) << "two spaces give an empty point";
    EXPECT_EQ(line[2].asValueMap().count("y"), 0u);
    EXPECT_EQ(line[2].asValueMap().at("x").asInt(), 19);
}

// ---- Tilesets, animations and rectangles --------------------------------------------------------------

TEST_F(TMXMapInfoTest, ReadsExternalTilesetsOnlyFromTheMapsFolder)
{
    auto info = RefPtr<TMXMapInfo>(TMXMapInfo::create(kFixtures + "external.tmx"));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->_tilesets.size(), 2u) << "the escaping and missing tilesets are left out";
    const TMXTilesetInfo* ground = info->_tilesets.at(0);
    EXPECT_EQ(ground->_name, "ground");
    // The same tileset file can serve several maps, each giving it a different gid range, so a
    // first gid in the file itself cannot be used.
    EXPECT_EQ(ground->_firstGid, 33) << "the referring element's first gid wins";
    EXPECT_EQ(ground->_spacing, 1);
    EXPECT_EQ(ground->_margin, 2);
    EXPECT_EQ(ground->_tileOffset, Vec2(4, -8));
    EXPECT_EQ(ground->_rawSourceImage, "ground.png");
    EXPECT_EQ(ground->_sourceImage, kFixtures + "ground.png") << "resolved against the map's folder";
    EXPECT_EQ(info->_tilesets.at(1)->_firstGid, 100);
    // Gid 35 is tile 2 of the tileset that starts at 33. Tiles of external files are numbered from
    // the referring element's first gid too.
    EXPECT_EQ(info->_tileProperties.at(35).asValueMap().at("kind").asString(), "water");

    // Animations are keyed by gid, and the frames' tile ids are converted as well: frame tile 3
    // becomes 33 + 3 = 36.
    const TMXTileAnimInfo* water = ground->_animationInfo.at(35);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->_tileId, 35u);
    ASSERT_EQ(water->_frames.size(), 2u);
    EXPECT_EQ(water->_frames[0].tileId, 35u);
    EXPECT_EQ(water->_frames[1].tileId, 36u);
    EXPECT_FLOAT_EQ(water->_frames[1].duration, 250.0f) << "durations keep their written unit";

    EXPECT_TRUE(capture.contains("TMX: external tileset \"../outside.tsx\" refused: it lies outside the "
                                 "resources and the writable folder"));
    EXPECT_TRUE(capture.contains("TMX: external tileset \"/etc/passwd\" not found"))
        << "read as the map's folder followed by the source";
    // A tileset that cannot be found is reported and skipped, while the rest of the map is still
    // loaded.
    EXPECT_TRUE(capture.contains("TMX: external tileset \"missing.tsx\" not found"));
}

TEST_F(TMXMapInfoTest, MapsShareTilesetsFromASiblingFolder)
{
    // Map text has no path of its own, so its folder is passed as "maps", relative to the resource
    // root. Both ways have to resolve the tileset sources to the same files.
    for (const bool fromText : {false, true})
    {
        SCOPED_TRACE(fromText ? "map text with a resource folder" : "map file");
        // The log is compared as a whole below, so the line from the first pass must be gone
        // before the second.
        capture.clear();
        auto info = fromText ? RefPtr<TMXMapInfo>(TMXMapInfo::createWithXML(
                                   TempFolder::read(kFixtures + "maps/town.tmx"), "maps"))
                             : RefPtr<TMXMapInfo>(TMXMapInfo::create(kFixtures + "maps/town.tmx"));
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->_tilesets.size(), 2u) << "the tileset outside the resources is left out";
        EXPECT_EQ(info->_tilesets.at(0)->_name, "ground");
        EXPECT_EQ(info->_tilesets.at(0)->_firstGid, 1);
        // Two references to one file give two records, each with its own gid range, and the
        // repetition is not mistaken for a loop.
        EXPECT_EQ(info->_tilesets.at(1)->_firstGid, 50) << "the same file spelt another way";
        EXPECT_EQ(info->_tilesets.at(0)->_rawSourceImage, "ground.png");
        EXPECT_EQ(info->_tileProperties.at(3).asValueMap().at("kind").asString(), "water");
        // Comparing the full list shows that the refusal is logged once and that the accepted
        // tilesets log nothing.
        EXPECT_EQ(capture.lines(), std::vector<std::string>{
                                       "TMX: external tileset \"../../outside.tsx\" refused: it lies outside "
                                       "the resources and the writable folder"});
    }
}

TEST_F(TMXMapInfoTest, RefusesTilesetsThatReferToThemselves)
{
    auto info = RefPtr<TMXMapInfo>(TMXMapInfo::create(kFixtures + "loop.tmx"));
    ASSERT_NE(info, nullptr);
    // None of the tilesets in the loop is kept, yet the map and its layer are still read, as the
    // gid check below shows.
    EXPECT_TRUE(info->_tilesets.empty());
    EXPECT_TRUE(capture.contains("TMX: external tileset \"nested/a.tsx\" refused: it refers back"));
    EXPECT_THAT(gids(info->_layers.at(0)), ElementsAre(1));
}

TEST_F(TMXMapInfoTest, RecordsAnimationsAndNegativeFirstGids)
{
    auto info =
        parse(map("", "<tileset firstgid=\"-5\" name=\"neg\"/>"
                      "<tileset firstgid=\"5\" name=\"t\"><tile id=\"2\">"
                      "<animation><frame tileid=\"9\" duration=\"1\"/></animation>"
                      "<animation><frame tileid=\"2\" duration=\"100\"/><frame tileid=\"3\" duration=\"50\"/>"
                      "</animation></tile></tileset>"));
    ASSERT_NE(info, nullptr);
    // Releases the references still waiting in the autorelease pool, which would otherwise be
    // included in the count checked at the end.
    drain();
    // A negative first gid is raised to 0.
    EXPECT_EQ(info->_tilesets.at(0)->_firstGid, 0);
    // The key is 5 + 2 = 7, and the frames follow the same rule: 5 + 2 and 5 + 3.
    const TMXTileAnimInfo* animation = info->_tilesets.at(1)->_animationInfo.at(7);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->_frames.size(), 2u) << "the second animation replaced the first";
    EXPECT_EQ(animation->_frames[0].tileId, 7u);
    EXPECT_EQ(animation->_frames[1].tileId, 8u);
    EXPECT_EQ(animation->getReferenceCount(), 1u) << "held by the tileset alone once the pool drains";
}

TEST_F(TMXMapInfoTest, ImagesOutsideTilesetsLeaveTheTilesetAlone)
{
    // The image layer comes after the tileset, so a parser that gave each image to the latest
    // tileset would replace "tiles.png" with "sky.png".
    auto info = parse(map("", "<tileset firstgid=\"1\" name=\"t\"><image source=\"tiles.png\"/></tileset>"
                              "<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->_tilesets.at(0)->_rawSourceImage, "tiles.png");
}

TEST(TMXTilesetInfo, FindsTheRectangleOfAGid)
{
    struct Case
    {
        std::uint32_t gid;
        float imageWidth;
        Vec2 origin;
    };
    // Columns start at the margin of 2 and are 32 + 1 = 33 apart: 2, 35 and 68. The third ends at
    // 100, inside the width of 101, so a row holds three tiles. Gid 14 is local index 4, which is
    // row 1, column 1, hence 35, 35; gid 13 is index 3, the first tile of row 1.
    const Case cases[] = {
        {14, 101, {35, 35}},                  // first gid 10 + 4: column 1, row 1
        {14 | kTMXFlippedAll, 101, {35, 35}}, // flip bits are ignored
        {10, 101, {2, 2}},
        {12, 101, {68, 2}},
        {13, 101, {2, 35}},
        {13, 20, {2 + 3 * 33, 2}}, // less than one column: row 0, column = local index
        {13, 0, {2 + 3 * 33, 2}},
    };
    // Created directly with new, so the pointer adopts the existing reference instead of adding
    // another.
    auto tileset = RefPtr<TMXTilesetInfo>::adopt(new TMXTilesetInfo());
    tileset->_firstGid = 10;
    tileset->_tileSize = Size(32, 32);
    tileset->_margin = 2;
    tileset->_spacing = 1;
    for (const Case& c : cases)
    {
        // The number of columns follows from the image's width, so the size has to be set before
        // each lookup.
        tileset->_imageSize = Size(c.imageWidth, 101);
        const Rect rect = tileset->getRectForGid(c.gid);
        EXPECT_EQ(rect.origin, c.origin) << c.gid << " in " << c.imageWidth;
        EXPECT_EQ(rect.size, Size(32, 32));
    }
    // Zero-sized tiles and no spacing never divide by zero either.
    tileset->_tileSize = Size(0, 0);
    tileset->_spacing = 0;
    // With a size and spacing of 0 the step between tiles is 0 as well, and each gid lands on the
    // margin.
    EXPECT_EQ(tileset->getRectForGid(12).origin, Vec2(2, 2));
}

} // namespace
} // namespace kiln::testing
