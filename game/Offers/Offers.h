#pragma once

// The six timed offers of a play-through: discounted products that start when something in the game
// triggers them, count down on the device calendar and end when their time is up or they are bought.
// The offer table, the manager of start times with its observers, the one-second ticker, the observer
// that ends offers once their end has passed, the saved record "OffersTimersKey" and the composition
// that the offer screens complete. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "engine/base/Value.h"
#include "framework/BillingLib/Billing.h"
#include "framework/System/Calendar.h"
#include "game/Storage/State.h"

namespace QethGames::System
{
class IScheduler;
class ITimer;
} // namespace QethGames::System

namespace Velmora::Offers
{

enum class OfferName : std::int32_t
{
    Offer1 = 0,
    Offer2 = 1,
    Offer3 = 2,
    Offer4 = 3,
    Offer5 = 4,
    Offer6 = 5,
};
inline constexpr int kOfferCount = 6;
// One past the last offer: no offer.
inline constexpr int kNoOffer = kOfferCount;
inline constexpr const char* kTimersKey = "OffersTimersKey";

// Start times: 0 never started (or a repeatable offer ended), -1 closed for good, else when it started.
inline constexpr double kNeverStarted = 0.0;
inline constexpr double kClosed = -1.0;

// The offer's product name ("Offer1" ... "Offer6"); empty for a value outside the table.
std::string_view GetName(OfferName name);
// The name of the offer's picture.
std::string_view GetItemName(OfferName name);
// The offer of a product name, byte for byte; none for any other text.
std::optional<OfferName> FindName(std::string_view productName);

struct Offer
{
    OfferName name = OfferName::Offer1;
    // The crossed-out price is the price times (1 + discount).
    double discount = 0.0;
    QethGames::System::Duration duration{};
    std::string productName;
    std::string itemName;
    bool repeatable = false;
};

class IOfferHandler
{
public:
    virtual ~IOfferHandler() = default;
    // An offer started or ended; `index` is its place among the started offers.
    virtual void OnOfferChanged(OfferName name, int index) = 0;
};

class ITimerHandler
{
public:
    virtual ~ITimerHandler() = default;
    virtual void OnTimer() = 0;
};

class IOfferStoreHandler
{
public:
    virtual ~IOfferStoreHandler() = default;
    // Products or purchases changed: prices and states are to be read again.
    virtual void OnUpdated() {}
    virtual void OnRestored() {}
    virtual void OnPurchased(const std::string& productName) { (void)productName; }
};

// How the offer screens read prices and buy.
class IOfferPerformer
{
public:
    virtual ~IOfferPerformer() = default;
    // Whether the store's products answered, so prices and purchases are available.
    virtual bool IsLoaded() const = 0;
    // The completion runs once the attempt is over; at once for a product the store does not have.
    virtual void Purchase(const std::string& productName, const std::function<void()>& completion) = 0;
    // The product's price; with a factor above 1 the value is multiplied and printed again in the
    // product's currency. Value 0 and no text for a product the store does not have.
    virtual BillingLib::Store::Price GetPrice(std::string_view productName, double factor) const = 0;
    virtual void AddHandler(IOfferStoreHandler* handler) = 0;
    virtual void RemoveHandler(IOfferStoreHandler* handler) = 0;
};

class OffersManager
{
public:
    // One start time per offer in table order; missing ones are 0, extra ones ignored.
    explicit OffersManager(const std::vector<double>& startTimes);
    OffersManager(const OffersManager&) = delete;
    OffersManager& operator=(const OffersManager&) = delete;

    int GetCount() const { return static_cast<int>(offers_.size()); }
    // Null outside the table.
    std::shared_ptr<const Offer> At(int index) const;
    std::shared_ptr<const Offer> Find(OfferName name) const;
    std::shared_ptr<const Offer> FindByProduct(std::string_view productName) const;

    double GetTime(OfferName name) const;
    // True for a name outside the table.
    bool IsClosed(OfferName name) const;
    // In table order, the offers for which now <= start + duration length.
    std::vector<std::shared_ptr<const Offer>> GetActive(double now) const;
    int CountActive(double now) const;
    // The offer's place among the offers with a start time above 0, in table order; -1 when its own
    // start time is not above 0.
    int GetStartedIndex(OfferName name) const;

