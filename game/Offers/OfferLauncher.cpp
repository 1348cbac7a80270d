/*
 * Starts offers when something the player does changes a condition. A source such as the jobs, the
 * bonus days or the purchase chain calls its value object, which notifies; a ChangeHandler per
 * offer then calls TryLaunch with the offer's name. The handlers do not read the condition, and
 * TryLaunch decides from the offer's own record and the time alone.
 */
#include "game/Offers/OfferLauncher.h"

#include <algorithm>
#include <utility>

#include "game/FullVersion/StoreContext.h"
#include "game/Game/IPremium.h"
#include "game/Game/JobItem.h"
#include "game/Offers/Predicate.h"
#include "game/Store/Store.h"

namespace Velmora::FullVersion
{

namespace
{

// A pulse: true only while the handlers are told.
template <class Dispatch> void Pulse(bool& flag, Dispatch&& notify)
{
    // The order makes the pulse: a handler that reads the value during the call sees true, one
    // that reads it later sees false.
    flag = true;
    notify();
    flag = false;
}

// Calls the function on every change of the value, without reading it.
class ChangeHandler : public QethGames::Utils::IValueHandler
{
public:
    // Subscribes by address, so the object must not move; copying is deleted and ProgressHandler
    // keeps each one in a unique_ptr.
    ChangeHandler(QethGames::Utils::Value<bool> value, std::function<void()> callback)
        : value_(std::move(value)), callback_(std::move(callback))
    {
        value_.AddHandler(this);
    }
    ~ChangeHandler() override { value_.RemoveHandler(this); }
    ChangeHandler(const ChangeHandler&) = delete;
    ChangeHandler& operator=(const ChangeHandler&) = delete;

