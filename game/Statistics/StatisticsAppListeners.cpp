/*
 * Connects the scene stack, the application, the purchase queue and the billing layer to the
 * analytics reporters. Screen time follows stack transfers, pause and resume. A purchase passes
 * through in two stages: when its entry joins the queue, two handlers write the character and the
 * screen into the entry's properties, and when billing finishes it, the entry is found again by
 * product and reported. Restores take a separate path to the same reporter interface. Handler
 * registrations are members, so a listener's lifetime is also its subscription.
 */
#include "game/Statistics/StatisticsAppListeners.h"

#include <utility>

#include "game/Statistics/AmplitudeGameReporter.h"

namespace Velmora::FullVersion
{

// ---- The screen ------------------------------------------------------------------------------------------

class LocationReporter::Handler final : public QethGames::System::IApplicationHandler,
                                        public Scene::ITransferHandler
{
public:
    // Built only when the owner has a reporter, which is why the methods below use it without a
    // check.
    Handler(LocationReporter& owner, std::shared_ptr<QethGames::System::IApplication> application,
            std::shared_ptr<Scene::Stack> stack)
        : owner_(owner), application_(std::move(application), this, 0), stack_(std::move(stack), this, 0)
    {
    }

    void OnResumeApplication() override
    {
        if (const std::optional<Scene::Location> top = owner_.Top())
            owner_.reporter_->ReportStart(*top);
    }
    void OnPauseApplication() override
    {
        if (const std::optional<Scene::Location> top = owner_.Top())
            owner_.reporter_->ReportStop(*top);
    }
    // Nothing is reported until the transfer has finished, so the time it takes still counts for
    // the screen being left.
    void OnTransferStarted(const std::shared_ptr<Scene::Scene>&,
                           const std::shared_ptr<Scene::Scene>&) override
    {
    }
    void OnTransferFinished(const std::shared_ptr<Scene::Scene>& left,
                            const std::shared_ptr<Scene::Scene>& entered) override
    {
        // Both scenes present is a move from one to the other. Only a left scene means that no
        // screen follows, so its time stops; only an entered one means that none came before, so
        // its time starts. With neither, nothing is reported.
        if (left && entered)
            owner_.reporter_->ReportTransfer(left->location, entered->location);
        else if (left)
            owner_.reporter_->ReportStop(left->location);
        else if (entered)
            owner_.reporter_->ReportStart(entered->location);
    }

private:
    // A plain reference: the owner must outlive the handler, which its destructor ensures by
    // resetting the handler first.
    LocationReporter& owner_;
    HandlerRegistration<QethGames::System::IApplication, QethGames::System::IApplicationHandler> application_;
    HandlerRegistration<Scene::Stack, Scene::ITransferHandler> stack_;
};

LocationReporter::LocationReporter(std::shared_ptr<Statistics::ILocationReporter> reporter,
                                   std::shared_ptr<QethGames::System::IApplication> application,
                                   std::shared_ptr<Scene::Stack> stack)
    : reporter_(std::move(reporter)), stack_(stack)
{
    // Without a reporter there is no subscription at all, and the destructor has nothing to stop.
    if (!reporter_)
        return;
    // The stack is moved away here, so Top below works on the member copied from it in the
    // initializer list.
    handler_ = std::make_unique<Handler>(*this, std::move(application), std::move(stack));
    if (const std::optional<Scene::Location> top = Top())
        reporter_->ReportStart(*top);
}

LocationReporter::~LocationReporter()
{
    if (!reporter_)
        return;
    // Unsubscribes before the closing stop, so no transfer or pause can be reported after it. The
    // explicit reset also matters because the handler is declared before the reporter and would
    // otherwise be destroyed after it, while still referring to it.
    handler_.reset();
    if (const std::optional<Scene::Location> top = Top())
        reporter_->ReportStop(*top);
}

// Index 0 is the top of the stack. A missing stack gives no location, and callers then report
// nothing.
std::optional<Scene::Location> LocationReporter::Top() const
{
    return stack_ ? stack_->GetLocation(0) : std::nullopt;
}

// ---- Purchase tags --------------------------------------------------------------------------------------

class StatisticsPurchaseCharacterInfoQueueHandler::Impl final : public Store::IQueueHandler
{
public:
    Impl(std::shared_ptr<StatisticsCharacterInfo> character, std::shared_ptr<Store::Queue> queue)
        : character_(std::move(character)), registration_(std::move(queue), this)
    {
    }

