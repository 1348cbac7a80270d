#pragma once

// The program's root over the bundle the build makes and the test application, in a writable folder of
// its own, and a new game with the tutorial opened on it as the new-game screen opens it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameState.h"
#include "game/SceneContext/RootWidget.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::Testing
{

class ComposedRootTest : public BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        platform::filesystem::setDocumentsDirectory(documents.path());
        auto* made = dynamic_cast<RootWidget*>(CreateRootWidget({application, nullptr, nullptr}));
        ASSERT_NE(made, nullptr) << "the shipped bundle builds the root";
        widget = kiln::RefPtr<RootWidget>(made);
        scene->addChild(widget.get());
        Run(0.5f);
        composition = widget->GetComposition();
        ASSERT_NE(composition, nullptr);
    }

    void TearDown() override
    {
        composition.reset();
        if (widget)
            widget->removeFromParent();
        widget = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        platform::filesystem::setDocumentsDirectory("");
        BundleSceneTest::TearDown();
    }

    // A new game with the main tutorial, opened as the new-game screen opens it; null when the game
    // factory makes none.
    std::shared_ptr<FullVersion::GameContext> OpenNewGame(const std::string& name = "Ada Whole")
    {
        FullVersion::GameSettings settings;
        settings.model = CharacterModel::Marcus;
        settings.name = name;
        settings.nameLanguage = "en";
        settings.tutorial = true;
        const std::shared_ptr<FullVersion::GameState> game =
            composition->GetApplicationContext()->gameFactory(settings);
        if (game == nullptr)
            return nullptr;
        composition->GetApplicationState()->games = {game};
        composition->GetOpenGame()(game, true);
        Run(0.5f);
        return composition->GetGameLauncher()->GetPlayThrough();
    }

    kiln::testing::TempFolder documents;
    kiln::RefPtr<RootWidget> widget;
    std::shared_ptr<FullVersion::MultiApplicationContext> composition;
};

} // namespace Velmora::Testing
