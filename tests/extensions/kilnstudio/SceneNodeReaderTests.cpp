// The particle, tile-map, bone and skeleton readers: their ".ksb" tables through the loader, their XML
// conversions, and the trees they appear in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/2d/FastTMXTiledMap.h"
#include "engine/2d/Label.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/base/ObjectFactory.h"
#include "extensions/kilnstudio/bone/BoneNode.h"
#include "extensions/kilnstudio/bone/SkeletonNode.h"
#include "extensions/kilnstudio/reader/BoneNodeReader.h"
#include "extensions/kilnstudio/reader/GameMapReader.h"
#include "extensions/kilnstudio/reader/ParticleReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/schema/SceneNodes_generated.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using Common = LayoutBuilder::Common;
using Factor = kiln::backend::BlendFactor;
using timeline::BoneNode;
using timeline::SkeletonNode;

// Binary mode keeps the text byte for byte. The stream is a temporary, so the file is flushed and
// closed by the end of the statement and can be loaded straight afterwards.
void writeTextFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A particle list whose texture is the fixture image; emitter types other than 0 and 1 build no system.
std::string particleList(const std::string& texture, int emitterType = 0)
{
    // The 12 for maxParticles is the value a test later reads back as the total number of
    // particles, which shows that this list was really parsed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>12</integer><key>duration</key><real>-1</real>"
           "<key>particleLifespan</key><real>1</real><key>startParticleSize</key><real>4</real>"
           "<key>emitterType</key><integer>" +
           std::to_string(emitterType) + "</integer><key>textureFileName</key><string>" + texture +
           "</string></dict></plist>";
}

// A 2 x 1 map of 8-pixel tiles over "tiles.png" (16 x 16).
std::string tileMap(const std::string& tilesets, const std::string& layers)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><map version=\"1.0\" orientation=\"orthogonal\" "
           "width=\"2\" "
           "height=\"1\" tilewidth=\"8\" tileheight=\"8\">" +
           tilesets + layers + "</map>";
}
// The 16 x 16 image holds four 8-pixel tiles, so a set covers four gids from its first one: 1 to 4
// for tileset(1), 3 to 6 for tileset(3), 101 to 104 for tileset(101).
std::string tileset(int firstGid)
{
    return "<tileset firstgid=\"" + std::to_string(firstGid) +
           "\" name=\"set\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\" width=\"16\" "
           "height=\"16\"/></tileset>";
}
// The cells are two comma-separated gids, where 0 means an empty cell. The visible attribute is
// written only for hidden layers.
std::string layer(const std::string& name, const std::string& cells, bool visible = true)
{
    return "<layer name=\"" + name + "\" width=\"2\" height=\"1\"" + (visible ? "" : " visible=\"0\"") +
           "><data encoding=\"csv\">" + cells + "</data></layer>";
}

// Fixture for entries that load scene files. Its helpers build one entry of a given class, and
// loadChild() wraps that entry in a root and loads the whole document.
class SceneNodeReaderTest : public StudioTest
{
protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        // The maps refer to "tiles.png" without a directory, so the image has to lie beside the
        // .tmx files that the tests write.
        std::filesystem::copy_file(fixture("ball.png"), folder / "tiles.png");
    }

    // A null blend leaves the field out. The type tells the reader whether the path is a file (0)
    // or a frame of a sheet (1).
    flatbuffers::Offset<schema::NodeTree> particle(const Common& c, const std::string& path, int type,
                                                   const schema::BlendValue* blend = nullptr)
    {
        auto common = builder.common(c);
        auto file = builder.resource(path, type);
        return builder.node("Particle", schema::CreateParticleOption(builder.fbb, common, file, blend));
    }
    flatbuffers::Offset<schema::NodeTree> gameMap(const Common& c, const std::string& path, int type = 0)
    {
        auto common = builder.common(c);
        auto file = builder.resource(path, type);
        return builder.node("GameMap", schema::CreateGameMapOption(builder.fbb, common, file));
    }
    // Bones and skeletons share one option table; the class name alone decides which node is
    // created. The children must already exist in the same builder, so trees are put together from
    // the leaves upwards.
    flatbuffers::Offset<schema::NodeTree>
    bone(const std::string& className, const Common& c, float length, const schema::BlendValue* blend,
         const std::vector<flatbuffers::Offset<schema::NodeTree>>& children = {})
    {
        auto common = builder.common(c);
        return builder.node(className, schema::CreateBoneNodeOption(builder.fbb, common, length, blend),
                            children);
    }
    // The only child of a root built around the entry.
    RefPtr<Node> loadChild(flatbuffers::Offset<schema::NodeTree> entry)
    {
        // Kept in the member, not in a local, so that the tree outlives this call and a test that
        // gets null can still examine the root.
        root = load(builder.finish(builder.plain(Common{}, {entry})));
        // Null has two possible reasons here: the document did not load, or the entry produced no
        // node. Tests that expect the second also check that root is set and has no children.
        if (root == nullptr || root->getChildrenCount() != 1)
            return nullptr;
        return RefPtr<Node>(root->getChildren().at(0));
    }

    RefPtr<Node> root;
};

