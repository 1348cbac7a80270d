// JSON layouts: the same trees as their ".ksb" twins, the JSON form's own rules, its creators, nested
// layouts, and text that gives no tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/2d/FastTMXTiledMap.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "extensions/kilnstudio/components/ActionTimelineData.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/JsonText.h"
#include "extensions/kilnstudio/timeline/TimelineCache.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::StudioLoader;
using Common = LayoutBuilder::Common;

// Binary mode writes the bytes as given, with no newline translation. The stream is a temporary,
// so it is flushed and closed at the end of the statement and the loader can open the complete
// file straight after.
void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Fixture for the layout tests. It puts the sheet and its images beside the layouts, so relative
// names such as "ball.png" resolve from the layout's folder, and gives the tests one way to wrap a
// tree in a document and one way to load it from disk.
class JsonLayoutTest : public StudioTest
{
protected:
    // The base set-up runs first because the copies below go into its folder. copy_file is called
    // without an overwrite option and throws if the target exists, so the folder must not already
    // hold these names.
    void SetUp() override
    {
        StudioTest::SetUp();
        for (const char* name : {"sheet.plist", "ball.png", "panel.png"})
            std::filesystem::copy_file(fixture(name), folder / name);
        StudioLoader::getInstance()->setKeepJsonFolder(true);
    }

    // Writes the layout text and loads it by name, retained.
    RefPtr<Node> loadJson(const std::string& name, const std::string& text)
    {
        // An existing file is truncated, so tests that loop over cases can reuse one name and
        // still load their own text.
        writeText(folder / name, text);
        return RefPtr<Node>(StudioLoader::createNodeFromFile(temporary(name)));
    }
    // Wraps a tree as the "nodeTree" member of a layout. The extra text is a list of members
    // without outer braces or a trailing comma. The joining comma is added only when there is
    // some: document("{}", "\"a\":1") gives {"a":1,"nodeTree":{}}, while an empty extra gives
    // {"nodeTree":{}}.
    static std::string document(const std::string& tree, const std::string& extra = "")
    {
        return "{" + extra + (extra.empty() ? "" : ",") + "\"nodeTree\":" + tree + "}";
    }
};

