// The armature node reader: DragonBones skeletons by their ".json" name with their atlas found beside
// them, studio armature files by any other name, plain nodes for missing files, and the XML form.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/ObjectFactory.h"
#include "extensions/dragonbones/KLFactory.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "extensions/kilnstudio/reader/ReaderSupport.h"
#include "extensions/kilnstudio/skeletal/SpineSkeletonReader.h"
#include "tests/extensions/kilnstudio/skeletal/SkeletalReaderTestSupport.h"

namespace kilnstudio::testing
{
namespace
{

using Common = LayoutBuilder::Common;
using dragonBones::KLArmatureDisplay;

// Checks the armature reader by copying skeleton files into a temporary folder, building a layout
// that names them, loading it and examining the child that results. The file's name decides the
// path taken: a ".json" goes to the DragonBones factory, another name to the studio armature
// loader. A missing file leaves a plain node in place, while a file that is there but cannot be
// built leaves no child at all. Later tests skip the layout and hand the readers a table converted
// from XML. The last one checks that the readers return to the object factory after it has been
// emptied.
Common named(const std::string& name, float x = 0.f, float y = 0.f)
{
    Common c;
    c.name = name;
    c.x = x;
    c.y = y;
    return c;
}

// ---- DragonBones ------------------------------------------------------------------------------------------

TEST_F(SkeletalReaderTest, DragonBonesSkeletonPlaysItsAnimationAtTheTablesScales)
{
    const std::string path = copyDragon("Dragon", "Dragon_ske.json", "Dragon_tex.json");
    struct Case
    {
        const char* what;
        bool isLoop;
        float armatureScale;
        unsigned playTimes;
        float scale;
    };
    // The looping cases expect 2 because that is the repeat count in the animation's own data,
    // whereas a node that does not loop gets 1. The armature scale becomes the node's scale on
    // both axes without a fallback.
    const std::vector<Case> cases = {
        {"looping: the data's own repeat count", true, 2.0f, 2u, 2.0f},
        {"not looping: once", false, 0.5f, 1u, 0.5f},
        {"no armature scale in the table: scale 0", true, 0.0f, 2u, 0.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The time scale of 0.5 differs from most of the armature scales, so the checks below
        // would notice if the two were mixed up.
        ArmatureEntry entry{path, test.isLoop, true, "swim", "Dragon", 0.5f, test.armatureScale};
        auto* display =
            dynamic_cast<KLArmatureDisplay*>(loadChild(armatureNode(named("dragon", 10.f, 6.f), entry)));
        // The cast also fails for the plain node given for a missing file, so this shows that a
        // skeleton was really built.
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->getName(), "dragon");
        EXPECT_EQ(display->getPosition(), kiln::Vec2(10.f, 6.f));
        EXPECT_FLOAT_EQ(display->getScaleX(), test.scale);
        EXPECT_FLOAT_EQ(display->getScaleY(), test.scale);
        dragonBones::Animation* animation = display->getAnimation();
        EXPECT_FLOAT_EQ(animation->timeScale, 0.5f);
        // The state is dereferenced for its play count below, so the test has to stop here if no
        // animation was started.
        ASSERT_NE(animation->getLastAnimationState(), nullptr);
        EXPECT_EQ(animation->getLastAnimationName(), "swim");
        EXPECT_EQ(animation->getLastAnimationState()->getPlayTimes(), test.playTimes);
        EXPECT_TRUE(animation->isPlaying());
        // The atlas reached the slots.
        auto* body = dynamic_cast<kiln::Sprite*>(
            static_cast<dragonBones::KLSlot*>(display->getArmature()->getSlot("body"))->getRenderDisplay());
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->getTexture(), nullptr);
    }
}

// The reader cuts the file's name at "_ske" and appends "_tex.json", then falls back on
// texture.json in the same folder. When neither is there, the entry is dropped.
TEST_F(SkeletalReaderTest, DragonBonesAtlasIsTheSkeletonsOwnThenTextureJson)
{
    struct Case
    {
        const char* folder;
        const char* skeleton;
        // The name the atlas is stored under, not one passed to the reader. The empty name of the
        // "Bare" case leaves the folder without an atlas.
        const char* atlas;
        bool built;
    };
    // "Role_ske.json" leads to "Role_tex.json". In the folder "old_skeletons" a search from the
    // start of the whole path would stop after "old" and look for "old_tex.json", so the search
    // has to be limited to the file's name. "Other" has an atlas, but under neither of the two
    // names tried.
    const std::vector<Case> cases = {
        {"Role", "Role_ske.json", "Role_tex.json", true},
        {"Plain", "Plain_ske.json", "texture.json", true},
        {"Other", "Other_ske.json", "dragon_tex.json", false},
        {"Bare", "Bare_ske.json", "", false},
        // "_ske" in the folder's name is not the file's.
        {"old_skeletons", "Role_ske.json", "Role_tex.json", true},
        // No "_ske": the atlas is "_tex.json" itself, or texture.json.
        {"Loose", "dragon.json", "texture.json", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.folder) + "/" + test.skeleton + " with " + test.atlas);
        const std::string path = copyDragon(test.folder, test.skeleton, test.atlas);
        kiln::Node* node = loadChild(armatureNode(named("dragon"), {path, true, true, "idle", "Dragon"}));
        EXPECT_EQ(dynamic_cast<KLArmatureDisplay*>(node) != nullptr, test.built);
        if (!test.built)
        {
            // A skeleton without its atlas is not replaced by a plain node, so the parent ends up
            // empty.
            EXPECT_EQ(root->getChildrenCount(), 0u);
        }
    }
}

