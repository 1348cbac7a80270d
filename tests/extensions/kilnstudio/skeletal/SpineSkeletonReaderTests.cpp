// The Spine skeleton reader and its data cache: binary or JSON data by extension, one load per data
// file, failures reported and not cached, the animation, skin, scale and colour of the table, and the XML
// form.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/skeletal/SpineSkeletonReader.h"
#include "extensions/spine/SkeletonAnimation.h"
#include "tests/extensions/kilnstudio/skeletal/SkeletalReaderTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using Common = LayoutBuilder::Common;
using spine::SkeletonAnimation;

// Each test copies fixture files into the temporary folder, builds a layout entry that names them,
// loads it through the studio loader and inspects the skeleton node that comes out. The data cache
// is a process-wide singleton, so what one load leaves there is seen by later loads of the same
// test, and some tests rely on that. Its failure report is shared in the same way and is
// redirected for tests that count failures. Teardown puts the report back and then lets the base
// class empty the cache.
class SpineReaderTest : public SkeletalReaderTest
{
protected:
    // The image is copied beside the atlas because a Spine atlas names its page images relative to
    // its own folder.
    void SetUp() override
    {
        SkeletalReaderTest::SetUp();
        (void)copy(spineFile("spinner.png"), "spinner.png");
        atlas = copy(spineFile("spinner.atlas"), "spinner.atlas");
    }
    void TearDown() override
    {
        // The report set by catchReports captures this fixture, while the cache outlives it.
        // Replacing it here keeps a later failure from calling into a destroyed object.
        SpineSkeletonDataCache::getInstance()->setErrorReport([](std::string_view line) { kiln::log(line); });
        SkeletalReaderTest::TearDown();
    }

    // Null when the loader dropped the entry or built another kind of node. The skeleton is held
    // by `root`, which the next load replaces, so don't use an earlier pointer after loading
    // again.
    SkeletonAnimation* loadSkeleton(const SpineEntry& entry, const Common& c = Common{})
    {
        return dynamic_cast<SkeletonAnimation*>(loadChild(spineNode(c, entry)));
    }
    // Failure lines of the cache, caught.
    void catchReports()
    {
        // The line arrives as a view, so it is stored as an owning string that can be checked
        // after the load.
        SpineSkeletonDataCache::getInstance()->setErrorReport([this](std::string_view line)
                                                              { reports.emplace_back(line); });
    }

    std::string atlas;
    // Filled only after catchReports, and it accumulates over all loads of a test.
    std::vector<std::string> reports;
};

// The four copies have different names, so no case can be answered from the data cached for an
// earlier one. "Hero.SKEL" must be read as binary, and a name with no extension falls to JSON.
TEST_F(SpineReaderTest, DataFormIsChosenByTheLowerCasedExtension)
{
    struct Case
    {
        const char* fixture;
        const char* as;
    };
    // The ".skel" form read as JSON, or JSON as binary, would not parse.
    const std::vector<Case> cases = {
        {"spinner.json", "spinner.json"},
        {"spinner.skel", "spinner.skel"},
        {"spinner.skel", "Hero.SKEL"},
        {"spinner.json", "noextension"},
    };
    catchReports();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.as);
        const std::string data = copy(spineFile(test.fixture), test.as);
        SkeletonAnimation* skeleton = loadSkeleton({data, atlas, "idle"});
        ASSERT_NE(skeleton, nullptr);
        // The slot count and the second animation show that the content was really parsed, and
        // that both forms give the same skeleton.
        EXPECT_EQ(skeleton->getSkeletonData()->getSlots().size(), 5u);
        EXPECT_NE(skeleton->getSkeletonData()->findAnimation("wave"), nullptr);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(SpineReaderTest, SkeletonPlaysTheAnimationWithTheSkinOnTrackZero)
{
    const std::string data = copy(spineFile("spinner.json"), "spinner.json");
    Common c;
    c.name = "spinner";
    c.x = 12.f;
    SkeletonAnimation* skeleton = loadSkeleton({data, atlas, "wave", "golden", true}, c);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getName(), "spinner");
    EXPECT_EQ(skeleton->getPositionX(), 12.f);
    spine::TrackEntry* entry = skeleton->getState()->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimation()->getName(), "wave");
    EXPECT_TRUE(entry->getLoop());
    ASSERT_NE(skeleton->getSkeleton()->getSkin(), nullptr);
    EXPECT_EQ(skeleton->getSkeleton()->getSkin()->getName(), "golden");

    // Names the data lacks: the node is still built, without them.
    kiln::ScopedLogCapture log;
    // Same data file, so only the node is new: its track and skin start empty and take nothing
    // over from the first skeleton, which this load releases.
    SkeletonAnimation* bare = loadSkeleton({data, atlas, "fly", "silver", false});
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(log.contains("Spine: Animation not found: fly"));
    EXPECT_EQ(bare->getState()->getCurrent(0), nullptr);
    // An unknown skin leaves none set; it does not fall back to "default".
    EXPECT_EQ(bare->getSkeleton()->getSkin(), nullptr);
}

