// The animation of XML scenes: a scene with every key-frame kind, easing and clips converts, loads
// through the binary loader and plays; faulty animations refuse the scene with its file and line; the
// JSON layout form of the same scene gives the same tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"
#include "extensions/kilnstudio/timeline/Frame.h"
#include "extensions/kilnstudio/timeline/Timeline.h"
#include "tests/extensions/kilnstudio/StudioTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using timeline::ActionTimeline;

// Returns a copy of the text with every occurrence of one string exchanged for another. `from`
// must not be empty, since an empty string is found at every position. The strings the faulty
// cases look for occur once in the stage, so one call there makes exactly one change.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that itself contains `from` is
    // not replaced again and the loop comes to an end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The nested layout: one node spun by a timeline, with a clip in the middle.
const char* const kInnerScene = R"xml(<GameFile><Content><Content>
  <Animation Duration="30" Speed="1">
    <Timeline ActionTag="5" Property="Rotation">
      <Frame Index="0" Value="0"/>
      <Frame Index="30" Value="360"/>
    </Timeline>
    <Clip Name="Spin" Start="10" End="20"/>
  </Animation>
  <ObjectData Name="innerRoot" ctype="NodeObjectData">
    <Children><AbstractNodeData Name="blade" ActionTag="5" ctype="SingleNodeObjectData"/></Children>
  </ObjectData>
</Content></Content></GameFile>)xml";

// A stage with a sprite animated in every property a sprite takes, a node turned by the one-value
// rotation, and a nested layout whose clip an inner action plays. SHEET and INNER are replaced.
const char* const kStageScene = R"xml(<?xml version="1.0" encoding="utf-8"?>
<GameFile>
  <PropertyGroup Name="Stage" Type="Scene" ID="stage" Version="3.10.0.0"/>
  <Content ctype="GameProjectContent">
    <Content>
      <Animation Duration="60" Speed="0.5">
        <Timeline ActionTag="21" Property="VisibleForFrame">
          <Frame Index="0" Value="True"/>
          <Frame Index="30" Value="False"/>
        </Timeline>
        <Timeline ActionTag="21" Property="Position">
          <Frame Index="0" X="0" Y="0" Easing="QuadIn"/>
          <Frame Index="20" X="100" Y="40"/>
        </Timeline>
        <Timeline ActionTag="21" Property="Scale">
          <Frame Index="0" X="1" Y="1" Easing="Custom">
            <Point X="0" Y="0"/><Point X="0.25" Y="0.1"/><Point X="0.25" Y="1"/><Point X="1" Y="1"/>
          </Frame>
          <Frame Index="20" X="2" Y="3"/>
        </Timeline>
        <Timeline ActionTag="21" Property="RotationSkew">
          <Frame Index="0" X="0" Y="0"/>
          <Frame Index="10" X="20" Y="40"/>
        </Timeline>
        <Timeline ActionTag="21" Property="AnchorPoint">
          <Frame Index="0" X="0.5" Y="0.5" Tween="False"/>
          <Frame Index="10" X="0" Y="1"/>
        </Timeline>
        <Timeline ActionTag="21" Property="CColor">
          <Frame Index="0" R="255" G="255" B="255"/>
          <Frame Index="10" R="55" G="155" B="255"/>
        </Timeline>
        <Timeline ActionTag="21" Property="Alpha">
          <Frame Index="0" Value="255"/>
          <Frame Index="10" Value="55"/>
        </Timeline>
        <Timeline ActionTag="21" Property="FileData">
          <Frame Index="0" Type="PlistSubImage" Path="dot" Plist="SHEET"/>
          <Frame Index="15" Type="PlistSubImage" Path="square" Plist="SHEET"/>
        </Timeline>
        <Timeline ActionTag="21" Property="FrameEvent">
          <Frame Index="5" Value="step"/>
          <Frame Index="25" Value="land"/>
        </Timeline>
        <Timeline ActionTag="21" Property="ZOrder">
          <Frame Index="0" Value="1"/>
          <Frame Index="12" Value="7"/>
        </Timeline>
        <Timeline ActionTag="21" Property="BlendFunc">
          <Frame Index="0" Src="1" Dst="771"/>
          <Frame Index="15" Src="770" Dst="1"/>
        </Timeline>
        <Timeline ActionTag="22" Property="Rotation">
          <Frame Index="0" Value="0" Easing="ElasticOut" Period="0.4"/>
          <Frame Index="40" Value="90"/>
        </Timeline>
        <Timeline ActionTag="23" Property="ActionValue">
          <Frame Index="0" Clip="Spin" PlayMode="Once"/>
          <Frame Index="40" PlayMode="HoldFrame" SingleFrame="5"/>
        </Timeline>
        <Clip Name="Walk" Start="0" End="20"/>
        <Clip Name="Rest" Start="30" End="60"/>
      </Animation>
      <ObjectData Name="stage" Tag="20" ActionTag="20" ctype="NodeObjectData">
        <Size X="400" Y="300"/>
        <Children>
          <AbstractNodeData Name="hero" Tag="21" ActionTag="21" ctype="SpriteObjectData">
            <Position X="0" Y="0"/>
            <AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
            <FileData Type="PlistSubImage" Path="dot" Plist="SHEET"/>
          </AbstractNodeData>
          <AbstractNodeData Name="wheel" Tag="22" ActionTag="22" ctype="SingleNodeObjectData">
            <Position X="200" Y="150"/>
          </AbstractNodeData>
          <AbstractNodeData Name="inner" Tag="23" ActionTag="23" ctype="ProjectNodeObjectData">
            <FileData Path="INNER"/>
          </AbstractNodeData>
        </Children>
      </ObjectData>
    </Content>
  </Content>
