/*
 * Opens the deposit dialog for one deposit index and wires its controls to the deposits. Create
 * makes a loader whose handlers attach the components below while the layout is read, then gives
 * the panel its index, fills it and shows the dialog. The panel stores no amount: it works it out
 * from the slider's percent and the current maximum whenever one is needed. The panel and the
 * calendar component register as handlers when constructed and unregister when destroyed, and they
 * share ownership of what they listen to so that it outlives them.
 */
#include "game/DepositScene/DialogFactory.h"

#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/DepositScene/Bindings.h"
#include "game/DepositScene/TextContext.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Scene/Dialogs.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::DepositScene
{

namespace
{

constexpr kiln::Logger logger{"DEPOSIT"};

constexpr std::string_view kFeature = "DepositScene";

// The deposits, refused by name without them or without their texts.
FullVersion::Required<Context> RequireDepositsWithTexts(std::shared_ptr<Context> context)
{
    // The deposits are checked first because the next line reads the texts through them.
    FullVersion::Required<Context> deposits(std::move(context), kFeature, "deposits");
    (void)Require(deposits->GetTextContext(), kFeature, "texts");
    return deposits;
}

// The deposits were checked for texts when the dialog's parts were built.
std::string Localized(const Context& context, std::string_view key)
{
    // A key with no translation gives an empty string here, whereas the lookup in TextContext.cpp
    // falls back on the key itself.
    return std::string(context.GetTextContext()->GetLocalization()->Find(key).value_or(""));
}

} // namespace

// Missing deposits or texts stop the construction, but a null presenter or loader is let through
// and makes Create return null.
DialogFactory::DialogFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                             std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                             std::shared_ptr<SceneContext> sceneContext)
    : context_(RequireDepositsWithTexts(std::move(context))), presenter_(std::move(presenter)),
      loader_(std::move(loader)), sceneContext_(std::move(sceneContext))
{
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
DialogFactory::MakeLoader(Scene::DialogComponent* dialog) const
{
    // BindNodeLoader returns the very loader it is given, so the child is bound in place and the
    // result can be dropped.
    return Scene::MakeDialogLoader(loader_, dialog, presenter_, kDialogName,
                                   [this](const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& child)
                                   { (void)BindNodeLoader(context_.Get(), sceneContext_, child); });
}

// The order of steps matters: the dialog component must exist before the loader that is made for
// it, and the panel can be found only once the layout has been loaded.
Scene::PresentableNode* DialogFactory::Create(int index) const
{
    if (loader_ == nullptr || presenter_ == nullptr)
        return nullptr;
    // No node owns the component yet, so this pointer holds it until addComponent and lets go of
    // it when the layout fails to load.
    const kiln::RefPtr<Scene::DialogComponent> dialog(
        Scene::DialogComponent::Create(presenter_, kDialogName));
    if (dialog == nullptr)
        return nullptr;
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = MakeLoader(dialog.get());
    // Keeps its default value when the presenter has no layer, and the layout is still loaded with
    // it.
    kiln::Vec2 size;
    if (presenter_->GetLayer() != nullptr)
        size = kiln::Vec2(presenter_->GetLayer()->getContentSize().width,
                          presenter_->GetLayer()->getContentSize().height);
    // The cast gives null both for a failed load and for a root that is not a PresentableNode.
    auto* node = dynamic_cast<Scene::PresentableNode*>(loader->Create(kDialogLayout, size));
    if (node == nullptr)
        return nullptr;
    // The loader's handler created this component with index 0, so SetIndex has to come before
    // Update, which derives the title, term, percent and picture from the index.
    if (auto* component =
            QethGames::Kiln::GetComponent<DepositDialogComponent>(QethGames::Kiln::FindNode(node, "Panel")))
    {
        component->SetIndex(index);
        component->Update();
    }
    if (dialog != nullptr)
    {
        (void)node->addComponent(dialog.get());
        dialog->Show();
    }
    // Runs after Update has written the texts, so the layout works with their final contents.
    QethGames::Kiln::RunLayoutPass(node);
    return node;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
DialogFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                              const std::shared_ptr<SceneContext>& sceneContext,
                              std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    // Checked before the loader, so missing deposits or texts are reported even when there is no
    // loader to bind.
    const FullVersion::Required<Context> deposits = RequireDepositsWithTexts(context);
    if (loader == nullptr)
        return loader;
    const TextContext texts(deposits->GetTextContext());
    // Taken by value at binding, so a factory set on the scene context later does not reach this
    // loader. Without a scene context it is empty, which Deposit tests before calling it.
    SceneContext::InfoDialogFactory info =
        sceneContext ? sceneContext->infoDialogFactory : SceneContext::InfoDialogFactory();
    loader->RegisterHandler("DepositDialogComponent",
                            [deposits, info](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* component = DepositDialogComponent::Create(deposits, info))
                                    (void)node->addComponent(component);
                            });
    loader->RegisterHandler<kiln::ui::Text>("DayNameFormat", AttachingFormatter(texts.dayName));
    loader->RegisterHandler<kiln::ui::Text>("CoinsFormat", AttachingFormatter(texts.coins));
    loader->RegisterHandler<kiln::ui::Text>("PercentFormat", AttachingFormatter(texts.percent));
    loader->RegisterHandler<kiln::ui::Text>("DayCountFormat", AttachingFormatter(texts.dayCount));
    loader->RegisterHandler<kiln::ui::Text>("DepositDescriptionFormat",
                                            AttachingFormatter(texts.description));
    // The calendar is fetched once, at binding, and captured for the components made later. It may
    // be null, in which case the component shows "NoInternet".
    loader->RegisterHandler(
        "RemoteCalendarComponent",
        [calendar = deposits->GetRemoteCalendar()](kiln::Node* node, std::string_view, std::string_view)
        {
            if (auto* component = RemoteCalendarComponent::Create(calendar))
                (void)node->addComponent(component);
        });
    loader->RegisterHandler("LineSpacer",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                if (auto* component = LineSpacer::Create())
                                    (void)node->addComponent(component);
                            });
    return loader;
}