// ---- Particle
// ----------------------------------------------------------------------------------------------

TEST_F(SceneNodeReaderTest, ParticleListBecomesAGroupedSystemWithItsBlendAndCommonOptions)
{
    const std::string list = temporary("spark.plist");
    writeTextFile(list, particleList(fixture("ball.png")));
    // Arrives at the system as SRC_ALPHA and ONE. The list itself contains no blend keys, so these
    // factors can come only from the entry.
    const schema::BlendValue additive(770, 1);
    Common c;
    c.name = "spark";
    c.x = 40.f;
    c.y = 25.f;
    c.tag = 7;
    RefPtr<Node> node = loadChild(particle(c, list, 0, &additive));

    auto* particles = dynamic_cast<kiln::ParticleSystemQuad*>(node.get());
    ASSERT_NE(particles, nullptr);
    // Neither the list nor the entry asks for this position type; the reader sets it.
    EXPECT_EQ(particles->getPositionType(), kiln::ParticleSystem::PositionType::GROUPED);
    EXPECT_EQ(particles->getBlendFunc().src, Factor::SRC_ALPHA);
    EXPECT_EQ(particles->getBlendFunc().dst, Factor::ONE);
    EXPECT_EQ(particles->getTotalParticles(), 12);
    EXPECT_EQ(particles->getName(), "spark");
    EXPECT_EQ(particles->getPosition(), kiln::Vec2(40.f, 25.f));
    EXPECT_EQ(particles->getTag(), 7);
}

TEST_F(SceneNodeReaderTest, ParticleWithoutAReadableListIsAPlainNodeOrNothing)
{
    const std::string list = temporary("spark.plist");
    writeTextFile(list, particleList(fixture("ball.png")));
    const std::string broken = temporary("broken.plist");
    // This file exists and parses, but emitter type 2 builds no system. It therefore covers a
    // different path from the missing file.
    writeTextFile(broken, particleList(fixture("ball.png"), 2));
    // plainNode separates the two outcomes: a plain node that carries the common options, or no
    // node at all.
    struct Case
    {
        std::string path;
        int type;
        bool plainNode;
    };
    const std::vector<Case> cases = {
        {temporary("missing.plist"), 0, true}, // no file: the common options on a plain node
        {list, 1, true},                       // a sheet frame reference is no particle list
        {broken, 0, false},                    // a file that builds no system drops the entry
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path + " type " + std::to_string(test.type));
        // A finished buffer cannot be extended, so each pass starts with a fresh builder.
        builder = LayoutBuilder();
        Common c;
        c.name = "emitter";
        RefPtr<Node> node = loadChild(particle(c, test.path, test.type));
        if (!test.plainNode)
        {
            // The layout itself must load; only the entry is dropped.
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->getChildrenCount(), 0u);
            continue;
        }
        ASSERT_NE(node, nullptr);
        // Cast to the base class, so that no kind of particle system would slip through.
        EXPECT_EQ(dynamic_cast<kiln::ParticleSystem*>(node.get()), nullptr);
        EXPECT_EQ(node->getName(), "emitter");
    }
}

// ---- Tile map
// ----------------------------------------------------------------------------------------------