TEST_F(SpineReaderTest, ScaleAndColourOfTheCommonOptionsAreAppliedOnceMore)
{
    const std::string data = copy(spineFile("spinner.json"), "spinner.json");
    Common c;
    c.scaleX = 2.f;
    c.scaleY = 3.f;
    c.alpha = 255;
    // Alpha comes first: alpha 0, then red 200, green 100, blue 50. The table's own alpha of 255
    // differs on purpose, so the opacity shows which of the two was used.
    c.color = schema::ColorValue(0, 200, 100, 50);
    SkeletonAnimation* skeleton = loadSkeleton({data, atlas, "idle"}, c);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FLOAT_EQ(skeleton->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(skeleton->getScaleY(), 3.f);
    EXPECT_EQ(skeleton->getColor(), kiln::Color3B(200, 100, 50));
    // The colour's alpha, not the table's opacity: 0 makes the node fully transparent.
    EXPECT_EQ(skeleton->getOpacity(), 0);
}

TEST_F(SpineReaderTest, CacheLoadsADataFileOnceWhateverAtlasLaterNodesName)
{
    const std::string data = copy(spineFile("spinner.json"), "spinner.json");
    const std::string missingAtlas = (folder / "elsewhere.atlas").string();
    // Both nodes sit in one layout so that they are alive together when their data is compared.
    // The second atlas is never created, so its node can only load from the record the first one
    // made.
    const std::vector<kiln::Node*> children = loadChildren(
        {spineNode(Common{}, {data, atlas, "idle"}), spineNode(Common{}, {data, missingAtlas, "wave"})});
    ASSERT_EQ(children.size(), 2u);
    auto* first = dynamic_cast<SkeletonAnimation*>(children[0]);
    auto* second = dynamic_cast<SkeletonAnimation*>(children[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getSkeletonData(), second->getSkeletonData());
    // A different scale does not cause a new load either; the record keeps the atlas it was first
    // loaded with.
    SpineSkeletonDataCache::SkeletonData* record =
        SpineSkeletonDataCache::getInstance()->loadSkeletonData(data, missingAtlas, 2.0f);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getSkeletonData(), first->getSkeletonData());
    EXPECT_NE(record->getAtlas()->findRegion("body"), nullptr);
}

TEST_F(SpineReaderTest, UnparsableDataIsReportedAndTriedAgainNextTime)
{
    const std::string json = (folder / "broken.json").string();
    const std::string skel = (folder / "broken.skel").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. The JSON breaks off inside the bones array.
    std::ofstream(json) << "{\"skeleton\": {\"spine\": \"4.1\"}, \"bones\": [";
    std::ofstream(skel) << "not a skeleton";
    {
        // The engine log until the report is set otherwise.
        kiln::ScopedLogCapture log;
        EXPECT_EQ(loadSkeleton({json, atlas, "idle"}), nullptr);
        EXPECT_TRUE(log.contains("#parse spine .json data file failed, error:"));
    }
    catchReports();
    EXPECT_EQ(loadSkeleton({json, atlas, "idle"}), nullptr);
    // Only the failing entry is dropped; the layout's root is still built.
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(loadSkeleton({skel, atlas, "idle"}), nullptr);
    // One line for the second JSON attempt and one for the binary file. A remembered JSON failure
    // would have left just one.
    ASSERT_EQ(reports.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The size check below then requires some error text after it.
    EXPECT_EQ(reports[0].rfind("#parse spine .json data file failed, error:", 0), 0u) << reports[0];
    EXPECT_GT(reports[0].size(), std::string("#parse spine .json data file failed, error:").size());
    EXPECT_EQ(reports[1].rfind("#parse spine .skel data file failed, error:", 0), 0u) << reports[1];

    // Nothing was kept: the repaired file loads under the same name.
    (void)copy(spineFile("spinner.json"), "broken.json");
    EXPECT_NE(loadSkeleton({json, atlas, "idle"}), nullptr);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(SpineReaderTest, XmlFormWritesEveryStringAndTheDefaults)
{
    const std::string data = copy(spineFile("spinner.skel"), "spinner.skel");
    struct Case
    {
        std::string attributes;
        const char* skin;
        bool loop;
        float timeScale;
    };
    // A missing Skin becomes "default", but an empty one stays empty. Loop is true for "True" and
    // false for "yes" or when absent. A TimeScale of 0 is kept, not replaced by 1.
    const std::vector<Case> cases = {
        {"", "default", false, 1.0f},
        {R"(Skin="golden" Loop="True" TimeScale="2.5" Animation="wave")", "golden", true, 2.5f},
        {R"(Skin="" Loop="yes" TimeScale="0")", "", false, 0.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.attributes);
        pugi::xml_document element;
        const std::string xml = "<AbstractNodeData Name=\"s\" DataFile=\"" + data + "\" AtlasFile=\"" +
                                atlas + "\" " + test.attributes + "/>";
        ASSERT_TRUE(element.load_string(xml.c_str()));
        flatbuffers::FlatBufferBuilder fbb;
        fbb.Finish(SpineSkeletonReader::getInstance()->createOptionsFromXml(element.first_child(), &fbb));
        // The option and the table passed to the reader point into these bytes, so they must
        // outlive both.
        const std::vector<std::uint8_t> bytes(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
        const auto* option = flatbuffers::GetRoot<schema::SpineSkeletonOption>(bytes.data());
        ASSERT_NE(option->dataFile(), nullptr);
        ASSERT_NE(option->animation(), nullptr); // written even when empty
        EXPECT_EQ(stringOf(option->dataFile()), data);
        EXPECT_EQ(stringOf(option->atlasFile()), atlas);
        EXPECT_EQ(stringOf(option->skin()), test.skin);
        EXPECT_EQ(option->loop(), test.loop);
        EXPECT_FLOAT_EQ(option->timeScale(), test.timeScale);

        OptionsDocument open(bytes.data(), bytes.size());
        kiln::ScopedLogCapture log; // an empty animation name is reported
        auto node = kiln::RefPtr<kiln::Node>(SpineSkeletonReader::getInstance()->createNodeFromOptions(
            flatbuffers::GetRoot<flatbuffers::Table>(bytes.data())));
        auto* skeleton = dynamic_cast<SkeletonAnimation*>(node.get());
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->getName(), "s");
        spine::Skin* skin = skeleton->getSkeleton()->getSkin();
        // With an empty skin name the skeleton may have no skin at all, so null is compared as an
        // empty string.
        EXPECT_EQ(skin != nullptr ? skin->getName().str() : std::string(), test.skin);
    }
}

} // namespace
} // namespace kilnstudio::testing