// ---- Amount ---------------------------------------------------------------------------------------------

DepositDialogComponent* DepositDialogComponent::Create(std::shared_ptr<Context> context,
                                                       SceneContext::InfoDialogFactory infoDialog)
{
    // Checks the texts again for callers that do not come through BindNodeLoader, because
    // Localized dereferences them without a test.
    return Kiln::Creation::Make<DepositDialogComponent>(RequireDepositsWithTexts(std::move(context)),
                                                        std::move(infoDialog));
}

DepositDialogComponent::DepositDialogComponent(FullVersion::Required<Context> context,
                                               SceneContext::InfoDialogFactory infoDialog)
    : context_(std::move(context)), infoDialog_(std::move(infoDialog))
{
    // Registers a plain pointer to this object, so the destructor has to take it back.
    context_->AddHandler(this, 0);
}

DepositDialogComponent::~DepositDialogComponent()
{
    context_->RemoveHandler(this);
}

// Gives 0 until Update has found a slider. The maximum is read anew on each call, so the same
// slider position can give another amount after the player's coins change.
Coins DepositDialogComponent::GetAmount() const
{
    if (slider_ == nullptr)
        return Coins(0);
    return GetAmountForPercent(static_cast<float>(slider_->getPercent()), context_->GetMaxDeposit());
}

// Needs an owner and the final index. It keeps the amount text and the slider for the later
// callbacks; the picture, button, amount text and slider may each be absent from the layout.
void DepositDialogComponent::Update()
{
    kiln::Node* owner = getOwner();
    if (owner == nullptr)
        return;
    const auto find = [owner](std::string_view name) { return QethGames::Kiln::FindNode(owner, name); };
    WriteValue<int>(find("TitleLabel"), index_);
    WriteValue<int>(find("TextCondition"), GetTermDays(index_));
    WriteValue<int>(find("TextPercent"), GetPercent(index_));
    amountText_ = dynamic_cast<kiln::ui::Text*>(find("TextDeposit"));
    if (amountText_ != nullptr)
        amountText_->setString("0");
    WriteValue<Coins>(find("TextMaxDeposit"), context_->GetMaxDeposit());
    // Picture names count from 1 and indexes from 0, so index 0 shows "Coins1".
    if (kiln::Node* picture = find("Img"))
        if (auto* image = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(picture))
            image->Set("Coins" + std::to_string(index_ + 1));
    if (auto* button = dynamic_cast<kiln::ui::Widget*>(find("Button")))
        button->addClickEventListener([this](kiln::Ref*) { Deposit(); });
    WriteValue<int, int>(find("DepositDescr"), GetTermDays(index_), GetPercent(index_));
    slider_ = dynamic_cast<kiln::ui::Slider*>(find("Slider"));
    if (slider_ != nullptr)
    {
        slider_->setScale9Enabled(true);
        // Matches the "0" just written to the amount text.
        slider_->setPercent(0);
        slider_->addEventListener(
            [this](kiln::Ref*, kiln::ui::Slider::EventType type)
            {
                // Other slider events leave the percent as it is, so they need no new text.
                if (type != kiln::ui::Slider::EventType::ON_PERCENTAGE_CHANGED || amountText_ == nullptr)
                    return;
                WriteValue<Coins>(amountText_, GetAmount());
                // The new amount may be wider or narrower than the last, so the parent is laid out
                // again.
                QethGames::Kiln::RunLayoutPass(amountText_->getParent());
            });
    }
}