// Describes one layout twice, as JSON text and through the binary builder, loads both and compares
// the trees. A property changed on one side has to be changed on the other as well, or the
// comparison fails.
TEST_F(JsonLayoutTest, LayoutWithComponentsAndTimelineIsTheTreeOfItsBinaryTwin)
{
    const std::string json =
        document(R"({"classname":"Node","options":{"tag":1,"actionTag":11,"visible":true,
        "width":320,"height":200,"anchorPointX":0,"anchorPointY":0},
      "children":[
        {"classname":"Sprite","options":{"fileName":"dot","x":30,"y":40,"scaleX":2,"rotationSkewX":15,
          "rotationSkewY":10,"opacity":128,"colorR":255,"colorG":0,"colorB":64,"ZOrder":3,"tag":2,
              "actionTag":12,
          "visible":true,"flipX":true}},
        {"classname":"Node","options":{"tag":3,"actionTag":13,"x":5,"anchorPointX":0,"anchorPointY":0,
          "visible":false,"components":[{"componentType":"ComAudio","componentName":"playable_extension",
          "componentEnabled":true,"comAudioFilePath":"sound/click.ogg","comAudioloop":true}]},
          "children":[{"classname":"Node","options":{"tag":4,"y":-8,"scaleY":0.5,"anchorPointX":0.25,
            "anchorPointY":1,"visible":true}}]}
      ]})",
                 R"("kilnVersion":"3.x","textures":["sheet.plist"],"texturesPng":["ball.png"],
      "action":{"duration":30,"speed":0.5,"timelines":[{"frameType":"PositionFrame","actionTag":12,
        "frames":[{"frameIndex":0,"tween":true,"x":1,"y":2}]}]})");
    RefPtr<Node> fromJson = loadJson("screen.json", json);

    // From here on the binary twin is spelled out. Each Common repeats the options of one JSON
    // node, and fields left alone keep the defaults of Common.
    Common root;
    root.tag = 1;
    root.actionTag = 11;
    root.width = 320.f;
    root.height = 200.f;
    Common sprite;
    sprite.x = 30.f;
    sprite.y = 40.f;
    sprite.scaleX = 2.f;
    sprite.skewX = 15.f;
    sprite.skewY = 10.f;
    sprite.alpha = 128;
    // The binary form carries opacity inside the colour: the first argument is the 128 of
    // "opacity", followed by the red, green and blue of the JSON keys.
    sprite.color = schema::ColorValue(128, 255, 0, 64);
    sprite.zOrder = 3;
    sprite.tag = 2;
    sprite.actionTag = 12;
    // The JSON sprite names no anchor and so keeps a sprite's own (0.5, 0.5). The binary entry has
    // to state that value to match.
    sprite.anchorX = 0.5f;
    sprite.anchorY = 0.5f;
    sprite.flipX = true;
    Common holder;
    holder.tag = 3;
    holder.actionTag = 13;
    holder.x = 5.f;
    holder.visible = false;
    Common inner;
    inner.tag = 4;
    inner.y = -8.f;
    inner.scaleY = 0.5f;
    inner.anchorX = 0.25f;
    inner.anchorY = 1.f;
    // A FlatBuffer is written from the leaves up: strings and child tables must be finished before
    // the table that refers to them is started. That is why the inner node is built before the
    // holder that lists it as a child.
    auto spriteCommon = builder.common(sprite);
    auto frame = builder.resource("dot", 1);
    auto spriteEntry = builder.node("Sprite", schema::CreateSpriteOption(builder.fbb, spriteCommon, frame));
    auto innerEntry = builder.plain(inner);
    auto holderCommon = builder.common(holder);
    auto audioName = builder.fbb.CreateString("click");
    auto audioFile = builder.resource("sound/click.ogg");
    auto holderEntry = builder.node(
        "SimpleAudio",
        schema::CreateComAudioOption(builder.fbb, holderCommon, audioName, false, true, 0, audioFile),
        {innerEntry});
    // The timeline list is empty on purpose. The JSON action does contain a position timeline, but
    // only its duration of 30 and speed of 0.5 survive loading, so an empty list is what both
    // sides must report below.
    builder.action = schema::CreateTimelineActionOption(
        builder.fbb, 30, 0.5f,
        builder.fbb.CreateVector(std::vector<flatbuffers::Offset<schema::TimelineOption>>{}));
    const std::vector<std::uint8_t> bytes =
        builder.finish(builder.plain(root, {spriteEntry, holderEntry}), {temporary("sheet.plist")});
    RefPtr<Node> fromBinary = load(bytes);

    expectSameTree(fromJson.get(), fromBinary.get());
    // The binary twin's audio comes from a "SimpleAudio" entry; the JSON node lists it as a component.
    auto* audio = dynamic_cast<ComAudio*>(fromJson->getChildren().at(1)->getComponent("playable_extension"));
    // Fatal, unlike the checks after it, because they dereference the pointer.
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->getFile(), "sound/click.ogg");
    EXPECT_TRUE(audio->isLoop());
    EXPECT_TRUE(audio->isEnabled());

    // The timeline cache was warmed with the same text; JSON timelines keep duration and speed only.
    EXPECT_TRUE(timeline::TimelineCache::getInstance()->hasAction(temporary("screen.json")));
    // The timeline is created from the JSON bytes under the name the layout was loaded by, and its
    // twin from the binary bytes under a ".ksb" name.
    RefPtr<timeline::ActionTimeline> jsonAction(StudioLoader::createTimeline(
        toData(std::vector<std::uint8_t>(json.begin(), json.end())), temporary("screen.json")));
    RefPtr<timeline::ActionTimeline> binaryAction(
        StudioLoader::createTimeline(toData(bytes), temporary("screen.ksb")));
    ASSERT_NE(jsonAction, nullptr);
    ASSERT_NE(binaryAction, nullptr);
    EXPECT_EQ(jsonAction->getDuration(), binaryAction->getDuration());
    EXPECT_EQ(jsonAction->getTimelines().size(), binaryAction->getTimelines().size());
    EXPECT_FLOAT_EQ(jsonAction->getSpeed(), binaryAction->getSpeed());
}

