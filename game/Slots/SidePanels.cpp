/*
 * Shows the boost and VIP panels by reading the store, the game and the slot context anew at each
 * change and writing the result into nodes found below the owner. Both components look up their
 * nodes in OnLoad, put a once-a-second timer on the owner for the cooldown text and redraw on
 * notifications. The boost panel registers with the game and the store in init, so a notification
 * can come before its nodes are known; the VIP guest registers at the end of OnLoad, when its
 * labels are in place. The node pointers stay null where the layout lacks the node.
 */
#include "game/Slots/SidePanels.h"

#include <new>
#include <optional>
#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Text/Format.h"
#include "game/Kiln/Creation.h"
#include "game/Scene/Dialogs.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/SlotComponents.h"
#include "game/Text/Localization.h"

namespace Velmora::OLSlots
{

namespace
{

using QethGames::Kiln::Find;

// The cooldown as the slot screens write times; plain seconds without the application's formatter.
std::string CooldownText(const GameContext& context)
{
    const double left = context.GetCooldownLeft();
    const ApplicationContext* application = context.GetApplicationContext().get();
    if (application != nullptr && application->timeFormatter)
        return application->timeFormatter(left);
    // The cast drops the fraction: 59.9 seconds left read "59".
    return std::to_string(static_cast<long long>(left));
}

void ScheduleEverySecond(kiln::Node* owner, std::function<void()> update)
{
    // The key names the timer on its node, so a second call for the same owner keeps the running
    // timer and drops the new update.
    if (owner == nullptr || owner->isScheduled(std::string(kDurationKey)))
        return;
    // Callers pass a callback with a raw this, so the component has to stay on its owner for as
    // long as the timer runs there.
    owner->schedule([update = std::move(update)](float) { update(); }, 1.0f, std::string(kDurationKey));
}

} // namespace

bool OwnsVip(const StoreScene::Store* store)
{
    // A null store, an unknown product and a product in a state other than Purchased count alike
    // as not owned.
    const StoreScene::Product* vip = store != nullptr ? store->Find(kVipProduct) : nullptr;
    return vip != nullptr && vip->state == StoreScene::State::Purchased;
}

QethGames::Text::Formatter<int> MakeSpinCountFormatter(const GameContext& context)
{
    constexpr std::string_view kKey = "Slots.SpinCount";
    // A game context of the model alone (no screens) has no application context: the key is the pattern.
    const ApplicationContext* application = context.GetApplicationContext().get();
    const std::string_view pattern =
        application == nullptr ? kKey : application->GetLocalization()->Find(kKey).value_or(kKey);
    return QethGames::Text::Formatter<int>(QethGames::Text::Format::Parsed(pattern));
}

// ---- Boost panel ----------------------------------------------------------------------------------------

SlotAdsPanelComponent* SlotAdsPanelComponent::Create(std::shared_ptr<GameContext> gameContext,
                                                     std::shared_ptr<Game> game,
                                                     std::shared_ptr<FullVersion::AdsContext> ads,
                                                     std::shared_ptr<StoreScene::Store> store)
{
    return Kiln::Initialized(new (std::nothrow) SlotAdsPanelComponent(std::move(gameContext), std::move(game),
                                                                      std::move(ads), std::move(store)));
}

SlotAdsPanelComponent::SlotAdsPanelComponent(std::shared_ptr<GameContext> gameContext,
                                             std::shared_ptr<Game> game,
                                             std::shared_ptr<FullVersion::AdsContext> ads,
                                             std::shared_ptr<StoreScene::Store> store)
    : game_(std::move(game)), store_(std::move(store)), gameContext_(std::move(gameContext)),
      ads_(std::move(ads))
{
}

bool SlotAdsPanelComponent::init()
{
    // The game and the context are required because later methods use them unchecked. The store
    // and the ads are not: OwnsVip takes a null store as not owned, and without ads
    // AttachRewardedButton logs a warning on a press.
    if (!Component::init() || game_ == nullptr || gameContext_ == nullptr)
        return false;
    gameRegistration_ = HandlerRegistration<Game, IGameHandler>(game_, this);
    storeRegistration_ = HandlerRegistration<StoreScene::Store, StoreScene::IStoreHandler>(store_, this);
    return true;
}

void SlotAdsPanelComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    // The button and the timer text have to be found before ShowState and UpdateTimer run below,
    // since both skip a pointer that is still null.
    button_ = Find<kiln::ui::Widget>(owner, "Button");
    // The reward may come after the panel has gone: the owner's handle says whether it is still there.
    AttachRewardedButton(button_, ads_, kBoostPlacement,
                         [this, alive = std::weak_ptr(QethGames::Kiln::GetWeakReference(owner))]
                         {
                             if (alive.expired())
                                 return;
                             // The game holds the count of boosted spins; the look is redrawn from
                             // it at once instead of at the next notification.
                             game_->SetBoost(kBoostSpins);
                             ShowState();
                         });
    timerText_ = Find<kiln::ui::Text>(owner, "TextTimer");
    ScheduleEverySecond(owner, [this] { UpdateTimer(); });
    ShowState();
    // Without this call the cooldown would show the layout's own text until the timer's first
    // tick.
    UpdateTimer();
}