TEST_F(SkeletalReaderTest, DragonBonesPathWithoutAFolderBuildsNothingThoughItsDataLoads)
{
    (void)copyDragon("", "Flat_ske.json", "Flat_tex.json");
    // Makes the bare name resolvable, and the check after it proves that. The failure below then
    // comes from the path having no folder and not from a missing file.
    kiln::FileUtils::getInstance()->addSearchPath(folder.string());
    ASSERT_TRUE(kiln::FileUtils::getInstance()->isFileExist("Flat_ske.json"));
    EXPECT_EQ(loadChild(armatureNode(named("flat"), {"Flat_ske.json", true, true, "idle", "Dragon"})),
              nullptr);
    // The skeleton is loaded before the atlas is looked for, so its data stays in the factory,
    // keyed by the path as given, although no node came of it.
    EXPECT_NE(ArmatureNodeReader::getDragonBonesFactory()->getDragonBonesData("Flat_ske.json"), nullptr);
}

// Both nodes sit in one layout and name the same path, which is the key for the factory's data.
// The second one must find what the first one loaded.
TEST_F(SkeletalReaderTest, DragonBonesNodesOfOneFileShareItsSkeletonAndAtlas)
{
    const std::string path = copyDragon("Dragon", "Dragon_ske.json", "Dragon_tex.json");
    const std::vector<kiln::Node*> children =
        loadChildren({armatureNode(named("a"), {path, true, true, "idle", "Dragon"}),
                      armatureNode(named("b"), {path, true, true, "swim", "Dragon"})});
    ASSERT_EQ(children.size(), 2u);
    auto* first = dynamic_cast<KLArmatureDisplay*>(children[0]);
    auto* second = dynamic_cast<KLArmatureDisplay*>(children[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The same pointer for both, so the skeleton was parsed once.
    EXPECT_EQ(first->getArmature()->getArmatureData(), second->getArmature()->getArmatureData());
    dragonBones::KLFactory* factory = ArmatureNodeReader::getDragonBonesFactory();
    ASSERT_NE(factory->getTextureAtlasData(path), nullptr);
    // A second load of the atlas would add another entry under the same path and make this 2.
    EXPECT_EQ(factory->getTextureAtlasData(path)->size(), 1u);
    // The data is shared but the playback is not: each display keeps its own animation.
    EXPECT_EQ(first->getAnimation()->getLastAnimationName(), "idle");
    EXPECT_EQ(second->getAnimation()->getLastAnimationName(), "swim");
}

TEST_F(SkeletalReaderTest, DragonBonesFaultsDropTheEntry)
{
    const std::string path = copyDragon("Dragon", "Dragon_ske.json", "Dragon_tex.json");
    (void)copy(dragonBonesFile("dragon_tex.json"), "Broken/Broken_tex.json");
    // The JSON ends in the middle of its array. The stream is a temporary and closes at the end of
    // the statement, so the text is on disk before the load. It comes after the atlas copy,
    // because a stream does not create the folder it writes to.
    std::ofstream(folder / "Broken" / "Broken_ske.json") << "{\"armature\": [";
    kiln::ScopedLogCapture log;
    // The skeleton file is good but holds no armature called "Ghost".
    EXPECT_EQ(loadChild(armatureNode(named("ghost"), {path, true, true, "idle", "Ghost"})), nullptr);
    // This folder has an atlas under the expected name, so the unreadable skeleton is what makes
    // the entry fail.
    EXPECT_EQ(loadChild(armatureNode(named("broken"), {(folder / "Broken" / "Broken_ske.json").string(), true,
                                                       true, "idle", "Dragon"})),
              nullptr);
    EXPECT_TRUE(log.contains("DRAGONBONES: skeleton")) << log.lines().size();
}

// ---- Missing files ----------------------------------------------------------------------------------------

TEST_F(SkeletalReaderTest, MissingFileGivesAPlainNodeWithTheCommonOptions)
{
    // One name for each branch of the reader, DragonBones and studio, and an empty one that
    // belongs to neither.
    for (const std::string name : {"Gone_ske.json", "Gone.ExportJson", ""})
    {
        SCOPED_TRACE(name);
        Common c = named("placeholder", 7.f, 9.f);
        c.tag = 12;
        // The empty name is passed on as it is. Joined to the folder it would give the folder's
        // own path, which exists.
        const std::string path = name.empty() ? name : (folder / name).string();
        kiln::Node* node = loadChild(armatureNode(c, {path, true, true, "idle", "Dragon"}));
        ASSERT_NE(node, nullptr);
        // Neither kind of armature may come back, yet the name, position and tag below must be
        // applied, so the layout keeps its structure when a file is lost.
        EXPECT_EQ(dynamic_cast<KLArmatureDisplay*>(node), nullptr);
        EXPECT_EQ(dynamic_cast<Armature*>(node), nullptr);
        EXPECT_EQ(node->getName(), "placeholder");
        EXPECT_EQ(node->getPosition(), kiln::Vec2(7.f, 9.f));
        EXPECT_EQ(node->getTag(), 12);
    }
}

// ---- Studio armatures -------------------------------------------------------------------------------------

TEST_F(SkeletalReaderTest, StudioFileOfAnyFormBuildsTheArmatureNamedAfterIt)
{
    // An armature ".ksb" is the binary JSON document, not a layout.
    for (const char* fixture : {"hero.ExportJson", "hero.xml", "hero.ksb"})
    {
        SCOPED_TRACE(fixture);
        // Keeps the fixture's extension while the stem becomes "Hero": "hero.xml" is stored as
        // "art/Hero.xml". The reader takes the stem as the name of the armature to build, so its
        // spelling matters.
        const std::string extension = std::string(fixture).substr(std::string(fixture).rfind('.'));
        const std::string path = copyHero(fixture, "art/Hero" + extension);
        auto* armature = dynamic_cast<Armature*>(
            loadChild(armatureNode(named("hero", 20.f, 30.f), studioEntry(path, "walk"))));
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getName(), "hero"); // the common options come after the build
        EXPECT_NE(armature->getBone("body"), nullptr);
        EXPECT_EQ(armature->getPosition(), kiln::Vec2(20.f, 30.f));
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "walk");
        // The three forms describe an armature of the same name, so the loaded data must go
        // between rounds, or a later form could be served from an earlier one. The node is
        // released first, because it was built from that data.
        root = nullptr;
        drain();
        files.unloadAll();
    }
}