// Loads a lone sprite once for each set of options and checks visibility, anchor and position. A
// missing key and a key of the wrong kind must give the same result as each other: the value is
// left alone, except that a node without a true "visible" is hidden.
TEST_F(JsonLayoutTest, CommonPropertiesFollowTheirDefaultRules)
{
    struct Case
    {
        const char* what;
        // The raw JSON text of the options object, spliced into the sprite entry as it stands.
        const char* options;
        bool visible;
        kiln::Vec2 anchor;
        kiln::Vec2 position;
    };
    // A sprite starts with the anchor (0.5, 0.5); the rules decide which keys reach it.
    const std::vector<Case> cases = {
        {"no keys: hidden, own anchor", R"({})", false, {0.5f, 0.5f}, {0.f, 0.f}},
        {"visible true", R"({"visible":true})", true, {0.5f, 0.5f}, {0.f, 0.f}},
        {"visible of the wrong kind", R"({"visible":"yes"})", false, {0.5f, 0.5f}, {0.f, 0.f}},
        {"one anchor coordinate off 0.5",
         R"({"anchorPointX":0.5,"anchorPointY":0})",
         false,
         {0.5f, 0.f},
         {0.f, 0.f}},
        {"both anchor coordinates 0.5",
         R"({"anchorPointX":0.5,"anchorPointY":0.5,"y":7})",
         false,
         {0.5f, 0.5f},
         {0.f, 7.f}},
        {"numbers of the wrong kind",
         R"({"x":"12","anchorPointX":[1],"opacity":1.5})",
         false,
         {0.5f, 0.5f},
         {0.f, 0.f}},
    };
    for (const Case& test : cases)
    {
        // Names the failing case in the test output, since all of them share the same assertions.
        SCOPED_TRACE(test.what);
        RefPtr<Node> node = loadJson(
            "case.json", document(std::string(R"({"classname":"Sprite","options":)") + test.options + "}"));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->isVisible(), test.visible);
        EXPECT_EQ(node->getAnchorPoint(), test.anchor);
        EXPECT_EQ(node->getPosition(), test.position);
        // Holds for every case: the only one with an "opacity" key gives 1.5, which is not an
        // integer and is skipped, so the sprite stays fully opaque.
        EXPECT_EQ(node->getOpacity(), 255);
    }
}

