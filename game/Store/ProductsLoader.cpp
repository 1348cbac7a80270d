/*
 * Keeps asking for the products list until it is loaded. The timer and the return to the
 * foreground both lead to Retry, and Stop, reached from a load report, from Retry or from the
 * destructor, ends all of it.
 */
#include "game/Store/ProductsLoader.h"

#include <utility>

#include "framework/System/IScheduler.h"

namespace Velmora::Store
{

ProductsLoader::ProductsLoader(const std::shared_ptr<QethGames::System::IScheduler>& scheduler,
                               float interval, std::shared_ptr<QethGames::System::IApplication> application,
                               std::shared_ptr<BillingLib::Store::IProductsList> products)
    : products_(std::move(products)), application_(std::move(application))
{
    // A list that is already loaded leaves nothing registered, so IsWaiting is false from the
    // start.
    if (products_ == nullptr || products_->IsLoaded())
        return;
    if (scheduler != nullptr)
        timer_ = scheduler->Repeat(interval, [this](float) { Retry(); });
    products_->AddHandler(this);
    productsRegistered_ = true;
    if (application_ != nullptr)
    {
        application_->AddHandler(this);
        applicationRegistered_ = true;
    }
    // Requested last: if the load reports at once, Stop finds the timer and both registrations in
    // place and can undo them.
    products_->Load(nullptr);
}

ProductsLoader::~ProductsLoader()
{
    Stop();
}

void ProductsLoader::Retry()
{
    if (products_ == nullptr)
        return;
    if (products_->IsLoaded())
        Stop();
    else
        products_->Load(nullptr);
}

// The flags make repeated calls harmless and limit removal to what was registered.
void ProductsLoader::Stop()
{
    if (applicationRegistered_)
        application_->RemoveHandler(this);
    applicationRegistered_ = false;
    if (productsRegistered_)
        products_->RemoveHandler(this);
    productsRegistered_ = false;
    timer_.reset();
}

} // namespace Velmora::Store
