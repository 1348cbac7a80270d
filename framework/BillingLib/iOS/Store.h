#pragma once

// The billing interfaces over the platform's payment queue: a products list with printed prices and a
// purchase processor turning the queue's updates into reports. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/HandlerList.h"
#include "framework/BillingLib/Billing.h"
#include "platform/storekit/PaymentQueue.h"

namespace BillingLib::Store::iOS
{

// Prints a value as a currency amount of a locale ("$4.99" in "en_US"); falls back to the value with
// two decimals and the currency code when the locale or the currency is not known.
class PriceFormatter
{
public:
    explicit PriceFormatter(std::string localeIdentifier) : locale(std::move(localeIdentifier)) {}
    std::string Print(double value, std::string_view currency) const;

    std::string locale;
};

class ProductsList final : public IProductsList
{
public:
    ProductsList(std::shared_ptr<Configuration> configuration,
                 std::shared_ptr<platform::storekit::PaymentQueue> queue);
    ~ProductsList() override;
    ProductsList(const ProductsList&) = delete;
    ProductsList& operator=(const ProductsList&) = delete;

    int GetCount() const override;
    const Product& Get(int index) const override;
    bool IsLoaded() const override { return loaded_; }
    void Load(std::function<void()> completion) override;
    void AddHandler(IProductsHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IProductsHandler* handler) override { handlers_.Remove(handler); }

private:
    void OnAnswer(bool success, std::vector<platform::storekit::ProductInfo> products);

    std::shared_ptr<Configuration> configuration_;
    std::shared_ptr<platform::storekit::PaymentQueue> queue_;
    Velmora::HandlerList<IProductsHandler> handlers_;
    std::vector<Product> products_;
    std::function<void()> completion_;
    bool loading_ = false;
    bool loaded_ = false;
    // An answer that arrives after the list is gone finds it expired.
    std::shared_ptr<ProductsList*> self_;
};

class PurchaseProcessor final : public IPurchaseProcessor, private platform::storekit::TransactionObserver
{
public:
    // A purchase whose payment is not completed by then (a deferred one, an answer that never comes)
    // stops holding the processor after this many seconds.
    static constexpr double PurchaseTimeout = 60.0;

    PurchaseProcessor(std::shared_ptr<Configuration> configuration,
                      std::shared_ptr<platform::storekit::PaymentQueue> queue,
                      std::shared_ptr<platform::storekit::MainQueue> mainQueue);
    ~PurchaseProcessor() override;
    PurchaseProcessor(const PurchaseProcessor&) = delete;
    PurchaseProcessor& operator=(const PurchaseProcessor&) = delete;

    void Purchase(const Product& product, const std::function<void()>& completion) override;
    void Restore(const std::function<void()>& completion) override;
    void HandleUnfinishedTransactions() override;
    void Finish(const Transaction& transaction) override;
    void AddHandler(IPurchaseHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(IPurchaseHandler* handler) override { handlers_.Remove(handler); }

    // Whether a purchase or a restore runs.
    bool IsBusy() const { return task_ != nullptr; }

private:
    struct Task
    {
        bool restore = false;
        std::string productIdentifier;
        std::function<void()> completion;
        std::uint64_t serial = 0;
    };

    void
    OnUpdatedTransactions(const std::vector<platform::storekit::PaymentTransaction>& transactions) override;
    void OnRestoreFinished() override;
    Transactions MakeReports(const std::vector<platform::storekit::PaymentTransaction>& transactions);
    void EndTask();
    std::string NewLocalIdentifier();

    std::shared_ptr<Configuration> configuration_;
    std::shared_ptr<platform::storekit::PaymentQueue> queue_;
    std::shared_ptr<platform::storekit::MainQueue> mainQueue_;
    Velmora::HandlerList<IPurchaseHandler> handlers_;
    std::unique_ptr<Task> task_;
    std::uint64_t serial_ = 0;
    // The platform transaction of every report not finished yet, by local identifier.
    std::map<std::string, std::string> platformTransactions_;
    // The system's entropy source (getrandom on Linux): identifiers nobody can predict.
    std::random_device random_;
    std::shared_ptr<PurchaseProcessor*> self_;
};

} // namespace BillingLib::Store::iOS
