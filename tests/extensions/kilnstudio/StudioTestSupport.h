#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/TextureCache.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "extensions/kilnstudio/components/ComExtensionData.h"
#include "tests/engine/base/DirectorTestSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace kilnstudio::testing
{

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
        kiln::SpriteFrameCache::destroyInstance();
        DirectorTest::TearDown();
    }

    // The document's root, retained; every child the loader reports is recorded.
    kiln::RefPtr<kiln::Node> load(const std::vector<std::uint8_t>& bytes)
    {
        reported.clear();
        return kiln::RefPtr<kiln::Node>(
            kiln::StudioLoader::createNode(toData(bytes), [this](kiln::Ref* child)
                                           { reported.push_back(dynamic_cast<kiln::Node*>(child)); }));
    }
    // One entry as the root of a document, loaded.
    template <typename Options>
    kiln::RefPtr<kiln::Node> loadOne(const std::string& className, flatbuffers::Offset<Options> options,
                                     const std::vector<std::string>& textures = {})
    {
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
    std::vector<kiln::Node*> reported;
    kiln::testing::TempFolder temp;
    std::filesystem::path folder{temp.path()};
};

} // namespace kilnstudio::testing
