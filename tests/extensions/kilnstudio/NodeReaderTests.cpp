/*
 * Builds layout documents with LayoutBuilder, runs them through the loader and inspects the nodes
 * that come out. The first fixture covers widgets, sprites, single nodes and audio entries; the
 * second covers layouts that embed other layouts. Offsets belong to the builder that made them, so
 * nested strings and tables are created first, then their node, then the finished document. Most
 * checks read plain getters, while a few apply a reader directly to a table, which needs an open
 * OptionsDocument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/reader/ComAudioReader.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/reader/WidgetReader.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::StudioLoader;
namespace ui = kiln::ui;
using Common = LayoutBuilder::Common;
using BlendFactor = kiln::backend::BlendFactor;

// Adds nothing to StudioTest; it gives these tests a suite name of their own.
class NodeReaderTest : public StudioTest
{
};

TEST_F(NodeReaderTest, WidgetsTakeTheWidgetOptions)
{
    Common c;
    c.name = "widget";
    c.tag = 4;
    c.actionTag = 77;
    // The paired values differ (5 and 6, 40 and 30), so a reader that swapped them would be
    // noticed.
    c.x = 5.f;
    c.y = 6.f;
    c.anchorX = 0.5f;
    c.anchorY = 0.5f;
    c.width = 40.f;
    c.height = 30.f;
    c.touchEnabled = true;
    c.flipX = true;
    c.flipY = true;
    c.alpha = 100;
    // The alpha comes first, then red, green and blue. The widget below ends with opacity 100 from
    // the separate alpha field, not with the 255 given here, and its colour is (1, 2, 3).
    c.color = schema::ColorValue(255, 1, 2, 3);
    c.callBackType = "Click";
    c.callBackName = "onPlay";
    c.userData = "Push";
    RefPtr<Node> node = loadOne("Widget", builder.common(c));

    auto* widget = dynamic_cast<ui::Widget*>(node.get());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getName(), "widget");
    EXPECT_EQ(widget->getTag(), 4);
    EXPECT_EQ(widget->getActionTag(), 77);
    // The action tag is kept twice, on the widget itself and on its extension component, and both
    // copies have to agree.
    EXPECT_EQ(extensionOf(widget)->getActionTag(), 77);
    EXPECT_EQ(extensionOf(widget)->getCustomProperty(), "Push");
    EXPECT_EQ(widget->getPosition(), kiln::Vec2(5.f, 6.f));
    EXPECT_EQ(widget->getAnchorPoint(), kiln::Vec2(0.5f, 0.5f));
    EXPECT_EQ(widget->getContentSize(), kiln::Size(40.f, 30.f));
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_TRUE(widget->isFlippedX());
    EXPECT_TRUE(widget->isFlippedY());
    EXPECT_EQ(widget->getOpacity(), 100);
    EXPECT_EQ(widget->getColor(), kiln::Color3B(1, 2, 3));
    EXPECT_EQ(widget->getCallbackType(), "Click");
    EXPECT_EQ(widget->getCallbackName(), "onPlay");
    // None of the fields filled in above names these three states; they are what a widget has
    // after the reader has applied its common options.
    EXPECT_TRUE(widget->isLayoutComponentEnabled());
    EXPECT_FALSE(widget->isIgnoreContentAdaptWithSize());
    EXPECT_FALSE(widget->isUnifySizeEnabled());
}

TEST_F(NodeReaderTest, ApplyingCommonOptionsTwiceKeepsOneExtensionAndResetsWidgetState)
{
    Common c;
    c.userData = "first";
    auto common = builder.common(c);
    // Has to outlive every use of the options below, because they point into these bytes and are
    // not a copy.
    const std::vector<std::uint8_t> bytes = builder.finish(builder.node("Widget", common));
    RefPtr<Node> node = load(bytes);
    auto* widget = dynamic_cast<ui::Widget*>(node.get());
    ASSERT_NE(widget, nullptr);
    // Hidden and nearly transparent serve as markers: a refused call must leave them alone, an
    // accepted one must reset them to visible and 255.
    widget->setVisible(false);
    widget->setOpacity(3);

    // Apply the same table again, as the framework's wrappers do on their own nodes.
    const auto* root = schema::GetLayoutRoot(bytes.data());
    // The options are stored as a nested buffer position without a type, so they are passed on as
    // a generic table and the reader decides how to interpret them.
    const auto* options = reinterpret_cast<const flatbuffers::Table*>(root->nodeTree()->options()->data());
    {
        kiln::ScopedLogCapture capture;
        WidgetReader::getInstance()->applyOptions(widget, options); // outside a document: refused
        EXPECT_TRUE(capture.contains("STUDIO: CommonNodeOption table refused: no layout document is open"));
        EXPECT_FALSE(widget->isVisible());
    }
    // Keeps the first extension alive after it is replaced. If it were freed, the new one could be
    // allocated at the same address and the inequality below would fail by chance.
    RefPtr<ComExtensionData> first(extensionOf(widget));
    // Opens the bytes as the current layout document until the end of the test, which is what
    // makes the same call succeed this time.
    OptionsDocument document(bytes.data(), bytes.size());
    WidgetReader::getInstance()->applyOptions(widget, options);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->getOpacity(), 255);
    // The component is replaced, not added beside the first.
    ASSERT_NE(extensionOf(widget), nullptr);
    EXPECT_NE(extensionOf(widget), first.get());
    EXPECT_EQ(extensionOf(widget)->getCustomProperty(), "first");
    // One removal must leave nothing under that name; a second extension would still be found
    // here.
    widget->removeComponent(ComExtensionData::Name);
    EXPECT_EQ(widget->getComponent(ComExtensionData::Name), nullptr);
}

TEST_F(NodeReaderTest, SpritesShowFilesAndFramesWithBlendColourAndFlips)
{
    // Makes a sprite entry. A null blend leaves the field out of the table, so the sprite keeps
    // the blend function it would have anyway.
    auto sprite = [this](flatbuffers::Offset<schema::ResourceRef> image, const Common& c,
                         const schema::BlendValue* blend = nullptr)
    {
        // Finished before the sprite table is started, since a FlatBuffer table cannot be built
        // while another one is open.
        auto common = builder.common(c);
        return builder.node("Sprite", schema::CreateSpriteOption(builder.fbb, common, image, blend));
    };
    Common sized;
    sized.width = 500.f;
    sized.height = 500.f;
    Common halfOpaque;
    // The widget test sets the separate alpha field; here the 128 inside the colour is what turns
    // up as the opacity of child 1, and the white part leaves its colour unchanged.
    halfOpaque.color = schema::ColorValue(128, 255, 255, 255);
    Common tinted = sized;
    tinted.color = schema::ColorValue(255, 10, 255, 255);
    tinted.flipX = true;
    // These are the OpenGL numbers for SRC_ALPHA and ONE, the factors expected on child 2.
    const schema::BlendValue blend(770, 1);
    // Children 0 and 1 find their image. Child 2 names a frame the sheet lacks, child 3 gives a
    // valid file under another resource type, and child 4 names a file that was never written. The
    // common size of 500 x 500 makes it visible whether an image set the size.
    auto tree = builder.plain(
        {}, {sprite(builder.resource(fixture("panel.png")), sized),
             sprite(builder.resource("square", 1, fixture("sheet.plist")), halfOpaque),
             sprite(builder.resource("no such frame", 1, fixture("sheet.plist")), tinted, &blend),
             sprite(builder.resource(fixture("panel.png"), 2), sized),
             sprite(builder.resource(temporary("none.png")), sized)});
    RefPtr<Node> root = load(builder.finish(tree, {fixture("sheet.plist")}));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 5);
    // The cast gives null for a child that is not a sprite, and the index follows the order of the
    // entries above.
    auto child = [&](int i)
    { return dynamic_cast<kiln::Sprite*>(root->getChildren().at(static_cast<std::size_t>(i))); };

    // A file replaces the common size with the image's.
    ASSERT_NE(child(0)->getTexture(), nullptr);
    EXPECT_EQ(child(0)->getContentSize(), kiln::Size(90.f, 60.f));
    EXPECT_EQ(child(0)->getColor(), kiln::Color3B::WHITE);
    // A frame of the sheet the document lists, loaded before the nodes.
    ASSERT_NE(child(1)->getTexture(), nullptr);
    // The frame's own size, not that of the whole sheet.
    EXPECT_EQ(child(1)->getContentSize(), kiln::Size(16.f, 12.f));
    EXPECT_EQ(child(1)->getOpacity(), 128);
    EXPECT_EQ(child(1)->getColor(), kiln::Color3B::WHITE);
    // An unknown frame, another type or a missing file: no image, the common size stays.
    RefPtr<kiln::Sprite> empty(kiln::Sprite::create());
    // Compared with the texture of a bare sprite, not with nullptr, so the check holds whatever a
    // sprite without an image uses.
    EXPECT_EQ(child(2)->getTexture(), empty->getTexture());
    EXPECT_EQ(child(2)->getContentSize(), kiln::Size(500.f, 500.f));
    // Colour, flips and blend still apply although the frame was not found.
    EXPECT_EQ(child(2)->getColor(), kiln::Color3B(10, 255, 255));
    EXPECT_TRUE(child(2)->isFlippedX());
    EXPECT_FALSE(child(2)->isFlippedY());
    EXPECT_EQ(child(2)->getBlendFunc().src, BlendFactor::SRC_ALPHA);
    EXPECT_EQ(child(2)->getBlendFunc().dst, BlendFactor::ONE);
    for (int i : {3, 4})
    {
        EXPECT_EQ(child(i)->getTexture(), empty->getTexture());
        EXPECT_EQ(child(i)->getContentSize(), kiln::Size(500.f, 500.f));
    }
}

TEST_F(NodeReaderTest, SingleNodesTakeTheirCommonOptions)
{
    Common c;
    c.name = "single";
    c.x = 3.f;
    RefPtr<Node> node = loadOne("SingleNode", schema::CreateSingleNodeOption(builder.fbb, builder.common(c)));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "single");
    EXPECT_EQ(node->getPosition().x, 3.f);
}

TEST_F(NodeReaderTest, SpritesSwitchToHsvShadingOnlyWithTheFlagAndBothVectors)
{
    const schema::Vec3Value hsv(0.5f, 0.8f, 0.9f), filter(1.f, 0.5f, 0.25f);
    // Null vectors are left out of the table, so the three calls below cover the full set, the
    // flag switched off, and the second vector missing.
    auto sprite = [this](bool enabled, const schema::Vec3Value* h, const schema::Vec3Value* f)
    {
        auto common = builder.common({});
        auto image = builder.resource(fixture("panel.png"));
        return builder.node("Sprite",
                            schema::CreateSpriteOption(builder.fbb, common, image, nullptr, enabled, h, f));
    };
    auto tree = builder.plain(
        {}, {sprite(true, &hsv, &filter), sprite(false, &hsv, &filter), sprite(true, &hsv, nullptr)});
    RefPtr<Node> root = load(builder.finish(tree));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 3);
    // The shading is recognised by the type of the program that the sprite's state currently uses.
    auto programOf = [&](std::size_t i)
    { return root->getChildren().at(i)->getProgramState()->getProgram()->getProgramType(); };
    EXPECT_EQ(programOf(0), kiln::backend::ProgramType::HSV);
    EXPECT_NE(programOf(1), kiln::backend::ProgramType::HSV);
    EXPECT_NE(programOf(2), kiln::backend::ProgramType::HSV);
}

TEST_F(NodeReaderTest, SimpleAudioEntriesCarryTheirSoundAsAComponent)
{
    // Makes an audio entry. The name, file and common options are all created before the option
    // table that refers to them.
    auto audio = [this](const std::string& nodeName, int resourceType,
                        const std::vector<flatbuffers::Offset<schema::NodeTree>>& children = {})
    {
        Common c;
        c.name = nodeName;
        c.x = 5.f;
        auto common = builder.common(c);
        auto name = builder.fbb.CreateString("click");
        auto file = builder.resource("sounds/click.mp3", resourceType);
        return builder.node("SimpleAudio",
                            schema::CreateComAudioOption(builder.fbb, common, name, false, true, 70, file),
                            children);
    };
    // The first entry also gets a child of its own, to show that carrying a component does not
    // stop the loader from descending. The second differs in its resource type.
    auto tree = builder.plain({}, {audio("file", 0, {builder.plain({})}), audio("frame", 1)});
    RefPtr<Node> root = load(builder.finish(tree));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2);

    Node* withFile = root->getChildren().at(0);
    EXPECT_EQ(withFile->getName(), "file");
    EXPECT_EQ(withFile->getPosition().x, 5.f);
    EXPECT_EQ(withFile->getChildrenCount(), 1) << "children are built under it";
    // The component is found under this fixed name, not under the "click" stored in the table.
    auto* sound = dynamic_cast<ComAudio*>(withFile->getComponent("playable_extension"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getFile(), "sounds/click.mp3");
    EXPECT_TRUE(sound->isLoop());

    // A reference into a sheet is no sound file: the component keeps no file, the rest still applies.
    auto* other = dynamic_cast<ComAudio*>(root->getChildren().at(1)->getComponent("playable_extension"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getFile(), "");
    EXPECT_TRUE(other->isLoop());
    // A null table is answered with a null node.
    EXPECT_EQ(ComAudioReader::getInstance()->createNodeFromOptions(nullptr), nullptr);
}

// Fixture for entries that embed another layout file. The builder is passed to its helper
// explicitly because a test may use two: one for the nested file and one for the outer document.
class ProjectNodeTest : public StudioTest
{
protected:
    // A "ProjectNode" entry that embeds `file`.
    static flatbuffers::Offset<schema::NodeTree> project(LayoutBuilder& b, const std::string& file,
                                                         const std::string& name)
    {
        Common c;
        c.name = name;
        c.x = 50.f;
        auto common = b.common(c);
        auto fileName = b.fbb.CreateString(file);
        return b.node("ProjectNode", schema::CreateProjectNodeOption(b.fbb, common, fileName, 2.f));
    }
};

TEST_F(ProjectNodeTest, EmbeddedLayoutsBecomeTheirRootConfiguredByTheEntry)
{
    // A separate document needs its own builder, since offsets from one buffer mean nothing in
    // another.
    LayoutBuilder nested;
    Common nestedRoot;
    nestedRoot.name = "nested root";
    nestedRoot.tag = 9;
    Common nestedChild;
    nestedChild.name = "nested child";
    // Must be on disk before the outer document is loaded, because the entry refers to it by path.
    const std::string file = writeFile(folder / "nested.ksb",
                                       nested.finish(nested.plain(nestedRoot, {nested.plain(nestedChild)})));

    RefPtr<Node> root = load(builder.finish(builder.plain(
        {}, {project(builder, file, "embedded"), project(builder, temporary("gone.ksb"), "empty")})));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 2);
    Node* embedded = root->getChildren().at(0);
    EXPECT_EQ(embedded->getName(), "embedded"); // the entry's options win on the nested root
    // The nested root was saved with tag 9. The entry does not set a tag, yet its 0 still
    // overwrites the 9: the whole set of common options is applied, not just the fields that were
    // filled in.
    EXPECT_EQ(embedded->getTag(), 0);
    EXPECT_EQ(embedded->getPosition().x, 50.f);
    // The nested child hangs directly below, so the embedded root stands in for the entry with no
    // extra node between them.
    ASSERT_EQ(embedded->getChildrenCount(), 1);
    EXPECT_EQ(embedded->getChildren().at(0)->getName(), "nested child");
    // A file that cannot be found still gives a node with the entry's options, just without
    // children.
    Node* empty = root->getChildren().at(1);
    EXPECT_EQ(empty->getName(), "empty");
    EXPECT_EQ(empty->getChildrenCount(), 0);
    // The nested document's children reach the same callback.
    ASSERT_EQ(reported.size(), 3u);
    // The nested child comes first, ahead of the outer document's nodes, because the embedded
    // layout is built while its entry is still being handled.
    EXPECT_EQ(reported[0]->getName(), "nested child");
}

TEST_F(ProjectNodeTest, TheEmbeddedTimelineRunsOnItsRootPausedOnFrameZero)
{
    LayoutBuilder nested;
    auto root = nested.plain({});
    // Set before the document is finished so that it becomes part of it. It has a length of 40 and
    // no tracks, which is enough for a timeline to exist.
    nested.action = schema::CreateTimelineActionOption(
        nested.fbb, 40, 1.f,
        nested.fbb.CreateVector(std::vector<flatbuffers::Offset<schema::TimelineOption>>{}));
    const std::vector<std::uint8_t> bytes = nested.finish(root);
    const std::string file = writeFile(folder / "animated.ksb", bytes);

    RefPtr<Node> loaded = load(builder.finish(builder.plain({}, {project(builder, file, "animated")})));
    ASSERT_NE(loaded, nullptr);
    Node* embedded = loaded->getChildren().at(0);
    // The embedded root already has its timeline attached as an action when the loader returns.
    EXPECT_EQ(embedded->getNumberOfRunningActions(), 1);

    // The loader's timeline of a document: a fresh copy per call, by the file's extension.
    RefPtr<timeline::ActionTimeline> first(StudioLoader::createTimeline(toData(bytes), file));
    // Same bytes and name as before, yet a second object: callers can play one copy without moving
    // the other.
    RefPtr<timeline::ActionTimeline> second(StudioLoader::createTimeline(toData(bytes), file));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getDuration(), 40);
    // The bytes are a valid layout; the ".png" ending alone makes the loader return null.
    EXPECT_EQ(StudioLoader::createTimeline(toData(bytes), temporary("animated.png")), nullptr);
}

TEST_F(ProjectNodeTest, ALayoutThatEmbedsItselfStopsAtTheDepthLimit)
{
    // The path is fixed before the file exists so that the document can contain its own name.
    const std::string file = temporary("self.ksb");
    writeFile(file, builder.finish(builder.plain({}, {project(builder, file, "again")})));

    kiln::ScopedLogCapture capture;
    // Loaded by path this time, so that the outermost layout is the same file as the ones embedded
    // in it.
    RefPtr<Node> root = RefPtr<Node>(StudioLoader::createNodeFromFile(file));
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // Every level has one child at most, so following the first child measures the whole chain.
    for (Node* node = root.get(); node->getChildrenCount() > 0; node = node->getChildren().at(0))
        ++depth;
    // With the limit of 8 named in the message, the outer root leads to 8 embedded roots, and the
    // deepest of them holds the refused entry as a node without children: 8 + 1 = 9 steps.
    EXPECT_EQ(depth, StudioLoader::MAX_PROJECT_DEPTH + 1);
    EXPECT_TRUE(capture.contains("STUDIO: ProjectNode " + file + " refused: layouts nest deeper than 8"));
    // The refusal happens deep inside nested calls; all the handlers pushed on the way down must
    // have been popped again.
    EXPECT_EQ(StudioLoader::getInstance()->getHandlerDepth(), 0u);
}

} // namespace
} // namespace kilnstudio::testing
