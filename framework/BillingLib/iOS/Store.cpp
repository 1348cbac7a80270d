/*
 * Turns the answers of the platform's payment queue into the store-independent products, prices
 * and reports. A products request sends the configured identifiers, and a successful answer
 * replaces the whole list. The purchase processor observes the queue for its own lifetime and
 * holds at most one task, a purchase or a restore; the task only decides when the completion runs,
 * while outcomes reach the handlers as reports. Reports made from transactions carry a local
 * identifier, which Finish maps back to the platform transaction. Delayed callbacks hold weak
 * pointers, so they do nothing once their owner is gone.
 */
#include "framework/BillingLib/iOS/Store.h"

#include <unicode/ucurr.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cmath>
#include <set>
#include <utility>

#include "engine/base/Log.h"

namespace BillingLib::Store::iOS
{
namespace
{

constexpr kiln::Logger logger{"BILLING"};

using platform::storekit::PaymentTransaction;
using platform::storekit::TransactionState;

// Purchasing and Deferred leave the switch and become Started, so a payment that still waits is
// not reported as an outcome.
Transaction::State MapState(TransactionState state)
{
    switch (state)
    {
    case TransactionState::Purchased:
        return Transaction::State::Purchased;
    case TransactionState::Failed:
        return Transaction::State::Failed;
    case TransactionState::Restored:
        return Transaction::State::Restored;
    case TransactionState::Purchasing:
    case TransactionState::Deferred:
        break;
    }
    return Transaction::State::Started;
}

std::string PlainPrice(double value, std::string_view currency)
{
    // NaN and infinity print as zero: NaN with "USD" gives "0.00 USD".
    if (!std::isfinite(value))
        value = 0.0;
    std::string text = fmt::format("{:.2f}", value);
    if (!currency.empty())
        text += " " + std::string(currency);
    return text;
}

} // namespace

std::string PriceFormatter::Print(double value, std::string_view currency) const
{
    // The code buffer below holds three characters and a terminator, so a currency of another
    // length must not get past here.
    if (!std::isfinite(value) || currency.size() != 3)
        return PlainPrice(value, currency);
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, locale.c_str(), nullptr, &status);
    if (U_FAILURE(status) || format == nullptr)
        return PlainPrice(value, currency);
    UChar code[4] = {};
    u_charsToUChars(std::string(currency).c_str(), code, 3);
    UChar buffer[64] = {};
    const int32_t length = unum_formatDoubleCurrency(format, value, code, buffer, 64, nullptr, &status);
    // Closed before the status is checked, so that the fallback path does not leak the format.
    unum_close(format);
    // ICU returns the full length needed even when the text does not fit. A length of exactly 64
    // leaves no room for the terminator and is only a warning in the status, so the length is
    // checked too.
    if (U_FAILURE(status) || length <= 0 || length >= 64)
        return PlainPrice(value, currency);
    char utf8[256] = {};
    int32_t written = 0;
    // At most 63 UTF-16 units arrive here, and each takes up to three bytes in UTF-8: 189 bytes
    // fit the 256.
    u_strToUTF8(utf8, sizeof(utf8), &written, buffer, length, &status);
    if (U_FAILURE(status) || written <= 0 || written >= static_cast<int32_t>(sizeof(utf8)))
        return PlainPrice(value, currency);
    return std::string(utf8, static_cast<std::size_t>(written));
}

// ---- Products list ------------------------------------------------------------------------------------

ProductsList::ProductsList(std::shared_ptr<Configuration> configuration,
                           std::shared_ptr<platform::storekit::PaymentQueue> queue)
    : configuration_(std::move(configuration)), queue_(std::move(queue)),
      self_(std::make_shared<ProductsList*>(this))
{
}

ProductsList::~ProductsList() = default;

int ProductsList::GetCount() const
{
    return static_cast<int>(products_.size());
}

const Product& ProductsList::Get(int index) const
{
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it
    // just as for an index past the end.
    return products_.at(static_cast<std::size_t>(index));
}

void ProductsList::Load(std::function<void()> completion)
{
    if (loading_)
    {
        if (completion)
            completion();
        return;
    }
    if (queue_ == nullptr)
    {
        logger.warningOnce("no store service: products cannot be requested");
        if (completion)
            completion();
        return;
    }
    // The flag and the completion are set before the request, so an answer given from inside the
    // call would already find them.
    loading_ = true;
    completion_ = std::move(completion);
    // The set merges entries that share an identifier, so each is requested once.
    std::set<std::string> identifiers;
    if (configuration_ != nullptr)
        for (const Configuration::Entry& entry : configuration_->entries)
            identifiers.insert(entry.identifier);
    // self_ is the only lasting owner of the cell that holds the list's address. When the list is
    // destroyed the cell goes with it, and lock() yields null.
    queue_->RequestProducts(identifiers,
                            [self = std::weak_ptr<ProductsList*>(self_)](
                                bool success, std::vector<platform::storekit::ProductInfo> products)
                            {
                                if (const std::shared_ptr<ProductsList*> list = self.lock())
                                    (*list)->OnAnswer(success, std::move(products));
                            });
}

