/*
 * Supplies what studio loader tests need to build a layout in memory, load it and compare node
 * trees. A test derives from the fixture, adds entries through the builder and hands them to
 * loadOne or load, which pass the finished bytes to StudioLoader::createNode and return a retained
 * root. expectSameTree then walks two such roots in step, using actionTagOf because the two forms
 * keep that tag in different places.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/TextureCache.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/components/ActionTimelineData.h"
#include "extensions/kilnstudio/components/ComAudio.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace kilnstudio::testing
{

// The action tag a node carries for timelines: the extension data of ".ksb" nodes, the timeline data
// record of JSON nodes; -1 for neither.
inline int actionTagOf(kiln::Node* node)
{
    // The component is asked first, so a node that has both records answers with the tag of its
    // extension data. A cast of null gives null, which lets a node without the component fall
    // through to its user object.
    if (auto* extension = dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::Name)))
        return extension->getActionTag();
    if (auto* data = dynamic_cast<timeline::ActionTimelineData*>(node->getUserObject()))
        return data->getActionTag();
    return -1;
}

// Every property both forms set, compared down the tree.
inline void expectSameTree(kiln::Node* json, kiln::Node* binary, const std::string& path = "root")
{
    // The path joins the message of a failure below it: "root/0/2" is the third child of the
    // root's first child.
    SCOPED_TRACE(path);
    // A fatal assertion leaves just this call. The parent level of the recursion carries on with
    // the next sibling, so one bad child does not hide the others.
    ASSERT_NE(json, nullptr);
    ASSERT_NE(binary, nullptr);
    // Dereferencing makes typeid compare the dynamic types, so a Sprite against a plain Node fails
    // here although both are Nodes.
    EXPECT_EQ(typeid(*json), typeid(*binary));
    EXPECT_EQ(json->getTag(), binary->getTag());
    EXPECT_EQ(json->getPosition(), binary->getPosition());
    EXPECT_EQ(json->getScaleX(), binary->getScaleX());
    EXPECT_EQ(json->getScaleY(), binary->getScaleY());
    EXPECT_EQ(json->getRotationSkewX(), binary->getRotationSkewX());
    EXPECT_EQ(json->getRotationSkewY(), binary->getRotationSkewY());
    EXPECT_EQ(json->getAnchorPoint(), binary->getAnchorPoint());
    EXPECT_EQ(json->getContentSize(), binary->getContentSize());
    EXPECT_EQ(json->getOpacity(), binary->getOpacity());
    EXPECT_EQ(json->getColor(), binary->getColor());
    EXPECT_EQ(json->getLocalZOrder(), binary->getLocalZOrder());
    EXPECT_EQ(json->isVisible(), binary->isVisible());
    EXPECT_EQ(actionTagOf(json), actionTagOf(binary));
    if (auto* sprite = dynamic_cast<kiln::Sprite*>(json))
    {
        // The type check above is not fatal, so the other node may still be something else and
        // needs its own check before use.
        auto* twin = dynamic_cast<kiln::Sprite*>(binary);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(sprite->getTexture(), twin->getTexture());
        EXPECT_EQ(sprite->getTextureRect(), twin->getTextureRect());
        EXPECT_EQ(sprite->isFlippedX(), twin->isFlippedX());
    }
    auto* audio = dynamic_cast<ComAudio*>(json->getComponent("playable_extension"));
    auto* audioTwin = dynamic_cast<ComAudio*>(binary->getComponent("playable_extension"));
    // Compares presence alone: two missing components pass, and one missing fails here without
    // being dereferenced below.
    EXPECT_EQ(audio == nullptr, audioTwin == nullptr);
    if (audio != nullptr && audioTwin != nullptr)
    {
        EXPECT_EQ(audio->getFile(), audioTwin->getFile());
        EXPECT_EQ(audio->isLoop(), audioTwin->isLoop());
    }
    // Must be fatal, because the loop takes its bound from the JSON node and uses the same index
    // on the binary one.
    ASSERT_EQ(json->getChildrenCount(), binary->getChildrenCount());
    for (long long i = 0; i < json->getChildrenCount(); ++i)
        expectSameTree(json->getChildren().at(static_cast<std::size_t>(i)),
                       binary->getChildren().at(static_cast<std::size_t>(i)), path + "/" + std::to_string(i));
}

// A running director on a 960 x 640 view, a temporary folder for layout files, and a layout builder.
class StudioTest : public kiln::testing::DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        (void)startDirector();
        // The sheet loader takes its texture from the texture cache.
        (void)kiln::Director::getInstance()->getTextureCache()->addImage(fixture("ball.png"));
    }

    void TearDown() override
    {
        // The frame cache is a singleton, so frames added by one test would otherwise still be
        // there for the next.
        kiln::SpriteFrameCache::destroyInstance();
        DirectorTest::TearDown();
    }

    // The document's root, retained; every child the loader reports is recorded.
    kiln::RefPtr<kiln::Node> load(const std::vector<std::uint8_t>& bytes)
    {
        reported.clear();
        // A reported object that is no Node is recorded as null, so the size of the list still
        // equals the number of reports.
        return kiln::RefPtr<kiln::Node>(
            kiln::StudioLoader::createNode(toData(bytes), [this](kiln::Ref* child)
                                           { reported.push_back(dynamic_cast<kiln::Node*>(child)); }));
    }
    // One entry as the root of a document, loaded.
    template <typename Options>
    kiln::RefPtr<kiln::Node> loadOne(const std::string& className, flatbuffers::Offset<Options> options,
                                     const std::vector<std::string>& textures = {})
    {
        // The options offset must come from this same builder, since a FlatBuffers offset has a
        // meaning only within the buffer it was made in.
        return load(builder.finish(builder.node(className, options), textures));
    }

    static std::string fixture(const std::string& name)
    {
        return std::string(VELMORA_FIXTURES_DIR) + "/" + name;
    }
    std::string temporary(const std::string& name) const { return (folder / name).string(); }

    static ComExtensionData* extensionOf(kiln::Node* node)
    {
        return dynamic_cast<ComExtensionData*>(node->getComponent(ComExtensionData::Name));
    }

    LayoutBuilder builder;
    // Raw pointers that keep nothing alive: use them while the root returned by load is still
    // held.
    std::vector<kiln::Node*> reported;
    kiln::testing::TempFolder temp;
    // Must stay declared after temp, because members are initialised in declaration order and this
    // one reads temp's path.
    std::filesystem::path folder{temp.path()};
};

} // namespace kilnstudio::testing
