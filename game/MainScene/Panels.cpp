/*
 * Builds the widget and components that keep the main screen's monthly result, experience timer
 * and time panel in step with the game, plus the atlases for its item pictures. Each of the three
 * registers itself as a handler in its constructor and draws its first state in OnLoad, where it
 * looks up child nodes by name. Later changes arrive through OnValueChanged or OnNextMonth, which
 * carry no data, so the source is read again. Registration hands out a raw this, and registered_
 * records whether the destructor has to undo it.
 */
#include "game/MainScene/Panels.h"

#include <new>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Game/SharedResources.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Text/TextContext.h"

namespace Velmora::MainScene
{

namespace
{
constexpr kiln::Logger logger{"MAINSCENE"};
} // namespace

// ---- Stats panel ----------------------------------------------------------------------------------------

StatsPanel* StatsPanel::create(QethGames::Utils::Value<Coins> profit)
{
    return Kiln::Initialized(new (std::nothrow) StatsPanel(std::move(profit)));
}

StatsPanel::StatsPanel(QethGames::Utils::Value<Coins> profit) : value_(std::move(profit))
{
    // A value without a dispatcher has nothing to register with; the panel then keeps the state it
    // gets at load.
    if (value_.GetDispatcher())
    {
        value_.AddHandler(this);
        registered_ = true;
    }
}

StatsPanel::~StatsPanel()
{
    if (registered_)
        value_.RemoveHandler(this);
}

void StatsPanel::OnLoad()
{
    kiln::Node* mark = QethGames::Kiln::FindNode(this, "ImageIncrease");
    if (mark == nullptr)
    {
        logger.warning("stats panel \"{}\" has no \"ImageIncrease\"", getName());
        return;
    }
    // Zero counts as growth: a result of 0 makes "ImageIncrease" opaque, while -50 gives it
    // opacity 0 and "ImageDecrease" 255. The marks are set directly here; animations are left to
    // later changes.
    const bool falls = RawCoins(value_.Get()) < 0;
    mark->setOpacity(falls ? 0 : 255);
    // The layout's falling mark, where it has one, shows the other way.
    if (kiln::Node* falling = QethGames::Kiln::FindNode(this, "ImageDecrease"))
        falling->setOpacity(falls ? 255 : 0);
}

void StatsPanel::OnValueChanged()
{
    // The sign of the new result decides, not the direction of the change: a drop from 100 to 50
    // still plays "Increase".
    QethGames::Kiln::PlayAnimation(this, RawCoins(value_.Get()) < 0 ? "Decrease" : "Increase", false);
}

// ---- Experience bar -------------------------------------------------------------------------------------

ExperienceBar* ExperienceBar::Create(std::shared_ptr<Game::IJob> job,
                                     std::shared_ptr<Game::IEducation> education,
                                     const std::shared_ptr<TextContext>& text,
                                     std::shared_ptr<Game::Loop> loop, ItemCategory category)
{
    return Kiln::Creation::Make<ExperienceBar>(std::move(job), std::move(education), text, std::move(loop),
                                               category);
}

ExperienceBar::ExperienceBar(std::shared_ptr<Game::IJob> job, std::shared_ptr<Game::IEducation> education,
                             const std::shared_ptr<TextContext>& text, std::shared_ptr<Game::Loop> loop,
                             ItemCategory category)
    : job_(std::move(job)), education_(std::move(education)), category_(category), loop_(std::move(loop))
{
    // The component shares ownership of the loop, so the loop still exists when the destructor
    // removes the handler from it.
    if (loop_)
    {
        loop_->AddHandler(this, 1);
        registered_ = true;
    }
    // Without a text context, a localization or an entry for the key, the key itself stays as the
    // unit, so 7 months read "7 PerMonthShort".
    std::string unit(kUnitKey);
    if (text && text->GetLocalization())
    {
        if (const auto found = text->GetLocalization()->Find(kUnitKey))
            unit = std::string(*found);
    }
    // The unit is looked up once and owned by the lambda; a language change after construction
    // does not reach this bar.
    formatter_ = [unit = std::move(unit)](int months) { return std::to_string(months) + " " + unit; };
}

ExperienceBar::~ExperienceBar()
{
    if (registered_)
        loop_->RemoveHandler(this);
}

void ExperienceBar::OnLoad()
{
    label_ = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(getOwner(), "Label"));
    // The refresh comes before the layout pass, so that the pass works with the final text and
    // visibility.
    Refresh();
    QethGames::Kiln::RunLayoutPass(getOwner());
}

