/*
 * Runs a car's card in the garage: its pictures, descriptions, detail rows and buttons.
 * GarageItemComponent holds the car's id and the level being viewed, which may differ from the
 * level owned, and hands that level to GarageInfoComponent for the details. Arrow clicks and
 * garage notices both end in the same sequence: variant, buttons, layout pass, then the size
 * callback. The car itself is looked up again by id at each use, so the card draws from the
 * garage's present data.
 */
#include "game/GarageDialog/CollectionComponents.h"

#include <array>
#include <new>
#include <string_view>
#include <utility>

#include "engine/base/RefPtr.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/Support.h"
#include "game/GarageDialog/TextContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/ItemComponents.h"
#include "game/KilnStudio/HandlerArguments.h"

namespace Velmora::GarageDialog
{

// ---- ColorText ------------------------------------------------------------------------------------------

ColorText* ColorText::create()
{
    return Kiln::Initialized(new (std::nothrow) ColorText());
}

void ColorText::OnLoad()
{
    // The cast gives null when the node is missing or is not a text.
    first_ = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(this, "Text1"));
    second_ = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(this, "Text2"));
}

void ColorText::SetTexts(std::string_view first, std::string_view second)
{
    QethGames::Kiln::SetText(first_, first);
    QethGames::Kiln::SetText(second_, second);
}

// ---- GarageInfoComponent --------------------------------------------------------------------------------

GarageInfoComponent* GarageInfoComponent::Create(SharedContext context, SharedTexts texts, RowFactory rows)
{
    return Kiln::Initialized(new (std::nothrow)
                                 GarageInfoComponent(std::move(context), std::move(texts), std::move(rows)));
}

GarageInfoComponent::GarageInfoComponent(SharedContext context, SharedTexts texts, RowFactory rows)
    : context_(std::move(context)), texts_(std::move(texts)), rows_(std::move(rows))
{
}

void GarageInfoComponent::OnLoad()
{
    kiln::Node* node = getOwner();
    details_ = QethGames::Kiln::FindNode(node, "PanelDetails");
    title_ = QethGames::Kiln::FindNode(node, "PanelTytle");
    closed_ = QethGames::Kiln::FindNode(node, "PanelClosed");
}

// The page is the level viewed, and car "van" on page 2 reads its texts under "van.2". Both panels
// are hidden first and then one is shown again: the title for an unlocked page, the closed panel
// for a locked page above 0. A locked page 0 shows neither.
void GarageInfoComponent::ShowLevel(const std::string& carId, int page, bool unlocked)
{
    const Game::GarageItem* car = context_->GetGarage()->Find(carId);
    if (car == nullptr)
        return;
    const std::string levelKey = car->id + "." + std::to_string(page);
    QethGames::Kiln::SetVisible(closed_, false);
    QethGames::Kiln::SetVisible(title_, false);
    if (unlocked)
        ShowDetails(levelKey, *car, page);
    else if (page > 0)
    {
        QethGames::Kiln::SetVisible(closed_, true);
        if (details_ != nullptr)
            details_->removeAllChildren();
    }
    QethGames::Kiln::RunLayoutPass(getOwner());
}

// Old rows are removed before new ones are added, so repeated calls do not pile them up. Without a
// row factory the panel ends up empty, though the title is visible.
void GarageInfoComponent::ShowDetails(const std::string& levelKey, const Game::GarageItem& car, int page)
{
    QethGames::Kiln::SetVisible(title_, true);
    if (details_ == nullptr)
        return;
    details_->removeAllChildren();
    if (!rows_)
        return;
    // The rows appear in this order, with the cost added after them. The dictionaries are
    // dereferenced in the loop, so all six must be set.
    const std::array<std::pair<std::string_view, const TextContext::Dictionary*>, 6> lines{{
        {"Garage.Power", texts_->power.get()},
        {"Garage.Value", texts_->value.get()},
        {"Garage.Type", texts_->type.get()},
        {"Garage.Engine", texts_->engine.get()},
        {"Garage.Accelerate", texts_->acceleration.get()},
        {"Garage.Speed", texts_->speed.get()},
    }};
    for (const auto& [label, dictionary] : lines)
    {
        const std::string value(TextContext::Find(*dictionary, levelKey));
        // A null row is left out and the remaining lines still follow.
        if (kiln::Node* row = rows_(texts_->LocalizeOrEmpty(label), value))
            details_->addChild(row);
    }
    // Page 1 shows the sale price, page 2 the sale price after the upgrade, and other pages show
    // zero.
    const Coins cost = page == 1 ? car.salePrice : page == 2 ? car.upgradeSalePrice : Coins(0);
    if (kiln::Node* row = rows_(texts_->LocalizeOrEmpty("Garage.Cost"), texts_->FormatCoins(cost)))
        details_->addChild(row);
}