// Covers how a sprite's "fileName" is looked up: first among the loaded frames, then as an image
// file. It also checks that "textures" and "texturesPng" are paired by position, so the second
// sheet cuts its frames from the second image.
TEST_F(JsonLayoutTest, SpriteFramesWinOverFilesAndEachSheetTakesItsOwnTexture)
{
    // A second sheet over the panel image, and a file named like a frame of the first.
    writeText(folder / "panel.plist",
              R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>
              <key>bar</key><dict><key>frame</key><string>{{0,0},{30,20}}</string><key>offset</key>
              <string>{0,0}</string><key>sourceSize</key><string>{30,20}</string><key>rotated</key><false/>
                  </dict>
              </dict><key>metadata</key><dict><key>format</key><string>2</string></dict></dict></plist>)");
    // The decoy is the 90 by 60 panel image under the name of an 8 by 8 frame. If the file won the
    // lookup, the first sprite's size would show it.
    std::filesystem::copy_file(fixture("panel.png"), folder / "dot");
    RefPtr<Node> root = loadJson("sheets.json", document(R"({"classname":"Node","options":{},"children":[
        {"classname":"Sprite","options":{"fileName":"dot"}},
        {"classname":"Sprite","options":{"fileName":"bar"}},
        {"classname":"Sprite","options":{"fileName":"panel.png","flipY":true}},
        {"classname":"Sprite","options":{"fileName":"missing.png"}}]})",
                                                         R"("textures":["sheet.plist","panel.plist"],
        "texturesPng":["ball.png","panel.png"])"));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 4u);
    // The cast gives null for a child that is not a sprite, so a wrong node type shows up as a
    // null pointer.
    auto sprite = [&](int i) { return dynamic_cast<kiln::Sprite*>(root->getChildren().at(i)); };

    kiln::SpriteFrameCache* frames = kiln::SpriteFrameCache::getInstance();
    ASSERT_NE(frames->findFrame("dot"), nullptr);
    ASSERT_NE(frames->findFrame("bar"), nullptr);
    // The widths tell the images apart: ball.png is 16 pixels wide and panel.png is 90. Were both
    // sheets given the same texture, one of these two checks would fail.
    EXPECT_EQ(frames->findFrame("dot")->getTexture()->getPixelWidth(), 16);
    EXPECT_EQ(frames->findFrame("bar")->getTexture()->getPixelWidth(), 90);

    EXPECT_EQ(sprite(0)->getTexture(), frames->findFrame("dot")->getTexture());
    EXPECT_EQ(sprite(0)->getContentSize(), kiln::Size(8.f, 8.f));
    EXPECT_EQ(sprite(1)->getContentSize(), kiln::Size(30.f, 20.f));
    // Not a frame: the image file in the layout's folder.
    EXPECT_EQ(sprite(2)->getContentSize(), kiln::Size(90.f, 60.f));
    EXPECT_TRUE(sprite(2)->isFlippedY());
    // Neither frame nor file: still a sprite, showing neither image.
    ASSERT_NE(sprite(3), nullptr);
    EXPECT_NE(sprite(3)->getTexture(), sprite(0)->getTexture());
    EXPECT_NE(sprite(3)->getTexture(), sprite(2)->getTexture());
}

