#include "game/Store/Decorators.h"

#include <utility>

#include "game/Store/Store.h"

namespace Velmora::Store
{

void PurchaseProcessorDecorator::Purchase(const BillingLib::Store::Product& product,
                                          const std::function<void()>& completion)
{
    if (processor_ != nullptr)
        processor_->Purchase(product, completion);
    else if (completion)
        completion();
}

void PurchaseProcessorDecorator::Restore(const std::function<void()>& completion)
{
    if (processor_ != nullptr)
        processor_->Restore(completion);
    else if (completion)
        completion();
}

void PurchaseProcessorDecorator::HandleUnfinishedTransactions()
{
    if (processor_ != nullptr)
        processor_->HandleUnfinishedTransactions();
}

void PurchaseProcessorDecorator::Finish(const BillingLib::Store::Transaction& transaction)
{
    if (processor_ != nullptr)
        processor_->Finish(transaction);
}

void PurchaseProcessorDecorator::AddHandler(BillingLib::Store::IPurchaseHandler* handler)
{
    if (processor_ != nullptr)
        processor_->AddHandler(handler);
}

void PurchaseProcessorDecorator::RemoveHandler(BillingLib::Store::IPurchaseHandler* handler)
{
    if (processor_ != nullptr)
        processor_->RemoveHandler(handler);
}

PurchaseProcessorQueueRemoveDecorator::PurchaseProcessorQueueRemoveDecorator(
    std::shared_ptr<Queue> queue, std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor)
    : PurchaseProcessorDecorator(std::move(processor)), queue_(std::move(queue))
{
    if (processor_ != nullptr)
        processor_->AddHandler(this);
}

PurchaseProcessorQueueRemoveDecorator::~PurchaseProcessorQueueRemoveDecorator()
{
    if (processor_ != nullptr)
        processor_->RemoveHandler(this);
}

void PurchaseProcessorQueueRemoveDecorator::Finish(const BillingLib::Store::Transaction& transaction)
{
    PurchaseProcessorDecorator::Finish(transaction);
    if (queue_ != nullptr)
        queue_->Remove(transaction.product);
}

void PurchaseProcessorQueueRemoveDecorator::OnUpdated(const BillingLib::Store::Transaction& transaction)
{
    using State = BillingLib::Store::Transaction::State;
    if (queue_ == nullptr || (transaction.state != State::Restored && transaction.state != State::Purchased))
        return;
    if (const std::shared_ptr<Transaction> record = queue_->Find(transaction.product))
        record->identifier = transaction.identifier;
}

void PurchaseProcessorQueueAddDecorator::Purchase(const BillingLib::Store::Product& product,
                                                  const std::function<void()>& completion)
{
    // A refused purchase completes at once; platform answers never arrive within the call, so the
    // record is queued only for a purchase that was accepted.
    auto ended = std::make_shared<bool>(false);
    PurchaseProcessorDecorator::Purchase(product,
                                         [ended, completion]
                                         {
                                             *ended = true;
                                             if (completion)
                                                 completion();
                                         });
    if (!*ended && queue_ != nullptr)
        queue_->Add(std::make_shared<Transaction>(gameId_, product));
}

} // namespace Velmora::Store
