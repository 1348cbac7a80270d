/*
 * Opens a business's manager or upgrade dialog and keeps its buttons and texts in step with the
 * coin balance. DialogFactory loads a layout through a child loader whose handlers attach the
 * components, passes the business index to the component on "Panel", then shows the dialog. Set
 * finds the widgets and wires the taps, so it has to run after the component sits on its node;
 * Refresh then recomputes the state from the business and the coins. Both dialog components
 * register with the balance on construction and leave it on destruction. Purchases go through the
 * shared Context, which makes the actual check.
 */
#include "game/BusinessScene/DialogFactory.h"

#include <utility>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/BusinessScene/Context.h"
#include "game/BusinessScene/ItemComponent.h"
#include "game/Game/Business.h"
#include "game/Kiln/ButtonsGroupComponent.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"

namespace Velmora::BusinessScene
{

namespace
{

// The argument types pick the formatter class that is looked up, which is why callers spell them
// out, as in SetValue<Coins>. A label without a matching formatter is left as it is.
template <class... Args> void SetValue(const kiln::Node* label, Args... values)
{
    if (auto* formatter = Kiln::FormatterComponent<Args...>::Of(label))
        formatter->Set(values...);
}

// A presenter without a layer gives a default size. Open refuses a null presenter earlier, so
// there only the missing layer matters.
kiln::Vec2 DialogSize(const std::shared_ptr<Scene::Presenter>& presenter)
{
    if (presenter == nullptr || presenter->GetLayer() == nullptr)
        return {};
    const kiln::Size& size = presenter->GetLayer()->getContentSize();
    return kiln::Vec2(size.width, size.height);
}

} // namespace

DialogFactory::DialogFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                             std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
    : context_(std::move(context), "BusinessScene", "context"), presenter_(std::move(presenter)),
      loader_(std::move(loader))
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
DialogFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                              std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    // Checked before the context, so a null loader comes back as null even when the context is
    // missing too.
    if (loader == nullptr)
        return loader;
    // Built here, not inside the handler, so a missing context fails while binding and not later
    // when a layout is loaded.
    const FullVersion::Required<Context> required(context, "BusinessScene", "context");
    loader->RegisterHandler("BusinessDialogComponent",
                            [required](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* component = BusinessDialogComponent::Create(required))
                                    (void)node->addComponent(component);
                            });
    // The handler holds the context strongly, but the component it creates receives only a weak
    // pointer and must lock it for each use.
    loader->RegisterHandler("UpgradeDialogComponent",
                            [context](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* component = UpgradeDialogComponent::Create(context))
                                    (void)node->addComponent(component);
                            });
    // The target is looked up on the same node at creation time, so BusinessDialogComponent has to
    // be attached before this handler runs; otherwise the target stays null and switches notify
    // nobody.
    loader->RegisterHandler("ButtonSwitcher",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                auto* target = QethGames::Kiln::GetComponent<BusinessDialogComponent>(node);
                                if (auto* component = ButtonsSwitcherComponent::Create(target))
                                    (void)node->addComponent(component);
                            });
    return loader;
}

kiln::Node* DialogFactory::CreateManagerDialog(int index) const
{
    return Open(index, kManagerDialogName, kManagerDialogLayout, true);
}

kiln::Node* DialogFactory::CreateUpgradeDialog(int index) const
{
    return Open(index, kUpgradeDialogName, kUpgradeDialogLayout, false);
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> DialogFactory::MakeLoader(Scene::DialogComponent* dialog,
                                                                             const char* name) const
{
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, name,
                                   [this](const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& child)
                                   { (void)BindNodeLoader(context_, child); });
}

// The dialog component comes first because the child loader needs it while the layout loads, but
// it joins the root only after the layout has proved usable. Until then the local RefPtr holds it,
// so a failed load releases it on return.
kiln::Node* DialogFactory::Open(int index, const char* name, const char* layout, bool manager) const
{
    if (loader_ == nullptr || presenter_ == nullptr)
        return nullptr;
    const kiln::RefPtr<Scene::DialogComponent> dialog(Scene::DialogComponent::Create(presenter_, name));
    if (dialog == nullptr)
        return nullptr;
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = MakeLoader(dialog.get(), name);
    kiln::Node* root = loader->Create(layout, DialogSize(presenter_));
    // The cast also yields null for a null root, so a failed load and a root of the wrong type
    // leave by the same path.
    if (dynamic_cast<Scene::PresentableNode*>(root) == nullptr)
        return nullptr;
    kiln::Node* panel = QethGames::Kiln::FindNode(root, "Panel");
    if (manager)
    {
        if (auto* component = QethGames::Kiln::GetComponent<BusinessDialogComponent>(panel))
        {
            component->Set(index);
            // The callback captures a RefPtr by copy, which keeps the dialog alive for as long as
            // the callback is stored.
            component->SetOnActivated([dialog] { dialog->Close(); });
        }
    }
    else if (auto* component = QethGames::Kiln::GetComponent<UpgradeDialogComponent>(panel))
        component->Set(index);
    (void)root->addComponent(dialog.get());
    dialog->Show();
    // Runs last, when the texts are filled in and the dialog is shown, so positions follow the
    // final contents.
    QethGames::Kiln::RunLayoutPass(root);
    return root;
}