// One parent holds entries for particles, tile maps and nested layouts, some of them lacking what
// their creator needs. Entries that give nothing leave no gap, so the child indexes below count
// only the nodes that were built.
TEST_F(JsonLayoutTest, ParticlesTileMapsAndNestedLayoutsAreBuiltByTheirCreators)
{
    // The list asks for 50 particles while the layout entry asks for 20, so the count checked
    // later shows that the entry wins.
    writeText(folder / "spark.plist",
              R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>maxParticles</key>
              <integer>50</integer><key>duration</key><real>-1</real><key>particleLifespan</key><real>1</real>
              <key>emitterType</key><integer>0</integer><key>textureFileName</key><string>ball.png</string>
              </dict></plist>)");
    // Two tiles by one at 8 by 8 units make a map of 16 by 8, the content size expected below. The
    // same text is used twice: as a file and inline in "tmxString".
    const std::string map = R"(<?xml version="1.0"?><map version="1.0" orientation="orthogonal" width="2"
        height="1" tilewidth="8" tileheight="8"><tileset firstgid="1" name="s" tilewidth="8" tileheight="8">
        <image source="ball.png" width="16" height="16"/></tileset><layer name="l" width="2" height="1">
        <data encoding="csv">1,2</data></layer></map>)";
    writeText(folder / "map.tmx", map);
    // The nested layouts carry marker tags on their inner child, 77 in the binary one and 88 in
    // the JSON one, so the test can tell which file ended up under which entry.
    Common inner;
    inner.tag = 77;
    writeFile(folder / "inner.ksb", builder.finish(builder.plain(Common{}, {builder.plain(inner)})));
    writeText(folder / "inner.json", document(R"({"classname":"Node","options":{"visible":true},
        "children":[{"classname":"Node","options":{"tag":88}}]})"));

    // The map text contains quotes and line breaks, which cannot stand raw in a JSON string. The
    // writer escapes them and adds the surrounding quotes itself, which is why the text is spliced
    // in below without quotes of its own.
    rapidjson::Document escaped;
    escaped.SetString(map.c_str(), escaped.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    escaped.Accept(writer);

    // The inline map also gives a "resourcePath", because its image source is the bare name
    // ball.png and the text has no file location to resolve it from.
    RefPtr<Node> root = loadJson(
        "parts.json", document(std::string(R"({"classname":"Node","options":{},"children":[
        {"classname":"Particle","options":{"plistFile":")") +
                               temporary("spark.plist") + R"(","particleNum":20,"x":3,"visible":true}},
        {"classname":"Particle","options":{"x":4}},
        {"classname":"TMXTiledMap","options":{"tmxFile":")" +
                               temporary("map.tmx") + R"(","x":100}},
        {"classname":"TMXTiledMap","options":{"tmxString":)" +
                               buffer.GetString() + R"(,"resourcePath":")" + folder.string() + R"("}},
        {"classname":"TMXTiledMap","options":{"tmxString":"<map/>"}},
        {"classname":"SubGraph","options":{"fileName":")" +
                               temporary("inner.ksb") + R"(","x":9,"visible":true}},
        {"classname":"SubGraph","options":{"fileName":")" +
                               temporary("inner.json") + R"(","visible":true}},
        {"classname":"SubGraph","options":{"tag":5}},
        {"classname":"Unknown","options":{}}]})"));
    // Nine entries go in and six nodes come out: the particles at 0, the maps from file and from
    // text at 1 and 2, and the three nested layouts at 3 to 5.
    ASSERT_NE(root, nullptr);
    // The particle node without a list, the third map entry and the unknown class give nothing.
    ASSERT_EQ(root->getChildrenCount(), 6u);
    auto child = [&](int i) { return root->getChildren().at(i); };

    auto* particles = dynamic_cast<kiln::ParticleSystemQuad*>(child(0));
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getTotalParticles(), 20);
    EXPECT_EQ(particles->getPosition(), kiln::Vec2(3.f, 0.f));

    for (int i : {1, 2})
    {
        auto* tiles = dynamic_cast<kiln::FastTMXTiledMap*>(child(i));
        ASSERT_NE(tiles, nullptr) << i;
        EXPECT_EQ(tiles->getContentSize(), kiln::Size(16.f, 8.f));
        // No common properties reach a tile map.
        EXPECT_EQ(tiles->getPosition(), kiln::Vec2::ZERO);
    }
    // A nested layout's root takes the entry's properties, its tag included.
    ASSERT_EQ(child(3)->getChildrenCount(), 1);
    EXPECT_EQ(child(3)->getChildren().at(0)->getTag(), 77);
    EXPECT_EQ(child(3)->getPosition(), kiln::Vec2(9.f, 0.f));
    EXPECT_EQ(child(3)->getTag(), 0);
    ASSERT_EQ(child(4)->getChildrenCount(), 1);
    EXPECT_EQ(child(4)->getChildren().at(0)->getTag(), 88);
    // An entry without a "fileName" still gives a node. It takes the common properties and has no
    // children.
    EXPECT_EQ(child(5)->getTag(), 5);
    EXPECT_EQ(child(5)->getChildrenCount(), 0u);
}