</GameFile>
)xml";

// Joins the captured lines into one text, which is streamed into a failed expectation to show what
// was logged instead of the awaited message.
std::string logged(const kiln::ScopedLogCapture& capture)
{
    std::string text;
    for (const std::string& line : capture.lines())
        text += line + "\n";
    return text;
}

// Supplies the stage scene with its two placeholders filled in. stage() also leaves the nested
// layout on disk, so a test that loads the tree calls it, while a test that only converts can do
// with stageText().
class XmlAnimationTest : public StudioTest
{
protected:
    // The stage converted, with its nested layout converted beside it.
    std::vector<std::uint8_t> stage()
    {
        // The nested layout has to be converted and written before the stage is loaded, not before
        // the stage is converted: the stage's bytes hold only its file name.
        const std::vector<std::uint8_t> inner = converter()->convertScene(kInnerScene, "inner.xml");
        EXPECT_FALSE(inner.empty());
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before anything can open it. The name matters: the scene refers to
        // "inner.csd", and the project node reader turns that into "inner.ksb".
        std::ofstream(folder / "inner.ksb", std::ios::binary)
            .write(reinterpret_cast<const char*>(inner.data()), static_cast<std::streamsize>(inner.size()));
        return converter()->convertScene(stageText(), "stage.xml");
    }
    std::string stageText() const
    {
        // "SHEET" stands in three places and all of them are replaced. Neither path adds a line
        // break, so the line numbers of the constant stay true for the text that is converted.
        return replaced(replaced(kStageScene, "SHEET", fixture("sheet.plist")), "INNER",
                        temporary("inner.csd"));
    }
    static XmlLayoutConverter* converter() { return XmlLayoutConverter::getInstance(); }

    // The first key frame of the given class on the timelines of a tag.
    template <class FrameClass> static const FrameClass* firstFrame(ActionTimeline* action, int tag)
    {
        // One tag has many timelines, so the frame class tells them apart: tag 21 with ScaleFrame
        // passes over the visibility and position lines and stops at the scale line. The result
        // belongs to its timeline and is good only while the action lives.
        for (timeline::Timeline* line : action->getTimelines())
            if (line->getActionTag() == tag && !line->getFrames().empty())
                if (const auto* frame = dynamic_cast<const FrameClass*>(line->getFrames().at(0)))
                    return frame;
        // No timeline of the tag starts with such a frame. The callers assert on this before they
        // use the result.
        return nullptr;
    }
};