TEST_F(SceneNodeReaderTest, TileMapLayersAreCheckedForTilesOfTheirSets)
{
    // One map file and the outcome expected for it: a real tile map, or a node holding an error
    // label that names the offending layer.
    struct Case
    {
        const char* what;
        std::string map;
        // Empty: a tile map; else the error label's layer name.
        std::optional<std::string> failingLayer;
    };
    // A visible layer needs at least one cell whose gid reaches the first gid of some set; hidden
    // layers are exempt. Cell 5 passes with sets from 1 and 101 although the first set ends at 4,
    // so only first gids count. Flip bits are removed before comparing: 2147483650 is 2^31 + 2,
    // and 2 is below 3, so it fails; 1073741827 is 2^30 + 3, and 3 is the first gid, so it passes.
    // A map without layers fails too, with an empty layer name.
    const std::vector<Case> cases = {
        {"only layer invisible, all cells 0", tileMap(tileset(1), layer("hidden", "0,0", false)),
         std::nullopt},
        {"sets from 1 and 101, cells 0", tileMap(tileset(1) + tileset(101), layer("ground", "0,0")),
         "ground"},
        {"sets from 1 and 101, one cell 5", tileMap(tileset(1) + tileset(101), layer("ground", "0,5")),
         std::nullopt},
        {"flip bit over a gid below every set", tileMap(tileset(3), layer("flipped", "0,2147483650")),
         "flipped"},
        {"flip bit over a gid of the set", tileMap(tileset(3), layer("flipped", "1073741827,0")),
         std::nullopt},
        {"no tile sets", tileMap("", layer("bare", "1,1")), "bare"},
        {"no layers", tileMap(tileset(1), ""), ""},
        {"second layer fails", tileMap(tileset(1), layer("first", "1,0") + layer("second", "0,0")), "second"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        builder = LayoutBuilder();
        // Every pass overwrites the same path, so the file must be written before the document
        // that names it is loaded.
        const std::string path = temporary("map.tmx");
        writeTextFile(path, test.map);
        Common c;
        c.name = "map";
        RefPtr<Node> node = loadChild(gameMap(c, path));
        ASSERT_NE(node, nullptr);
        // Checked before the two outcomes part, because the common options apply to the error node
        // as well as to the map.
        EXPECT_EQ(node->getName(), "map");
        // Tests whether a name is present, not whether it is empty: the map without layers expects
        // an error with an empty name.
        if (!test.failingLayer)
        {
            EXPECT_NE(dynamic_cast<kiln::FastTMXTiledMap*>(node.get()), nullptr);
            continue;
        }
        EXPECT_EQ(dynamic_cast<kiln::FastTMXTiledMap*>(node.get()), nullptr);
        // The error takes the form of a child label, so that it shows up in the scene in place of
        // the map.
        ASSERT_EQ(node->getChildrenCount(), 1u);
        auto* label = dynamic_cast<kiln::Label*>(node->getChildren().at(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "Some error of gid are in TMX Layer '" + *test.failingLayer + "'");
    }
}

TEST_F(SceneNodeReaderTest, TileMapKeepsTheSizeOfItsFile)
{
    const std::string path = temporary("map.tmx");
    writeTextFile(path, tileMap(tileset(1), layer("ground", "1,2")));
    Common c;
    // A size that cannot come from the map, so that it would be obvious if the common options had
    // resized it.
    c.width = 300.f;
    c.height = 200.f;
    c.x = 12.f;
    RefPtr<Node> node = loadChild(gameMap(c, path));
    auto* map = dynamic_cast<kiln::FastTMXTiledMap*>(node.get());
    ASSERT_NE(map, nullptr);
    // 2 tiles x 8 pixels by 1 tile x 8 pixels. The size from the file wins, while the position
    // from the entry still applies.
    EXPECT_EQ(map->getContentSize(), kiln::Size(16.f, 8.f));
    EXPECT_EQ(map->getPosition(), kiln::Vec2(12.f, 0.f));
}

TEST_F(SceneNodeReaderTest, TileMapWithoutAReadableFileIsAPlainNodeOrNothing)
{
    const std::string unparsable = temporary("broken.tmx");
    // Breaks off inside an element, so the file can be opened but is not valid XML.
    writeTextFile(unparsable, "<map width=\"2\"><layer");
    const std::string good = temporary("map.tmx");
    writeTextFile(good, tileMap(tileset(1), layer("ground", "1,2")));

    Common c;
    c.name = "missing";
    RefPtr<Node> missing = loadChild(gameMap(c, temporary("absent.tmx")));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getName(), "missing");
    EXPECT_EQ(missing->getChildrenCount(), 0u);

    builder = LayoutBuilder();
    // The file is a good map; the resource type alone keeps it from being loaded.
    RefPtr<Node> otherType = loadChild(gameMap(c, good, 1));
    ASSERT_NE(otherType, nullptr);
    EXPECT_EQ(dynamic_cast<kiln::FastTMXTiledMap*>(otherType.get()), nullptr);

    builder = LayoutBuilder();
    // Unlike a missing file, one that exists but cannot be parsed gives no node, and the root is
    // left without children.
    EXPECT_EQ(loadChild(gameMap(c, unparsable)), nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// ---- Bones and skeletons
// -----------------------------------------------------------------------------------

TEST_F(SceneNodeReaderTest, BoneTablesSetMarkerLengthAndBlendBeforeTheCommonOptions)
{
    // An empty blend means that the table has no such field, and expected then holds the factors a
    // new bone starts with.
    struct Case
    {
        const char* className;
        float length;
        std::optional<schema::BlendValue> blend;
        kiln::BlendFunc expected;
    };
    // Read as OpenGL numbers, 1 is ONE, 770 is SRC_ALPHA and 771 is ONE_MINUS_SRC_ALPHA. Without a
    // blend the bone keeps SRC_ALPHA and ONE_MINUS_SRC_ALPHA.
    const std::vector<Case> cases = {
        {"BoneNode", 0.f, std::nullopt, {Factor::SRC_ALPHA, Factor::ONE_MINUS_SRC_ALPHA}},
        {"BoneNode", 42.f, schema::BlendValue(1, 771), {Factor::ONE, Factor::ONE_MINUS_SRC_ALPHA}},
        {"SkeletonNode", 30.f, schema::BlendValue(770, 1), {Factor::SRC_ALPHA, Factor::ONE}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.className) + " length " + std::to_string(test.length));
        builder = LayoutBuilder();
        Common c;
        c.name = "arm";
        c.visible = false;
        // The pointer leads into the optional held by cases, which lives longer than the call.
        RefPtr<Node> node =
            loadChild(bone(test.className, c, test.length, test.blend ? &*test.blend : nullptr));
        auto* read = dynamic_cast<BoneNode*>(node.get());
        ASSERT_NE(read, nullptr);
        // A skeleton is also a bone, so the cast above succeeds for both classes and this one
        // tells them apart.
        EXPECT_EQ(dynamic_cast<SkeletonNode*>(read) != nullptr,
                  std::string(test.className) == "SkeletonNode");
        EXPECT_EQ(read->getMarkerLength(), test.length);
        // The table carries a length but no width, so the width is 20 whatever the length is.
        EXPECT_EQ(read->getMarkerWidth(), 20.f);
        EXPECT_EQ(read->getBlendFunc().src, test.expected.src);
        EXPECT_EQ(read->getBlendFunc().dst, test.expected.dst);
        EXPECT_EQ(read->getName(), "arm");
        EXPECT_FALSE(read->isVisible());
    }
}

TEST_F(SceneNodeReaderTest, SkeletonLayoutRegistersItsBonesSkinsAndDrawOrder)
{
    const schema::BlendValue additive(770, 1);
    // The skins have an empty image path; just their names and the blend function they receive
    // matter here.
    auto skin = [this](const std::string& name)
    {
        Common c;
        c.name = name;
        auto common = builder.common(c);
        auto file = builder.resource("");
        return builder.node("Sprite", schema::CreateSpriteOption(builder.fbb, common, file));
    };
    // Hand gets no z-order. Upper is added before lower but has the higher one, so the order of
    // adding and the order of drawing differ.
    Common upper, lower, hand, skeleton;
    upper.name = "upper";
    upper.zOrder = 2;
    lower.name = "lower";
    lower.zOrder = 1;
    hand.name = "hand";
    skeleton.name = "body";
    // Hand sits inside lower, not directly under the skeleton, to show that registration reaches
    // deeper levels. It has to be built before lower, which refers to it.
    auto handBone = bone("BoneNode", hand, 5.f, nullptr, {skin("glove")});
    auto lowerBone = bone("BoneNode", lower, 10.f, nullptr, {skin("shin"), handBone});
    auto upperBone = bone("BoneNode", upper, 20.f, &additive, {skin("thigh"), skin("thigh-alt")});
    // The skeleton is the root of this document, so load() is used and not loadChild(), which
    // would return one of its children.
    root = load(builder.finish(bone("SkeletonNode", skeleton, 40.f, nullptr, {upperBone, lowerBone})));

    auto* body = dynamic_cast<SkeletonNode*>(root.get());
    ASSERT_NE(body, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, registered] : body->getBonesByName())
    {
        names.push_back(name);
        EXPECT_EQ(registered->getSkeleton(), body) << name;
    }
    // Sorted so that the check does not depend on the order in which the map is iterated.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"hand", "lower", "upper"}));

    auto* upperNode = dynamic_cast<BoneNode*>(body->getChildByName("upper"));
    ASSERT_NE(upperNode, nullptr);
    // The sprites below a bone count as its skins, in the order they were added.
    ASSERT_EQ(upperNode->getSkins().size(), 2u);
    EXPECT_EQ(upperNode->getSkins().at(0)->getName(), "thigh");
    // The bone's blend function reached its skins.
    auto* thigh = dynamic_cast<kiln::Sprite*>(upperNode->getSkins().at(0));
    ASSERT_NE(thigh, nullptr);
    // The skin's own table has no blend, so this ONE can come only from the 770 and 1 given to
    // upper.
    EXPECT_EQ(thigh->getBlendFunc().dst, Factor::ONE);
    // Upper and lower only: hand is registered with the skeleton but is a child of lower.
    EXPECT_EQ(body->getChildBones().size(), 2u);

    // The tree is visited once before the draw order is read. Lower (1) then comes before upper
    // (2), although it was added second.
    body->visit();
    std::vector<std::string> order;
    for (BoneNode* drawn : body->getDrawOrderedBones())
        order.push_back(drawn->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"hand", "lower", "upper"}));
}