void ProductsList::OnAnswer(bool success, std::vector<platform::storekit::ProductInfo> products)
{
    // Cleared before the completion runs, so that a completion calling Load again starts a new
    // request instead of being turned away.
    loading_ = false;
    if (success)
    {
        loaded_ = true;
        std::vector<Product> loaded;
        for (platform::storekit::ProductInfo& info : products)
        {
            const std::optional<std::string> name =
                configuration_ != nullptr ? configuration_->FindName(info.identifier) : std::nullopt;
            // A product that the configuration does not name is left out of the list.
            if (!name)
                continue;
            Price price(info.currencyCode, Price::Formatter(PriceFormatter(info.localeIdentifier)),
                        info.price);
            loaded.emplace_back(std::move(info.identifier), *name, std::move(info.title),
                                std::move(info.description), std::move(price));
        }
        // Replacing the list ends the references given out by Get and the pointers from Find. A
        // failed request does not come here, so the earlier products stay.
        products_ = std::move(loaded);
    }
    else
    {
        logger.info("the products request failed");
    }
    // Moved out before the call, because the completion may call Load, which stores a new one in
    // the member.
    std::function<void()> completion = std::move(completion_);
    completion_ = nullptr;
    if (completion)
        completion();
    if (success)
        handlers_.Notify(&IProductsHandler::OnLoaded);
}

// ---- Purchase processor -------------------------------------------------------------------------------

PurchaseProcessor::PurchaseProcessor(std::shared_ptr<Configuration> configuration,
                                     std::shared_ptr<platform::storekit::PaymentQueue> queue,
                                     std::shared_ptr<platform::storekit::MainQueue> mainQueue)
    : configuration_(std::move(configuration)), queue_(std::move(queue)), mainQueue_(std::move(mainQueue)),
      self_(std::make_shared<PurchaseProcessor*>(this))
{
    if (queue_ != nullptr)
        queue_->AddObserver(this);
}

PurchaseProcessor::~PurchaseProcessor()
{
    // The queue is shared and may outlive the processor, so it must not keep this pointer.
    if (queue_ != nullptr)
        queue_->RemoveObserver(this);
}

std::string PurchaseProcessor::NewLocalIdentifier()
{
    static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Both bounds are inclusive: 36 characters give indices 0 to 35.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string identifier(8, '0');
    for (char& c : identifier)
        c = alphabet[pick(random_)];
    return identifier;
}

void PurchaseProcessor::Purchase(const Product& product, const std::function<void()>& completion)
{
    if (task_ != nullptr)
    {
        logger.info("\"{}\" is not bought: another purchase or restore runs", product.name);
        if (completion)
            completion();
        return;
    }
    if (queue_ == nullptr || !queue_->AddPayment(product.identifier))
    {
        logger.warning("\"{}\" cannot be bought: the store does not know it", product.name);
        if (completion)
            completion();
        return;
    }
    // The platform identifier is kept because queue updates are matched by it. The serial tells
    // this task from later ones.
    task_ = std::make_unique<Task>(Task{false, product.identifier, completion, ++serial_});
    // The timer is not cancelled when the purchase ends, so it compares serials. If purchase 1 is
    // answered after 5 seconds and purchase 2 starts at 10, the first timer fires at 60, finds
    // serial 2 and leaves it alone. A timeout only frees the processor: an answer that comes later
    // is still reported through OnUpdatedTransactions.
    if (mainQueue_ != nullptr)
        mainQueue_->Post(PurchaseTimeout,
                         [self = std::weak_ptr<PurchaseProcessor*>(self_), serial = serial_]
                         {
                             const std::shared_ptr<PurchaseProcessor*> processor = self.lock();
                             if (processor == nullptr || (*processor)->task_ == nullptr ||
                                 (*processor)->task_->serial != serial)
                                 return;
                             logger.info("the purchase of \"{}\" got no answer in time",
                                         (*processor)->task_->productIdentifier);
                             (*processor)->EndTask();
                         });
}

