#include "game/TutorialV3/TutorialScriptFactory.h"

#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext.h"
#include "game/TutorialV3/Progress.h"
#include "game/TutorialV3/Script.h"

#include <array>
#include <utility>
#include <vector>

namespace Velmora::TutorialV3
{

namespace
{
constexpr float kDelay = 0.5f;

struct StartText
{
    const char* key;
    StartDialogType type;
    const char* tag;
};

constexpr std::array<StartText, 9> kStartTexts{{
    {"Start.1", StartDialogType::ShrampCenter, "Story.1"},
    {"Start.2", StartDialogType::CharacterStart, "Story.2"},
    {"Start.3", StartDialogType::Shramp, "Story.3"},
    {"Start.4", StartDialogType::Character, "Story.4"},
    {"Start.5", StartDialogType::Shramp, "Story.5"},
    {"Start.6", StartDialogType::Character, "Story.6"},
    {"Start.7", StartDialogType::Shramp, "Story.7"},
    {"Start.8", StartDialogType::CharacterLeaderBoard, "Story.8"},
    {"Start.9", StartDialogType::Shramp, "Story.9"},
}};

// The main screen's part of a stage taught on an items screen: a message, then the pointer at the button
// that opens that screen, the button highlighted (or its area) and the only control that takes touches.
// Without the button the touches are given back after the message.
struct MainScreenLead
{
    std::string message;
    kiln::Node* button = nullptr;
    kiln::Node* highlight = nullptr;
    PointerEdge edge = PointerEdge::Top;
};

void LeadToScreen(Script& script, const MainScreenLead& lead)
{
    script.Highlight(nullptr);
    script.BlockTouches(true);
    script.Delay(kDelay, "");
    script.ShowMessage(lead.message, MsgPosition::Center, MessageType::Center, MessageBtnStyle::Confirm);
    script.Wait(std::function<void()>(), "");
    script.HideMessage();
    auto* button = dynamic_cast<kiln::ui::Widget*>(lead.button);
    if (button == nullptr)
    {
        script.BlockTouches(false);
        return;
    }
    script.SetPointer(button, lead.edge);
    script.Highlight(lead.highlight != nullptr ? lead.highlight : button);
    script.Wait(button, nullptr, "");
}

void AddMarker(kiln::Node* node, std::vector<std::string> names)
{
    if (auto* marker = Kiln::Marker::Create(std::move(names)))
        node->addComponent(marker);
}
} // namespace

TutorialScriptFactory::TutorialScriptFactory(std::weak_ptr<SceneContext> scenes,
                                             std::shared_ptr<Progress> progress)
    : scenes_(std::move(scenes)), progress_(std::move(progress))
{
}

std::unique_ptr<Script> TutorialScriptFactory::Create(Stage stage, kiln::Node* layer) const
{
    const std::shared_ptr<SceneContext> scenes = scenes_.lock();
    const std::shared_ptr<Scene::Stack> stack = scenes ? scenes->stack : nullptr;
    const Scene::Location location = stack ? stack->GetLocation(0).value_or(static_cast<Scene::Location>(0))
                                           : static_cast<Scene::Location>(0);
    auto script = std::make_unique<Script>(ToString(stage), layer);
    switch (stage)
    {
    case Stage::Start:
        CreateStartScript(*script);
        break;
    case Stage::Accommodation:
        CreateAccommodationScript(location, *script);
        break;
    case Stage::Job1Get:
        CreateJobScript(location, *script);
        break;
    case Stage::Food:
        CreateFoodScript(location, *script);
        break;
    case Stage::Clothes:
        CreateClothesScript(location, *script);
        break;
    case Stage::Ending:
        CreateEndingScript(location, *script);
        break;
    default:
        // Stages whose scripts show nothing leave the screen to the player.
        script->BlockBackActions(false);
        break;
    }
    return script;
}

std::unique_ptr<Script> TutorialScriptFactory::CreateDefaultScript(kiln::Node* layer)
{
    auto script = std::make_unique<Script>("Default", layer);
    script->HideStartPanelMessage();
    script->HideMessage();
    script->BlockBackActions(false);
    return script;
}

std::unique_ptr<Script> TutorialScriptFactory::CreateFinishScript(kiln::Node* layer)
{
    auto script = std::make_unique<Script>("Finish", layer);
    script->Finish();
    return script;
}

void TutorialScriptFactory::SendTag(Script& script, std::string tag) const
{
    script.Call([progress = progress_, tag = std::move(tag)] { progress->SendStatisticTag(tag); }, "");
}

void TutorialScriptFactory::FinishStage(Script& script, Stage stage) const
{
    script.Call([progress = progress_, stage] { progress->SetFinishState(stage); }, "");
}

void TutorialScriptFactory::CreateStartScript(Script& script) const
{
    script.BlockTouches(true);
    script.Highlight(nullptr);
    script.ShowStartLayer();
    script.Delay(kDelay, "");
    for (const StartText& text : kStartTexts)
    {
        script.ShowStartPanelMessage(text.key, text.type);
        script.Wait(std::function<void()>(), "");
        SendTag(script, text.tag);
    }
    FinishStage(script, Stage::Start);
    script.HideStartLayer();
    script.BlockTouches(false);
}

void TutorialScriptFactory::CreateAccommodationScript(Scene::Location location, Script& script) const
{
    script.HideStartLayer();
    if (location == Scene::Location::MainScene)
        LeadToScreen(script,
                     {"Accommodation.1", script.FindMarkedNode({"Tutorial", "Control", "Accommodation"})});
}

void TutorialScriptFactory::CreateJobScript(Scene::Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Scene::Location::MainScene)
        LeadToScreen(script, {"Job1Get.1", script.FindMarkedNode({"Tutorial", "Control", "Job1"}),
                              script.FindMarkedNode({"Tutorial", "Highlight", "Job1"}), PointerEdge::Bottom});
}

