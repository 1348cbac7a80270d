#pragma once

// A running scene whose resource root holds the game's fonts and the fixture texts, with a stand-in main
// scene context and a loader bound with the texts' readers.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/DailyChallenge/Context.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/MainScene/Context.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "game/Utils/ValueDispatcher.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/MainScene/FakeContext.h"
#include "tests/game/Text/TextTestSupport.h"

namespace Velmora::MainScene::Testing
{

// A running scene on a 400 x 800 view over a resource root with the fonts and the fixture texts, the services
// the main scene context reads and a fresh loader bound with the texts' readers.
class MainSceneTest : public kiln::testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        kiln::test::useRecordingDevice(400, 800);
        ASSERT_TRUE(startup()->attachView({.kind = kiln::ViewKind::plain, .width = 400, .height = 800}));
        director = startup()->director();
        scene = kiln::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0.f);
        {
            std::ifstream texts(std::string(VELMORA_FIXTURES_DIR) + "/Localization/en/texts.json");
            root.write("Localization/en/texts.json",
                       std::string(std::istreambuf_iterator<char>(texts), std::istreambuf_iterator<char>()));
        }
        services = std::make_shared<ApplicationContext>(std::make_shared<SettingsContext>(), nullptr);
        services->text = Texts();
        loader = TextContext::BindNodeLoader(services->text,
                                             std::make_shared<QethGames::KilnStudio::NodeLoader>());
        context = std::make_shared<FakeContext>(services);
    }

    void TearDown() override
    {
        loader = nullptr;
        context = nullptr;
        services = nullptr;
        TextTest::TearDown();
        kiln::GLView::resetTouches();
        kiln::test::releaseDevice();
    }

    // One text context for the process: the text readers keep the first one bound.
    static std::shared_ptr<TextContext> Texts()
    {
        static const std::shared_ptr<TextContext> texts = std::make_shared<TextContext>(
            std::make_shared<SettingsContext>(),
            std::make_shared<Velmora::Testing::FakeApplication>(std::vector<std::string>{"en"}));
        return texts;
    }

    // Binds the main screen's vocabulary for the context as it is now.
    void Bind() { ASSERT_EQ(Context::BindNodeLoader(context, nullptr, loader), loader); }

    // The element as a layout's root, converted, loaded with the passes run and put into the scene.
    kiln::Node* Load(const Velmora::Testing::Element& element)
    {
        const std::vector<std::uint8_t> bytes =
            kilnstudio::XmlLayoutConverter::getInstance()->convertScene(Velmora::Testing::SceneXml(element));
        EXPECT_FALSE(bytes.empty());
        const std::string path = root.path() + "/layout" + std::to_string(files++) + ".ksb";
        kilnstudio::testing::writeFile(path, bytes);
        kiln::Node* loaded = loader->Create(path);
        if (loaded != nullptr)
            scene->addChild(loaded);
        return loaded;
    }

    void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            director->mainLoop(1.0f / 60.0f);
    }

    kiln::Director* director = nullptr;
    kiln::Scene* scene = nullptr;
    std::shared_ptr<ApplicationContext> services;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<FakeContext> context;
    int files = 0;
};

} // namespace Velmora::MainScene::Testing