void DepositDialogComponent::Deposit()
{
    // Read once, so the amount tested below is the one that is deposited.
    const Coins amount = GetAmount();
    // A share below 1 % or one that comes to no coin starts nothing: the player is told instead.
    if (slider_ == nullptr || slider_->getPercent() < 1 || RawCoins(amount) < 1)
    {
        // A panel without a slider ends here too. With no info dialog factory the press does
        // nothing visible, and the empty function passes no follow-up action.
        if (infoDialog_)
            (void)infoDialog_(Localized(*context_, "Deposit.Title"),
                              Localized(*context_, "Deposit.AlertText"), std::function<void()>());
        return;
    }
    const Context::Refusal refusal = context_->ActivateDeposit(index_, amount);
    if (refusal != Context::Refusal::None)
    {
        // A refusal is only logged: the dialog stays open with the slider where it was.
        logger.warning("deposit {} of {} coins refused ({})", index_, RawCoins(amount),
                       static_cast<int>(refusal));
        return;
    }
    // The dialog that holds this panel, wherever the layout puts it.
    for (kiln::Node* node = getOwner(); node != nullptr; node = node->getParent())
        if (auto* dialog = QethGames::Kiln::GetComponent<Scene::DialogComponent>(node))
        {
            // Returning at once ends the walk at the nearest dialog and keeps the loop from
            // reading the node after the dialog has closed.
            dialog->Close();
            return;
        }
}

// The maximum depends on the coins, so the amount is rewritten as well although the slider has not
// moved. Before Update there is no amount text, and that part is skipped.
void DepositDialogComponent::OnCoinsChanged()
{
    WriteValue<Coins>(QethGames::Kiln::FindNode(getOwner(), "TextMaxDeposit"), context_->GetMaxDeposit());
    if (amountText_ != nullptr)
        WriteValue<Coins>(amountText_, GetAmount());
}

// ---- Server time ----------------------------------------------------------------------------------------

RemoteCalendarComponent* RemoteCalendarComponent::Create(std::shared_ptr<RemoteCalendar> calendar)
{
    return Kiln::Creation::Make<RemoteCalendarComponent>(std::move(calendar));
}

RemoteCalendarComponent::RemoteCalendarComponent(std::shared_ptr<RemoteCalendar> calendar)
    : calendar_(std::move(calendar))
{
    // A null calendar is allowed here and in the destructor; the component then has nothing to
    // listen to.
    if (calendar_ != nullptr)
        calendar_->AddHandler(this, 0);
}

RemoteCalendarComponent::~RemoteCalendarComponent()
{
    if (calendar_ != nullptr)
        calendar_->RemoveHandler(this);
}

// Applies the state the calendar already has, since the handler reports only what happens after
// registration. No calendar counts as not synchronized.
void RemoteCalendarComponent::OnLoad()
{
    OnSynchronized(calendar_ != nullptr && calendar_->synchronized);
}

// The two nodes are switched in opposite directions, and either may be absent from the layout.
void RemoteCalendarComponent::OnSynchronized(bool synchronized)
{
    if (kiln::Node* none = QethGames::Kiln::FindNode(getOwner(), "NoInternet"))
        none->setVisible(!synchronized);
    if (kiln::Node* content = QethGames::Kiln::FindNode(getOwner(), "Content"))
        content->setVisible(synchronized);
}

// ---- Spacer ---------------------------------------------------------------------------------------------

LineSpacer* LineSpacer::Create()
{
    return Kiln::Creation::Make<LineSpacer>();
}

// With the first child ending at 100 and the second starting at 300, x is 116 and the width 300 -
// 100 - 32 = 168, so the line ends at 284, 16 short of the second child. The height is kept.
bool LineSpacer::Layout()
{
    kiln::Node* node = getOwner();
    kiln::Node* parent = node != nullptr ? node->getParent() : nullptr;
    if (parent == nullptr || parent->getChildrenCount() < 2)
        return false;
    // The neighbours are taken by child order, so the spacer's own node must come after both of
    // them or it would measure itself.
    const kiln::Rect first = parent->getChildren().at(0)->getBoundingBox();
    const kiln::Rect second = parent->getChildren().at(1)->getBoundingBox();
    const float x = first.getMaxX() + 16.0f;
    const float width = second.getMinX() - first.getMaxX() - 32.0f;
    node->setPositionX(x);
    node->setContentSize(kiln::Size(width, node->getContentSize().height));
    return true;
}

} // namespace Velmora::DepositScene
