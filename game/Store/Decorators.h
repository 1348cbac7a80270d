#pragma once

// The store's purchase processor decorators: each wraps another processor and forwards what it does
// not change, so every handler lands in the platform processor's one list. Main thread only.

#include <memory>
#include <string>

#include "game/Store/Billing.h"

namespace Velmora::Store
{

class Queue;

// Forwards everything; the decorators override what they add to.
class PurchaseProcessorDecorator : public BillingLib::Store::IPurchaseProcessor
{
public:
    explicit PurchaseProcessorDecorator(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor)
        : processor_(std::move(processor))
    {
    }

    void Purchase(const BillingLib::Store::Product& product,
                  const std::function<void()>& completion) override;
    void Restore(const std::function<void()>& completion) override;
    void HandleUnfinishedTransactions() override;
    void Finish(const BillingLib::Store::Transaction& transaction) override;
    void AddHandler(BillingLib::Store::IPurchaseHandler* handler) override;
    void RemoveHandler(BillingLib::Store::IPurchaseHandler* handler) override;

protected:
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor_;
};

// Keeps the queue in step with the platform: the platform identifier onto the queued record when the
// purchase is reported, the record out of the queue once its transaction is finished.
class PurchaseProcessorQueueRemoveDecorator final : public PurchaseProcessorDecorator,
                                                    public BillingLib::Store::IPurchaseHandler
{
public:
    PurchaseProcessorQueueRemoveDecorator(std::shared_ptr<Queue> queue,
                                          std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor);
    ~PurchaseProcessorQueueRemoveDecorator() override;
    PurchaseProcessorQueueRemoveDecorator(const PurchaseProcessorQueueRemoveDecorator&) = delete;
    PurchaseProcessorQueueRemoveDecorator& operator=(const PurchaseProcessorQueueRemoveDecorator&) = delete;

    void Finish(const BillingLib::Store::Transaction& transaction) override;
    using BillingLib::Store::IPurchaseHandler::OnUpdated;
    void OnUpdated(const BillingLib::Store::Transaction& transaction) override;

private:
    std::shared_ptr<Queue> queue_;
};

// Queues a record of the purchase with the game's identifier once the processor accepted it.
class PurchaseProcessorQueueAddDecorator final : public PurchaseProcessorDecorator
{
public:
    PurchaseProcessorQueueAddDecorator(std::string gameId, std::shared_ptr<Queue> queue,
                                       std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor)
        : PurchaseProcessorDecorator(std::move(processor)), gameId_(std::move(gameId)),
          queue_(std::move(queue))
    {
    }

    void Purchase(const BillingLib::Store::Product& product,
                  const std::function<void()>& completion) override;

private:
    std::string gameId_;
    std::shared_ptr<Queue> queue_;
};

} // namespace Velmora::Store
