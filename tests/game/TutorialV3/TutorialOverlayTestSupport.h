#pragma once

// The tutorial's layouts of the bundle on a loader with the scene vocabulary and the overlays' own, a
// stand-in for the script manager's handler, and the scene context whose overlay and presenter they use.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Localization.h"
#include "game/TutorialV3/DialogLayer.h"
#include "game/TutorialV3/Layer.h"
#include "game/TutorialV3/OverlayNodes.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::TutorialV3::Testing
{

class OverlayTest : public Velmora::Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        sceneContext = SceneContext::Create(root, services);
        ASSERT_NE(sceneContext, nullptr);
        texts = std::make_shared<Text::Localization>();
        texts->LoadText(R"({"Tutorial.Go": "Let's go!",
                            "TutorialV3Details": {"Start.1": "Welcome!",
                                                  "Accommodation.1": "Find a home."}})");
        context = std::make_shared<OverlayContext>();
        context->details = std::make_shared<const Text::TextDictionary>(texts->GetMap("TutorialV3Details"));
        context->localization = texts;
        context->characterName = "Alex";
        context->portrait = QethGames::Utils::Value<Portrait>(Portrait{});
        context->skipStart = [this] { ++skips; };
        parentLoader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*parentLoader);
        loader->RegisterHandler("ScriptManagerComponent",
                                [this](kiln::Node* node, std::string_view, std::string_view)
                                { scriptManagerNodes.push_back(node->getName()); });
        BindOverlayNodes(loader, context, sceneContext);
        screen = kiln::Node::create();
        screen->setContentSize(root->getContentSize());
        root->addChild(screen);
    }

    // The scene context and the overlays' vocabulary again, over a new root (the old one is gone).
    void Rehost(kiln::Node* host)
    {
        sceneContext = SceneContext::Create(host, services);
        ASSERT_NE(sceneContext, nullptr);
        BindOverlayNodes(loader, context, sceneContext);
    }

    void TearDown() override
    {
        sceneContext->presenter->ForceCloseAll();
        loader.reset();
        parentLoader.reset();
        sceneContext.reset();
        BundleSceneTest::TearDown();
    }

    Layer* AddLayer()
    {
        return AddOverlays(*loader, sceneContext, screen,
                           kiln::Vec2(root->getContentSize().width, root->getContentSize().height));
    }

    std::shared_ptr<SceneContext> sceneContext;
    std::shared_ptr<Text::Localization> texts;
    std::shared_ptr<OverlayContext> context;
    // The screen's loader, and the tutorial's child of it that holds the overlays' vocabulary.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> parentLoader;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::vector<std::string> scriptManagerNodes;
    kiln::Node* screen = nullptr;
    int skips = 0;
};

} // namespace Velmora::TutorialV3::Testing
