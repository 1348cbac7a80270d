#pragma once

// The store service's stand-in: products and prices from the bundle configuration, payments, restores
// and the queue of unfinished transactions. No payment is taken. Answers arrive after a short delay
// through the main-thread queue the owner passes in. Purchases are kept in a receipts file in the
// writable folder, unfinished transactions beside it until they are finished, so a later run sees both.
// Tests script the outcome of the next payments. Main thread only.

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storekit
{

// Runs a task on the main thread after a delay in seconds.
class MainQueue
{
public:
    virtual ~MainQueue() = default;
    virtual void Post(double delay, std::function<void()> task) = 0;
};

enum class ProductKind
{
    Consumable,
    NonConsumable,
    Subscription,
};

struct ProductInfo
{
    std::string identifier;
    std::string title;
    std::string description;
    double price = 0.0;
    std::string currencyCode;     // ISO 4217
    std::string localeIdentifier; // "en_US"
    ProductKind kind = ProductKind::Consumable;
};

// The platform's transaction states, with the platform's values.
enum class TransactionState : int
{
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4,
};

struct PaymentTransaction
{
    // Unique per transaction; restored transactions carry their original purchase's identifier.
    std::string transactionIdentifier;
    std::string productIdentifier;
    TransactionState state = TransactionState::Purchasing;
    std::string error; // "cancelled", "failed" or empty

    bool IsCompleted() const
    {
        return state == TransactionState::Purchased || state == TransactionState::Failed ||
               state == TransactionState::Restored;
    }
};

class TransactionObserver
{
public:
    virtual ~TransactionObserver() = default;
    virtual void OnUpdatedTransactions(const std::vector<PaymentTransaction>& transactions) = 0;
    // A restore ended, successfully or not.
    virtual void OnRestoreFinished() = 0;
};

// What a scripted payment does after it was reported purchasing.
enum class Outcome
{
    Purchased,
    Failed,
    Cancelled,
    // Reported deferred; stays in the queue until approved or declined.
    Deferred,
    // Purchasing and purchased in one report.
    TwoStep,
    // Purchased, then the same transaction reported again.
    Repeated,
};

class PaymentQueue
{
public:
    static constexpr const char* ReceiptsFile = "StoreReceipts.txt";
    static constexpr const char* UnfinishedFile = "StoreUnfinished.txt";

    // Reads the receipts and unfinished files of the folder: every whole record, each transaction
    // once. A damaged file's bytes are kept beside it ("<name>.damaged.<n>") and what was skipped is
    // logged; the next write replaces it. A purchased transaction left unfinished gets its receipt.
    // Only regular files are read. The log is where the queue says what went wrong (a damaged file, a
    // failed write).
    PaymentQueue(std::vector<ProductInfo> catalogue, std::filesystem::path folder,
                 std::shared_ptr<MainQueue> mainQueue, double delay = 0.3,
                 std::function<void(const std::string&)> log = {});
    PaymentQueue(const PaymentQueue&) = delete;
    PaymentQueue& operator=(const PaymentQueue&) = delete;

    // Answers on the main queue with the catalogue's products of the identifiers, in catalogue order.
    void RequestProducts(const std::set<std::string>& identifiers,
                         std::function<void(bool success, std::vector<ProductInfo> products)> answer);

    void AddObserver(TransactionObserver* observer);
    void RemoveObserver(TransactionObserver* observer);

    // False, without any report, for an identifier outside the catalogue.
    bool AddPayment(const std::string& productIdentifier);
    // A payment started in the platform store itself; accepted like one of the game's.
    bool AddStorePayment(const std::string& productIdentifier) { return AddPayment(productIdentifier); }
    void RestoreCompletedTransactions();
    void FinishTransaction(const std::string& transactionIdentifier);
    // The transactions not finished yet, this run's and earlier runs'.
    const std::vector<PaymentTransaction>& GetTransactions() const { return unfinished_; }

    // Scripting: outcomes of the next payments, in order (purchased when none is left), failures of
    // the next products requests and of the next restore, the answer delay.
    void ScriptOutcome(Outcome outcome) { outcomes_.push_back(outcome); }
    void FailNextProductRequests(int count) { failingRequests_ = count; }
    void FailNextRestore() { failingRestore_ = true; }
    void SetDelay(double delay) { delay_ = delay; }
    // Ends a deferred payment of the product as purchased or failed.
    bool ResolveDeferred(const std::string& productIdentifier, bool approved);

    // Products bought (receipts) and the products a restore returns.
    std::vector<std::string> GetOwnedIdentifiers() const;

private:
    struct Receipt
    {
        std::string transactionIdentifier;
        std::string productIdentifier;
    };

    const ProductInfo* FindProduct(std::string_view identifier) const;
    void Report(std::vector<PaymentTransaction> transactions);
    void Complete(PaymentTransaction transaction);
    void Keep(const PaymentTransaction& transaction);
    void Later(std::function<void()> task);
    bool HasReceipt(std::string_view transactionIdentifier) const;
    void SaveReceipts() const;
    void SaveUnfinished() const;
    void Load();

    std::vector<ProductInfo> catalogue_;
    std::filesystem::path folder_;
    std::shared_ptr<MainQueue> mainQueue_;
    double delay_;
    std::vector<TransactionObserver*> observers_;
    std::vector<PaymentTransaction> unfinished_;
    std::vector<Receipt> receipts_;
    std::deque<Outcome> outcomes_;
    std::function<void(const std::string&)> log_;
    int failingRequests_ = 0;
    bool failingRestore_ = false;
    // Cleared when the queue goes, so tasks still posted do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A fresh transaction identifier (a random UUID).
std::string NewTransactionIdentifier();

// The two files' formats, for the queue and its fuzz targets: a header line, then one tab-separated
// line per transaction with its checksum, then a line with their count. Files of the first version
// (records without checksums, no count) are read too.
struct TransactionsRead
{
    // The whole records, each transaction identifier once (the first).
    std::vector<PaymentTransaction> transactions;
    // What was not as written (skipped lines, a cut-short end, CR LF ends, a repeated header...).
    std::vector<std::string> problems;
};
TransactionsRead ReadTransactions(std::string_view text);
// Null when the text is damaged anywhere.
std::optional<std::vector<PaymentTransaction>> ParseTransactions(std::string_view text);
std::string WriteTransactions(const std::vector<PaymentTransaction>& transactions);

// The catalogue from the bundle's dictionaries: product name to identifier, identifier to kind
// ("Consumable", "NonConsumable", "Subscription") and identifier to price in US dollars. Entries
// without a price are left out; an unknown kind reads as consumable.
std::vector<ProductInfo> CatalogueFromConfiguration(const std::map<std::string, std::string>& identifiers,
                                                    const std::map<std::string, std::string>& kinds,
                                                    const std::map<std::string, double>& prices);

} // namespace platform::storekit
