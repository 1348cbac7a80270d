/*
 * Keeps one start time per offer of a fixed table and works out from it which offers run, when
 * they end and what is saved. Context wires the parts: the loaded State seeds OffersManager,
 * TimeManager ticks once a second, and on a tick OfferDurationObserver deactivates the started
 * offers whose end has passed. The start time is the offer's whole progress, so MakeActive and
 * Deactivate only rewrite that number and tell the handlers. SaveState copies the live times back
 * into State, which until then still holds the older ones.
 */
#include "game/Offers/Offers.h"

#include <cmath>
#include <utility>

#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "game/Storage/Storage.h"

namespace Velmora::Offers
{

namespace
{

using QethGames::System::Duration;
using QethGames::System::MakeDuration;

struct Row
{
    // Both views point at string literals in the static table, so they stay valid for the whole
    // run.
    std::string_view name;
    std::string_view itemName;
    double discount;
    Duration duration;
    bool repeatable;
};

// Row order is a contract: a row's index is the OfferName value and also the position in the saved
// list. Moving a row would hand its saved start time to another offer.
const std::array<Row, kOfferCount>& Table()
{
    using F = QethGames::System::DateTimeField;
    // Built once, on the first call, so MakeDuration does not run during static initialisation.
    static const std::array<Row, kOfferCount> table{{
        {"Offer1", "Offer_Ads", 0.25, MakeDuration(F::Hour, 1), false},
        {"Offer2", "StoreCoinsKit3", 0.65, MakeDuration(F::Hour, 3), false},
        {"Offer3", "StoreOfferWinnerKit", 0.35, MakeDuration(F::Hour, 6), false},
        {"Offer4", "Offer_Money", 0.5, MakeDuration(F::Hour, 1), true},
        {"Offer5", "Offer_Alps", 0.5, MakeDuration(F::Minute, 30), false},
        {"Offer6", "Offer6", 0.25, MakeDuration(F::Hour, 1), false},
    }};
    return table;
}

// Guards the table against values cast from elsewhere: kNoOffer is 6, which is not below
// kOfferCount, and gives -1.
int IndexOf(OfferName name)
{
    const int index = static_cast<int>(name);
    return index >= 0 && index < kOfferCount ? index : -1;
}

// Start times beyond this (the year 5138) cannot be shifted on the calendar.
constexpr double kLatestStart = 1.0e11;

// A saved start time as the model keeps it: whole seconds, -1, or 0 for anything unusable.
double SanitizeTime(double time)
{
    // Tested first because each comparison with NaN is false, so NaN would pass the tests below
    // and be stored. Negative infinity also ends here and reads as 0, not as closed.
    if (!std::isfinite(time))
        return kNeverStarted;
    // Folding every negative into exactly -1 lets IsClosed compare with ==.
    if (time < 0.0)
        return kClosed;
    if (time >= kLatestStart)
        return kNeverStarted;
    // 1700.9 becomes 1700; anything below 1, such as 0.4, becomes 0 and so counts as never
    // started.
    return std::floor(time);
}

} // namespace

std::string_view GetName(OfferName name)
{
    const int index = IndexOf(name);
    return index >= 0 ? Table()[static_cast<std::size_t>(index)].name : std::string_view();
}

std::string_view GetItemName(OfferName name)
{
    const int index = IndexOf(name);
    return index >= 0 ? Table()[static_cast<std::size_t>(index)].itemName : std::string_view();
}

// The reverse of IndexOf: "Offer3" matches at i = 2, which casts to OfferName::Offer3.
std::optional<OfferName> FindName(std::string_view productName)
{
    for (std::size_t i = 0; i < Table().size(); ++i)
        if (Table()[i].name == productName)
            return static_cast<OfferName>(i);
    return std::nullopt;
}

OffersManager::OffersManager(const std::vector<double>& startTimes)
{
    offers_.reserve(Table().size());
    for (std::size_t i = 0; i < Table().size(); ++i)
    {
        const Row& row = Table()[i];
        auto offer = std::make_shared<Offer>();
        offer->name = static_cast<OfferName>(i);
        offer->discount = row.discount;
        offer->duration = row.duration;
        offer->productName = std::string(row.name);
        offer->itemName = std::string(row.itemName);
        offer->repeatable = row.repeatable;
        offers_.push_back(std::move(offer));
        // Every offer gets an entry here, even when the saved list is short: with four saved
        // times, the last two offers start at 0.
        times_[static_cast<int>(i)] = i < startTimes.size() ? SanitizeTime(startTimes[i]) : kNeverStarted;
    }
}

std::shared_ptr<const Offer> OffersManager::At(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return offers_[static_cast<std::size_t>(index)];
}

std::shared_ptr<const Offer> OffersManager::Find(OfferName name) const
{
    // A name outside the table becomes -1, which At turns into null.
    return At(IndexOf(name));
}

std::shared_ptr<const Offer> OffersManager::FindByProduct(std::string_view productName) const
{
    for (const std::shared_ptr<const Offer>& offer : offers_)
        if (offer->productName == productName)
            return offer;
    return nullptr;
}

double OffersManager::GetTime(OfferName name) const
{
    const auto found = times_.find(static_cast<int>(name));
    return found != times_.end() ? found->second : kNeverStarted;
}

bool OffersManager::IsClosed(OfferName name) const
{
    // The unknown name needs its own test, as GetTime answers 0 for it and not kClosed.
    return Find(name) == nullptr || GetTime(name) == kClosed;
}

std::vector<std::shared_ptr<const Offer>> OffersManager::GetActive(double now) const
{
    std::vector<std::shared_ptr<const Offer>> active;
    for (const std::shared_ptr<const Offer>& offer : offers_)
    {
        const double start = GetTime(offer->name);
        // The end second is included: a start of 1000 with a length of 3600 is active at 4600 and
        // no longer at 4601. The test on start keeps out 0 and -1, which are markers and not
        // times.
        if (start > 0.0 && now <= start + DurationLength(offer->duration))
            active.push_back(offer);
    }
    return active;
}

int OffersManager::CountActive(double now) const
{
    return static_cast<int>(GetActive(now).size());
}

// With offers 1, 3 and 4 started, Offer4 gives 2 and Offer2 gives -1. The current time plays no
// part, so an offer past its end still counts until it is deactivated.
int OffersManager::GetStartedIndex(OfferName name) const
{
    int count = 0;
    for (const std::shared_ptr<const Offer>& offer : offers_)
    {
        if (GetTime(offer->name) <= 0.0)
            continue;
        if (offer->name == name)
            return count;
        ++count;
    }
    return -1;
}

void OffersManager::MakeActive(OfferName name, double time)
{
    if (Find(name) == nullptr)
        return;
    // The earlier value is not looked at, so this restarts a running offer and reopens a closed
    // one. A caller that must respect a closed offer has to ask IsClosed first.
    times_[static_cast<int>(name)] = SanitizeTime(time);
    // Taken after the store, so that the place includes this offer; a time that was stored as 0 or
    // -1 gives -1 and nobody is told.
    const int index = GetStartedIndex(name);
    if (index >= 0)
        Tell(name, index);
}

void OffersManager::Deactivate(OfferName name)
{
    const std::shared_ptr<const Offer> offer = Find(name);
    if (offer == nullptr)
        return;
    // Taken before the store: afterwards the offer no longer counts as started and its place would
    // be lost.
    const int index = GetStartedIndex(name);
    // This also closes a non-repeatable offer that never started, without telling the handlers.
    times_[static_cast<int>(name)] = offer->repeatable ? kNeverStarted : kClosed;
    if (index >= 0)
        Tell(name, index);
}

void OffersManager::Tell(OfferName name, int index)
{
    handlers_.Notify([name, index](IOfferHandler* handler) { handler->OnOfferChanged(name, index); });
}

double DurationLength(const QethGames::System::Duration& duration)
{
    return static_cast<double>(QethGames::System::DurationToSeconds(duration));
}

TimeManager::TimeManager(std::shared_ptr<QethGames::System::ICalendar> calendar,
                         std::shared_ptr<QethGames::System::IScheduler> scheduler)
    : calendar_(std::move(calendar)), scheduler_(std::move(scheduler))
{
    if (scheduler_ != nullptr)
        timer_ = scheduler_->Repeat(1.0f, [this](float) { OnTick(); });
}

TimeManager::~TimeManager()
{
    // The timer's callback holds a bare pointer to this object, so it is stopped before the object
    // goes.
    if (timer_ != nullptr)
        timer_->Stop();
}

double TimeManager::Now() const
{
    return calendar_ != nullptr ? static_cast<double>(calendar_->Now()) : 0.0;
}

double TimeManager::GetEndTime(const QethGames::System::Duration& duration, double start) const
{
    // Rejects what the cast to long long cannot take, NaN and infinity, along with starts too late
    // to shift. A start of 0 passes and is shifted from the epoch, so callers test for 0
    // themselves.
    if (start < 0.0 || calendar_ == nullptr || !std::isfinite(start) || start >= kLatestStart)
        return 0.0;
    const QethGames::System::DateTime begin = calendar_->GetDateTime(static_cast<long long>(start), true);
    return static_cast<double>(calendar_->Add(begin, duration).seconds);
}

bool TimeManager::IsRunning(const QethGames::System::Duration& duration, double start) const
{
    // The end second still counts as running, because a difference of exactly 0 passes.
    return start >= 0.0 && Now() - GetEndTime(duration, start) <= 0.0;
}

double TimeManager::GetTimeLeft(const QethGames::System::Duration& duration, double start) const
{
    // Without this test a start of 0 would be measured as if the offer had begun at the epoch.
    if (start <= 0.0)
        return 0.0;
    const double left = GetEndTime(duration, start) - Now();
    return left > 0.0 ? left : 0.0;
}

void TimeManager::OnTick()
{
    handlers_.Notify([](ITimerHandler* handler) { handler->OnTimer(); });
}

// The registration takes the member time_, since the parameter of the same role is empty after the
// move; this relies on time_ being declared before registration_.
OfferDurationObserver::OfferDurationObserver(std::shared_ptr<OffersManager> manager,
                                             std::shared_ptr<TimeManager> time)
    : manager_(std::move(manager)), time_(std::move(time)), registration_(time_, this)
{
}

void OfferDurationObserver::OnTimer()
{
    if (manager_ == nullptr || time_ == nullptr)
        return;
    // Deactivate changes start times but not the list of offers, so walking by index stays valid
    // and At cannot return null here.
    for (int i = 0; i < manager_->GetCount(); ++i)
    {
        const std::shared_ptr<const Offer> offer = manager_->At(i);
        const double start = manager_->GetTime(offer->name);
        // Only started offers end; a never-started one would otherwise be closed.
        if (start > 0.0 && time_->GetEndTime(offer->duration, start) - time_->Now() <= 0.0)
            manager_->Deactivate(offer->name);
    }
}

std::shared_ptr<State> State::Load(const kiln::ValueMap& document)
{
    auto state = std::make_shared<State>();
    const auto found = document.find(kTimersKey);
    if (found == document.end() || (found->second.getType() & kiln::Value::KindMask) != kiln::Value::Vector)
        return state;
    const kiln::ValueVector& saved = found->second.asValueVector();
    // Bounded by both lists. An unreadable entry leaves its own slot at 0 and the later ones keep
    // their positions, so each time stays with its offer.
    for (std::size_t i = 0; i < saved.size() && i < state->timers.size(); ++i)
        if (const std::optional<double> time = Storage::ReadDouble(saved[i]))
            state->timers[i] = SanitizeTime(*time);
    return state;
}

// Writes the markers 0 and -1 like any other time, which is how a closed offer stays closed after
// a reload.
void State::Save(kiln::ValueMap& document)
{
    kiln::ValueVector saved;
    saved.reserve(timers.size());
    for (const double time : timers)
        saved.emplace_back(time);
    document[kTimersKey] = kiln::Value(std::move(saved));
}

// A missing state is replaced by a fresh one, so state_ is never null afterwards. The initialisers
// build on each other: the manager reads state_->timers, and the observer needs both the manager
// and the time manager.
Context::Context(std::shared_ptr<QethGames::System::ICalendar> calendar,
                 std::shared_ptr<QethGames::System::IScheduler> scheduler, std::shared_ptr<State> state)
    : state_(state != nullptr ? std::move(state) : std::make_shared<State>()),
      offersManager_(std::make_shared<OffersManager>(state_->timers)),
      timeManager_(std::make_shared<TimeManager>(std::move(calendar), std::move(scheduler))),
      durationObserver_(std::make_shared<OfferDurationObserver>(offersManager_, timeManager_)),
      registration_(state_, this)
{
}

Context::~Context() = default;

void Context::SaveState()
{
    // The list is public and may have any length, so it is brought back to six entries before
    // being written by index.
    state_->timers.assign(static_cast<std::size_t>(kOfferCount), kNeverStarted);
    for (int i = 0; i < offersManager_->GetCount(); ++i)
        state_->timers[static_cast<std::size_t>(i)] = offersManager_->GetTime(offersManager_->At(i)->name);
}

} // namespace Velmora::Offers