void TutorialScriptFactory::CreateFoodScript(Scene::Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Scene::Location::MainScene)
        LeadToScreen(script, {"Food.1", script.FindMarkedNode({"Tutorial", "Control", "Food"})});
}

void TutorialScriptFactory::CreateClothesScript(Scene::Location location, Script& script) const
{
    script.BlockBackActions(false);
    if (location == Scene::Location::MainScene)
        LeadToScreen(script, {"Clothes.1", script.FindMarkedNode({"Tutorial", "Control", "Clothes"})});
}

void TutorialScriptFactory::CreateEndingScript(Scene::Location location, Script& script) const
{
    script.BlockBackActions(false);
    // Touches are blocked only where the message is shown: elsewhere nothing would give them back.
    if (location != Scene::Location::MainScene)
        return;
    script.BlockTouches(true);
    script.Highlight(nullptr);
    script.Delay(kDelay, "");
    script.ShowMessage(std::string(ToString(Stage::Ending)) + ".1", MsgPosition::Center, MessageType::Center,
                       MessageBtnStyle::Go);
    script.Wait(std::function<void()>(), "");
    script.ClearHighlights();
    script.HideMessage();
    script.BlockTouches(false);
    SendTag(script, "GO");
    FinishStage(script, Stage::Ending);
}

std::function<void(kiln::Node*, std::string)> TutorialScriptFactory::GetItemInserter() const
{
    return [](kiln::Node* cell, std::string id)
    {
        if (cell == nullptr)
            return;
        const std::optional<Stage> stage = FindItemStage(id);
        if (!stage)
            return;
        const std::string item(GetStageItem(*stage));
        AddMarker(cell, {"Tutorial", "Item", item});
        if (cell->getChildrenCount() == 0)
            return;
        kiln::Node* first = cell->getChildren().front();
        kiln::ui::Widget* area = kiln::ui::Widget::create();
        if (area == nullptr)
            return;
        first->addChild(area);
        area->setAnchorPoint(kiln::Vec2(0.5f, 0.5f));
        const kiln::Size size = first->getContentSize();
        area->setContentSize(kiln::Size(size.width * 1.3f, size.height * 1.3f));
        area->setPositionNormalized(kiln::Vec2(0.5f, 0.5f));
        AddMarker(area, {"Tutorial", "Highlight", item});
    };
}

} // namespace Velmora::TutorialV3
