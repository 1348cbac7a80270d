/*
 * OnLoad finds the screen's nodes, connects their callbacks and then calls Select once to bring
 * everything to the state with no character chosen. From then on a button change goes through
 * Select, which updates the portrait, overlays, name field and button positions. Typing only
 * updates the kept name and the start button. The start button and the return key both lead to
 * Start, which gathers a request and hands it to the delegate. The button group holds the choice;
 * the other methods read it through GetChoice.
 */
#include "game/NewGameScene/Controller.h"

#include <new>
#include <utility>

#include "engine/2d/PropertyActions.h"
#include "engine/base/Log.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Character/CharacterComponent.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/TextField.h"
#include "game/NewGameScene/ShadeComponent.h"

namespace Velmora::NewGameScene
{

namespace
{

constexpr kiln::Logger logger{"NEWGAME"};

constexpr float kMoveSeconds = 1.0f / 6.0f;
// The chosen button moves aside by this much, the other one the other way by less.
constexpr float kChosenOffset = 67.0f;
constexpr float kOtherOffset = 35.0f;
// The tag of the buttons' move actions, so a new choice replaces a move still running.
constexpr int kMoveTag = 0x4e47;

// Gives the target position for a button, with zero as its resting place. With two buttons and
// button 0 chosen, button 0 goes to x = 67 and button 1 to x = 35; with button 1 chosen, button 0
// goes to -35 and button 1 to -67.
kiln::Vec2 ButtonPosition(int index, std::optional<int> chosen)
{
    if (!chosen.has_value())
        return kiln::Vec2(0.0f, 0.0f);
    const bool even = index % 2 == 0;
    if (index == *chosen)
        return kiln::Vec2(even ? kChosenOffset : -kChosenOffset, 0.0f);
    return kiln::Vec2(even ? -kOtherOffset : kOtherOffset, 0.0f);
}

} // namespace

Controller* Controller::Create(std::shared_ptr<IDelegate> delegate)
{
    // Must precede the construction, because the constructor calls the delegate at once.
    KILN_CHECK_RETURN(delegate != nullptr, nullptr, logger, "controller refused: no delegate");
    return Kiln::Initialized(new (std::nothrow) Controller(std::move(delegate)));
}

Controller::Controller(std::shared_ptr<IDelegate> delegate)
    : portrait_(delegate->GetPortrait()), delegate_(std::move(delegate))
{
}

Controller::~Controller()
{
    // The nodes may outlive the controller: none of them may call back into it.
    for (const kiln::RefPtr<kiln::Node>& button : buttons_)
        if (auto* selectable = dynamic_cast<QethGames::Kiln::ISelectable*>(button.get()))
        {
            selectable->SetCanChange({});
            selectable->SetOnChanged({});
        }
    if (tutorialBox_ != nullptr)
        tutorialBox_->SetOnChanged({});
    if (nameField_ != nullptr)
    {
        nameField_->onTextChanged = nullptr;
        nameField_->onReturn = nullptr;
    }
    if (startButton_ != nullptr)
        startButton_->addClickEventListener(nullptr);
}

void Controller::OnLoad()
{
    FindButtons();
    BindTutorialBox();
    BindNameField();
    if (kiln::Node* start = QethGames::Kiln::FindNode(getOwner(), "StartButton"))
    {
        startButton_.reset(dynamic_cast<kiln::ui::Widget*>(start));
        if (startButton_ != nullptr)
            startButton_->addClickEventListener([this](kiln::Ref*) { Start(); });
    }
    UpdateStartButton();
    // Comes last because it writes to the parts bound above. The -1 is not read; the group's own
    // selection decides.
    Select(-1);
}

void Controller::FindButtons()
{
    std::vector<kiln::Node*> nodes;
    QethGames::Kiln::FindNodes(getOwner(), "ModelButton", nodes);
    std::vector<QethGames::Kiln::ISelectable*> selectables;
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        kiln::Node* button = nodes[i];
        auto* selectable = dynamic_cast<QethGames::Kiln::ISelectable*>(button);
        if (selectable == nullptr)
        {
            logger.warning("\"ModelButton\" {} is not a selectable button: left out", i);
            continue;
        }
        Portrait portrait = portrait_;
        // Counts only the accepted buttons, so the model matches the group's index. If the second
        // of three nodes is not selectable, the third gets model 1.
        portrait.model = static_cast<CharacterModel>(selectables.size());
        if (CharacterComponent* character = CharacterComponent::Find(button, "Character"))
        {
            character->SetPortrait(portrait);
            if (auto* shade =
                    QethGames::Kiln::GetComponent<ShadeComponent>(QethGames::Kiln::FindNode(button, "Shade")))
                shade->SetPortrait(portrait);
        }
        // Both lists grow together, so an index means the same button in each. The retained node
        // keeps the plain selectable pointer valid.
        buttons_.emplace_back(button);
        selectables.push_back(selectable);
    }
    // Without a group GetChoice returns none, so no game can be started.
    if (selectables.empty())
        return;
    group_ = std::make_unique<QethGames::Kiln::ButtonsGroup>(std::move(selectables));
    group_->SetAllowNone(true);
    group_->Init();
    group_->SetOnChanged([this](int index, bool) { Select(index); });
    group_->SetAll(false, 0, true);
}