// The bytes are checked first as a document, then turned into a tree and, by a separate call, into
// the action that animates it. The first half seeks to single frames, which checks values without
// a clock; the second half steps through the clips, which checks ranges, events and the nested
// action.
TEST_F(XmlAnimationTest, EveryKeyFrameKindConvertsLoadsAndPlays)
{
    const std::vector<std::uint8_t> bytes = stage();
    ASSERT_FALSE(bytes.empty());
    // The verifier has to accept the buffer before GetLayoutRoot is used on it, because the
    // generated accessors follow the stored offsets without checking them.
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    ASSERT_TRUE(schema::VerifyLayoutRootBuffer(verifier));
    const schema::LayoutRoot* document = schema::GetLayoutRoot(bytes.data());
    ASSERT_NE(document->action(), nullptr);
    // Eleven timelines belong to the sprite with tag 21, one to the wheel with tag 22 and one to
    // the nested layout with tag 23.
    EXPECT_EQ(document->action()->timelines()->size(), 13u);

    RefPtr<Node> root = load(bytes);
    ASSERT_NE(root, nullptr);
    // The tree and its action come from the same bytes through two calls. The action has no effect
    // on the tree until runAction below joins them, after which its timelines find their nodes by
    // action tag.
    RefPtr<ActionTimeline> action(kiln::StudioLoader::createTimeline(toData(bytes), "stage.ksb"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), 60);
    EXPECT_FLOAT_EQ(action->getSpeed(), 0.5f);
    ASSERT_TRUE(action->hasClip("Walk"));
    ASSERT_TRUE(action->hasClip("Rest"));
    EXPECT_EQ(action->getClip("Walk").startFrame, 0);
    EXPECT_EQ(action->getClip("Walk").endFrame, 20);
    EXPECT_EQ(action->getClip("Rest").startFrame, 30);
    EXPECT_EQ(action->getClip("Rest").endFrame, 60);
    root->runAction(action.get());

    auto* hero = dynamic_cast<kiln::Sprite*>(root->getChildByName("hero"));
    Node* wheel = root->getChildByName("wheel");
    Node* inner = root->getChildByName("inner");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(inner, nullptr);
    // The nested layout's own action already runs on the nested node and is found under that
    // node's tag, here 23. The "ActionValue" timeline drives this action.
    auto* innerAction = dynamic_cast<ActionTimeline*>(inner->getActionByTag(inner->getTag()));
    ASSERT_NE(innerAction, nullptr);
    EXPECT_TRUE(innerAction->hasClip("Spin"));
    kiln::SpriteFrameCache* frames = kiln::SpriteFrameCache::getInstance();

    // Between key frames, each property is tweened by its easing; a frame that does not tween holds.
    action->pauseAtFrame(5);
    // Frame 5 lies before the second key of each sprite timeline, the events apart. The visibility
    // key at 30, the z-order key at 12 and the sheet and blend keys at 15 are still to come, so
    // the first values of those timelines hold.
    EXPECT_TRUE(hero->isVisible());
    // The position runs from key 0 to key 20, so frame 5 is at 5/20 = 0.25. Squared by the easing
    // this is 0.0625, which gives (6.25, 2.5).
    EXPECT_EQ(hero->getPosition(), kiln::Vec2(100.f * 0.0625f, 40.f * 0.0625f)); // QuadIn at a quarter
    // The skew, color and opacity keys are ten frames apart and have no easing, so frame 5 is
    // halfway: the skew is (10, 20), red goes from 255 to 55 and shows 155, and green goes from
    // 255 to 155 and shows 205.
    EXPECT_FLOAT_EQ(hero->getRotationSkewX(), 10.f);
    EXPECT_FLOAT_EQ(hero->getRotationSkewY(), 20.f);
    // The first anchor key has Tween="False", so the anchor stays at its first value up to frame
    // 10 instead of being halfway at (0.25, 0.75).
    EXPECT_EQ(hero->getAnchorPoint(), kiln::Vec2(0.5f, 0.5f));
    EXPECT_EQ(hero->getColor(), kiln::Color3B(155, 205, 255));
    EXPECT_EQ(hero->getOpacity(), 155);
    EXPECT_EQ(hero->getLocalZOrder(), 1);
    EXPECT_EQ(hero->getSpriteFrame()->getRect(), frames->findFrame("dot")->getRect());
    EXPECT_EQ(hero->getBlendFunc().src, kiln::backend::BlendFactor::ONE);
    // The custom curve is checked only for lying strictly between the two keys. Its four points
    // are compared exactly further down.
    EXPECT_GT(hero->getScaleX(), 1.f);
    EXPECT_LT(hero->getScaleX(), 2.f);

    // At frame 10 the position is at 10/20 = 0.5, squared 0.25, hence (25, 10). The anchor jumps
    // to its second key on this very frame, and the opacity has reached its last key.
    action->pauseAtFrame(10);
    EXPECT_EQ(hero->getPosition(), kiln::Vec2(25.f, 10.f)); // QuadIn at the half
    EXPECT_EQ(hero->getAnchorPoint(), kiln::Vec2(0.f, 1.f));
    EXPECT_EQ(hero->getOpacity(), 55);

    // Frame 20 is the last key of position and scale. The z-order changed at 12, the sprite frame
    // and the blend function at 15, and all three keep the value of their last key from there on.
    action->pauseAtFrame(20);
    EXPECT_EQ(hero->getPosition(), kiln::Vec2(100.f, 40.f));
    EXPECT_FLOAT_EQ(hero->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(hero->getScaleY(), 3.f);
    EXPECT_EQ(hero->getLocalZOrder(), 7);
    EXPECT_EQ(hero->getSpriteFrame()->getRect(), frames->findFrame("square")->getRect());
    EXPECT_EQ(hero->getBlendFunc().src, kiln::backend::BlendFactor::SRC_ALPHA);
    EXPECT_EQ(hero->getBlendFunc().dst, kiln::backend::BlendFactor::ONE);

    // Frame 40 is past the visibility key at 30 and exactly on the wheel's last key, where the
    // elastic easing has settled on its target.
    action->pauseAtFrame(40);
    EXPECT_FALSE(hero->isVisible());
    EXPECT_FLOAT_EQ(wheel->getRotationSkewX(), 90.f); // the one-value rotation turns both axes
    EXPECT_FLOAT_EQ(wheel->getRotationSkewY(), 90.f);
    // The easings arrive with their parameters: the elastic period, the custom curve's four points.
    const auto* turn = firstFrame<timeline::RotationSkewFrame>(action.get(), 22);
    ASSERT_NE(turn, nullptr);
    // "ElasticOut" is stored as type 23 with its period as the first of two parameters. "Custom"
    // is stored as type -1 with its four points laid out as x, y pairs in document order.
    EXPECT_EQ(turn->getEasingType(), 23);
    EXPECT_EQ(turn->getEasingPoints(), (std::vector<float>{0.4f, 0.f}));
    const auto* grow = firstFrame<timeline::ScaleFrame>(action.get(), 21);
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->getEasingType(), -1);
    EXPECT_EQ(grow->getEasingPoints(), (std::vector<float>{0.f, 0.f, 0.25f, 0.1f, 0.25f, 1.f, 1.f, 1.f}));

    // The clips play their ranges; the events fire as the counter passes their frames; the inner action
    // plays the nested layout's clip once, then holds it.
    std::vector<std::string> events;
    // The callback stores through a reference to the local vector, so the action may be stepped
    // only while this test is running. Frames of other classes are passed over by the cast.
    action->setFrameEventCallback(
        [&](timeline::Frame* frame)
        {
            if (auto* event = dynamic_cast<timeline::EventFrame*>(frame))
                events.push_back(event->getEvent());
        });
    action->playClip("Walk", false);
    // Starting "Walk" applies frame 0 at once. The nested key there names the clip "Spin", so the
    // inner action has the range 10 to 20 and is playing before any step is made.
    EXPECT_EQ(innerAction->getStartFrame(), 10);
    EXPECT_EQ(innerAction->getEndFrame(), 20);
    EXPECT_TRUE(innerAction->isPlaying());
    // At speed 0.5 a step has to last 1/30 second to move the counter on by one frame of 1/60
    // second.
    const float frameTime = 1.0f / 60.0f / action->getSpeed();
    // "Walk" is 20 frames long, so 25 steps run past its end. Without looping the action must stop
    // on frame 20 and not run on into the frames behind the clip.
    for (int i = 0; i < 25; ++i)
        action->step(frameTime);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->getCurrentFrame(), 20);
    EXPECT_EQ(hero->getPosition(), kiln::Vec2(100.f, 40.f));
    // The event "step" sits on frame 5. The event "land" sits on frame 25, between the two clips,
    // so it must not fire even though 25 steps were made.
    EXPECT_EQ(events, std::vector<std::string>{"step"});

    // "Rest" covers frames 30 to 60. The steps take the counter over frame 40, whose nested key is
    // "HoldFrame" with frame 5, so the inner action ends up stopped there, while the looping outer
    // action goes on playing.
    action->playClip("Rest", true);
    for (int i = 0; i < 30; ++i)
        action->step(frameTime);
    EXPECT_TRUE(action->isPlaying());
    EXPECT_FALSE(hero->isVisible());
    EXPECT_FALSE(innerAction->isPlaying());
    EXPECT_EQ(innerAction->getCurrentFrame(), 5);
}

