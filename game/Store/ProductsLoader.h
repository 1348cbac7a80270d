#pragma once

// Loads the products list at least once per run: at once, then on an interval and on every return to
// the foreground until a request succeeds. Main thread only.

#include <memory>

#include "framework/System/Application.h"
#include "game/Store/Billing.h"

namespace QethGames::System
{
class IScheduler;
class ITimer;
} // namespace QethGames::System

namespace Velmora::Store
{

class ProductsLoader final : public QethGames::System::IApplicationHandler,
                             public BillingLib::Store::IProductsHandler
{
public:
    ProductsLoader(const std::shared_ptr<QethGames::System::IScheduler>& scheduler, float interval,
                   std::shared_ptr<QethGames::System::IApplication> application,
                   std::shared_ptr<BillingLib::Store::IProductsList> products);
    ~ProductsLoader() override;
    ProductsLoader(const ProductsLoader&) = delete;
    ProductsLoader& operator=(const ProductsLoader&) = delete;

    void OnResumeApplication() override { Retry(); }
    void OnLoaded() override { Stop(); }

    bool IsWaiting() const { return timer_ != nullptr || productsRegistered_ || applicationRegistered_; }

private:
    void Retry();
    void Stop();

    std::unique_ptr<QethGames::System::ITimer> timer_;
    std::shared_ptr<BillingLib::Store::IProductsList> products_;
    std::shared_ptr<QethGames::System::IApplication> application_;
    bool productsRegistered_ = false;
    bool applicationRegistered_ = false;
};

} // namespace Velmora::Store