// Loads the same widget tree under several version strings. Unless the version is 3.x, widget
// children of a widget that is not a layout are shifted by the parent's anchor; the test checks
// absolute and percent positions, a plain node child and a layout parent.
TEST_F(JsonLayoutTest, WidgetChildrenMoveByTheirParentsAnchorUnlessTheDocumentIs3x)
{
    const std::string tree = R"({"classname":"Node","options":{"visible":true},"children":[
        {"classname":"ImageView","options":{"classname":"ImageView","ignoreSize":false,"width":200,
            "height":100,
          "anchorPointX":0.5,"anchorPointY":0.5,"actionTag":21,"skewX":6,"rotationSkewY":9},"children":[
          {"classname":"Button","options":{"classname":"Button","x":10,"y":20,"tag":31}},
          {"classname":"Label","options":{"classname":"Label","positionType":1,"positionPercentX":0.1,
            "positionPercentY":0.2,"tag":32}},
          {"classname":"Node","options":{"x":1,"tag":33}}]},
        {"classname":"Panel","options":{"classname":"Panel","width":50,"height":40,"anchorPointX":1,
          "anchorPointY":1},"children":[{"classname":"Button","options":{"classname":"Button","x":3,
              "y":4}}]}]})";
    struct Case
    {
        const char* version;
        bool moved;
    };
    // The version must match "3.x" exactly. An empty string and even a trailing space count as
    // another version, so the children move.
    for (const Case& test : {Case{"3.x", false}, Case{"", true}, Case{"2.1", true}, Case{"3.x ", true}})
    {
        SCOPED_TRACE(std::string("version \"") + test.version + "\"");
        RefPtr<Node> root =
            loadJson("widgets.json", document(tree, std::string(R"("kilnVersion":")") + test.version + "\""));
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(root->getChildrenCount(), 2);
        auto* image = dynamic_cast<kiln::ui::ImageView*>(root->getChildren().at(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getContentSize(), kiln::Size(200.f, 100.f));
        EXPECT_EQ(actionTagOf(image), 21);
        // The two skew values come from differently named keys, "skewX" and "rotationSkewY", and
        // both must reach the widget.
        EXPECT_EQ(image->getSkewX(), 6.f);
        EXPECT_EQ(image->getRotationSkewY(), 9.f);
        ASSERT_EQ(image->getChildrenCount(), 3);

        // The shift is the parent's anchor times its size: 0.5 * 200 = 100 and 0.5 * 100 = 50. A
        // moved button therefore sits at (110, 70) instead of (10, 20).
        const kiln::Vec2 shift = test.moved ? kiln::Vec2(100.f, 50.f) : kiln::Vec2::ZERO;
        auto* button = dynamic_cast<kiln::ui::Button*>(image->getChildByTag(31));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), kiln::Vec2(10.f, 20.f) + shift);
        auto* label = dynamic_cast<kiln::ui::Text*>(image->getChildByTag(32));
        ASSERT_NE(label, nullptr);
        // Percent positions are fractions of the parent, so the shift is the bare anchor: (0.1,
        // 0.2) becomes (0.6, 0.7).
        const kiln::Vec2 percentShift = test.moved ? kiln::Vec2(0.5f, 0.5f) : kiln::Vec2::ZERO;
        EXPECT_EQ(label->getPositionPercent(), kiln::Vec2(0.1f, 0.2f) + percentShift);
        // A plain node child is no widget: never moved.
        EXPECT_EQ(image->getChildByTag(33)->getPosition(), kiln::Vec2(1.f, 0.f));

        // A layout parent places its children itself.
        Node* panel = root->getChildren().at(1);
        ASSERT_NE(dynamic_cast<kiln::ui::Layout*>(panel), nullptr);
        ASSERT_EQ(panel->getChildrenCount(), 1);
        // The panel's anchor is (1, 1) and its size 50 by 40, so a shift would have put the button
        // at (53, 44). It must stay at (3, 4) for every version.
        EXPECT_EQ(panel->getChildren().at(0)->getPosition(), kiln::Vec2(3.f, 4.f));
    }
}

