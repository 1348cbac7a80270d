#pragma once

// A running scene over the bundle the build makes, with the services the scene context reads (the
// content tables, a test application and the English texts) and a root node of the default surface.

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/platform/FileUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "tests/engine/ui/UITestSupport.h"
#include "tests/game/TestApplication.h"

namespace Velmora::Testing
{

class BundleSceneTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        savedSearchPaths = files->getSearchPaths();
        savedRoot = files->getDefaultResourceRootPath();
        UseBundle(VELMORA_BUNDLE_DIR);
        services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(),
                                                        std::make_shared<RemoteCalendar>());
        services->application = application;
        services->text = std::make_shared<TextContext>(services->settings, application);
        root = kiln::Node::create();
        root->setContentSize(kiln::Size(414.0f, 896.0f));
        scene->addChild(root);
    }

    void TearDown() override
    {
        services.reset();
        kiln::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot);
        kiln::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        UITest::TearDown();
    }

    // The bundle in the folder is the only one files are found in.
    static void UseBundle(const std::string& folder)
    {
        kiln::FileUtils* files = kiln::FileUtils::getInstance();
        files->setDefaultResourceRootPath(folder + "/");
        files->setSearchPaths({folder, folder + "/2x"});
    }

    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            frame(1.0f / 60.0f);
    }

    std::vector<std::string> savedSearchPaths;
    std::string savedRoot;
    std::shared_ptr<TestApplication> application = std::make_shared<TestApplication>();
    std::shared_ptr<ApplicationContext> services;
    kiln::Node* root = nullptr;
};

} // namespace Velmora::Testing
