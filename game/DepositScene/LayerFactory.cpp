/*
 * Builds the bank's screen and runs its deposit items. Create binds the handlers to a loader made
 * for this opening, loads the layout and ties the loader's life to the root. While the layout is
 * read, the "DepositItem" handler gives a node its item component, along with a dialog factory
 * that uses the same loader. From then on an item refreshes from three sources: deposit events,
 * server time events and its own one-second timer. It keeps no copy of the deposit's state but
 * asks the deposits each time.
 */
#include "game/DepositScene/LayerFactory.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/SpriteAtlas.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/DepositScene/Bindings.h"
#include "game/DepositScene/DialogFactory.h"
#include "game/DepositScene/TextContext.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/Kiln/ItemComponents.h"
#include "game/Kiln/SpriteAtlases.h"
#include "game/Kiln/TwoColorText.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"

namespace Velmora::DepositScene
{

namespace
{

// Wraps the static create function in an object with a Create method, the form in which it is
// handed to NodeFactory.
struct TwoColorTextCreation
{
    kiln::Node* Create() const { return StoreScene::TwoColorText::create(); }
};

} // namespace

// The strings must match the timeline names in the item's layout.
const char* GetStatusTimeline(Status status)
{
    switch (status)
    {
    case Status::NoServerTime:
        return "NoInternet";
    case Status::Empty:
        return "Empty";
    case Status::Running:
        return "Process";
    case Status::Done:
        return "Done";
    }
    // Reached only by a value outside the four statuses, which is then shown as an empty deposit.
    return "Empty";
}

LayerFactory::LayerFactory(std::shared_ptr<Context> context, std::shared_ptr<Scene::Presenter> presenter,
                           std::shared_ptr<SceneContext> sceneContext,
                           std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
    : context_(std::move(context), "DepositScene", "deposits"), presenter_(std::move(presenter)),
      sceneContext_(std::move(sceneContext)), loader_(std::move(loader))
{
    (void)Require(context_->GetTextContext(), "DepositScene", "texts");
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeLoader() const
{
    // Copying keeps this opening's handlers, which capture its own loader, off the loader the
    // factory was given. Without one, an empty loader is used.
    auto loader = loader_ != nullptr ? std::make_shared<QethGames::KilnStudio::NodeLoader>(*loader_)
                                     : std::make_shared<QethGames::KilnStudio::NodeLoader>();
    return BindNodeLoader(context_, sceneContext_, presenter_, std::move(loader));
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader> LayerFactory::MakeDialogLoader() const
{
    // As a row's item makes its dialogs.
    return DialogFactory(context_.Get(), presenter_, MakeLoader(), sceneContext_).MakeLoader();
}

kiln::Node* LayerFactory::Create(const kiln::Vec2& size) const
{
    const std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader = MakeLoader();
    // The items' dialogs are loaded with this loader; the screen's root keeps it alive.
    kiln::Node* root = loader->Create(kLayerLayout, size);
    // The "DepositItem" handler holds the loader only weakly, so something else has to own it once
    // this method returns.
    if (root != nullptr)
        QethGames::Kiln::KeepAlive(root, loader);
    return root;
}

std::shared_ptr<QethGames::KilnStudio::NodeLoader>
LayerFactory::BindNodeLoader(const std::shared_ptr<Context>& context,
                             const std::shared_ptr<SceneContext>& sceneContext,
                             const std::shared_ptr<Scene::Presenter>& presenter,
                             std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader)
{
    // Both checks come before the null test: missing deposits fail here and missing texts in the
    // constructor of TextContext, even when there is no loader.
    const FullVersion::Required<Context> deposits(context, "DepositScene", "deposits");
    const TextContext texts(deposits->GetTextContext());
    if (loader == nullptr)
        return loader;
    loader->RegisterFactory("TwoColorText",
                            QethGames::KilnStudio::Context::NodeFactory(TwoColorTextCreation{}));
    // The loader stores the handler, so a shared pointer captured in it would make the loader own
    // itself and never be freed.
    const std::weak_ptr<QethGames::KilnStudio::NodeLoader> weakLoader = loader;
    loader->RegisterHandler(
        "DepositItem",
        [deposits, sceneContext, presenter, weakLoader](kiln::Node* node, std::string_view,
                                                        std::string_view argument)
        {
            // The loader goes with the screen it loaded.
            const std::shared_ptr<QethGames::KilnStudio::NodeLoader> dialogs = weakLoader.lock();
            // With the loader gone the node stays but gets no item component.
            if (dialogs == nullptr)
                return;
            // Holds the loader by shared pointer, so the loader lasts at least as long as this
            // dialog factory.
            auto factory = std::make_shared<DialogFactory>(deposits, presenter, dialogs, sceneContext);
            if (auto* item = DepositItemComponent::Create(deposits, DepositItemComponent::OpenDialog(factory),
                                                          KilnStudio::ParseIntArgument(argument)))
                (void)node->addComponent(item);
        });
    loader->RegisterHandler<kiln::ui::Text>("DayNameFormat", AttachingFormatter(texts.dayName));
    loader->RegisterHandler<kiln::ui::Text>("CoinsFormat", AttachingFormatter(texts.coins));
    loader->RegisterHandler<kiln::ui::Text>("TimerFormat", AttachingFormatter(texts.timer));
    loader->RegisterHandler("ImgFormat",
                            [](kiln::Node* node, std::string_view, std::string_view)
                            {
                                auto atlas = std::make_shared<Kiln::SpriteAtlasFormatDecorator>(
                                    "Store$0.png", QethGames::Kiln::SpriteAtlas::Create("StoreIcons.plist"));
                                if (auto* image = Kiln::ImageComponent::Create(std::move(atlas)))
                                    (void)node->addComponent(image);
                            });
    return loader;
}

// ---- Items ----------------------------------------------------------------------------------------------

DepositItemComponent* DepositItemComponent::Create(std::shared_ptr<Context> context, OpenDialog openDialog,
                                                   int index)
{
    return Kiln::Creation::Make<DepositItemComponent>(
        FullVersion::Required<Context>(std::move(context), "DepositScene", "deposits"), std::move(openDialog),
        index);
}

// Members are initialized in the order the class declares them, so calendar_ is read from the
// parameter before context_ moves it away. Declaring context_ first would make calendar_ read a
// moved-from value. The index comes from the layout and is clamped to the existing deposits, so -1
// becomes 0.
DepositItemComponent::DepositItemComponent(FullVersion::Required<Context> context, OpenDialog openDialog,
                                           int index)
    : calendar_(context->GetRemoteCalendar()), context_(std::move(context)),
      openDialog_(std::move(openDialog)), index_(std::clamp(index, 0, kDepositCount - 1))
{
    // The calendar may be null, the deposits may not. Both registrations pass a plain pointer to
    // this object and are undone in the destructor.
    if (calendar_ != nullptr)
        calendar_->AddHandler(this, 0);
    context_->AddHandler(this, 0);
}

DepositItemComponent::~DepositItemComponent()
{
    // Lets go of the dialog factory first, while the deposits and the calendar are still held by
    // this item.
    openDialog_ = OpenDialog();
    context_->RemoveHandler(this);
    if (calendar_ != nullptr)
        calendar_->RemoveHandler(this);
}

// The timer set in OnLoad captures this object but belongs to the owner node, so it is cancelled
// here while the owner can still be reached, before the base class handles the removal.
void DepositItemComponent::onRemove()
{
    if (kiln::Node* owner = getOwner())
        owner->unschedule(kUpdateKey);
    QethGames::Kiln::Component<DepositItemComponent>::onRemove();
}

// Fills in what depends on the index alone, connects the buttons, then brings reward, timer and
// status up to date. The title, picture and percent are written just here, as they do not change
// while the item exists.
void DepositItemComponent::OnLoad()
{
    kiln::Node* item = getOwner();
    if (item == nullptr)
        return;
    std::vector<kiln::Node*> heads;
    QethGames::Kiln::FindNodes(item, "TextHead", heads);
    // The layout may hold several nodes with this name, and each gets the title.
    for (kiln::Node* head : heads)
        WriteValue<int>(head, index_);
    if (kiln::Node* picture = QethGames::Kiln::FindNode(item, "Img"))
        if (auto* image = QethGames::Kiln::GetComponent<Kiln::ItemComponent>(picture))
            image->Set("Coins" + std::to_string(index_ + 1));
    // The click itself changes nothing on screen; the item is redrawn by OnDepositConsumed.
    if (auto* get = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(item, "ButtonGet")))
        get->addClickEventListener([this](kiln::Ref*) { (void)context_->ConsumeDeposit(index_); });
    if (auto* set = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(item, "ButtonSet")))
        set->addClickEventListener(
            [this](kiln::Ref*)
            {
                // The dialog shows itself when it is created, so the returned node is not needed.
                if (openDialog_)
                    (void)openDialog_(index_);
            });
    UpdateReward();
    UpdateTimer();
    if (auto* interest =
            dynamic_cast<StoreScene::TwoColorText*>(QethGames::Kiln::FindNode(item, "ColorText")))
    {
        (void)interest->Layout();
        interest->SetSize(1);
        StoreScene::TwoColorText::HidePlus(interest);
        // A percent of 5 gives the parts "+" and "5%".
        interest->SetTexts("+", std::to_string(GetPercent(index_)) + "%");
    }
    UpdateState();
    QethGames::Kiln::RunLayoutPass(item);
    // Ticks once a second under a key, by which onRemove finds the timer again.
    item->schedule([this](float) { UpdateTimer(); }, 1.0f, kUpdateKey);
}

// Without a deposit both labels keep the text they have.
void DepositItemComponent::UpdateReward()
{
    const std::shared_ptr<const Deposit> deposit = context_->GetDeposit(index_);
    if (deposit == nullptr)
        return;
    // Fractions of a coin are cut off: 150 coins at a multiplier of 1.25 make 187.5 and pay 187.
    const Coins payout(TruncateToInt64(deposit->multiplier * static_cast<double>(RawCoins(deposit->amount))));
    WriteValue<Coins>(QethGames::Kiln::FindNode(getOwner(), "TextCost"), payout);
    WriteValue<Coins>(QethGames::Kiln::FindNode(getOwner(), "TextReward"), payout);
}

void DepositItemComponent::UpdateTimer()
{
    const double remaining = context_->GetRemainingSeconds(index_);
    WriteValue<double>(QethGames::Kiln::FindNode(getOwner(), "TextTimer"), remaining);
    // This class has no callback for a deposit that runs out, so the tick that finds no time left
    // is what moves the item to its finished timeline.
    if (remaining <= 0.0)
        UpdateState();
}

void DepositItemComponent::UpdateState()
{
    KilnStudio::PlayAnimationRecursive(getOwner(), GetStatusTimeline(context_->GetStatus(index_)));
}

// Each item hears about all deposits and reacts to its own index alone.
void DepositItemComponent::OnDepositActivated(int index)
{
    if (index != index_)
        return;
    UpdateState();
    UpdateReward();
    UpdateTimer();
    QethGames::Kiln::RunLayoutPass(getOwner());
}

// UpdateReward returns early if the deposit no longer exists, so the status and the timer carry
// the change.
void DepositItemComponent::OnDepositConsumed(int index)
{
    if (index != index_)
        return;
    UpdateState();
    UpdateReward();
    UpdateTimer();
}

// The flag is not needed, because a missing server time is itself one of the statuses UpdateState
// reads.
void DepositItemComponent::OnSynchronized(bool)
{
    UpdateState();
    UpdateTimer();
}

} // namespace Velmora::DepositScene
