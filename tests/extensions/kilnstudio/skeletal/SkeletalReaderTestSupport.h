#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/schema/Skeletal_generated.h"
#include "extensions/kilnstudio/skeletal/ArmatureNodeReader.h"
#include "extensions/kilnstudio/skeletal/SkeletalReaders.h"
#include "extensions/kilnstudio/skeletal/SpineSkeletonDataCache.h"
#include "extensions/spine/SkeletonBatch.h"
#include "extensions/spine/SkeletonTwoColorBatch.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/extensions/kilnstudio/armature/ArmatureTestSupport.h"

// The test target names the three fixture folders; a file compiled alone falls back to its own.
#ifndef VELMORA_ARMATURE_FIXTURES_DIR
#define VELMORA_ARMATURE_FIXTURES_DIR VELMORA_FIXTURES_DIR
#endif
#ifndef VELMORA_SPINE_FIXTURES_DIR
#define VELMORA_SPINE_FIXTURES_DIR VELMORA_FIXTURES_DIR
#endif
#ifndef VELMORA_DRAGONBONES_FIXTURES_DIR
#define VELMORA_DRAGONBONES_FIXTURES_DIR VELMORA_FIXTURES_DIR
#endif

namespace kilnstudio::testing
{

// The fixture files of the three runtimes.
inline std::string studioArmatureFile(const std::string& name)
{
    return std::string(VELMORA_ARMATURE_FIXTURES_DIR) + "/" + name;
}
inline std::string spineFile(const std::string& name)
{
    return std::string(VELMORA_SPINE_FIXTURES_DIR) + "/" + name;
}
inline std::string dragonBonesFile(const std::string& name)
{
    return std::string(VELMORA_DRAGONBONES_FIXTURES_DIR) + "/" + name;
}

// How an armature entry of a layout is written.
struct ArmatureEntry
{
    std::string path;
    bool isLoop = true;
    bool isAutoPlay = true;
    std::string animation;
    std::string armature;
    float timeScale = 1.0f;
    float armatureScale = 1.0f;
};

// A studio armature entry playing `animation`.
inline ArmatureEntry studioEntry(const std::string& path, const std::string& animation, bool isLoop = true,
                                 bool isAutoPlay = true)
{
    ArmatureEntry entry;
    entry.path = path;
    entry.animation = animation;
    entry.isLoop = isLoop;
    entry.isAutoPlay = isAutoPlay;
    return entry;
}

// How a Spine skeleton entry of a layout is written.
struct SpineEntry
{
    std::string dataFile;
    std::string atlasFile;
    std::string animation;
    std::string skin = "default";
    bool loop = true;
    float timeScale = 1.0f;
};

// Layouts with armature and skeleton nodes, loaded over the recording device with the skeletal readers
// registered and the fixture files copied into a temporary folder. Everything the readers keep for the
// process (DragonBones factory, Spine data, studio armature files, search paths) goes after each test.
class SkeletalReaderTest : public kiln::testing::RecordingDeviceTest
{
protected:
    SkeletalReaderTest() : RecordingDeviceTest(64) {}

    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        searchPaths = kiln::FileUtils::getInstance()->getOriginalSearchPaths();
        registerSkeletalReaders();
    }
    void TearDown() override
    {
        root = nullptr;
        drain();
        ArmatureNodeReader::destroyDragonBonesFactory();
        SpineSkeletonDataCache::getInstance()->removeAllSkeletonData();
        spine::SkeletonBatch::destroyInstance();
        spine::SkeletonTwoColorBatch::destroyInstance();
        files.unloadAll();
        kiln::FileUtils::getInstance()->setSearchPaths(searchPaths);
        RecordingDeviceTest::TearDown();
    }

    // Copies a file into the temporary folder (sub-folders made as needed); its new path.
    std::string copy(const std::string& from, const std::string& as)
    {
        const std::filesystem::path to = folder / as;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return to.string();
    }
    // The studio armature "Hero" with its sheets, the file named `as` (its extension chooses the form).
    std::string copyHero(const std::string& fixture, const std::string& as)
    {
        const std::string sheetFolder = std::filesystem::path(as).parent_path().string();
        for (const char* sheet : {"hero.plist", "hero.png", "spark.plist", "spark.png"})
            (void)copy(studioArmatureFile(sheet), (std::filesystem::path(sheetFolder) / sheet).string());
        const std::string path = copy(studioArmatureFile(fixture), as);
        files.track(path);
        return path;
    }
    // The DragonBones skeleton as `skeleton`, its atlas as `atlas` (none when empty), both in `subfolder`.
    std::string copyDragon(const std::string& subfolder, const std::string& skeleton,
                           const std::string& atlas)
    {
        const std::filesystem::path in(subfolder);
        (void)copy(dragonBonesFile("dragon_tex.png"), (in / "dragon_tex.png").string());
        if (!atlas.empty())
            (void)copy(dragonBonesFile("dragon_tex.json"), (in / atlas).string());
        return copy(dragonBonesFile("dragon_ske.json"), (in / skeleton).string());
    }

    flatbuffers::Offset<schema::NodeTree> armatureNode(const LayoutBuilder::Common& c, const ArmatureEntry& e)
    {
        flatbuffers::FlatBufferBuilder& fbb = builder.fbb;
        auto common = builder.common(c);
        auto path = fbb.CreateString(e.path);
        auto file = schema::CreateResourceItemData(fbb, 0, path);
        auto animation = fbb.CreateString(e.animation);
        auto armature = fbb.CreateString(e.armature);
        return builder.node("ArmatureNode", schema::CreateArmatureNodeOption(
                                                fbb, common, file, e.isLoop, e.isAutoPlay, animation,
                                                armature, e.timeScale, e.armatureScale));
    }
    flatbuffers::Offset<schema::NodeTree> spineNode(const LayoutBuilder::Common& c, const SpineEntry& e)
    {
        flatbuffers::FlatBufferBuilder& fbb = builder.fbb;
        auto common = builder.common(c);
        auto data = fbb.CreateString(e.dataFile);
        auto atlas = fbb.CreateString(e.atlasFile);
        auto animation = fbb.CreateString(e.animation);
        auto skin = fbb.CreateString(e.skin);
        return builder.node("SpineSkeleton",
                            schema::CreateSpineSkeletonOption(fbb, common, data, atlas, animation, skin,
                                                              e.loop, e.timeScale));
    }

    // The children of a plain root built around the entries (the root is kept in `root`).
    std::vector<kiln::Node*> loadChildren(const std::vector<flatbuffers::Offset<schema::NodeTree>>& entries)
    {
        const std::vector<std::uint8_t> bytes =
            builder.finish(builder.plain(LayoutBuilder::Common{}, entries));
        builder = LayoutBuilder();
        root = kiln::RefPtr<kiln::Node>(kiln::StudioLoader::createNode(toData(bytes)));
        std::vector<kiln::Node*> children;
        if (root != nullptr)
            for (kiln::Node* child : root->getChildren())
                children.push_back(child);
        return children;
    }
    // The only child of a root around the entry, or null when the loader dropped it.
    kiln::Node* loadChild(flatbuffers::Offset<schema::NodeTree> entry)
    {
        const std::vector<kiln::Node*> children = loadChildren({entry});
        EXPECT_NE(root, nullptr);
        return children.size() == 1 ? children.front() : nullptr;
    }

    kiln::testing::TempFolder temp;
    std::filesystem::path folder{temp.path()};
    LayoutBuilder builder;
    ArmatureFiles files;
    kiln::RefPtr<kiln::Node> root;
    std::vector<std::string> searchPaths;
};

} // namespace kilnstudio::testing