// ---- Manager --------------------------------------------------------------------------------------------

BusinessDialogComponent* BusinessDialogComponent::Create(FullVersion::Required<Context> context)
{
    return Kiln::Creation::Make<BusinessDialogComponent>(std::move(context));
}

// The balance is read from context_ and not from the parameter, which has already been moved from.
// This relies on context_ being declared before balance_ in the class.
BusinessDialogComponent::BusinessDialogComponent(FullVersion::Required<Context> context)
    : context_(std::move(context)), balance_(context_->balance)
{
    balance_->AddHandler(this);
}

BusinessDialogComponent::~BusinessDialogComponent()
{
    balance_->RemoveHandler(this);
}

// The price is written once here, while Refresh touches only the button. If the business does not
// exist, the cost label keeps its layout text.
void BusinessDialogComponent::Set(int index)
{
    index_ = index;
    kiln::Node* owner = getOwner();
    activate_ = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "ButtonActivate"));
    // A layout without the button hires nobody.
    if (activate_ != nullptr)
        activate_->addClickEventListener(
            [this](kiln::Ref*)
            {
                const Game::Business* business = context_->Get(index_);
                // The enabled state is only a display; ActivateManager decides. A refusal leaves
                // the dialog open, so it closes only after a successful hire.
                if (business == nullptr || !context_->ActivateManager(business))
                    return;
                if (onActivated_)
                {
                    // Closing may release this component; the callback is moved out first.
                    const std::function<void()> close = onActivated_;
                    close();
                }
            });
    const Game::Business* business = context_->Get(index_);
    if (business != nullptr)
        SetValue<Coins>(QethGames::Kiln::FindNode(owner, "TextCost"), Coins(business->managerPrice));
    Refresh();
}

// Before Set has found the button this returns early, so an early balance change does nothing.
// With a price of 500, 500 coins enable the button and 499 do not; a business that already has its
// manager keeps it disabled whatever the coins.
void BusinessDialogComponent::Refresh()
{
    const Game::Business* business = context_->Get(index_);
    if (activate_ == nullptr || business == nullptr)
        return;
    const long long coins = RawCoins(balance_->GetCoins());
    activate_->setEnabled(!business->hasManager && business->managerPrice <= coins);
}

void BusinessDialogComponent::OnBalanceChanged(IBalance&, bool)
{
    Refresh();
}

void BusinessDialogComponent::OnSwitched(int)
{
    Refresh();
}

// ---- The manager dialog's switcher ----------------------------------------------------------------------

ButtonsSwitcherComponent* ButtonsSwitcherComponent::Create(BusinessDialogComponent* target)
{
    return Kiln::Creation::Make<ButtonsSwitcherComponent>(target);
}

// Without the group nothing is wired, and GetSelected stays empty unless Switch is called
// directly.
void ButtonsSwitcherComponent::OnLoad()
{
    group_ = QethGames::Kiln::GetComponent<Kiln::ButtonsGroupComponent>(
        QethGames::Kiln::FindNode(getOwner(), "ButtonsPanel"));
    if (group_ == nullptr)
        return;
    // Every button starts deselected, before anything listens.
    group_->Select(0, true, false);
    // Has to precede SetCanSelect: the predicate installed there returns false for a deselection,
    // so this call would be refused afterwards.
    group_->Select(0, false, false);
    group_->SetCanSelect([this](int index, bool selected) { return selected && CanSwitch(*group_, index); });
    group_->AddSelectionHandler(
        [this](int index, bool selected)
        {
            if (selected)
                Switch(*group_, index);
        });
}

// Accepts any index. The refusal of deselections sits in the predicate set by OnLoad, not here.
bool ButtonsSwitcherComponent::CanSwitch(Kiln::ISectionButtons&, int) const
{
    return true;
}

// OnLoad's handler passes the component's own group, whose button is already selected, so Select
// is skipped. Only a call with a different group mirrors the index into the own one. The selection
// is stored before the target is told, so GetSelected is already current inside OnSwitched.
void ButtonsSwitcherComponent::Switch(Kiln::ISectionButtons& group, int index)
{
    selected_ = index;
    hasSelection_ = true;
    if (group_ != nullptr && group_ != &group)
        group_->Select(index, true, false);
    if (target_ != nullptr)
        target_->OnSwitched(index);
}