void PurchaseProcessor::Restore(const std::function<void()>& completion)
{
    if (task_ != nullptr || queue_ == nullptr)
    {
        logger.info("no restore: {}", queue_ == nullptr ? "no store service" : "another operation runs");
        if (completion)
            completion();
        return;
    }
    // The task exists before the queue is asked, so an end reported from inside the call would
    // find it. No timer is posted: a restore holds the processor until OnRestoreFinished.
    task_ = std::make_unique<Task>(Task{true, {}, completion, ++serial_});
    queue_->RestoreCompletedTransactions();
}

void PurchaseProcessor::EndTask()
{
    // task_ is emptied before the completion runs, so the completion may start the next purchase
    // or restore at once.
    std::unique_ptr<Task> task = std::move(task_);
    if (task != nullptr && task->completion)
        task->completion();
}

Transactions PurchaseProcessor::MakeReports(const std::vector<PaymentTransaction>& transactions)
{
    Transactions reports;
    for (const PaymentTransaction& transaction : transactions)
    {
        const std::optional<std::string> name = configuration_ != nullptr
                                                    ? configuration_->FindName(transaction.productIdentifier)
                                                    : std::nullopt;
        // Transactions of products outside the configuration produce no report.
        if (!name)
            continue;
        const Transaction::State state = MapState(transaction.state);
        const bool identified =
            state == Transaction::State::Purchased || state == Transaction::State::Restored;
        std::string local = NewLocalIdentifier();
        // Draws again while the identifier is taken, since reusing it would overwrite the entry of
        // another unfinished report.
        while (platformTransactions_.contains(local))
            local = NewLocalIdentifier();
        // Started reports get no entry, so Finish ignores them. Failed ones do: their public
        // identifier is empty, and the local one is the only way to finish them.
        if (state != Transaction::State::Started)
            platformTransactions_[local] = transaction.transactionIdentifier;
        reports.emplace_back(identified ? transaction.transactionIdentifier : std::string(), std::move(local),
                             *name, state);
    }
    return reports;
}

void PurchaseProcessor::OnUpdatedTransactions(const std::vector<PaymentTransaction>& transactions)
{
    // The completion runs before the handlers see the reports. A deferred payment also ends the
    // task, as its approval may take long.
    if (task_ != nullptr && !task_->restore)
        for (const PaymentTransaction& transaction : transactions)
            if (transaction.productIdentifier == task_->productIdentifier &&
                (transaction.IsCompleted() || transaction.state == TransactionState::Deferred))
            {
                EndTask();
                // The loop must stop here: task_ is now null, or a new task that the completion
                // started.
                break;
            }
    const Transactions reports = MakeReports(transactions);
    handlers_.Notify([&](IPurchaseHandler* handler) { handler->OnUpdated(reports); });
}

void PurchaseProcessor::OnRestoreFinished()
{
    if (task_ != nullptr && task_->restore)
        EndTask();
    // The notice goes straight to OnRestored, so its Purchased state routes nothing. Drawn
    // identifiers have no lowercase letters, so "Restored" never matches one and Finish ignores
    // the notice.
    const Transaction notice({}, "Restored", {}, Transaction::State::Purchased);
    handlers_.Notify([&](IPurchaseHandler* handler) { handler->OnRestored(notice); });
}

void PurchaseProcessor::HandleUnfinishedTransactions()
{
    if (queue_ == nullptr)
        return;
    const std::vector<PaymentTransaction> waiting = queue_->GetTransactions();
    if (waiting.empty())
        return;
    // Every call draws new local identifiers, so one platform transaction can be known under
    // several.
    const Transactions reports = MakeReports(waiting);
    handlers_.Notify([&](IPurchaseHandler* handler) { handler->OnUpdated(reports); });
}

void PurchaseProcessor::Finish(const Transaction& transaction)
{
    const auto found = platformTransactions_.find(transaction.localIdentifier);
    if (found == platformTransactions_.end())
    {
        logger.info("\"{}\" is not finished: no platform transaction of this run", transaction.product);
        return;
    }
    // Copied, because the erase below destroys the entry it comes from.
    const std::string platformIdentifier = found->second;
    // Drops every local identifier of this platform transaction. If it was reported twice,
    // finishing either report finishes it, and a later Finish with the other finds nothing and
    // returns.
    std::erase_if(platformTransactions_,
                  [&](const auto& entry) { return entry.second == platformIdentifier; });
    if (queue_ != nullptr)
        queue_->FinishTransaction(platformIdentifier);
    handlers_.Notify([&](IPurchaseHandler* handler) { handler->OnFinished(transaction); });
}

} // namespace BillingLib::Store::iOS
