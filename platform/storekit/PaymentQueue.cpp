/*
 * Simulates a store's payment queue on a local catalogue and two files, one of unfinished
 * transactions and one of receipts. A payment takes a scripted outcome, or a purchase when none is
 * scripted, and its steps run as tasks posted to the main queue. A result to be kept goes through
 * Keep, which saves it, and then through Report, which tells the observers; it stays unfinished
 * until FinishTransaction. Receipts outlive that, and ownership and restores are worked out from
 * them. Load reads both files back at construction, so purchases left unfinished survive a
 * restart.
 */
#include "platform/storekit/PaymentQueue.h"

#include "platform/filesystem/RecordFile.h"
#include "platform/filesystem/WritableFile.h"

#include <uuid/uuid.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

namespace platform::storekit
{
namespace
{

// Version 1 records have four fields; version 2 adds each record's checksum and ends with its count.
const filesystem::RecordFormat TransactionsFormat{"storekit-transactions 2", "storekit-transactions 1",
                                                  false};

// The digit is the enumerator's own value, as WriteTransactions puts it down, so renumbering
// TransactionState would change the meaning of files already written. The size is tested first,
// which keeps text[0] from being read on an empty field.
std::optional<TransactionState> StateFromText(std::string_view text)
{
    if (text.size() != 1 || text[0] < '0' || text[0] > '4')
        return std::nullopt;
    return static_cast<TransactionState>(text[0] - '0');
}

// Keeps empty fields, also the last: "a\tb\t1\t" gives four fields with an empty fourth, which is
// how a transaction without an error reads back. The views point into the line, which must outlive
// them.
std::vector<std::string_view> SplitTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// A tab inside a field would shift the fields after it, and a line break would split the record,
// so the writer and the reader both refuse them.
bool IsCleanField(std::string_view field)
{
    return std::none_of(field.begin(), field.end(),
                        [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
}

// A record's four fields (identifier, product, state, error), or nothing.
std::optional<PaymentTransaction> RecordFromFields(const std::vector<std::string_view>& fields)
{
    // The identifier and the product must have text; the error may be empty. The count is tested
    // first because the indexing after it relies on it.
    if (fields.size() != 4 || fields[0].empty() || fields[1].empty() ||
        !std::all_of(fields.begin(), fields.end(), IsCleanField))
        return std::nullopt;
    const std::optional<TransactionState> state = StateFromText(fields[2]);
    if (!state)
        return std::nullopt;
    return PaymentTransaction{std::string(fields[0]), std::string(fields[1]), *state, std::string(fields[3])};
}

bool WriteFile(const std::filesystem::path& path, const std::string& content,
               const std::function<void(const std::string&)>& log)
{
    // The folder is made first, since on a first start there may be none to put the file in.
    filesystem::createPrivateFolder(path.parent_path().string());
    return filesystem::replaceFile(path.string(), content,
                                   [&](bool, const std::string& line)
                                   {
                                       if (log)
                                           log("storekit: " + line);
                                   });
}

} // namespace

std::string NewTransactionIdentifier()
{
    uuid_t uuid;
    uuid_generate_random(uuid);
    // 36 characters of text and the terminating zero.
    char text[37] = {};
    uuid_unparse_upper(uuid, text);
    return text;
}

// Reads what it can: a damaged or repeated record becomes a problem with its line number and the
// others are still returned. Of two records with the same identifier the first is kept.
TransactionsRead ReadTransactions(std::string_view text)
{
    filesystem::RecordsRead records = filesystem::readRecords(text, TransactionsFormat);
    TransactionsRead read;
    std::set<std::string> seen;
    for (const filesystem::Record& line : records.records)
    {
        std::optional<PaymentTransaction> record = RecordFromFields(SplitTabs(line.text));
        if (!record)
            records.problem(line.line, "damaged, skipped");
        else if (!seen.insert(record->transactionIdentifier).second)
            records.problem(line.line, "transaction " + record->transactionIdentifier + " again, read once");
        else
            read.transactions.push_back(std::move(*record));
    }
    // Moved only after the loop, which adds its own problems to those readRecords found.
    read.problems = std::move(records.problems);
    return read;
}

// The strict form of ReadTransactions: a single problem, even a repeated record, gives nothing at
// all.
std::optional<std::vector<PaymentTransaction>> ParseTransactions(std::string_view text)
{
    TransactionsRead read = ReadTransactions(text);
    if (!read.problems.empty())
        return std::nullopt;
    return std::move(read.transactions);
}

std::string WriteTransactions(const std::vector<PaymentTransaction>& transactions)
{
    std::vector<std::string> records;
    for (const PaymentTransaction& transaction : transactions)
    {
        // A transaction that could not be read back is left out, so that one bad field does not
        // damage the file for the others.
        if (transaction.transactionIdentifier.empty() || transaction.productIdentifier.empty() ||
            !IsCleanField(transaction.transactionIdentifier) ||
            !IsCleanField(transaction.productIdentifier) || !IsCleanField(transaction.error))
            continue;
        // The sum of '0' and the state is an int and has to be cast back to a character: state 2
        // is written as "2".
        records.push_back(transaction.transactionIdentifier + '\t' + transaction.productIdentifier + '\t' +
                          static_cast<char>('0' + static_cast<int>(transaction.state)) + '\t' +
                          transaction.error);
    }
    return filesystem::writeRecords(TransactionsFormat, records);
}

std::vector<ProductInfo> CatalogueFromConfiguration(const std::map<std::string, std::string>& identifiers,
                                                    const std::map<std::string, std::string>& kinds,
                                                    const std::map<std::string, double>& prices)
{
    std::vector<ProductInfo> catalogue;
    for (const auto& [name, identifier] : identifiers)
    {
        const auto price = prices.find(identifier);
        // Written as a negated comparison so that a NaN price is refused along with a negative
        // one; a price of zero is accepted. A product without a price is left out of the
        // catalogue.
        if (price == prices.end() || !(price->second >= 0.0))
            continue;
        ProductInfo product;
        product.identifier = identifier;
        product.title = name;
        product.price = price->second;
        product.currencyCode = "USD";
        product.localeIdentifier = "en_US";
        // A product with no kind, or one of another name, keeps the default kind of ProductInfo.
        if (const auto kind = kinds.find(identifier); kind != kinds.end())
        {
            if (kind->second == "NonConsumable")
                product.kind = ProductKind::NonConsumable;
            else if (kind->second == "Subscription")
                product.kind = ProductKind::Subscription;
        }
        catalogue.push_back(std::move(product));
    }
    return catalogue;
}

PaymentQueue::PaymentQueue(std::vector<ProductInfo> catalogue, std::filesystem::path folder,
                           std::shared_ptr<MainQueue> mainQueue, double delay,
                           std::function<void(const std::string&)> log)
    : catalogue_(std::move(catalogue)), folder_(std::move(folder)), mainQueue_(std::move(mainQueue)),
      delay_(delay), log_(std::move(log))
{
    Load();
}

void PaymentQueue::Load()
{
    const auto read = [&](const char* name) -> std::vector<PaymentTransaction>
    {
        const std::string path = (folder_ / name).string();
        const filesystem::FileRead file = filesystem::readRegularFile(path);
        // A missing file is normal at a first start and is not logged; any other failure is
        // logged, and the list starts empty too.
        if (file.status == filesystem::ReadStatus::missing)
            return {};
        if (file.status != filesystem::ReadStatus::ok)
        {
            if (log_)
                log_("storekit: \"" + path + "\" is not read: " + file.why);
            return {};
        }
        TransactionsRead parsed = ReadTransactions(file.bytes);
        if (parsed.problems.empty())
            return std::move(parsed.transactions);
        // The damaged bytes are kept beside the file; the next write replaces it with the records read.
        const filesystem::DamagedFile damaged = filesystem::keepDamagedFile(
            path, file.bytes, parsed.problems, parsed.transactions.size(), "transactions");
        if (log_)
            log_("storekit: " + damaged.line);
        return std::move(parsed.transactions);
    };
    unfinished_ = read(UnfinishedFile);
    // Receipts are stored as whole transaction records; only the identifier and the product are
    // taken, the state and the error are dropped.
    for (PaymentTransaction& receipt : read(ReceiptsFile))
        receipts_.push_back(
            Receipt{std::move(receipt.transactionIdentifier), std::move(receipt.productIdentifier)});
    // A purchase is kept unfinished before its receipt is written: one whose receipt a kill lost gets it.
    bool repaired = false;
    for (const PaymentTransaction& transaction : unfinished_)
        if (transaction.state == TransactionState::Purchased &&
            !HasReceipt(transaction.transactionIdentifier))
        {
            receipts_.push_back(Receipt{transaction.transactionIdentifier, transaction.productIdentifier});
            repaired = true;
        }
    // Written once after the loop, however many receipts were added.
    if (repaired)
        SaveReceipts();
}

// Compares transactions, not products: the same product bought twice has two identifiers and so
// gets two receipts.
bool PaymentQueue::HasReceipt(std::string_view transactionIdentifier) const
{
    return std::any_of(receipts_.begin(), receipts_.end(),
                       [&](const Receipt& receipt)
                       { return receipt.transactionIdentifier == transactionIdentifier; });
}

// The pointer leads into catalogue_ and is good only while that vector is unchanged. Null means
// the product is not sold here.
const ProductInfo* PaymentQueue::FindProduct(std::string_view identifier) const
{
    const auto found =
        std::find_if(catalogue_.begin(), catalogue_.end(),
                     [&](const ProductInfo& product) { return product.identifier == identifier; });
    return found == catalogue_.end() ? nullptr : &*found;
}

void PaymentQueue::Later(std::function<void()> task)
{
    // Without a main queue the task runs at once, inside the caller: AddPayment then reports to
    // the observers before it returns.
    if (mainQueue_ == nullptr)
    {
        task();
        return;
    }
    // The tasks capture this, so each holds a weak reference to alive_ and does nothing once the
    // queue is destroyed. That works only as long as nothing else keeps alive_.
    mainQueue_->Post(delay_,
                     [alive = std::weak_ptr<bool>(alive_), task = std::move(task)]
                     {
                         if (!alive.expired())
                             task();
                     });
}

void PaymentQueue::RequestProducts(const std::set<std::string>& identifiers,
                                   std::function<void(bool, std::vector<ProductInfo>)> answer)
{
    bool success = true;
    // Each request uses up one scripted failure: with failingRequests_ at 2, two requests fail and
    // the third succeeds.
    if (failingRequests_ > 0)
    {
        --failingRequests_;
        success = false;
    }
    // Identifiers the catalogue lacks are simply absent from the answer, which still counts as a
    // success. The products are copied now, so the delayed answer needs nothing from the queue.
    std::vector<ProductInfo> products;
    if (success)
        for (const ProductInfo& product : catalogue_)
            if (identifiers.contains(product.identifier))
                products.push_back(product);
    // The answer is the caller's: it runs even when the queue is gone by then.
    const auto deliver = [answer = std::move(answer), success, products = std::move(products)]
    {
        if (answer)
            answer(success, products);
    };
    if (mainQueue_ == nullptr)
        deliver();
    else
        mainQueue_->Post(delay_, deliver);
}

// Observers are borrowed and must be removed before they are destroyed. Null is ignored, and
// adding one twice still gives it one call per report.
void PaymentQueue::AddObserver(TransactionObserver* observer)
{
    if (observer != nullptr && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void PaymentQueue::RemoveObserver(TransactionObserver* observer)
{
    std::erase(observers_, observer);
}

void PaymentQueue::Report(std::vector<PaymentTransaction> transactions)
{
    // An observer may add or remove observers while it is called, so the loop runs over a copy and
    // looks each one up again. If A removes B, B is not called any more; one added during the
    // report hears only later ones.
    const std::vector<TransactionObserver*> observers = observers_;
    for (TransactionObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->OnUpdatedTransactions(transactions);
}

void PaymentQueue::Keep(const PaymentTransaction& transaction)
{
    const auto found =
        std::find_if(unfinished_.begin(), unfinished_.end(),
                     [&](const PaymentTransaction& kept)
                     { return kept.transactionIdentifier == transaction.transactionIdentifier; });
    // A known identifier is replaced in its place, so a deferred transaction that gets approved
    // stays one entry and does not become two.
    if (found != unfinished_.end())
        *found = transaction;
    else
        unfinished_.push_back(transaction);
    // The unfinished transaction is written first: a kill before its receipt is written leaves it to be
    // granted and its receipt to be repaired at the next start, never a receipt of a purchase not granted.
    SaveUnfinished();
    // The receipt test makes keeping the same purchase again harmless: it adds no second receipt.
    if (transaction.state == TransactionState::Purchased && !HasReceipt(transaction.transactionIdentifier))
    {
        receipts_.push_back(Receipt{transaction.transactionIdentifier, transaction.productIdentifier});
        SaveReceipts();
    }
}

void PaymentQueue::Complete(PaymentTransaction transaction)
{
    // Kept before it is reported, because an observer may call FinishTransaction from its
    // callback, which has to find the entry. The other order would store it again after it was
    // finished.
    Keep(transaction);
    Report({transaction});
}

// True means only that the payment was taken; how it ended reaches the observers through Report.
// An unknown product gives false and uses up no scripted outcome.
bool PaymentQueue::AddPayment(const std::string& productIdentifier)
{
    if (FindProduct(productIdentifier) == nullptr)
    {
        if (log_)
            log_("storekit: no product \"" + productIdentifier + "\"");
        return false;
    }
    const Outcome outcome = outcomes_.empty() ? Outcome::Purchased : outcomes_.front();
    if (!outcomes_.empty())
        outcomes_.pop_front();
    // The identifier is made once and carried through all states, which lets observers and Keep
    // match the later reports to this payment.
    PaymentTransaction transaction{
        NewTransactionIdentifier(), productIdentifier, TransactionState::Purchasing, {}};
    // Both states arrive in a single report, so observers must handle a list holding the same
    // transaction twice. Only the purchased state is kept.
    if (outcome == Outcome::TwoStep)
    {
        Later(
            [this, transaction]() mutable
            {
                PaymentTransaction purchased = transaction;
                purchased.state = TransactionState::Purchased;
                Keep(purchased);
                Report({transaction, purchased});
            });
        return true;
    }
    // The purchasing state is reported but not kept, so a kill before the outcome leaves nothing
    // of this payment. Both tasks have the same delay, and the order of the reports rests on their
    // being run in the order posted.
    Later([this, transaction] { Report({transaction}); });
    Later(
        [this, transaction, outcome]() mutable
        {
            switch (outcome)
            {
            case Outcome::Failed:
            case Outcome::Cancelled:
                transaction.state = TransactionState::Failed;
                transaction.error = outcome == Outcome::Cancelled ? "cancelled" : "failed";
                Complete(transaction);
                break;
            case Outcome::Deferred:
                transaction.state = TransactionState::Deferred;
                // Kept while it waits, so ResolveDeferred can find it by product, even after a
                // restart.
                Keep(transaction);
                Report({transaction});
                break;
            case Outcome::Repeated:
                transaction.state = TransactionState::Purchased;
                Complete(transaction);
                // The purchase is reported a second time without being kept again, so an observer
                // that has already finished it must recognise the identifier.
                Later([this, transaction] { Report({transaction}); });
                break;
            case Outcome::Purchased:
            case Outcome::TwoStep:
                transaction.state = TransactionState::Purchased;
                Complete(transaction);
                break;
            }
        });
    return true;
}

// Settles the first deferred transaction of the product; false when none is waiting.
bool PaymentQueue::ResolveDeferred(const std::string& productIdentifier, bool approved)
{
    const auto found = std::find_if(unfinished_.begin(), unfinished_.end(),
                                    [&](const PaymentTransaction& kept) {
                                        return kept.productIdentifier == productIdentifier &&
                                               kept.state == TransactionState::Deferred;
                                    });
    if (found == unfinished_.end())
        return false;
    // A copy, as the list may change before the task runs. It keeps the identifier, so Keep
    // replaces the deferred entry, which stays deferred until then.
    PaymentTransaction transaction = *found;
    transaction.state = approved ? TransactionState::Purchased : TransactionState::Failed;
    transaction.error = approved ? "" : "declined";
    Later([this, transaction] { Complete(transaction); });
    return true;
}

// Worked out from the receipts, so finishing a transaction does not end ownership. Consumables and
// products no longer in the catalogue are left out, and a product with two receipts is listed
// twice.
std::vector<std::string> PaymentQueue::GetOwnedIdentifiers() const
{
    std::vector<std::string> owned;
    for (const Receipt& receipt : receipts_)
    {
        const ProductInfo* product = FindProduct(receipt.productIdentifier);
        if (product != nullptr && product->kind != ProductKind::Consumable)
            owned.push_back(receipt.productIdentifier);
    }
    return owned;
}

void PaymentQueue::RestoreCompletedTransactions()
{
    // Taken and cleared at the call, not in the task, so the scripted failure belongs to this
    // restore and not to one asked for before the task runs.
    const bool failing = failingRestore_;
    failingRestore_ = false;
    Later(
        [this, failing]
        {
            if (!failing)
            {
                // Gathered in full before anything is reported, so what observers do to the
                // receipts cannot disturb the loop.
                std::vector<PaymentTransaction> restored;
                for (const Receipt& receipt : receipts_)
                {
                    const ProductInfo* product = FindProduct(receipt.productIdentifier);
                    if (product == nullptr || product->kind == ProductKind::Consumable)
                        continue;
                    // Carries the identifier of the original purchase, under which
                    // FinishTransaction will later remove it.
                    restored.push_back(PaymentTransaction{receipt.transactionIdentifier,
                                                          receipt.productIdentifier,
                                                          TransactionState::Restored,
                                                          {}});
                }
                // All are saved before the first is reported. The restored state adds no receipt,
                // since the one it came from is still there.
                for (const PaymentTransaction& transaction : restored)
                    Keep(transaction);
                if (!restored.empty())
                    Report(restored);
            }
            // Comes after the report of the transactions, and also when nothing was restored or
            // the restore failed.
            const std::vector<TransactionObserver*> observers = observers_;
            for (TransactionObserver* observer : observers)
                if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
                    observer->OnRestoreFinished();
        });
}

// Removes the transaction from the unfinished ones only; its receipt stays. An unknown identifier
// changes nothing and writes no file.
void PaymentQueue::FinishTransaction(const std::string& transactionIdentifier)
{
    const auto erased = std::erase_if(unfinished_, [&](const PaymentTransaction& kept)
                                      { return kept.transactionIdentifier == transactionIdentifier; });
    if (erased > 0)
        SaveUnfinished();
}

void PaymentQueue::SaveReceipts() const
{
    // Receipts borrow the transaction format, with a fixed state and no error, so one reader and
    // one writer serve both files.
    std::vector<PaymentTransaction> rows;
    for (const Receipt& receipt : receipts_)
        rows.push_back(PaymentTransaction{
            receipt.transactionIdentifier, receipt.productIdentifier, TransactionState::Purchased, {}});
    if (!WriteFile(folder_ / ReceiptsFile, WriteTransactions(rows), log_) && log_)
        log_("storekit: the receipts could not be written");
}

void PaymentQueue::SaveUnfinished() const
{
    // A failed write is only logged and the list in memory stays as it is; the next save writes
    // the whole list again.
    if (!WriteFile(folder_ / UnfinishedFile, WriteTransactions(unfinished_), log_) && log_)
        log_("storekit: the unfinished transactions could not be written");
}

} // namespace platform::storekit