// ---- GarageItemComponent --------------------------------------------------------------------------------

GarageItemComponent* GarageItemComponent::Create(SharedContext context, SharedTexts texts,
                                                 OpenDialog openDialog, NewCar newCar)
{
    return Kiln::Initialized(new (std::nothrow) GarageItemComponent(
        std::move(context), std::move(texts), std::move(openDialog), std::move(newCar)));
}

// The registration is what brings garage changes to OnChanged. It reads the context_ member, since
// the parameter has been moved from, so context_ must be declared before garageRegistration_ in
// the class.
GarageItemComponent::GarageItemComponent(SharedContext context, SharedTexts texts, OpenDialog openDialog,
                                         NewCar newCar)
    : context_(std::move(context)), texts_(std::move(texts)), openDialog_(std::move(openDialog)),
      newCar_(std::move(newCar)),
      garageRegistration_(context_->GetGarage(), static_cast<Game::IGarageItemHandler*>(this))
{
}

// Null when the garage has no car with the current id; callers check for that before drawing or
// acting.
const Game::GarageItem* GarageItemComponent::FindCar() const
{
    return context_->GetGarage()->Find(carId_);
}

void GarageItemComponent::OnLoad()
{
    kiln::Node* root = getOwner();
    icon_ = QethGames::Kiln::FindNode(root, "Icon");
    sell_ = QethGames::Kiln::FindNode(root, "ButtonSell");
    update_ = QethGames::Kiln::FindNode(root, "ButtonUpdate");
    purchase_ = QethGames::Kiln::FindNode(root, "ButtonPurchase");
    // The numbers are RequestAction's codes: 1 collects or upgrades, 2 sells.
    Support::OnClick(update_, [this] { RequestAction(1); });
    Support::OnClick(sell_, [this] { RequestAction(2); });
    Support::OnClick(QethGames::Kiln::FindNode(root, "ButtonLeft"), [this] { ChangeVariant(-1); });
    Support::OnClick(QethGames::Kiln::FindNode(root, "ButtonRight"), [this] { ChangeVariant(1); });
}

// Steps stay between levels 1 and 2: from 2 left goes to 1, from 1 left stays, and from 2 right
// stays. Level 0 can be left by a step to the right but not reached by a step to the left. The
// card is redrawn even when the level did not change.
void GarageItemComponent::ChangeVariant(int step)
{
    if (step < 0 && levelShown_ > 1)
        --levelShown_;
    else if (step > 0 && levelShown_ <= 1)
        ++levelShown_;
    kiln::Node* root = getOwner();
    // Read before the redraw, because the layout pass may resize the root and the callback is
    // given the size from before.
    const kiln::Size previous = root != nullptr ? root->getContentSize() : kiln::Size();
    ShowVariant();
    ShowButtons();
    QethGames::Kiln::RunLayoutPass(root);
    if (sizeChanged_)
        sizeChanged_(previous);
}

void GarageItemComponent::SetCar(const std::string& carId)
{
    // Must be stored first, as FindCar and the methods below look the car up by it.
    carId_ = carId;
    const Game::GarageItem* car = FindCar();
    if (car != nullptr)
    {
        // The card opens on the level owned; 0 stands for a car not yet owned.
        levelShown_ = car->level;
        QethGames::Kiln::SetText(getOwner(), "TextClosed", TextContext::Find(*texts_->closedTexts, carId));
        ShowVariant();
        ShowButtons();
    }
    QethGames::Kiln::RunLayoutPass(getOwner());
}

