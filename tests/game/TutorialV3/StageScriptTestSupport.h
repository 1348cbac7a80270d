#pragma once

// A play-through's main tutorial over the tutorial layouts of the bundle: the context with counted pauses,
// and for the stage scripts a tutorial layer over a screen, the screens' locations on the scene stack, item
// cells passed through the item inserter, and a driver that does what the tutorial asks of the player.

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Stack.h"
#include "game/Tutorial/MainTutorialState.h"
#include "game/TutorialV3/Context.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Script.h"
#include "game/TutorialV3/ScriptManager.h"
#include "game/TutorialV3/TutorialScriptFactory.h"
#include "tests/game/Events/EventsTestSupport.h"
#include "tests/game/TutorialV3/TutorialOverlayTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::TutorialV3::Testing
{

class TagLog : public IStageHandler
{
public:
    void OnStatisticTag(const std::string& tag) override { tags.push_back(tag); }
    void OnStageFinished(Stage stage) override { tags.push_back(std::string("finished ") + ToString(stage)); }
    std::vector<std::string> tags;
};

// A screen without content, counting how many were made.
struct PlainScreen
{
    int* made;
    kiln::Node* Create(const kiln::Vec2& size) const
    {
        ++*made;
        kiln::Node* node = kiln::Node::create();
        node->setContentSize(kiln::Size(size.x, size.y));
        return node;
    }
};

class TutorialContextTest : public Testing::OverlayTest
{
protected:
    void TearDown() override
    {
        context.reset();
        OverlayTest::TearDown();
    }

    void Make()
    {
        ScriptManager::Services given;
        given.scenes = sceneContext;
        given.game = fixture.game;
        given.loop = {[this] { ++pauses; }, [this] { --pauses; }};
        context = std::make_shared<Context>(std::move(given), texts, state);
    }

    Events::Testing::GameFixture fixture;
    std::shared_ptr<State> state = std::make_shared<State>();
    std::shared_ptr<Context> context;
    int pauses = 0;
};

class StageScriptTest : public TutorialContextTest
{
protected:
    void SetUp() override
    {
        TutorialContextTest::SetUp();
        Make();
        layer = AddLayer();
        ASSERT_NE(layer, nullptr);
        layer->SetScreenNode(screen);
        context->GetProgress()->AddHandler(&log);
    }
    void TearDown() override
    {
        context->GetProgress()->RemoveHandler(&log);
        TutorialContextTest::TearDown();
    }

    // A wait for the player's confirm is on.
    bool ConfirmShown() const { return layer->GetMessageLayer()->HasConfirmAction(); }

    // Taps the layer's confirm control that takes touches now.
    bool PressConfirm()
    {
        for (kiln::ui::Widget* button : FindConfirmButtons(layer))
            if (button->isVisible() && button->isTouchEnabled())
            {
                const kiln::Size size = button->getContentSize();
                tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
                return true;
            }
        return false;
    }

    std::unique_ptr<Script> Build(Stage stage)
    {
        return context->GetScriptManager()->GetFactory()->Create(stage, layer);
    }

    Layer* layer = nullptr;
    TagLog log;
};

// What a stage script asks of the player, done by the driver until the script waits for the back button
// or runs out.
class StageDriveTest : public StageScriptTest
{
protected:
    void TearDown() override
    {
        script.reset();
        StageScriptTest::TearDown();
    }

    // A new tutorial whose stages before the given one are finished.
    void StartAt(Stage stage)
    {
        context->GetProgress()->RemoveHandler(&log);
        context.reset();
        state = std::make_shared<State>();
        for (Stage earlier : GetStageOrder())
        {
            if (earlier == stage)
                break;
            state->SetFinished(earlier, true);
        }
        Make();
        context->GetProgress()->AddHandler(&log);
        log.tags.clear();
    }

    // The location on top of the scene stack, as the scripts read it.
    void At(Scene::Location location)
    {
        auto record = std::make_shared<Scene::Scene>();
        record->location = location;
        record->factory = decltype(record->factory)(PlainScreen{&made});
        sceneContext->stack->Push(record, {});
        Run(1.0f);
    }

    // A widget named by its last marker.
    kiln::ui::Widget* AddButton(kiln::Node* parent, float x, float y, std::vector<std::string> markers)
    {
        kiln::ui::Widget* button = kiln::ui::Widget::create();
        button->setName(markers.empty() ? std::string() : markers.back());
        button->setAnchorPoint(kiln::Vec2::ZERO);
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(kiln::Size(80.0f, 50.0f));
        button->setPosition(kiln::Vec2(x, y));
        button->setTouchEnabled(true);
        if (!markers.empty())
            button->addComponent(Kiln::Marker::Create(std::move(markers)));
        parent->addChild(button);
        return button;
    }

    // An item cell as the items screen builds it: a body with the activate button (named "Activate"),
    // passed through the tutorial's item inserter before it enters the page. Returns the activate button.
    kiln::ui::Widget* AddCell(kiln::Node* onto, const std::string& item, float y)
    {
        kiln::Node* cell = kiln::Node::create();
        cell->setPosition(kiln::Vec2(20.0f, y));
        kiln::ui::Widget* body = AddButton(cell, 0.0f, 0.0f, {});
        body->setContentSize(kiln::Size(300.0f, 80.0f));
        kiln::ui::Widget* activate = AddButton(body, 200.0f, 10.0f, {"Tutorial", "ActivateButton"});
        activate->setName("Activate");
        context->GetScriptManager()->GetItemInserter()(cell, item);
        onto->addChild(cell);
        return activate;
    }

    // A fresh page of the screen for the nodes a case needs.
    kiln::Node* NewPage()
    {
        if (page != nullptr)
            page->removeFromParent();
        page = kiln::Node::create();
        screen->addChild(page);
        return page;
    }

    void TapWidget(kiln::Node* node)
    {
        const kiln::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // Plays the script: taps the blocker's target or the shown confirm control, lets a manual step go on,
    // ticks half a second otherwise; stops at a wait on the stop widget or when the script has run out.
    // Returns the widgets tapped, by the names given them.
    std::vector<std::string> Drive(const kiln::Node* stop, int ticks = 80)
    {
        std::vector<std::string> tapped;
        for (int tick = 0; tick < ticks && script && !script->IsEmpty(); ++tick)
        {
            Run(0.1f);
            script->Update(0.5f);
            kiln::ui::Widget* target = layer->GetBlocker()->GetTarget();
            if (target != nullptr && layer->GetBlocker()->isTouchEnabled())
            {
                if (target == stop)
                    break;
                tapped.push_back(target->getName());
                TapWidget(target);
            }
            else if (script->IsWaitingManually())
                script->CallManualStep();
            else if (ConfirmShown())
            {
                // As a player would, once the panel has come in.
                Run(0.5f);
                // Counted once it took: a press that missed the moving panel is made again.
                if (PressConfirm() && !ConfirmShown())
                    tapped.push_back("confirm");
            }
        }
        return tapped;
    }

    std::unique_ptr<Script> script;
    kiln::Node* page = nullptr;
    int made = 0;
};

} // namespace Velmora::TutorialV3::Testing