// Builds the same stage from XML and from JSON and compares the trees. The JSON has no key frames,
// so of the actions only duration and speed are compared.
TEST_F(XmlAnimationTest, TheJsonFormOfTheSceneGivesTheSameTree)
{
    const std::vector<std::uint8_t> bytes = stage();
    ASSERT_FALSE(bytes.empty());
    RefPtr<Node> fromXml = load(bytes);

    // The nested layout in the JSON form too.
    std::ofstream(folder / "inner.json") << R"({"nodeTree":{"classname":"Node","options":{"name":"innerRoot",
      "anchorPointX":0,"anchorPointY":0,"visible":true},"children":[{"classname":"Node","options":{
      "name":"blade","actionTag":5,"anchorPointX":0,"anchorPointY":0,"visible":true}}]},
      "action":{"duration":30,"speed":1,"timelines":[]}})";
    // Its sheet as the JSON form names it: beside the layout.
    for (const char* name : {"sheet.plist", "ball.png"})
        std::filesystem::copy_file(fixture(name), folder / name);
    // The JSON names "sheet.plist" without a folder, so this is set before the layout that lies
    // beside that sheet is loaded.
    kiln::StudioLoader::getInstance()->setKeepJsonFolder(true);
    // The plain nodes state the anchor 0, 0 because the XML conversion writes that value when the
    // element is missing. The sprite states none and must still match the 0.5, 0.5 written in the
    // XML.
    const std::string json = R"({"kilnVersion":"3.x","textures":["sheet.plist"],"texturesPng":["ball.png"],
      "nodeTree":{"classname":"Node","options":{"name":"stage","tag":20,
      "actionTag":20,"width":400,"height":300,"anchorPointX":0,"anchorPointY":0,"visible":true},
      "children":[
        {"classname":"Sprite","options":{"name":"hero","tag":21,"actionTag":21,"fileName":"dot",
          "visible":true}},
        {"classname":"Node","options":{"name":"wheel","tag":22,"actionTag":22,"x":200,"y":150,
          "anchorPointX":0,"anchorPointY":0,"visible":true}},
        {"classname":"SubGraph","options":{"name":"inner","tag":23,"actionTag":23,"fileName":")" +
                             temporary("inner.json") +
                             R"(","anchorPointX":0,"anchorPointY":0,"visible":true}}]},
      "action":{"duration":60,"speed":0.5,"timelines":[]}})";
    // The stream is a temporary here too, so the file is complete before the loader opens it on
    // the next line.
    std::ofstream(folder / "stage.json") << json;
    RefPtr<Node> fromJson(kiln::StudioLoader::createNodeFromFile(temporary("stage.json")));
    expectSameTree(fromJson.get(), fromXml.get());

    // JSON timelines carry their duration and speed.
    RefPtr<ActionTimeline> jsonAction(kiln::StudioLoader::createTimeline(
        toData(std::vector<std::uint8_t>(json.begin(), json.end())), temporary("stage.json")));
    RefPtr<ActionTimeline> xmlAction(kiln::StudioLoader::createTimeline(toData(bytes), "stage.ksb"));
    ASSERT_NE(jsonAction, nullptr);
    ASSERT_NE(xmlAction, nullptr);
    EXPECT_EQ(jsonAction->getDuration(), xmlAction->getDuration());
    EXPECT_FLOAT_EQ(jsonAction->getSpeed(), xmlAction->getSpeed());
}