// A "Widget" entry names its real class in the options. The test loads one registered under a
// custom name, then checks separately which reader name each widget type maps to.
TEST_F(JsonLayoutTest, CustomWidgetClassesTakeTheReaderOfTheirWidgetType)
{
    // Makes the name "ShopButton" creatable through the object factory. It is static, so the
    // record is built once and outlives the test body. It must exist before the layout is loaded.
    static const kiln::ObjectFactory::TypeRecord custom(
        "ShopButton", [] { return static_cast<kiln::Ref*>(kiln::ui::Button::create()); });
    // Only the first entry gives a child: the second names a class nobody registered and the third
    // names none. The "customProperty" text lacks its closing brace, and the button must still be
    // built with its position and action tag.
    RefPtr<Node> root = loadJson("custom.json", document(R"({"classname":"Node","options":{"visible":true},
        "children":[{"classname":"Widget","options":{"classname":"ShopButton","x":12,"y":7,"actionTag":5,
          "customProperty":"{\"price\":3"}},
        {"classname":"Widget","options":{"classname":"NoSuchClass"}},
        {"classname":"Widget","options":{}}]})"));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1);
    auto* button = dynamic_cast<kiln::ui::Button*>(root->getChildren().at(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), kiln::Vec2(12.f, 7.f));
    EXPECT_EQ(actionTagOf(button), 5);

    struct Case
    {
        // Holds a reference, so the object stays alive until the loop has looked at it.
        RefPtr<kiln::Ref> object;
        std::string_view reader;
    };
    const std::vector<Case> cases = {
        {RefPtr<kiln::Ref>(kiln::ui::Button::create()), "ButtonReader"},
        {RefPtr<kiln::Ref>(kiln::ui::ListView::create()), "ListViewReader"},
        {RefPtr<kiln::Ref>(kiln::ui::PageView::create()), "PageViewReader"},
        {RefPtr<kiln::Ref>(kiln::ui::ScrollView::create()), "ScrollViewReader"},
        {RefPtr<kiln::Ref>(kiln::ui::Layout::create()), "LayoutReader"},
        {RefPtr<kiln::Ref>(kiln::ui::Text::create()), "TextReader"},
        {RefPtr<kiln::Ref>(kiln::ui::Widget::create()), "WidgetReader"},
        {RefPtr<kiln::Ref>(Node::create()), ""},
    };
    // A plain node is not a widget, and the expected name for it is empty.
    for (const Case& test : cases)
        EXPECT_EQ(StudioLoader::readerNameOfWidget(test.object.get()), test.reader) << test.reader;
}

// Builds a chain of single children that is deeper than the limit and checks that the tree is cut
// there instead of being rejected.
TEST_F(JsonLayoutTest, TreesDeeperThanTheLimitAreCut)
{
    kiln::ScopedLogCapture capture;
    std::string tree;
    // With the limit of 128 named in the message, this gives 178 levels. Each level opens an
    // object and an array, so the text nests 357 brackets deep with the document's own brace. The
    // parser has to accept that much for the tree limit to be what stops it.
    const int levels = StudioLoader::MAX_JSON_DEPTH + 50;
    for (int i = 0; i < levels; ++i)
        tree += R"({"classname":"Node","options":{},"children":[)";
    for (int i = 0; i < levels; ++i)
        tree += "]}";
    RefPtr<Node> root(StudioLoader::getInstance()->buildFromJsonText(document(tree)));
    ASSERT_NE(root, nullptr);
    // Starts at 1 so that the root counts as a level.
    int depth = 1;
    for (Node* node = root.get(); node->getChildrenCount() > 0; node = node->getChildren().at(0))
        ++depth;
    EXPECT_EQ(depth, StudioLoader::MAX_JSON_DEPTH);
    EXPECT_TRUE(capture.contains("STUDIO: JSON layout tree deeper than 128 levels: the rest is not read"));
}

// The layout's root is a nested layout that names its own file, so each load starts another one.
// Without a limit on nesting, this recursion would not end.
TEST_F(JsonLayoutTest, ALayoutThatNestsItselfStopsAtTheDepthLimit)
{
    kiln::ScopedLogCapture capture;
    const std::string self = temporary("self.json");
    RefPtr<Node> root = loadJson("self.json", document(R"({"classname":"SubGraph","options":{"fileName":")" +
                                                       self + R"(","tag":1}})"));
    ASSERT_NE(root, nullptr);
    int depth = 0;
    for (Node* node = root.get(); node->getChildrenCount() > 0; node = node->getChildren().at(0))
        ++depth;
    // Here the count starts at 0 and leaves out the root. A nested layout's root stands in for its
    // entry, so the chain of loads collapses into a single node without children.
    EXPECT_EQ(depth, 0);
    EXPECT_TRUE(capture.contains("STUDIO: SubGraph " + self + " refused: layouts nest deeper than 8"));
}

