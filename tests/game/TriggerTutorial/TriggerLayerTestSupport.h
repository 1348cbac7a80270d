/*
 * Builds, for each test, a scene, the services and three layout files, then lets the test show
 * decorated screens and touch them. SetUp prepares everything except the context and the factory,
 * which MakeFactory creates from the members as they stand, so a test changes services or layouts
 * before calling it. Show comes after MakeFactory, because a screen made without a factory is only
 * an empty node. TapOn and Run then supply the input and the time.
 */
#pragma once

// A running scene with the tutorial layouts written as small fixtures: the tutorial layer, the dialog
// layer and the speech panel with the node names the layers look for, a dialog presenter, the two
// back-action dispatchers and the overlay node above the dialogs.

#include "engine/ui/Widget.h"
#include "extensions/kilnstudio/XmlLayoutConverter.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/BackAction.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TriggerTutorial/LayerFactory.h"
#include "game/TriggerTutorial/State.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/KilnScenes.h"
#include "tests/game/Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::TriggerTutorial::Testing
{

using Velmora::Testing::Custom;
using Velmora::Testing::Element;
using Velmora::Testing::Label;
using Velmora::Testing::Plain;

// Takes the element by value and returns the changed copy, so calls can be nested inside a list of
// children. Width and height come before the position, which defaults to the origin.
inline Element Sized(Element element, float width, float height, float x = 0, float y = 0)
{
    element.width = width;
    element.height = height;
    element.x = x;
    element.y = y;
    return element;
}

inline Element ConfirmButton()
{
    return Sized(Velmora::Testing::Button("ConfirmButton"), 100, 50, 430, 20);
}

// The parts both tutorial layers hold, over a 960 x 640 screen.
inline std::vector<Element> OverlayParts()
{
    // A new list is built on each call, so the two layers get equal but separate children under
    // the same names.
    return {
        Sized(Custom("TutorialShadow", "Shadow", "", {Plain("Mask"), Plain("Light")}), 960, 640),
        Sized(Custom("TutorialHighlighter", "Highlighter"), 960, 640),
        Sized(Custom("TutorialBlocker", "Blocker"), 960, 640),
        Custom("TutorialPointer", "Pointer", "", {Velmora::Testing::Sprite("Pointer", "")}),
        Custom("TutorialMessageLayer", "MessageLayer", "",
               {Plain("NodeTop"), Plain("NodeBottom"), Plain("NodeCenter"), Plain("NodeJob")}),
        ConfirmButton(),
    };
}

class TriggerLayerTest : public Scene::testing::SceneTest
{
protected:
    void SetUp() override
    {
        // The base comes first, because the lines below already add to its scene.
        SceneTest::SetUp();
        dialogs = Hold(Scene::testing::ManualPresentable::Create("dialogs", log));
        scene->addChild(dialogs);
        overlay = Hold(kiln::Node::create());
        // The explicit order 110 lifts the overlay over the dialogs, which are added without one.
        scene->addChild(overlay, 110);
        stackLayer = Hold(Scene::testing::ManualStackLayer::Create(log));
        scene->addChild(stackLayer);
        stack = std::make_shared<Scene::Stack>(stackLayer);
        services.presenter = std::make_shared<Scene::Presenter>(dialogs);
        // Two separate dispatchers, so a test can tell which of them a layer registered with.
        services.backActions = std::make_shared<Scene::BackActionDispatcher>();
        services.nestedBackActions = std::make_shared<Scene::BackActionDispatcher>();
        services.overlay = overlay;
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>();

        // Only this root carries the script manager component; the dialog layer's root has the
        // same parts without it.
        Element layer = Sized(
            Custom("TutorialLayer", "TutorialLayer", "ScriptManagerComponent", OverlayParts()), 960, 640);
        layouts.layer = Write(layer);
        layouts.dialogLayer =
            Write(Sized(Custom("DialogTutorialLayer", "DialogLayer", "", OverlayParts()), 960, 640));
        // The panel's button shares its name with the one among the overlay parts but is smaller,
        // 80 by 40, and sits at the panel's origin.
        Element panel = Sized(Plain("Panel", "DialogPanelComponent",
                                    {Sized(Plain("Anchor"), 10, 10, 100, 50), Label("TextDetails", ""),
                                     Sized(Velmora::Testing::Button("ConfirmButton"), 80, 40),
                                     Label("TextPress", ""), Plain("Character")}),
                              400, 200);
        layouts.dialogPanel = Write(panel);
    }

    void TearDown() override
    {
        // Releases run from user to used: the factory was given the context, the services and the
        // loader, and the context was given the stack. The base is torn down last, after the stack
        // built over a layer in its scene is gone.
        factory.reset();
        context.reset();
        loader.reset();
        services = {};
        stack.reset();
        SceneTest::TearDown();
    }

    // Converts the element tree to the binary layout format and stores it under a fresh number.
    // The counter rises before use, so SetUp produces layout1.ksb to layout3.ksb and a test's own
    // first file is layout4.ksb.
    std::string Write(const Element& root)
    {
        const auto bytes =
            kilnstudio::XmlLayoutConverter::getInstance()->convertScene(Velmora::Testing::SceneXml(root));
        // A fatal assertion cannot be used in a function that returns a value, so an empty
        // conversion is reported and the test goes on.
        EXPECT_FALSE(bytes.empty());
        return kilnstudio::testing::writeFile(folder / ("layout" + std::to_string(++files) + ".ksb"), bytes);
    }

    // The state object is shared with the context, so a test can set stages in it beforehand.
    // Leaving out the argument means there is no main tutorial context. A second call replaces
    // both the context and the factory.
    void MakeFactory(std::shared_ptr<TutorialV3::ITutorialContext> main = nullptr)
    {
        context = std::make_shared<Context>(stack, fixture.game, nullptr, nullptr, state);
        factory = std::make_shared<LayerFactory>(context, std::move(main), services, nullptr, loader,
                                                 LayerFactory::BaseFactory(ScreenMaker{this}), layouts);
    }

    // The screen's own layer: a plain node the size of the screen, with the nodes the test puts on it.
    struct ScreenMaker
    {
        // A plain pointer back to the test, valid because TearDown drops the fixture's factory
        // while the test object still exists.
        TriggerLayerTest* test;
        kiln::Node* Create(const kiln::Vec2& size) const
        {
            kiln::Node* screen = kiln::Node::create();
            screen->setContentSize(kiln::Size(size.x, size.y));
            // Looked up when a screen is created, not when the factory is made, so it may be set
            // at any time before Show.
            if (test->fillScreen)
                test->fillScreen(screen);
            return screen;
        }
    };

    // Shows a screen of the location made by the decorated factory, as the scene stack does.
    kiln::Node* Show(Scene::Location location)
    {
        auto made = std::make_shared<Scene::Scene>();
        made->location = location;
        // Tied to the factory of this moment; a scene shown earlier does not switch to one made by
        // a later MakeFactory.
        made->factory = WeakFactory{factory};
        stack->Replace(made, nullptr);
        // The stack layer is driven by hand, so a transition would stay open for good unless it is
        // ended here. Otherwise the stack would still be busy when the test goes on.
        if (stack->IsBusy())
            stackLayer->OnAnimationFinished();
        return stack->GetTop()->node;
    }

    // Lets a scene use the factory without owning it. The factory holds the context, which is
    // given the stack, which holds the scene; a shared pointer here could close that ring and keep
    // all of them alive after TearDown.
    struct WeakFactory
    {
        std::weak_ptr<LayerFactory> factory;
        kiln::Node* Create(const kiln::Vec2& size) const
        {
            const auto locked = factory.lock();
            // A scene that outlives the factory still gets a node, never null.
            return locked ? locked->Create(size) : kiln::Node::create();
        }
    };

    // The zero anchor makes the given point the lower left corner in the parent's space. A button
    // at (100, 50) covers 100 to 180 by 50 to 90, with its middle at (140, 70).
    static kiln::ui::Widget* MarkedButton(kiln::Node* parent, std::vector<std::string> markers, kiln::Vec2 at,
                                          std::string name = "")
    {
        auto* button = kiln::ui::Widget::create();
        button->setName(name);
        button->setContentSize({80.0f, 40.0f});
        button->setAnchorPoint(kiln::Vec2::ZERO);
        button->setPosition(at);
        // Widgets ignore touches until this is switched on.
        button->setTouchEnabled(true);
        button->addComponent(Kiln::Marker::Create(std::move(markers)));
        parent->addChild(button);
        return button;
    }

    void TapOn(kiln::Node* node)
    {
        const kiln::Size size = node->getContentSize();
        // Starts from the node's own space, so the anchor and the parents' positions are accounted
        // for. For a marked button the local point is (40, 20).
        tap(node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f}));
    }

    void Run(float seconds)
    {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none. Run(0.5) gives 30 frames, while Run(0.005) gives 0.3 + 0.5, cut to none.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            frame(1.0f / 60.0f);
    }

    Events::Testing::GameFixture fixture;
    std::shared_ptr<State> state = std::make_shared<State>();
    Scene::testing::ManualPresentable* dialogs = nullptr;
    kiln::Node* overlay = nullptr;
    Scene::testing::ManualStackLayer* stackLayer = nullptr;
    std::shared_ptr<Scene::Stack> stack;
    LayerServices services;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    // Paths of the files written by SetUp, handed over when the factory is made.
    LayerLayouts layouts;
    std::shared_ptr<Context> context;
    std::shared_ptr<LayerFactory> factory;
    std::function<void(kiln::Node*)> fillScreen;
    kiln::testing::TempFolder folder;
    int files = 0;
};

} // namespace Velmora::TriggerTutorial::Testing
