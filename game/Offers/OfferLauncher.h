#pragma once

// When the timed offers start: one observable condition per offer over the player's job, the daily-bonus
// days, finished interstitials, purchases and the premium status; whenever a condition changes, its offer
// is started at the current time unless it is closed for good or still running. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/HandlerRegistration.h"
#include "framework/BillingLib/Billing.h"
#include "framework/Utils/Value.h"
#include "game/Ads/IInterstitial.h"
#include "game/DailyBonusScene/DayList.h"
#include "game/FullVersion/Install.h"
#include "game/Game/IJob.h"
#include "game/Offers/Offers.h"
#include "game/Utils/ValueDispatcher.h"

namespace Velmora::Store
{
class IPremium;
class PremiumItemsCatalog;
} // namespace Velmora::Store

namespace Velmora::FullVersion
{

class StoreContext;

// True while the current job is one of the names; told on every change of the jobs.
class JobValue : public Utils::ValueDispatcher, public Game::IJobHandler
{
public:
    JobValue(std::shared_ptr<Game::IJob> jobs, std::vector<std::string> names)
        : names_(std::move(names)), registration_(std::move(jobs), this)
    {
    }

    bool Get() const;
    void OnChanged(Game::IJob&) override { Notify(); }

private:
    std::vector<std::string> names_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> registration_;
};

// A pulse when the bonus day with this number (from 0) has passed.
class DailyBonusValue : public Utils::ValueDispatcher, public DailyBonusScene::IDayHandler
{
public:
    DailyBonusValue(std::shared_ptr<DailyBonusScene::DayList> days, int day)
        : day_(day), registration_(std::move(days), this)
    {
    }

    bool Get() const { return pulse_; }
    void OnStateChanged(const DailyBonusScene::Day& day) override;

private:
    int day_;
    bool pulse_ = false;
    HandlerRegistration<DailyBonusScene::DayList, DailyBonusScene::IDayHandler> registration_;
};

// A pulse at the finished interstitial that brings the count to the target: at most once.
class InterstitialValue : public Utils::ValueDispatcher, public Ads::IInterstitialHandler
{
public:
    InterstitialValue(std::shared_ptr<Ads::IInterstitial> interstitial, int target)
        : target_(target), registration_(std::move(interstitial), this)
    {
    }

    bool Get() const { return pulse_; }
    void OnFinish() override;

private:
    int count_ = 0;
    int target_;
    bool pulse_ = false;
    HandlerRegistration<Ads::IInterstitial, Ads::IInterstitialHandler> registration_;
};

// Whether the catalogue's ad-removal flag is as expected; never notifies.
class NoAdsValue : public Utils::ValueDispatcher
{
public:
    NoAdsValue(std::shared_ptr<Store::PremiumItemsCatalog> catalog, bool expected);
    bool Get() const;

private:
    std::shared_ptr<Store::PremiumItemsCatalog> catalog_;
    bool expected_;
};

// A pulse on a purchase of the product (of any product for an empty name).
class InappPurchaseValue : public Utils::ValueDispatcher, public BillingLib::Store::IPurchaseHandler
{
public:
    InappPurchaseValue(std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor, std::string product)
        : product_(std::move(product)), registration_(std::move(processor), this)
    {
    }

    bool Get() const { return pulse_; }
    void OnPurchased(const BillingLib::Store::Transaction& transaction) override;

private:
    std::string product_;
    bool pulse_ = false;
    HandlerRegistration<BillingLib::Store::IPurchaseProcessor, BillingLib::Store::IPurchaseHandler>
        registration_;
};

// Whether the premium's status of the id is as expected; never notifies.
class PremiumValue : public Utils::ValueDispatcher
{
public:
    PremiumValue(std::shared_ptr<Store::IPremium> premium, std::string id, bool expected);
    bool Get() const;

private:
    std::shared_ptr<Store::IPremium> premium_;
    std::string id_;
    bool expected_;
};

struct OfferSetting
{
    Offers::OfferName name;
    QethGames::Utils::Value<bool> condition;
};

class OfferLauncher
{
public:
    // The interstitial, the day list and the parts the store answers for may each be absent: a
    // condition over an absent source never fires.
    OfferLauncher(const StoreContext& store, const Required<Game::IJob>& jobs,
                  std::shared_ptr<Ads::IInterstitial> interstitial,
                  std::shared_ptr<DailyBonusScene::DayList> days);
    ~OfferLauncher();
    OfferLauncher(const OfferLauncher&) = delete;
    OfferLauncher& operator=(const OfferLauncher&) = delete;

    // Until set, conditions start nothing. Held weakly: the context owns the launcher.
    void SetContext(const std::shared_ptr<Offers::Context>& context) { context_ = context; }
    // Starts the offer now unless it is closed or its end has not passed yet.
    void TryLaunch(Offers::OfferName name) const;

    const std::vector<OfferSetting>& GetSettings() const { return settings_; }

private:
    class ProgressHandler;

    std::weak_ptr<Offers::Context> context_;
    std::vector<OfferSetting> settings_;
    // Last: unsubscribes first.
    std::unique_ptr<ProgressHandler> progress_;
};

} // namespace Velmora::FullVersion