    void OnValueChanged() override
    {
        if (callback_)
            callback_();
    }

private:
    QethGames::Utils::Value<bool> value_;
    std::function<void()> callback_;
};

// Wraps even a single condition in a Predicate, so that an offer has one value to watch.
QethGames::Utils::Value<bool> AllOf(std::initializer_list<QethGames::Utils::Value<bool>> values)
{
    auto predicate = std::make_shared<Predicate>();
    for (const QethGames::Utils::Value<bool>& value : values)
        predicate->AddAll(value);
    return QethGames::Utils::Value<bool>(predicate);
}

} // namespace

bool JobValue::Get() const
{
    // Without jobs or without a current job the answer is false.
    const Game::IJob* jobs = registration_.GetSource().get();
    const Game::JobItem* job = jobs != nullptr ? Game::GetCurrentJob(*jobs) : nullptr;
    return job != nullptr && std::find(names_.begin(), names_.end(), job->id) != names_.end();
}

void DailyBonusValue::OnStateChanged(const DailyBonusScene::Day& day)
{
    if (day.index == day_ && day.state == DailyBonusScene::DayState::Activated)
        Pulse(pulse_, [this] { Notify(); });
}

void InterstitialValue::OnFinish()
{
    // Equality limits the pulse to one: with target 2 the count runs 1, 2, 3 and only the second
    // finish pulses. The count starts at 0 with each new object.
    if (++count_ == target_)
        Pulse(pulse_, [this] { Notify(); });
}

NoAdsValue::NoAdsValue(std::shared_ptr<Store::PremiumItemsCatalog> catalog, bool expected)
    : catalog_(std::move(catalog)), expected_(expected)
{
}

bool NoAdsValue::Get() const
{
    // A missing catalogue counts as no ad removal: the result is then true for expected false and
    // false for expected true.
    return (catalog_ != nullptr && catalog_->adRemoval) == expected_;
}

void InappPurchaseValue::OnPurchased(const BillingLib::Store::Transaction& transaction)
{
    if (product_.empty() || transaction.product == product_)
        Pulse(pulse_, [this] { Notify(); });
}

PremiumValue::PremiumValue(std::shared_ptr<Store::IPremium> premium, std::string id, bool expected)
    : premium_(std::move(premium)), id_(std::move(id)), expected_(expected)
{
}

bool PremiumValue::Get() const
{
    // A missing premium counts as inactive, so it satisfies only expected false.
    return (premium_ != nullptr && premium_->IsActive(id_)) == expected_;
}

class OfferLauncher::ProgressHandler
{
public:
    // The raw launcher pointer stays valid because the launcher owns this object. The name is
    // copied, so the callback does not depend on the settings.
    ProgressHandler(OfferLauncher* launcher, const std::vector<OfferSetting>& settings)
    {
        for (const OfferSetting& setting : settings)
            handlers_.push_back(std::make_unique<ChangeHandler>(
                setting.condition, [launcher, name = setting.name] { launcher->TryLaunch(name); }));
    }

private:
    std::vector<std::unique_ptr<ChangeHandler>> handlers_;
};

OfferLauncher::OfferLauncher(const StoreContext& store, const Required<Game::IJob>& jobs,
                             std::shared_ptr<Ads::IInterstitial> interstitial,
                             std::shared_ptr<DailyBonusScene::DayList> days)
{
    using Offers::OfferName;
    using V = QethGames::Utils::Value<bool>;
    const std::shared_ptr<Store::PremiumItemsCatalog> catalog = store.GetPremiumItemsCatalog();
    const std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor = store.GetPurchaseProcessor();
    const std::shared_ptr<Store::IPremium> premium = store.GetPremium();

    auto adsShownOrOffer1Owned = std::make_shared<Predicate>();
    adsShownOrOffer1Owned->AddAny(V(std::make_shared<NoAdsValue>(catalog, false)));
    adsShownOrOffer1Owned->AddAny(V(std::make_shared<PremiumValue>(premium, "Offer1", true)));

    // NoAdsValue and PremiumValue never notify, so they only qualify a change that comes from
    // elsewhere: for Offer5 from the jobs, for Offer6 from a purchase.
    settings_ = {
        {OfferName::Offer1, AllOf({V(std::make_shared<InterstitialValue>(interstitial, 2))})},
        {OfferName::Offer2, AllOf({V(std::make_shared<DailyBonusValue>(days, 1))})},
        {OfferName::Offer3, AllOf({V(std::make_shared<DailyBonusValue>(days, 2))})},
        {OfferName::Offer4,
         AllOf({V(std::make_shared<JobValue>(
             jobs, std::vector<std::string>{"Job3.4", "Job4.2", "Job6.1", "AdditionalJob5.1"}))})},
        {OfferName::Offer5, AllOf({V(std::make_shared<JobValue>(jobs, std::vector<std::string>{"Job3.1"})),
                                   V(std::make_shared<NoAdsValue>(catalog, true))})},
        {OfferName::Offer6, AllOf({V(std::make_shared<InappPurchaseValue>(processor, std::string())),
                                   V(adsShownOrOffer1Owned)})},
    };
    // Comes after the settings are complete, because the handlers subscribe to the conditions
    // found there.
    progress_ = std::make_unique<ProgressHandler>(this, settings_);
}

OfferLauncher::~OfferLauncher() = default;

void OfferLauncher::TryLaunch(Offers::OfferName name) const
{
    const std::shared_ptr<Offers::Context> context = context_.lock();
    if (context == nullptr)
        return;
    Offers::OffersManager& offers = *context->GetOffersManager();
    const Offers::TimeManager& time = *context->GetTimeManager();
    const std::shared_ptr<const Offers::Offer> offer = offers.Find(name);
    if (offer == nullptr || offers.IsClosed(name))
        return;
    // Only an end that lies in the past lets the offer start, so a repeated change does not
    // prolong a running one. With the end at 1000, nothing happens at 1000 (difference 0), while
    // at 1001 the difference is -1 and the offer starts anew from 1001.
    if (time.GetEndTime(offer->duration, offers.GetTime(name)) - time.Now() < 0.0)
        offers.MakeActive(name, time.Now());
}

} // namespace Velmora::FullVersion