// The flag is needed because 0 is a valid index: before a switch the result is empty, after
// switching to the first button it is 0.
std::optional<int> ButtonsSwitcherComponent::GetSelected() const
{
    return hasSelection_ ? std::optional<int>(selected_) : std::nullopt;
}

// ---- Upgrade --------------------------------------------------------------------------------------------

UpgradeDialogComponent* UpgradeDialogComponent::Create(std::weak_ptr<Context> context)
{
    return Kiln::Creation::Make<UpgradeDialogComponent>(std::move(context));
}

// The balance is held strongly although the context is weak, so the destructor can still remove
// the handler after the context has gone.
UpgradeDialogComponent::UpgradeDialogComponent(std::weak_ptr<Context> context) : context_(std::move(context))
{
    if (const std::shared_ptr<Context> locked = context_.lock())
        balance_ = locked->balance;
    if (balance_ != nullptr)
        balance_->AddHandler(this);
}

UpgradeDialogComponent::~UpgradeDialogComponent()
{
    if (balance_ != nullptr)
        balance_->RemoveHandler(this);
}

void UpgradeDialogComponent::Set(int index)
{
    index_ = index;
    kiln::Node* owner = getOwner();
    buttonMoney_ = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "ButtonMoney"));
    if (buttonMoney_ != nullptr)
        buttonMoney_->addClickEventListener(
            [this](kiln::Ref*)
            {
                // The result is ignored because Refresh redraws from the business either way: a
                // refusal shows the same level, a success the next one.
                if (const std::shared_ptr<Context> locked = context_.lock())
                {
                    (void)locked->UpgradeBusiness(index_, false);
                    Refresh();
                }
            });
    buttonAds_ = QethGames::Kiln::FindNode(owner, "ButtonAds");
    button_ = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(owner, "Button"));
    if (const std::shared_ptr<Context> locked = context_.lock(); locked && buttonAds_ != nullptr)
    {
        // The dialog may have closed by the time the video ends: the upgrade is granted all the same.
        const std::weak_ptr<QethGames::Kiln::MasterComponent::WeakReferenceHandle> alive =
            QethGames::Kiln::GetWeakReference(owner);
        // Context and index are captured by value so the grant needs nothing from the component.
        // The raw self pointer may be used only after the alive check, since the owner node can be
        // gone by then.
        const auto upgrade = [context = context_, index = index_, alive, self = this]
        {
            const std::shared_ptr<Context> current = context.lock();
            if (!current)
                return;
            (void)current->UpgradeBusiness(index, true);
            if (!alive.expired())
                self->Refresh();
        };
        // A null component means no video is attached, and the button node stays without one.
        if (kiln::Component* video = CreateAdsComponent(*locked, kAdsPlacement, upgrade))
            (void)buttonAds_->addComponent(video);
    }
    Refresh();
}

// Shows the state after the next purchase: with an income of 50 and a next income of 51,
// "TextTotal" gets 51 and "TextAdd" gets 1.
void UpgradeDialogComponent::Refresh()
{
    kiln::Node* owner = getOwner();
    // The screen's context may be gone: the dialog then keeps what it shows.
    const std::shared_ptr<Context> locked = context_.lock();
    const Game::Business* business = locked ? locked->Get(index_) : nullptr;
    if (business != nullptr)
    {
        const double income = business->GetIncome();
        const double next = business->GetNextIncome();
        const long long price = business->GetUpgradePrice();
        SetValue<double>(QethGames::Kiln::FindNode(owner, "TextTotal"), next);
        SetValue<double>(QethGames::Kiln::FindNode(owner, "TextAdd"), next - income);
        SetValue<Coins>(QethGames::Kiln::FindNode(owner, "TextCost"), Coins(price));
        if (auto* title = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(owner, "TitleLabel"));
            title != nullptr && locked->upgradeHeadFormatter)
            title->setString(locked->upgradeHeadFormatter(business->level + 1));
        // A missing balance counts as 0 coins, so a positive price leaves the coin button
        // disabled.
        const long long coins = balance_ != nullptr ? RawCoins(balance_->GetCoins()) : 0;
        if (buttonMoney_ != nullptr)
            buttonMoney_->setEnabled(coins >= price);
        // Has to follow the price check, which it overrides: at level 800 the coin button ends up
        // disabled even when the coins cover the price.
        if (business->level >= kMaxLevel)
        {
            if (button_ != nullptr)
                button_->setEnabled(false);
            if (buttonMoney_ != nullptr)
                buttonMoney_->setEnabled(false);
        }
    }
    QethGames::Kiln::RunLayoutPass(owner);
}

void UpgradeDialogComponent::OnBalanceChanged(IBalance&, bool)
{
    Refresh();
}

} // namespace Velmora::BusinessScene
