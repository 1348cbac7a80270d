#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::Testing
{

// A bundle scene with the scene context of a running scene over its root. Dialogs still open at the end
// are closed and given the frames their closing takes.
class SceneContextTest : public BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
    }

    void TearDown() override
    {
        if (scenes != nullptr && scenes->presenter != nullptr)
            scenes->presenter->ForceCloseAll();
        for (int i = 0; i < 30; ++i)
            frame();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    std::shared_ptr<SceneContext> scenes;
};

} // namespace Velmora::Testing
