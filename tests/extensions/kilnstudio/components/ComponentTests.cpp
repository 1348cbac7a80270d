#include <gtest/gtest.h>

#include "engine/base/ObjectFactory.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "tests/engine/2d/SceneGraphTestSupport.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonWriter.h"

namespace kilnstudio::testing
{
namespace
{

class ComponentTest : public kiln::testing::SceneGraphTest
{
};

TEST_F(ComponentTest, ExtensionDataStartsEmptyAndHoldsTagAndText)
{
    ComExtensionData* data = ComExtensionData::create();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getName(), "ComExtensionData");
    EXPECT_EQ(data->getActionTag(), 0);
    EXPECT_EQ(data->getCustomProperty(), "");
    data->setActionTag(-12);
    data->setCustomProperty("Fit(parent);AutoLayout");
    EXPECT_EQ(data->getActionTag(), -12);
    EXPECT_EQ(data->getTimelineData()->getActionTag(), -12);
    EXPECT_EQ(data->getCustomProperty(), "Fit(parent);AutoLayout");
    data->setCustomProperty("");
    EXPECT_EQ(data->getCustomProperty(), "");
}

TEST_F(ComponentTest, BothComponentsAreCreatedByClassName)
{
    auto* factory = kiln::ObjectFactory::getInstance();
    auto* audio = dynamic_cast<ComAudio*>(factory->createObject("ComAudio"));
    auto* data = dynamic_cast<ComExtensionData*>(factory->createObject("ComExtensionData"));
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(audio->getName(), "KLComAudio");
    EXPECT_EQ(data->getName(), "ComExtensionData");
}

TEST_F(ComponentTest, AudioRecordsButPlaysNothing)
{
    ComAudio* audio = ComAudio::create();
    kiln::PlayableProtocol* playable = audio;
    playable->start();
    EXPECT_EQ(audio->getStartedSoundId(), 0u);
    playable->stop();
    EXPECT_EQ(audio->getFile(), "");
    EXPECT_FALSE(audio->isLoop());
    audio->setFile("sounds/x.mp3");
    audio->setLoop(true);
    EXPECT_EQ(audio->getFile(), "sounds/x.mp3");
    EXPECT_TRUE(audio->isLoop());
}

// ---- Reading records ------------------------------------------------------------------------------------

struct JsonCase
{
    const char* what;
    const char* json;
    bool result;
    const char* name;
    const char* file;
    bool loop;
};

// A case is listed by what it is: its bytes hold addresses, which differ from one build to the next.
void PrintTo(const JsonCase& c, std::ostream* out)
{
    *out << c.what;
}

class ComAudioJsonTest : public ComponentTest, public ::testing::WithParamInterface<JsonCase>
{
};

TEST_P(ComAudioJsonTest, ReadsTheRecord)
{
    const JsonCase& c = GetParam();
    rapidjson::Document json;
    json.Parse(c.json);
    ASSERT_FALSE(json.HasParseError()) << c.what;
    ComAudio* audio = ComAudio::create();
    ComponentLoadData data{&json, nullptr, nullptr};
    EXPECT_EQ(audio->deserialize(&data), c.result);
    EXPECT_EQ(audio->getName(), c.name);
    EXPECT_EQ(audio->getFile(), c.file);
    EXPECT_EQ(audio->isLoop(), c.loop);
}

#define FILE_DATA(type) "\"fileData\":{\"path\":\"/sounds/a.mp3\"" type "}"
INSTANTIATE_TEST_SUITE_P(
    Records, ComAudioJsonTest,
    ::testing::Values(
        JsonCase{"background with loop",
                 R"({"classname":"KLBackgroundAudio","name":"Music",)" FILE_DATA(
                     ",\"resourceType\":0") R"(,"loop":1})",
                 true, "Music", "/sounds/a.mp3", true},
        JsonCase{"component ignores loop",
                 R"({"classname":"KLComAudio",)" FILE_DATA(",\"resourceType\":0") R"(,"loop":1})", true,
                 "KLComAudio", "/sounds/a.mp3", false},
        JsonCase{"no resource type", R"({"classname":"KLComAudio",)" FILE_DATA("") R"(})", false,
                 "KLComAudio", "", false},
        JsonCase{"frame resource", R"({"classname":"KLComAudio",)" FILE_DATA(",\"resourceType\":1") R"(})",
                 false, "KLComAudio", "", false},
        JsonCase{"no class name", R"({)" FILE_DATA(",\"resourceType\":0") R"(})", false, "KLComAudio", "",
                 false},
        JsonCase{"no file data", R"({"classname":"KLComAudio"})", false, "KLComAudio", "", false},
        JsonCase{"null file data", R"({"classname":"KLComAudio","fileData":null})", false, "KLComAudio", "",
                 false},
        JsonCase{"empty path",
                 R"({"classname":"KLComAudio","name":"Tap","fileData":{"path":"","resourceType":0}})", false,
                 "Tap", "", false},
        JsonCase{"unknown class", R"({"classname":"Other",)" FILE_DATA(",\"resourceType\":0") R"(})", false,
                 "Other", "", false}));
#undef FILE_DATA

TEST_F(ComponentTest, AudioReadsTheBinaryForm)
{
    struct Case
    {
        const char* className;
        const char* path;
        const char* resourceType;
        const char* loop;
        bool result;
        const char* file;
        bool isLoop;
    };
    const Case cases[] = {
        {"KLBackgroundAudio", "/sounds/b.mp3", "0", "1", true, "/sounds/b.mp3", true},
        {"KLComAudio", "/sounds/b.mp3", "0", "1", true, "/sounds/b.mp3", false},
        {"Unknown", "/sounds/b.mp3", "0", "1", true, "", false}, // success, only the name changes
        {"KLComAudio", "", "0", "0", true, "", false},           // an empty path succeeds here
        {"KLComAudio", "/sounds/b.mp3", "1", "0", false, "", false},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> file =
            audioRecord(c.className, "Sound", c.path, c.resourceType, c.loop).document(true);
        BinaryJsonDocument document;
        ASSERT_TRUE(document.load(file.data(), file.size()));
        ComAudio* audio = ComAudio::create();
        ComponentLoadData data{nullptr, document.getRootNode(), &document};
        EXPECT_EQ(audio->deserialize(&data), c.result) << c.className << " " << c.path;
        EXPECT_EQ(audio->getName(), c.result ? "Sound" : "KLComAudio") << c.className;
        EXPECT_EQ(audio->getFile(), c.file) << c.className;
        EXPECT_EQ(audio->isLoop(), c.isLoop) << c.className;
    }

    // A record without its file data member.
    BinaryJsonWriter shortRecord;
    const auto descriptor = shortRecord.descriptor("ComAudio", {{'S', "__type"}, {'S', "classname"}});
    shortRecord.add(
        {descriptor, BinaryJsonWriter::NoAttribute, 2, shortRecord.text(""), BinaryJsonWriter::at(1)});
    shortRecord.add({descriptor, 0, 0, shortRecord.text("ComAudio"), 0});
    shortRecord.add({descriptor, 1, 0, shortRecord.text("KLComAudio"), 0});
    const std::vector<unsigned char> file = shortRecord.document(false);
    BinaryJsonDocument document;
    ASSERT_TRUE(document.load(file.data(), file.size()));
    ComponentLoadData data{nullptr, document.getRootNode(), &document};
    EXPECT_FALSE(ComAudio::create()->deserialize(&data));
    EXPECT_FALSE(ComAudio::create()->deserialize(nullptr));
    ComponentLoadData nothing;
    EXPECT_FALSE(ComAudio::create()->deserialize(&nothing));
}

} // namespace
} // namespace kilnstudio::testing
