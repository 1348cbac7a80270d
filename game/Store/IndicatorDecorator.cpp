/*
 * Wraps the completion of a purchase or restore so that the activity indicator is shown before the
 * request is forwarded and hidden, after a delay, when the completion runs.
 */
#include "game/Store/IndicatorDecorator.h"

#include "game/Scene/ActivityIndicator.h"

namespace Velmora::Store
{

std::function<void()>
PurchaseProcessorActivityIndicatorDecorator::Wrap(const std::function<void()>& completion)
{
    if (indicator_ != nullptr)
        indicator_->Show();
    // The weak pointer keeps a pending request from prolonging the indicator's life. The caller's
    // completion runs even when the indicator is gone.
    return [indicator = std::weak_ptr<Scene::ActivityIndicator>(indicator_), completion]
    {
        if (const std::shared_ptr<Scene::ActivityIndicator> shown = indicator.lock())
            shown->Hide(HideDelay);
        if (completion)
            completion();
    };
}

void PurchaseProcessorActivityIndicatorDecorator::Purchase(const BillingLib::Store::Product& product,
                                                           const std::function<void()>& completion)
{
    PurchaseProcessorDecorator::Purchase(product, Wrap(completion));
}

void PurchaseProcessorActivityIndicatorDecorator::Restore(const std::function<void()>& completion)
{
    PurchaseProcessorDecorator::Restore(Wrap(completion));
}

} // namespace Velmora::Store