// Each case makes one change to the valid stage, and the conversion must then give no bytes at all
// and log the file, the line and the reason. The file name in the log is the one passed to
// convertScene; no such file exists.
TEST_F(XmlAnimationTest, AFaultyAnimationRefusesTheSceneWithItsFileAndLine)
{
    struct Case
    {
        std::string from, to; // one change to the stage
        std::string message;
        int line;
    };
    const std::vector<Case> cases = {
        {R"(Property="ZOrder")", R"(Property="Zorder")", R"(unknown timeline property "Zorder")", 45},
        {R"(Easing="QuadIn")", R"(Easing="Quadratic")", R"(has an unknown value "Quadratic")", 12},
        {R"(<Timeline ActionTag="22")", R"(<Timeline ActionTag="99")", "action tag 99, which no node carries",
         53},
        {R"(<Frame Index="30" Value="False"/>)", R"(<Frame Index="0" Value="False"/>)",
         "key frame 0 does not follow key frame 0", 9},
        {R"(<Frame Index="40" Value="90"/>)", R"(<Frame Index="61" Value="90"/>)",
         R"(attribute "Index" of "Frame" is not a whole number from 0 to 60: "61")", 55},
        {R"(Property="AnchorPoint")", R"(Property="Rotation")", R"(a second timeline of "RotationSkew")", 25},
        {R"(<Clip Name="Rest" Start="30" End="60"/>)", R"(<Clip Name="Rest" Start="30" End="70"/>)",
         R"(attribute "End" of "Clip")", 62},
        {R"(<Clip Name="Rest")", R"(<Clip Name="Walk")", R"(a second clip named "Walk")", 62},
        {R"(<Frame Index="10" R="55")", R"(<Frame Index="10" Red="55")", R"(unknown attribute "Red")", 31},
        {R"(<Frame Index="10" X="20" Y="40"/>)", R"(<Frame Index="10" X="20" Y="forty"/>)",
         R"(is not a number: "forty")", 23},
        {R"(<Point X="1" Y="1"/>)", "", R"(a "Custom" easing takes four points, not 3)", 16},
        {R"(Value="0" Easing="ElasticOut")", R"(Value="0" Easing="BackOut")",
         R"("Period" belongs to the elastic easings only)", 54},
        {R"(<Clip Name="Walk")", R"(<Loop Name="Walk")", R"(unknown element "Loop" in "Animation")", 61},
        {R"(ActionTag="22" ctype="SingleNodeObjectData")", R"(ActionTag="21" ctype="SingleNodeObjectData")",
         "action tag 21, which several nodes carry", 7},
        {R"(<Frame Index="0" Clip="Spin" PlayMode="Once"/>)", R"(<Frame Index="0" PlayMode="Once"/>)",
         R"(lacks the attribute "Clip")", 58},
        {R"(<Animation Duration="60")", R"(<Animation Duration="-1")", R"(attribute "Duration")", 6},
    };
    for (const Case& c : cases)
    {
        const std::string text = stageText();
        // If the stage is edited and a case no longer matches, its text would stay valid and
        // convert. This stops the test with the string that was not found.
        ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
        // A new capture for each case keeps a message of an earlier one from satisfying the
        // checks.
        kiln::ScopedLogCapture capture;
        const std::vector<std::uint8_t> bytes =
            converter()->convertScene(replaced(text, c.from, c.to), "Scenes/Stage.xml");
        EXPECT_TRUE(bytes.empty()) << c.message;
        EXPECT_TRUE(capture.contains("STUDIO: error: Scenes/Stage.xml:" + std::to_string(c.line) + ": "))
            << c.message << "\n"
            << logged(capture);
        EXPECT_TRUE(capture.contains(c.message)) << logged(capture);
    }
}

// A scene without timelines carries the editor's empty animation element, which gives no action.
TEST_F(XmlAnimationTest, AnEmptyAnimationElementGivesNoAction)
{
    const std::vector<std::uint8_t> bytes = converter()->convertScene(
        R"(<GameFile><Content><Content><Animation Duration="0" Speed="1.0"/>
             <ObjectData Name="still"/></Content></Content></GameFile>)");
    ASSERT_FALSE(bytes.empty());
    // FlatBuffers gives null for a table or vector that was not written, so null here shows that
    // the fields were left out, not that an action of zero frames was stored.
    EXPECT_EQ(schema::GetLayoutRoot(bytes.data())->action(), nullptr);
    EXPECT_EQ(schema::GetLayoutRoot(bytes.data())->animationList(), nullptr);
}

} // namespace
} // namespace kilnstudio::testing