// ---- XML forms
// ---------------------------------------------------------------------------------------------

// Converts the element with the reader, then reads the table back through the reader's node creation.
class XmlFormTest : public StudioTest
{
protected:
    // Works for any reader, because conversion and node creation go through the common reader
    // interface. It replaces the bytes of the previous call, so a pointer obtained from table()
    // must not be used after the next conversion.
    RefPtr<Node> convertAndCreate(NodeReaderProtocol* reader, const std::string& xml)
    {
        EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
        flatbuffers::FlatBufferBuilder fbb;
        const auto table = reader->createOptionsFromXml(document.first_child(), &fbb);
        fbb.Finish(table);
        // Copied into the member because the builder and its buffer are gone when this function
        // returns, while the tests go on reading the table.
        bytes.assign(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
        // Options are refused when no layout document is open, so the bytes are opened as one
        // while the node is created.
        OptionsDocument open(bytes.data(), bytes.size());
        return RefPtr<Node>(
            reader->createNodeFromOptions(flatbuffers::GetRoot<flatbuffers::Table>(bytes.data())));
    }
    // Reinterprets the bytes without checking them: T must be the table type that the last reader
    // wrote.
    template <typename T> const T* table() const { return flatbuffers::GetRoot<T>(bytes.data()); }

    pugi::xml_document document;
    std::vector<std::uint8_t> bytes;
};

TEST_F(XmlFormTest, BoneElementsConvertLengthAndNormalisedBlendFunction)
{
    struct Case
    {
        const char* xml;
        float length;
        int src;
        int dst;
    };
    // Factors that are absent or unknown become 1 and 771, so 12345 with no Dst gives 1 and 771.
    // In the last case the two elements add up: the first supplies 770 and the second 772, and
    // neither resets the other.
    const std::vector<Case> cases = {
        {R"(<AbstractNodeData Name="b" ctype="BoneNodeObjectData"/>)", 0.f, 1, 771},
        {R"(<AbstractNodeData Length="12.5"><BlendFunc Src="770" Dst="1"/></AbstractNodeData>)", 12.5f, 770,
         1},
        {R"(<AbstractNodeData Length="3"><BlendFunc Src="12345"/></AbstractNodeData>)", 3.f, 1, 771},
        {R"(<AbstractNodeData><BlendFunc Src="770"/><BlendFunc Dst="772"/></AbstractNodeData>)", 0.f, 770,
         772},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.xml);
        RefPtr<Node> node = convertAndCreate(BoneNodeReader::getInstance(), test.xml);
        const auto* option = table<schema::BoneNodeOption>();
        // The converter writes a blend even when the element has none, unlike the hand-built bone
        // table above that leaves it out.
        ASSERT_NE(option->blendFunc(), nullptr);
        EXPECT_EQ(option->blendFunc()->src(), test.src);
        EXPECT_EQ(option->blendFunc()->dst(), test.dst);
        EXPECT_EQ(option->length(), test.length);
        auto* read = dynamic_cast<BoneNode*>(node.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getMarkerLength(), test.length);
        // The node must agree with the table it was made from, including where the converter
        // filled in the factors.
        EXPECT_EQ(read->getBlendFunc(), blendFuncOf(*option->blendFunc()));
    }
    // The same element given to the skeleton reader yields a skeleton: the reader makes the
    // difference, not the XML.
    RefPtr<Node> skeleton = convertAndCreate(SkeletonNodeReader::getInstance(), cases[1].xml);
    EXPECT_NE(dynamic_cast<SkeletonNode*>(skeleton.get()), nullptr);
}