void Controller::BindTutorialBox()
{
    kiln::Node* node = QethGames::Kiln::FindNode(getOwner(), "TutorialCheckBox");
    tutorialBox_ = dynamic_cast<QethGames::Kiln::ISelectable*>(node);
    if (tutorialBox_ == nullptr)
        return;
    // tutorialBox_ is a plain pointer into this node, so the node is retained for as long as the
    // pointer is used.
    tutorialNode_.reset(node);
    tutorialBox_->SetOnChanged([this](bool) { delegate_->OnTutorialToggled(); });
    const bool forced = delegate_->IsTutorialForced();
    // A forced tutorial selects the box before it is hidden, since Start reads the box whenever
    // there is one.
    tutorialBox_->SetSelected(forced, 0, true);
    node->setVisible(!forced);
}

void Controller::BindNameField()
{
    nameField_.reset(dynamic_cast<Kiln::TextField*>(QethGames::Kiln::FindNode(getOwner(), "NameField")));
    if (nameField_ == nullptr)
    {
        logger.warning("the layout has no \"NameField\": no game can start");
        return;
    }
    nameField_->onTextChanged = [this](const std::string& text)
    {
        keptName_ = text;
        UpdateStartButton();
    };
    // The return key starts a game only when the start button would.
    nameField_->onReturn = [this]() { Start(); };
    nameField_->SetText("");
    // The proposed name is only stored here; Select writes the kept name into the field when a
    // character is chosen.
    keptName_ = delegate_->GenerateName();
}

std::optional<int> Controller::GetChoice() const
{
    return group_ != nullptr ? group_->GetSelected() : std::nullopt;
}

void Controller::Select(int)
{
    const std::optional<int> chosen = GetChoice();
    // With nothing chosen the model falls back to 0 and the delegate is told so. The model alone
    // therefore cannot show whether a choice was made, which is why CanStart asks GetChoice.
    portrait_.model = static_cast<CharacterModel>(chosen.value_or(0));
    delegate_->OnModelSelected(portrait_.model);
    ShowBlocks(!chosen.has_value());
    if (nameField_ != nullptr)
        nameField_->SetText(chosen.has_value() ? keptName_ : std::string());
    MoveButtons(chosen);
    // Follows the text change, because CanStart reads the name from the field.
    UpdateStartButton();
}

void Controller::Start()
{
    // The return key arrives here without passing the start button, so the button's enabled state
    // is not enough. The check also ensures that nameField_ is not null below.
    if (!CanStart())
        return;
    NewGameRequest request;
    request.model = portrait_.model;
    request.name = nameField_->GetText();
    request.language = delegate_->GetLanguage();
    // A layout without the check box leaves the decision to the delegate.
    request.tutorial = tutorialBox_ != nullptr ? tutorialBox_->IsSelected() : delegate_->IsTutorialForced();
    // Starting replaces the screen: the controller may go with it before the call returns.
    const kiln::RefPtr<Controller> keep(this);
    const std::shared_ptr<IDelegate> delegate = delegate_;
    // The request is complete by now, and nothing of the controller's state is read after the
    // call.
    delegate->StartGame(request);
}

bool Controller::CanStart() const
{
    // The null test has to come first, as the field is read right after it. Both a name and a
    // chosen character are required.
    return nameField_ != nullptr && !nameField_->GetText().empty() && GetChoice().has_value();
}

void Controller::UpdateStartButton()
{
    if (startButton_ != nullptr)
        startButton_->setEnabled(CanStart());
}

void Controller::ShowBlocks(bool shown)
{
    std::vector<kiln::Node*> blocks;
    for (kiln::Node* block : QethGames::Kiln::FindNodes(getOwner(), "Block", blocks))
        block->setVisible(shown);
}

void Controller::MoveButtons(std::optional<int> chosen)
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
    {
        kiln::Node* button = buttons_[i].get();
        // Stopping the old move first keeps two moves from pulling the same button to different
        // places. If the new move cannot be created, the button stays where it stopped.
        button->stopActionByTag(kMoveTag);
        kiln::MoveTo* move = kiln::MoveTo::create(kMoveSeconds, ButtonPosition(static_cast<int>(i), chosen));
        if (move == nullptr)
            continue;
        move->setTag(kMoveTag);
        button->runAction(move);
    }
}

} // namespace Velmora::NewGameScene