    // Stores the start time; the handlers are told when it is above 0.
    void MakeActive(OfferName name, double time);
    // Stores 0 for a repeatable offer, -1 for another; the handlers are told when it had started.
    void Deactivate(OfferName name);

    void AddHandler(IOfferHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(IOfferHandler* handler) { handlers_.Remove(handler); }

private:
    void Tell(OfferName name, int index);

    HandlerList<IOfferHandler> handlers_;
    std::vector<std::shared_ptr<const Offer>> offers_;
    std::unordered_map<int, double> times_;
};

// The seconds of a duration counted from the epoch on the local clock.
double DurationLength(const QethGames::System::Duration& duration);

// A one-second ticker over the device calendar.
class TimeManager
{
public:
    // Ticks from now while the scheduler runs; without a scheduler it never ticks.
    TimeManager(std::shared_ptr<QethGames::System::ICalendar> calendar,
                std::shared_ptr<QethGames::System::IScheduler> scheduler);
    ~TimeManager();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;

    // The calendar's whole seconds; 0 without a calendar.
    double Now() const;
    // The start shifted by the duration on the local calendar; 0 for a negative start.
    double GetEndTime(const QethGames::System::Duration& duration, double start) const;
    // Whether the offer started at `start` has not yet reached its end.
    bool IsRunning(const QethGames::System::Duration& duration, double start) const;
    // The seconds left until the end, never below 0.
    double GetTimeLeft(const QethGames::System::Duration& duration, double start) const;

    void OnTick();
    void AddHandler(ITimerHandler* handler) { handlers_.Add(handler, 0); }
    void RemoveHandler(ITimerHandler* handler) { handlers_.Remove(handler); }

private:
    HandlerList<ITimerHandler> handlers_;
    std::shared_ptr<QethGames::System::ICalendar> calendar_;
    std::shared_ptr<QethGames::System::IScheduler> scheduler_;
    std::unique_ptr<QethGames::System::ITimer> timer_;
};

// Ends every started offer once its end has passed, at the first tick at or after it (also when the
// end second itself went by without a tick, as while the application was away).
class OfferDurationObserver : public ITimerHandler
{
public:
    OfferDurationObserver(std::shared_ptr<OffersManager> manager, std::shared_ptr<TimeManager> time);
    void OnTimer() override;

private:
    std::shared_ptr<OffersManager> manager_;
    std::shared_ptr<TimeManager> time_;
    // Last: released first.
    HandlerRegistration<TimeManager, ITimerHandler> registration_;
};

// The record "OffersTimersKey": one start time per offer, in table order.
class State : public Storage::IState
{
public:
    State() : timers(kOfferCount, kNeverStarted) {}
    // The value under "OffersTimersKey" of the game's dictionary: a list of numbers, the first six used;
    // an entry that is no usable time reads as 0, any other kind of value leaves every time at 0.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& document);

    void Save(kiln::ValueMap& document) override;

    std::vector<double> timers;
};

// What the offer screens read of the offers: the performer and the store state of a product.
class IOffersContext
{
public:
    virtual ~IOffersContext() = default;
    virtual std::shared_ptr<IOfferPerformer> GetPerformer() const = 0;
    // "Loading", "Available", "Purchased" or "Locked"; empty for a product the store does not know.
    virtual std::string GetStateName(const std::string& productName) const = 0;
};

// The offers model of one play-through, completed by the game's offers composition. The record is
// written from the live start times before every save.
class Context : public IOffersContext, public Storage::IStateHandler
{
public:
    Context(std::shared_ptr<QethGames::System::ICalendar> calendar,
            std::shared_ptr<QethGames::System::IScheduler> scheduler, std::shared_ptr<State> state);
    ~Context() override;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    void SaveState() override;

    const std::shared_ptr<OffersManager>& GetOffersManager() const { return offersManager_; }
    const std::shared_ptr<TimeManager>& GetTimeManager() const { return timeManager_; }

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<OffersManager> offersManager_;
    std::shared_ptr<TimeManager> timeManager_;
    std::shared_ptr<OfferDurationObserver> durationObserver_;
    // Last: released first.
    HandlerRegistration<State, Storage::IStateHandler> registration_;
};

} // namespace Velmora::Offers