TEST_F(XmlFormTest, ParticleAndMapElementsConvertTheirFileAndBlend)
{
    const std::string list = temporary("spark.plist");
    writeTextFile(list, particleList(fixture("ball.png")));
    // The element names a sheet but no type, so the type becomes 0 and the path is loaded as a
    // file; the sheet's name is carried along without being used as one.
    RefPtr<Node> node = convertAndCreate(ParticleReader::getInstance(),
                                         "<AbstractNodeData><FileData Path=\"" + list +
                                             "\" Plist=\"sheet.plist\"/><BlendFunc Src=\"770\" Dst=\"1\"/>"
                                             "</AbstractNodeData>");
    const auto* option = table<schema::ParticleOption>();
    ASSERT_NE(option->fileNameData(), nullptr);
    EXPECT_EQ(stringOf(option->fileNameData()->path()), list);
    EXPECT_EQ(stringOf(option->fileNameData()->plistFile()), "sheet.plist");
    EXPECT_EQ(option->fileNameData()->resourceType(), 0);
    auto* particles = dynamic_cast<kiln::ParticleSystemQuad*>(node.get());
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getBlendFunc().dst, Factor::ONE);

    // An element without children still converts: the table gets factors 1 and 771 and an empty
    // path, and an empty path gives a plain node, not a particle system.
    RefPtr<Node> plain = convertAndCreate(ParticleReader::getInstance(), "<AbstractNodeData/>");
    const auto* defaults = table<schema::ParticleOption>();
    ASSERT_NE(defaults->blendFunc(), nullptr);
    EXPECT_EQ(defaults->blendFunc()->src(), 1);
    EXPECT_EQ(defaults->blendFunc()->dst(), 771);
    EXPECT_EQ(stringOf(defaults->fileNameData()->path()), "");
    EXPECT_EQ(dynamic_cast<kiln::ParticleSystem*>(plain.get()), nullptr);

    const std::string map = temporary("map.tmx");
    // This fixture has no SetUp() that copies the image, so the map's tiles are put beside it
    // here.
    std::filesystem::copy_file(fixture("ball.png"), folder / "tiles.png");
    writeTextFile(map, tileMap(tileset(1), layer("ground", "1,2")));
    RefPtr<Node> tiles =
        convertAndCreate(GameMapReader::getInstance(),
                         "<AbstractNodeData><FileData Path=\"" + map + "\"/></AbstractNodeData>");
    EXPECT_EQ(stringOf(table<schema::GameMapOption>()->fileNameData()->path()), map);
    EXPECT_NE(dynamic_cast<kiln::FastTMXTiledMap*>(tiles.get()), nullptr);
}

// Needs no fixture, since it loads no layout. It registers the readers itself and so does not
// depend on another test having run first.
TEST(SceneNodeReaderRegistration, LoaderRegistersTheReadersByName)
{
    kiln::StudioLoader::registerReaders();
    kiln::ObjectFactory* factory = kiln::ObjectFactory::getInstance();
    // The factory hands out the shared reader, not a new object, so comparing the pointers is
    // enough.
    EXPECT_EQ(factory->createObject("ParticleReader"), ParticleReader::getInstance());
    EXPECT_EQ(factory->createObject("GameMapReader"), GameMapReader::getInstance());
    EXPECT_EQ(factory->createObject("BoneNodeReader"), BoneNodeReader::getInstance());
    EXPECT_EQ(factory->createObject("SkeletonNodeReader"), SkeletonNodeReader::getInstance());
}

} // namespace
} // namespace kilnstudio::testing