void SlotAdsPanelComponent::ShowState()
{
    kiln::Node* owner = getOwner();
    // The registrations made in init can report while the component is not on a node yet.
    if (owner == nullptr)
        return;
    // The order of the checks decides the look. With 2 boosted spins left and VIP owned it is
    // "Active"; with 0 spins and VIP owned it is "IdleVip" even when the ads count is 0, so for a
    // VIP owner the button does not depend on that count.
    const int spins = game_->GetBoostSpins();
    std::string_view look = "Dialog";
    if (spins >= 1)
        look = "Active";
    else if (OwnsVip(store_.get()))
        look = "IdleVip";
    else if (gameContext_->GetAdsCount() > 0)
        look = "Idle";
    QethGames::Kiln::PlayAnimation(owner, look, false);
    if (spins >= 1)
        if (auto* text = Find<kiln::ui::Text>(owner, "TextSpins"))
            text->setString(MakeSpinCountFormatter(*gameContext_)(spins));
    // No boost is offered while one runs or once the allowance is spent.
    if (button_ != nullptr)
        button_->setEnabled(look == "Idle" || look == "IdleVip");
}

void SlotAdsPanelComponent::UpdateTimer()
{
    if (timerText_ != nullptr)
        timerText_->setString(CooldownText(*gameContext_));
}

void SlotAdsPanelComponent::OnResult(const Line&)
{
    // The line is not needed: ShowState reads the boosted spins from the game itself.
    ShowState();
}

void SlotAdsPanelComponent::OnLoadProducts(StoreScene::Store*)
{
    ShowState();
}

void SlotAdsPanelComponent::OnUpdateState(const StoreScene::Product&)
{
    // No filter by product: ShowState looks the VIP product up again, so a change of another
    // product comes to the same look.
    ShowState();
}

// ---- VIP guest ------------------------------------------------------------------------------------------

VipGuestComponent* VipGuestComponent::Create(std::shared_ptr<StoreScene::Store> store,
                                             std::shared_ptr<GameContext> gameContext)
{
    return Kiln::Initialized(new (std::nothrow) VipGuestComponent(std::move(store), std::move(gameContext)));
}

VipGuestComponent::VipGuestComponent(std::shared_ptr<StoreScene::Store> store,
                                     std::shared_ptr<GameContext> gameContext)
    : gameContext_(std::move(gameContext)), store_(std::move(store))
{
}

bool VipGuestComponent::init()
{
    // The context is required because UpdateTimer uses it unchecked. Without a store the price
    // keeps the layout's text and the button just closes the dialog.
    return Component::init() && gameContext_ != nullptr;
}

void VipGuestComponent::OnLoad()
{
    kiln::Node* owner = getOwner();
    timerText_ = Find<kiln::ui::Text>(owner, "TimerText");
    ScheduleEverySecond(owner, [this] { UpdateTimer(); });
    // The listener takes the store weakly, so the button does not keep it alive.
    if (auto* activate = Find<kiln::ui::Widget>(owner, "ActivateButton"))
        activate->addClickEventListener(
            [store = std::weak_ptr(store_), owner](kiln::Ref*)
            {
                // The purchase may close this dialog's node: the dialog is found before it starts.
                kiln::RefPtr<kiln::Node> held(owner);
                // The held reference keeps the node alive until the listener returns, so the
                // lookup after Purchase works on a live node even if the purchase removed it from
                // the scene. With the store gone, the dialog still closes.
                if (const std::shared_ptr<StoreScene::Store> locked = store.lock())
                    locked->Purchase(kVipProduct);
                if (auto* dialog = QethGames::Kiln::GetComponent<Scene::DialogComponent>(held.get()))
                    dialog->Close();
            });
    priceLabel_ = Find<kiln::ui::Text>(owner, "PriceLabel");
    // The store may know the product already; without this read the price would wait for the next
    // notification.
    if (const StoreScene::Product* vip = store_ != nullptr ? store_->Find(kVipProduct) : nullptr)
        ShowPrice(*vip);
    UpdateTimer();
    // Runs after the price and the time are written, because new texts can change the sizes the
    // layout works with.
    QethGames::Kiln::RunLayoutPass(owner);
    storeRegistration_ = HandlerRegistration<StoreScene::Store, StoreScene::IStoreHandler>(store_, this);
}

void VipGuestComponent::UpdateTimer()
{
    if (timerText_ != nullptr)
        timerText_->setString(CooldownText(*gameContext_));
}

void VipGuestComponent::ShowPrice(const StoreScene::Product& product)
{
    // A product without a printed price yet leaves the layout's text.
    if (priceLabel_ != nullptr && !product.price.empty())
        priceLabel_->setString(product.price);
}

void VipGuestComponent::OnLoadProducts(StoreScene::Store* store)
{
    if (const StoreScene::Product* vip = store != nullptr ? store->Find(kVipProduct) : nullptr)
        ShowPrice(*vip);
}

void VipGuestComponent::OnUpdateState(const StoreScene::Product& product)
{
    // Without this filter the price of another updated product would land in the VIP label.
    if (product.id == kVipProduct)
        ShowPrice(product);
}

} // namespace Velmora::OLSlots