void ExperienceBar::OnNextMonth()
{
    Refresh();
}

// A missing job or education counts as 0 months, which Refresh treats like having nothing to wait
// for.
int ExperienceBar::GetMonths() const
{
    if (category_ == ItemCategory::Job)
        return job_ ? job_->GetExperienceLeft() : 0;
    if (category_ == ItemCategory::Education)
        return education_ ? education_->GetMonthsLeft() : 0;
    return 0;
}

void ExperienceBar::Refresh()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    const int months = GetMonths();
    // Zero and negative counts both hide the owner. The label keeps its old text then, and gets a
    // new one when a positive count shows the owner again.
    if (months <= 0)
    {
        owner->setVisible(false);
        return;
    }
    owner->setVisible(true);
    // label_ is null when "Label" is absent or is not a Text; showing and hiding the owner works
    // all the same.
    if (label_ != nullptr)
        label_->setString(formatter_(months));
}

// ---- Time panel -----------------------------------------------------------------------------------------

TimePanelStoreComponent* TimePanelStoreComponent::Create(QethGames::Utils::Value<bool> immortal)
{
    return Kiln::Creation::Make<TimePanelStoreComponent>(std::move(immortal));
}

TimePanelStoreComponent::TimePanelStoreComponent(QethGames::Utils::Value<bool> immortal)
    : value_(std::move(immortal))
{
    if (value_.GetDispatcher())
    {
        value_.AddHandler(this);
        registered_ = true;
    }
}

TimePanelStoreComponent::~TimePanelStoreComponent()
{
    if (registered_)
        value_.RemoveHandler(this);
}

void TimePanelStoreComponent::OnValueChanged()
{
    Refresh();
}

void TimePanelStoreComponent::OnLoad()
{
    Refresh();
}

void TimePanelStoreComponent::Refresh()
{
    kiln::Node* owner = getOwner();
    // The handler is registered from construction on, so a change can arrive before the component
    // has an owner. OnLoad refreshes again and catches up.
    if (owner == nullptr)
        return;
    if (kiln::Node* left = QethGames::Kiln::FindNode(owner, "Left"))
        left->setVisible(!value_.Get());
    QethGames::Kiln::RunLayoutPass(owner);
}

// ---- Atlases --------------------------------------------------------------------------------------------

std::string InventoryImagePattern(InventoryCategory category)
{
    // No separator is added here, so the folder string has to bring its own. "$0" is the place
    // where the atlas decorator puts the picture's name.
    return GetImageFolder(static_cast<int>(category)) +
           (category == InventoryCategory::Accommodation ? "$0.jpg" : "$0.png");
}

std::shared_ptr<Kiln::SpriteAtlasFormatDecorator> CreateInventoryAtlas(InventoryCategory category)
{
    return std::make_shared<Kiln::SpriteAtlasFormatDecorator>(InventoryImagePattern(category),
                                                              std::make_shared<Kiln::TextureSpriteAtlas>());
}

std::shared_ptr<Kiln::SpriteAtlasFormatDecorator> CreateCollectionsAtlas()
{
    // Here the pattern yields a frame name inside one shared sheet, not a file path as for the
    // inventory: the name "a" asks the sheet for the frame "a.png".
    return std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
        "$0.png", QethGames::Kiln::SpriteAtlas::Create("CharactersCollection.plist"));
}

} // namespace Velmora::MainScene