TEST_F(SkeletalReaderTest, StudioArmaturePlaysLoopsOnceOrStandsOnFrameZero)
{
    const std::string path = copyHero("hero.ExportJson", "Hero.ExportJson");
    struct Case
    {
        const char* what;
        bool isLoop;
        bool isAutoPlay;
        bool playingAfterwards;
    };
    // The third case asks for looping as well, but without autoplay the armature stays paused, so
    // it is not playing afterwards.
    const std::vector<Case> cases = {
        {"autoplay, looping", true, true, true},
        {"autoplay, once", false, true, false},
        {"no autoplay: paused on frame 0", true, false, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        auto* armature = dynamic_cast<Armature*>(
            loadChild(armatureNode(named("hero"), studioEntry(path, "walk", test.isLoop, test.isAutoPlay))));
        ASSERT_NE(armature, nullptr);
        ArmatureAnimation* animation = armature->getAnimation();
        // The movement is selected in each case, even without autoplay; what differs is whether it
        // runs.
        EXPECT_EQ(animation->getCurrentMovementID(), "walk");
        // "walk": 10 frames after a 4-frame transition, not looping by its own data.
        for (int frame = 0; frame < 40; ++frame)
            armature->update(1.0f / 60.0f);
        // 40 steps of a sixtieth of a second are well beyond the 14 frames of transition and
        // movement, so a single run has ended by now. The looping case still runs, which shows
        // that the entry's flag overrules the movement's own setting.
        EXPECT_EQ(animation->isPlaying() && !animation->isComplete(), test.playingAfterwards);
        EXPECT_EQ(animation->isPaused(), !test.isAutoPlay);
        if (!test.isAutoPlay)
        {
            // After 40 updates the frame index is still 0, so the pause does hold the pose.
            EXPECT_EQ(animation->getCurrentFrameIndex(), 0);
        }
    }
}

// Two nodes in one layout and a third in a later load use the same folder. This covers repeats
// within a load as well as between loads.
TEST_F(SkeletalReaderTest, StudioArmatureFolderJoinsTheSearchPathsOnce)
{
    const std::string path = copyHero("hero.ExportJson", "Hero.ExportJson");
    ASSERT_EQ(loadChildren({armatureNode(named("a"), studioEntry(path, "idle")),
                            armatureNode(named("b"), studioEntry(path, "walk"))})
                  .size(),
              2u);
    (void)loadChild(armatureNode(named("c"), studioEntry(path, "idle")));
    // The folder with its closing slash, the form in which it is stored. The length is measured on
    // the path and the text cut from the full path, which fits because the path is already
    // complete: "/tmp/x/Hero.ExportJson" gives "/tmp/x/".
    const std::string entry =
        kiln::FileUtils::getInstance()->fullPathForFilename(path).substr(0, path.rfind('/')) + "/";
    const std::vector<std::string> paths = kiln::FileUtils::getInstance()->getSearchPaths();
    // 0 would mean that the folder was not added, and 3 that each node added it again.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), entry), 1) << entry;
}

// The file is valid, but stored under a name that matches no armature in it. The reader looks for
// "Villain" and finds nothing to build.
TEST_F(SkeletalReaderTest, StudioFileWithoutTheArmatureOfItsNameDropsTheEntry)
{
    const std::string path = copyHero("hero.ExportJson", "Villain.ExportJson");
    kiln::ScopedLogCapture log;
    EXPECT_EQ(loadChild(armatureNode(named("villain"), studioEntry(path, "idle"))), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// ---- Protocol and XML -------------------------------------------------------------------------------------

// Opens a finished table as the loader would, for the reader calls made outside a layout.
class TableTest : public SkeletalReaderTest
{
protected:
    // Copies the finished bytes out of the builder before clearing it, since clearing gives up the
    // buffer they lie in. The returned table points into that copy and is valid until the next
    // call, which overwrites it.
    template <typename T> const flatbuffers::Table* finish(flatbuffers::Offset<T> table)
    {
        fbb.Finish(table);
        bytes.assign(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
        fbb.Clear();
        document.emplace(bytes.data(), bytes.size());
        return flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
    }
    // Parses the text, lets the reader convert its first element and opens the result. The parsed
    // XML can go out of scope afterwards, because the table holds its own copies of the strings.
    const flatbuffers::Table* fromXml(NodeReaderProtocol* reader, const std::string& xml)
    {
        pugi::xml_document element;
        // An ASSERT would not compile here, as it needs a function that returns void.
        EXPECT_TRUE(element.load_string(xml.c_str())) << xml;
        return finish(reader->createOptionsFromXml(element.first_child(), &fbb));
    }

    flatbuffers::FlatBufferBuilder fbb;
    std::vector<std::uint8_t> bytes;
    // Refers to the bytes above it. Members are destroyed in reverse order, so declaring it last
    // makes it go before them.
    std::optional<OptionsDocument> document;
};

TEST_F(TableTest, ApplyEntryLeavesTheGivenNodeAsItIs)
{
    const std::string dragon = copyDragon("Dragon", "Dragon_ske.json", "Dragon_tex.json");
    (void)copy(spineFile("spinner.png"), "spine/spinner.png");
    const std::string atlas = copy(spineFile("spinner.atlas"), "spine/spinner.atlas");
    const std::string data = copy(spineFile("spinner.json"), "spine/spinner.json");
    auto node = kiln::RefPtr<kiln::Node>(kiln::Node::create());
    node->setName("kept");
    node->setPosition(3.f, 4.f);

    // The name and position in this entry differ from those of the node, so applying even the
    // common options would show.
    const flatbuffers::Table* armature = fromXml(
        ArmatureNodeReader::getInstance(),
        "<AbstractNodeData Name=\"x\" CurrentArmatureName=\"Dragon\"><Position X=\"50\" Y=\"60\"/><FileData "
        "Path=\"" +
            dragon + "\"/></AbstractNodeData>");
    // Has to come before the next conversion, which reuses the same bytes and would leave this
    // table pointing at other data.
    ArmatureNodeReader::getInstance()->applyOptions(node.get(), armature);
    const flatbuffers::Table* skeleton =
        fromXml(SpineSkeletonReader::getInstance(),
                "<AbstractNodeData Name=\"y\" DataFile=\"" + data + "\" AtlasFile=\"" + atlas + "\"/>");
    SpineSkeletonReader::getInstance()->applyOptions(node.get(), skeleton);

    EXPECT_EQ(node->getName(), "kept");
    EXPECT_EQ(node->getPosition(), kiln::Vec2(3.f, 4.f));
    // No skeleton may be attached as a child either: these readers build their nodes when creating
    // them and not when options are applied.
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(TableTest, ArmatureXmlConvertsItsAttributesAndFileAndBuilds)
{
    const std::string path = copyDragon("Dragon", "Dragon_ske.json", "Dragon_tex.json");
    struct Case
    {
        std::string attributes;
        bool isLoop;
        bool isAutoPlay;
        float timeScale;
        float armatureScale;
        const char* animation;
    };
    // An absent scale and a scale of "0" are told apart: the first gives 1 and the second stays 0.
    // A time scale of "nan" is turned into 0, so it never reaches the animation.
    const std::vector<Case> cases = {
        // Booleans are true only for "True"; the scales are 1 when absent.
        {"", false, false, 1.0f, 1.0f, ""},
        {R"(IsLoop="True" IsAutoPlay="True" TimeScale="0.25" ArmatureScale="3" CurrentAnimationName="swim")",
         true, true, 0.25f, 3.0f, "swim"},
        {R"(IsLoop="true" IsAutoPlay="1" TimeScale="nan" ArmatureScale="0")", false, false, 0.0f, 0.0f, ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.attributes);
        const flatbuffers::Table* table =
            fromXml(ArmatureNodeReader::getInstance(),
                    "<AbstractNodeData Name=\"d\" CurrentArmatureName=\"Dragon\" " + test.attributes +
                        "><FileData Type=\"Normal\" Path=\"" + path + "\"/></AbstractNodeData>");
        // Tables generated by FlatBuffers are views over the raw bytes and add no data members, so
        // the untyped root can be read through the schema's type.
        const auto* option = reinterpret_cast<const schema::ArmatureNodeOption*>(table);
        ASSERT_NE(option->fileData(), nullptr);
        EXPECT_EQ(stringOf(option->fileData()->path()), path);
        // The file type "Normal" is stored as 0.
        EXPECT_EQ(option->fileData()->type(), 0);
        EXPECT_EQ(option->isLoop(), test.isLoop);
        EXPECT_EQ(option->isAutoPlay(), test.isAutoPlay);
        EXPECT_FLOAT_EQ(option->timeScale(), test.timeScale);
        EXPECT_FLOAT_EQ(option->armatureScale(), test.armatureScale);
        EXPECT_EQ(stringOf(option->currentAnimationName()), test.animation);
        EXPECT_EQ(stringOf(option->currentArmatureName()), "Dragon");
        ASSERT_NE(option->nodeOptions(), nullptr);
        EXPECT_EQ(stringOf(option->nodeOptions()->name()), "d");

        // Builds from the very table just checked, so one pass covers the way from XML attributes
        // to a finished node. The first case has no animation name and must still produce a
        // display.
        auto display =
            kiln::RefPtr<kiln::Node>(ArmatureNodeReader::getInstance()->createNodeFromOptions(table));
        auto* built = dynamic_cast<KLArmatureDisplay*>(display.get());
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->getName(), "d");
        // With no attributes given this is 1, the converter's default, unlike the table without a
        // scale in the first test, which gives 0.
        EXPECT_FLOAT_EQ(built->getScaleX(), test.armatureScale);
        EXPECT_FLOAT_EQ(built->getAnimation()->timeScale, test.timeScale);
    }
}

TEST(SkeletalReaderRegistration, ReadersStayRegisteredAfterTheFactoryIsEmptied)
{
    registerSkeletalReaders();
    kiln::ObjectFactory* factory = kiln::ObjectFactory::getInstance();
    // The factory hands out the shared reader and not a new object, hence the comparison with the
    // instance.
    EXPECT_EQ(factory->createObject("ArmatureNodeReader"), ArmatureNodeReader::getInstance());
    EXPECT_EQ(factory->createObject("SpineSkeletonReader"), SpineSkeletonReader::getInstance());
    // Destroying the factory takes its registrations with it and leaves the old pointer dangling,
    // so the factory is fetched again below before it is used.
    kiln::ObjectFactory::destroyInstance();
    // Asks for the loader's registration and not for the skeletal one, so the two readers can
    // return only if the loader includes them after the first call.
    kiln::StudioLoader::registerReaders();
    factory = kiln::ObjectFactory::getInstance();
    EXPECT_EQ(factory->createObject("ArmatureNodeReader"), ArmatureNodeReader::getInstance());
    EXPECT_EQ(factory->createObject("SpineSkeletonReader"), SpineSkeletonReader::getInstance());
    // The loader's own readers must come back beside the added ones.
    EXPECT_TRUE(factory->isRegistered("WidgetReader"));
}

} // namespace
} // namespace kilnstudio::testing
