#pragma once

#include <functional>
#include <memory>

#include "game/Store/Decorators.h"

namespace Velmora::Scene
{
class ActivityIndicator;
} // namespace Velmora::Scene

namespace Velmora::Store
{

// Shows the activity indicator while a purchase or a restore runs; hides it 2 s after it ended.
class PurchaseProcessorActivityIndicatorDecorator final : public PurchaseProcessorDecorator
{
public:
    static constexpr float HideDelay = 2.0f;

    PurchaseProcessorActivityIndicatorDecorator(
        std::shared_ptr<Scene::ActivityIndicator> indicator,
        std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor)
        : PurchaseProcessorDecorator(std::move(processor)), indicator_(std::move(indicator))
    {
    }

    void Purchase(const BillingLib::Store::Product& product,
                  const std::function<void()>& completion) override;
    void Restore(const std::function<void()>& completion) override;

private:
    std::function<void()> Wrap(const std::function<void()>& completion);

    std::shared_ptr<Scene::ActivityIndicator> indicator_;
};

} // namespace Velmora::Store