    void OnAdded(const std::shared_ptr<Store::Transaction>& entry) override
    {
        // The snapshot is taken when the entry is added, so changes to the character while the
        // purchase is pending do not reach the report. Without a character the property is not
        // written.
        if (entry && character_)
            entry->properties["StatisticsInfo"] = Statistics::ToValue(character_->GetSnapshot());
    }

private:
    std::shared_ptr<StatisticsCharacterInfo> character_;
    // Declared after the character so that it is destroyed first: the handler leaves the queue
    // while the data it reads still exists.
    HandlerRegistration<Store::Queue, Store::IQueueHandler> registration_;
};

StatisticsPurchaseCharacterInfoQueueHandler::StatisticsPurchaseCharacterInfoQueueHandler(
    std::shared_ptr<StatisticsCharacterInfo> character, std::shared_ptr<Store::Queue> queue)
    : impl_(std::make_unique<Impl>(std::move(character), std::move(queue)))
{
}

StatisticsPurchaseCharacterInfoQueueHandler::~StatisticsPurchaseCharacterInfoQueueHandler() = default;

// A store screen says little about where the player came from, so the screen below it is used.
// With a store on top of a game screen the result is the game screen; with a store alone it is
// StartScene. Only one level is looked through.
Scene::Location StatisticsPurchaseLocationQueueHandler::PurchaseLocation(const Scene::Stack& stack)
{
    const std::optional<Scene::Location> top = stack.GetLocation(0);
    if (!top)
        return Scene::Location::StartScene;
    if (Scene::IsStoreLocation(*top))
        return stack.GetLocation(1).value_or(Scene::Location::StartScene);
    return *top;
}

class StatisticsPurchaseLocationQueueHandler::Impl final : public Store::IQueueHandler
{
public:
    Impl(std::shared_ptr<Scene::Stack> stack, std::shared_ptr<Store::Queue> queue)
        : stack_(std::move(stack)), registration_(std::move(queue), this)
    {
    }

    void OnAdded(const std::shared_ptr<Store::Transaction>& entry) override
    {
        if (!entry)
            return;
        // A missing stack is treated like an empty one, so an entry that exists gets a "Location"
        // either way.
        const Scene::Location location = stack_ ? PurchaseLocation(*stack_) : Scene::Location::StartScene;
        entry->properties["Location"] = kiln::Value(Scene::ToString(location));
    }

private:
    std::shared_ptr<Scene::Stack> stack_;
    HandlerRegistration<Store::Queue, Store::IQueueHandler> registration_;
};

StatisticsPurchaseLocationQueueHandler::StatisticsPurchaseLocationQueueHandler(
    std::shared_ptr<Scene::Stack> stack, std::shared_ptr<Store::Queue> queue)
    : impl_(std::make_unique<Impl>(std::move(stack), std::move(queue)))
{
}

StatisticsPurchaseLocationQueueHandler::~StatisticsPurchaseLocationQueueHandler() = default;

// ---- Completed purchases and restores -------------------------------------------------------------------

StatisticsCompletedPurchaseReporter::StatisticsCompletedPurchaseReporter(
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor, std::shared_ptr<Store::Queue> queue,
    std::shared_ptr<Statistics::IPurchaseReporter> reporter)
    : reporter_(std::move(reporter)), queue_(std::move(queue)), registration_(std::move(processor), this)
{
}

void StatisticsCompletedPurchaseReporter::OnFinished(const BillingLib::Store::Transaction& transaction)
{
    // Other final states, such as a purchase that did not go through, end here and are not
    // counted.
    if (transaction.state != BillingLib::Store::Transaction::State::Purchased || !queue_ || !reporter_)
        return;
    // The entry supplies the price, currency and name, which are taken from it and not from the
    // billing transaction. Without an entry there is nothing to report them from.
    const std::shared_ptr<Store::Transaction> entry = queue_->Find(transaction.product);
    if (!entry)
        return;
    // The transaction is only borrowed for this call, so the report gets its own clone, which it
    // can keep for longer.
    reporter_->ReportPurchase(
        Statistics::PurchaseInfo{entry->price, entry->currencyCode, entry->productName,
                                 std::shared_ptr<const BillingLib::Store::Transaction>(transaction.Clone())});
}

StatisticsPurchaseReporter::StatisticsPurchaseReporter(
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor,
    std::shared_ptr<Statistics::IPurchaseReporter> reporter)
    : reporter_(std::move(reporter)), registration_(std::move(processor), this)
{
}

// The transaction is ignored: the call itself marks the end of the run, and the report carries no
// product.
void StatisticsPurchaseReporter::OnRestored(const BillingLib::Store::Transaction&)
{
    if (reporter_)
        reporter_->ReportRestore();
}

} // namespace Velmora::FullVersion