void GarageItemComponent::ShowVariant()
{
    const Game::GarageItem* car = FindCar();
    kiln::Node* root = getOwner();
    if (car == nullptr || root == nullptr)
        return;
    const std::string key = car->id + "." + std::to_string(levelShown_);
    // Levels from 1 up to the one owned count as unlocked. With a car at level 1, page 1 is
    // unlocked and page 2 is locked; page 0 is locked for any car.
    const bool unlocked = levelShown_ >= 1 && levelShown_ <= car->level;
    // Each arrow is visible just where its step leads to another level, so level 0 shows neither.
    QethGames::Kiln::SetVisible(root, "ButtonLeft", levelShown_ == 2);
    QethGames::Kiln::SetVisible(root, "ButtonRight", levelShown_ == 1);
    KilnStudio::PlayAnimationRecursive(root, levelShown_ == 2 ? "Two" : levelShown_ == 1 ? "One" : "Zero");
    if (icon_ != nullptr)
    {
        // The icon's item is keyed like the texts, by car and level, so each level can have its
        // own picture.
        if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon_))
            item->Set(key);
        icon_->setVisible(unlocked);
        QethGames::Kiln::SetVisible(root, "IconDisable", !unlocked);
    }
    QethGames::Kiln::SetText(root, "Text1", TextContext::Find(*texts_->descriptions, key));
    kiln::Node* disabled = QethGames::Kiln::FindNode(root, "DisableDescr");
    kiln::Node* described = QethGames::Kiln::FindNode(root, "Descr");
    // The two are switched as a pair; if the layout has just one of them, its visibility is left
    // alone.
    if (disabled != nullptr && described != nullptr)
    {
        disabled->setVisible(!unlocked);
        described->setVisible(unlocked);
    }
    if (auto* info = QethGames::Kiln::GetComponent<GarageInfoComponent>(
            QethGames::Kiln::FindNode(root, "GarageInfoComponent")))
        info->ShowLevel(carId_, levelShown_, unlocked);
}

// Hides the three buttons first, then shows at most one, chosen by the level viewed, the level
// owned and the car's gain. This must run again whenever one of these changes.
void GarageItemComponent::ShowButtons()
{
    const Game::GarageItem* car = FindCar();
    if (car == nullptr)
        return;
    for (kiln::Node* button : {sell_, update_, purchase_})
        QethGames::Kiln::SetVisible(button, false);
    const auto titleUpdate = [this](std::string_view key)
    {
        QethGames::Kiln::SetText(update_, "Title", texts_->Localize(key));
        QethGames::Kiln::SetVisible(update_, true);
    };
    switch (levelShown_)
    {
    case 0:
        // A car whose job is reached and whose gain is 0 can be collected, which RequestAction
        // does without a dialog. In the other cases the purchase button takes its place.
        if (!context_->IsJobReached(car->job) || car->gain != 0)
            QethGames::Kiln::SetVisible(purchase_, true);
        else if (update_ != nullptr)
            titleUpdate("Garage.Collect");
        break;
    case 1:
        // Once the car is at level 2, page 1 offers no button, and selling moves to page 2.
        QethGames::Kiln::SetVisible(sell_, car->level == 1);
        break;
    case 2:
        // While the car is at level 1, the gain decides between upgrade (1) and purchase (2). At
        // level 2 it can be sold if the upgraded price is at least one coin. Other combinations
        // leave the page without a button.
        if (car->level == 1 && car->gain == 1)
            titleUpdate("Garage.Upgrade");
        else if (car->level == 1 && car->gain == 2)
            QethGames::Kiln::SetVisible(purchase_, true);
        else if (car->level == 2 && car->upgradeSalePrice >= Coins(1))
            QethGames::Kiln::SetVisible(sell_, true);
        break;
    default:
        break;
    }
}

void GarageItemComponent::RequestAction(int action)
{
    const Game::GarageItem* car = FindCar();
    if (car == nullptr)
        return;
    // Holds a reference to this component for the rest of the method, since the calls below may
    // lead to the card being removed while it is still running.
    const kiln::RefPtr<GarageItemComponent> keep(this);
    // Collecting goes straight to the context. Otherwise action 1 opens the upgrade dialog and
    // action 2 the sell dialog, provided a dialog callback was given.
    if (action == 1 && car->level == 0 && car->gain == 0)
    {
        context_->Upgrade(carId_);
        return;
    }
    if (openDialog_ && (action == 1 || action == 2))
        (void)openDialog_(carId_, action == 1 ? DialogType::Upgrade : DialogType::Sell);
}

void GarageItemComponent::OnChanged(const Game::GarageItem& item, int kind)
{
    // Notices arrive for other cars too, and those must not disturb this card.
    if (item.id != carId_)
        return;
    kiln::Node* root = getOwner();
    // The view jumps to the new level, whichever page was open: after an upgrade from 1 to 2 the
    // card shows page 2.
    levelShown_ = item.level;
    const kiln::Size previous = root != nullptr ? root->getContentSize() : kiln::Size();
    ShowVariant();
    ShowButtons();
    QethGames::Kiln::RunLayoutPass(root);
    // Called after the redraw, so the card already shows the car as owned when the new-car
    // callback runs.
    if (kind == Game::IGarageItemHandler::kFirstPurchase && newCar_)
        (void)newCar_(carId_);
    if (sizeChanged_)
        sizeChanged_(previous);
}

} // namespace Velmora::GarageDialog