// Each text fails at a different stage: parsing, the kind of the document, the kind of "nodeTree",
// its class name, or a creator that returns nothing. The caller must get null in all of them.
TEST_F(JsonLayoutTest, TextThatGivesNoTreeIsNullWithoutAnAssertion)
{
    const std::vector<std::string> texts = {
        "",
        "{",
        "[1,2]",
        "\"text\"",
        R"({"textures":5})",
        R"({"nodeTree":5})",
        R"({"nodeTree":{"options":{}}})",
        R"({"nodeTree":{"classname":7,"options":{}}})",
        R"({"nodeTree":{"classname":"Unknown"}})",
        R"({"nodeTree":{"classname":"Particle","options":{"particleNum":3}}})",
        "\xEF\xBB\xBF{\"nodeTree\":",
        // Nesting far past what the parser is allowed to recurse into.
        "{\"nodeTree\":" + std::string(100000, '['),
    };
    // Created before the loads, so that it is listening when the unreadable file is reported.
    kiln::ScopedLogCapture capture;
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(StudioLoader::getInstance()->buildFromJsonText(text), nullptr);
    }
    // A missing file ends the same way as bad text, with null, but also logs the path.
    EXPECT_EQ(StudioLoader::createNodeFromFile(temporary("absent.json")), nullptr);
    EXPECT_TRUE(capture.contains("STUDIO: JSON layout " + temporary("absent.json") + " cannot be read"));
}

// The depth is the deepest point reached, not the number of brackets. In the fourth case, object,
// array, object and array reach 4, and the later "c" object only gets back to 2. An escaped quote
// does not end a string, and stray closing brackets do not push the count below zero, so "]]]]{"
// gives 1.
TEST(JsonTextTest, NestingDepthCountsBracketsOutsideStrings)
{
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"5", 0},
        {"{}", 1},
        {R"({"a":[{"b":[]}],"c":{}})", 4},
        {R"({"a":"[[[{{{"})", 1},
        {R"({"a":"\"[[["})", 1},
        {"]]]]{", 1},
    };
    for (const auto& [text, depth] : cases)
        EXPECT_EQ(timeline::jsonNestingDepth(text), depth) << text;

    // One document is reused on purpose. The limit is inclusive: depth 2 passes and 3 is refused.
    // After a refusal or a syntax error the document must be null, not still hold the earlier
    // value.
    timeline::JsonDocument document;
    EXPECT_TRUE(timeline::parseJsonText(document, "[[1]]", 2));
    EXPECT_FALSE(timeline::parseJsonText(document, "[[[1]]]", 2));
    EXPECT_TRUE(document.IsNull());
    // Only one level deep, so this passes the depth check and fails in the parser itself.
    EXPECT_FALSE(timeline::parseJsonText(document, "[1,", 2));
    EXPECT_TRUE(document.IsNull());
}

// Puts a value of the wrong kind in most places the loader reads. Each one is dropped by itself
// while its neighbours are still read, and the leading byte order mark is accepted.
TEST_F(JsonLayoutTest, MembersOfTheWrongKindAreSkipped)
{
    RefPtr<Node> root(StudioLoader::getInstance()->buildFromJsonText(
        "\xEF\xBB\xBF" + document(R"({"classname":"Node","options":{"components":{"componentType":"ComAudio"},
        "tag":"9"},"children":[5,{"classname":"Node","options":[]},{"classname":"Node","options":{
        "components":[3,{"componentType":"Other"},{"componentType":"ComAudio","componentName":"sound"}]},
        "children":{}}]})",
                                  R"("kilnVersion":4,"textures":["sheet.plist"],"texturesPng":[])")));
    ASSERT_NE(root, nullptr);
    // The tag is the string "9", not a number, so it is not applied.
    EXPECT_EQ(root->getTag(), 0);
    // The version is given as the number 4 and reads as an empty string.
    EXPECT_EQ(StudioLoader::getInstance()->getJsonEngineVersion(), "");
    // The bare 5 among the children is skipped, while the node whose options are an array is still
    // built. The node with the audio component is therefore at index 1.
    ASSERT_EQ(root->getChildrenCount(), 2u);
    // The number and the unknown component type ahead of it in the list must not keep the audio
    // component from being added.
    EXPECT_EQ(root->getChildren().at(1)->getComponent("sound") != nullptr, true);
    EXPECT_EQ(root->getChildren().at(1)->getChildrenCount(), 0u);
}

} // namespace
} // namespace kilnstudio::testing
