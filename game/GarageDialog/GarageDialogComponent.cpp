/*
 * Fills the panel of one car's dialog from the garage's record of that car. Loading finds the icon
 * and buttons, binds the clicks, writes the prices and then picks the buttons and texts for the
 * dialog type; a balance notice repeats only that last step. A garage notice for this car, like
 * the end of a click's action, redraws nothing here: it runs the callback and leaves the rest to
 * whoever set it. The record is looked up by id each time and not kept, so each path has to cope
 * with a car that is not found.
 */
#include "game/GarageDialog/GarageDialogComponent.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Text/Format.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/Support.h"
#include "game/GarageDialog/TextContext.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::GarageDialog
{

namespace
{

// Only level 2 selects upgradeSalePrice. With a salePrice of 100 and an upgradeSalePrice of 250,
// level 2 gives 250 and level 1 gives 100, but so does level 0: a positive amount does not prove
// that the car is owned.
Coins SellAmount(const Game::GarageItem& car)
{
    return car.level == 2 ? car.upgradeSalePrice : car.salePrice;
}

} // namespace

GarageDialogComponent* GarageDialogComponent::Create(SharedContext context, SharedTexts texts,
                                                     std::string carId, DialogType type)
{
    // The nothrow form turns a failed allocation into a null pointer, so callers test the result
    // instead of catching an exception.
    return Kiln::Initialized(new (std::nothrow) GarageDialogComponent(std::move(context), std::move(texts),
                                                                      std::move(carId), type));
}

// Members are built in the header's order, not in the order of this list. context_ must stay
// declared above the two registrations, which read the garage and the balance from it; they are
// also destroyed before it.
GarageDialogComponent::GarageDialogComponent(SharedContext context, SharedTexts texts, std::string carId,
                                             DialogType type)
    : carId_(std::move(carId)), context_(std::move(context)), texts_(std::move(texts)), type_(type),
      garageRegistration_(context_->GetGarage(), static_cast<Game::IGarageItemHandler*>(this)),
      balanceRegistration_(context_->GetBalance(), static_cast<IBalanceHandler*>(this))
{
}

void GarageDialogComponent::OnLoad()
{
    kiln::Node* node = getOwner();
    if (node == nullptr)
        return;
    icon_ = QethGames::Kiln::FindNode(node, "Icon");
    sell_ = QethGames::Kiln::FindNode(node, "ButtonSell");
    upgrade_ = QethGames::Kiln::FindNode(node, "ButtonUpdate");
    purchase_ = QethGames::Kiln::FindNode(node, "ButtonPurchase");
    garage_ = QethGames::Kiln::FindNode(node, "ButtonGarage");
    // The buttons hold the component weakly through their node: a click reaches it while the panel lives.
    Support::OnClick(upgrade_, [this] { Perform(1); });
    Support::OnClick(sell_, [this] { Perform(2); });
    ShowPrices();
    Refresh();
    // Comes last, so that the layout is computed from the final titles and button visibility.
    QethGames::Kiln::RunLayoutPass(node);
}

void GarageDialogComponent::OnChanged(const Game::GarageItem& item, int /*kind*/)
{
    // Notices about other cars are dropped here. The kind of change is not looked at, so any
    // change of this car reaches the callback.
    if (item.id == carId_)
        Callback();
}

void GarageDialogComponent::OnBalanceChanged(IBalance& /*balance*/, bool /*handlerFlag*/)
{
    // The balance decides whether the upgrade button is enabled, hence the refresh. Icon and
    // prices depend on the car alone and are left as they are.
    if (context_->GetGarage()->Find(carId_) != nullptr)
        Refresh();
}

void GarageDialogComponent::Perform(int action)
{
    // The action or the callback may close the dialog and release the component. This reference
    // keeps it alive until the method returns, since Callback still reads a member after the
    // action.
    const kiln::RefPtr<GarageDialogComponent> keep(this);
    if (action == 1)
        context_->Upgrade(carId_);
    else if (action == 2)
        context_->Sell(carId_);
    // Follows whatever the action did, as its outcome is not examined. It comes on top of a
    // callback that a garage notice may already have caused during the action.
    Callback();
}

void GarageDialogComponent::Callback()
{
    // Calling an empty std::function would throw, and none is set before SetCallback.
    if (!callback_)
        return;
    // The callback may close the dialog and replace itself; a copy runs to its end.
    const std::function<void()> callback = callback_;
    callback();
}

// Called from OnLoad only, so icon and prices show the level the car had when the panel loaded.
void GarageDialogComponent::ShowPrices()
{
    const Game::GarageItem* car = context_->GetGarage()->Find(carId_);
    if (car == nullptr)
        return;
    if (auto* item = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(icon_))
        item->Set(Game::GetGarageVariantId(*car));
    Support::SetTitleCoins(sell_, SellAmount(*car));
    // Only level 1 has an upgrade price: a car priced 500 shows 500 at level 1, and 0 at level 0
    // or 2.
    Support::SetTitleCoins(upgrade_, car->level == 1 ? car->price : Coins(0));
}

void GarageDialogComponent::SetTexts(const std::string& title, const std::string& details)
{
    kiln::Node* node = getOwner();
    std::vector<kiln::Node*> found;
    for (kiln::Node* label : QethGames::Kiln::FindNodes(node, "TitleLabel", found))
        QethGames::Kiln::SetText(label, title);
    // Both searches share the vector; emptying it keeps the title labels from getting the details
    // text as well.
    found.clear();
    for (kiln::Node* label : QethGames::Kiln::FindNodes(node, "DetailsLabel", found))
        QethGames::Kiln::SetText(label, details);
}

void GarageDialogComponent::Refresh()
{
    const Game::GarageItem* car = context_->GetGarage()->Find(carId_);
    kiln::Node* node = getOwner();
    if (car == nullptr || node == nullptr)
        return;
    // Hiding all four first lets each case below name only the buttons it may show.
    for (kiln::Node* button : {sell_, upgrade_, purchase_, garage_})
        QethGames::Kiln::SetVisible(button, false);

    const std::shared_ptr<IBalance>& balance = context_->GetBalance();
    // At level 1 and a price of 500 the button is enabled from 500 coins and disabled at 499.
    // Level 0 needs nothing, and without a balance the button is enabled at any level.
    const Coins needed = car->level >= 1 ? car->price : Coins(0);
    QethGames::Kiln::SetEnabled(upgrade_, !balance || balance->GetCoins() >= needed);
    // Replaces a Disable left by an earlier refresh; the cases that still want it play it again.
    QethGames::Kiln::PlayAnimation(node, "Enable", false);

    const Coins sellAmount = SellAmount(*car);
    const std::string name = texts_->Localize(car->id);
    const auto localize = [this](std::string_view key) { return texts_->Localize(key); };
    switch (type_)
    {
    case DialogType::Details:
        QethGames::Kiln::SetVisible(sell_, sellAmount > Coins(0));
        SetTexts(name, localize("Garage.Details"));
        break;
    case DialogType::Upgrade:
        // A finished upgrade leaves only the garage button and hides the details, so the return
        // skips the texts.
        if (car->level == 2 && car->gain == 2)
        {
            QethGames::Kiln::SetVisible(garage_, true);
            QethGames::Kiln::SetVisible(node, "LayoutDetails", false);
            return;
        }
        // Level 1 with gain 1 shows the button; level 1 with gain 2 does not, and level 2 never
        // does.
        QethGames::Kiln::SetVisible(upgrade_, car->level == car->gain && car->level <= 1);
        QethGames::Kiln::SetVisible(purchase_, true);
        SetTexts(localize("Garage.Upgrade"), localize("Garage.UpgradeDetail"));
        break;
    case DialogType::Sell:
        QethGames::Kiln::SetVisible(sell_, sellAmount > Coins(0));
        SetTexts(localize("Garage.Sell"), localize("Garage.SellDetail"));
        break;
    case DialogType::Showcase:
        if (car->level == 0)
        {
            // An unreached job changes only the animation; the purchase button shows either way.
            if (!context_->IsJobReached(car->job))
                QethGames::Kiln::PlayAnimation(node, "Disable", false);
            QethGames::Kiln::SetVisible(purchase_, true);
        }
        else if (car->level == 1)
        {
            QethGames::Kiln::SetVisible(sell_, true);
            QethGames::Kiln::SetVisible(purchase_, true);
        }
        else
        {
            // Reached by level 2. Here the sale needs a price above zero, while level 1 shows its
            // button without that test.
            QethGames::Kiln::SetVisible(sell_, car->upgradeSalePrice > Coins(0));
        }
        SetTexts(name, localize("Garage.Details"));
        break;
    case DialogType::Description:
    {
        // This type ignores the car's level: the panel is disabled and offers the purchase each
        // time, and the details name the job that goes with the car.
        QethGames::Kiln::PlayAnimation(node, "Disable", false);
        QethGames::Kiln::SetVisible(purchase_, true);
        const std::string jobTitle(Text::Find(texts_->localization->GetMap("ItemsTitles"), car->job));
        const std::string pattern = localize("Garage.ItemDescr");
        SetTexts(name, QethGames::Text::Format::Parsed(pattern).Print(jobTitle));
        break;
    }
    }
}

} // namespace Velmora::GarageDialog
