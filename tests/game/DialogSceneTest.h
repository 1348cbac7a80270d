#pragma once

// A bundle scene with the scene context's vocabulary on a loader and a dialog presenter over a dialog
// layer small enough to lie inside the test's view, so taps reach the dialogs' buttons.

#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::Testing
{

class DialogSceneTest : public BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        loader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        layer = Scene::LoadablePresentableNode::create();
        layer->setContentSize(kiln::Size(828.0f, 1792.0f));
        layer->setScale(0.35f);
        scene->addChild(layer);
        presenter = std::make_shared<Scene::Presenter>(layer);
    }

    void TearDown() override
    {
        presenter->ForceCloseAll();
        presenter.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // A tap at the middle of the dialog's button of that name.
    void Press(kiln::Node* dialog, const char* name)
    {
        auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(dialog, name));
        ASSERT_NE(button, nullptr) << name;
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    Scene::PresentableNode* layer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
};

} // namespace Velmora::Testing
