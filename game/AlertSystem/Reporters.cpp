/*
 * Turns changes in the game into alerts on the shared queue. Each reporter hides an Impl that
 * registers itself as a handler with its source and reports from the callback; the items reporter
 * also checks the job once a month. The welfare and wish reporters remember what they have
 * announced, while the death and items reporters keep no such memory and leave repeats to the
 * queue. All of that memory lasts only as long as the reporter.
 */
#include "game/AlertSystem/Reporters.h"

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Events/Events.h"
#include "game/Game/Expenses.h"
#include "game/Game/FireDetector.h"
#include "game/Game/IWelfare.h"
#include "game/Game/WelfareComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace Velmora::AlertSystem
{

// ---- Bands ----------------------------------------------------------------------------------------------

WelfareBands::WelfareBands(std::vector<double> thresholds)
{
    // A NaN would break the ordering that the sort and the later search rely on, and an infinite
    // threshold could not mark off a useful band.
    thresholds.erase(std::remove_if(thresholds.begin(), thresholds.end(),
                                    [](double threshold) { return !std::isfinite(threshold); }),
                     thresholds.end());
    std::sort(thresholds.begin(), thresholds.end());
    const int count = static_cast<int>(thresholds.size());
    // The entry at zero covers values under the lowest threshold. It is also added when there are
    // no thresholds, so the table is never empty and GetBand can read its front.
    if (count == 0 || thresholds.front() > 0.0)
        table_.emplace_back(0.0, count);
    // Each higher threshold lowers the band by one. Thresholds 50, 25 and 10 give the table (0,
    // 3), (10, 2), (25, 1), (50, 0).
    for (int i = 0; i < count; ++i)
        table_.emplace_back(thresholds[static_cast<std::size_t>(i)], count - 1 - i);
}

int WelfareBands::GetBand(double value) const
{
    // Finds the first threshold above the value; the entry before it holds the band. With 50, 25
    // and 10, a value of 30 gives band 1, exactly 25 also gives 1, and 9 gives 3.
    const auto above =
        std::upper_bound(table_.begin(), table_.end(), value,
                         [](double v, const std::pair<double, int>& entry) { return v < entry.first; });
    // A value under the first entry, such as a negative one, gets the lowest entry's band.
    if (above == table_.begin())
        return table_.front().second;
    return std::prev(above)->second;
}

// ---- Welfare --------------------------------------------------------------------------------------------

class WelfareAlertReporter::Impl : public Game::IWelfareHandler
{
public:
    Impl(std::shared_ptr<Queue> queue, std::shared_ptr<Game::IWelfare> welfare,
         std::vector<double> thresholds)
        : queue_(std::move(queue)), bands_(std::move(thresholds)), welfare_(welfare),
          registration_(std::move(welfare), this)
    {
        // The starting bands are only recorded, so a parameter that is already low raises no alert
        // until its band changes. The type serves as the array index, so these two must have the
        // values 0 and 1.
        for (const Parameter::Type type : {Parameter::Type::Health, Parameter::Type::Happiness})
        {
            State& state = states_[static_cast<std::size_t>(type)];
            state.band = bands_.GetBand(welfare_->Get(type).value);
            for (int level = 0; level <= 3; ++level)
                state.given[level] = false;
        }
    }

    void OnParameterChanged(const Game::IWelfare& welfare, Parameter::Type type, bool) override
    {
        if (!IsValidParameterType(type))
            return;
        State& state = states_[static_cast<std::size_t>(type)];
        const int band = bands_.GetBand(welfare.Get(type).value);
        if (band == state.band)
            return;
        // Back at or above the highest threshold, the queued warning no longer holds. The given
        // marks stay: going 60, 40, 60, 40 reports at the first 40 only.
        if (band == 0)
        {
            queue_->Remove(LowWelfareAlert(type, 0));
        }
        else
        {
            // Bands count from 1 but alert levels from 0. A fall from 60 to 5 goes straight to
            // band 3 and reports level 2 alone; the bands skipped are not marked as given.
            bool& given = state.given[band - 1];
            if (!given)
            {
                given = true;
                queue_->Report(std::make_unique<LowWelfareAlert>(type, band - 1));
            }
        }
        // Stored also when nothing was reported, so the next change is compared with the current
        // band.
        state.band = band;
    }

private:
    struct State
    {
        int band = 0;
        // By level, whether its alert was ever reported. A level not filled in by the constructor
        // starts as false on first access.
        std::unordered_map<int, bool> given;
    };

    std::array<State, 2> states_;
    std::shared_ptr<Queue> queue_;
    WelfareBands bands_;
    std::shared_ptr<Game::IWelfare> welfare_;
    // Declared last, so it is destroyed first, while the members the callback uses still exist.
    HandlerRegistration<Game::IWelfare, Game::IWelfareHandler> registration_;
};

WelfareAlertReporter::WelfareAlertReporter(std::shared_ptr<Queue> queue,
                                           std::shared_ptr<Game::IWelfare> welfare,
                                           std::vector<double> thresholds)
    : impl_(std::make_unique<Impl>(std::move(queue), std::move(welfare), std::move(thresholds)))
{
}

// Defaulted here, where Impl is complete, because the unique pointer must be able to delete it;
// the same holds for the other reporters.
WelfareAlertReporter::~WelfareAlertReporter() = default;

// ---- Death ----------------------------------------------------------------------------------------------

class DeathAlertReporter::Impl : public Game::IWelfareHandler
{
public:
    Impl(std::shared_ptr<Queue> queue, std::shared_ptr<Game::IWelfare> welfare,
         std::shared_ptr<Game::WelfareComponent> welfareComponent)
        : welfareComponent_(std::move(welfareComponent)), queue_(std::move(queue)),
          registration_(std::move(welfare), this)
    {
    }

    void OnParameterChanged(const Game::IWelfare& welfare, Parameter::Type type, bool) override
    {
        if (!IsValidParameterType(type) || welfareComponent_ == nullptr)
            return;
        const double decrease = welfareComponent_->GetMonthlyLoss(type);
        const double value = welfare.Get(type).value;
        // At zero there is nothing left to warn of, and without this test any loss, even none,
        // would pass the comparison below.
        if (value == 0.0)
            return;
        // Equality counts, since it would leave exactly zero: a value of 10 is reported at a loss
        // of 10 or 12, but not at 9.
        if (decrease >= value)
            queue_->Report(std::make_unique<DeathAlert>(type));
    }

private:
    std::shared_ptr<Game::WelfareComponent> welfareComponent_;
    std::shared_ptr<Queue> queue_;
    HandlerRegistration<Game::IWelfare, Game::IWelfareHandler> registration_;
};

DeathAlertReporter::DeathAlertReporter(std::shared_ptr<Queue> queue, std::shared_ptr<Game::IWelfare> welfare,
                                       std::shared_ptr<Game::WelfareComponent> welfareComponent)
    : impl_(std::make_unique<Impl>(std::move(queue), std::move(welfare), std::move(welfareComponent)))
{
}

DeathAlertReporter::~DeathAlertReporter() = default;

// ---- Items ----------------------------------------------------------------------------------------------

class ItemsAlertReporter::Impl : public Game::IExpensesHandler, public Game::IFireHandler
{
public:
    // The detector is copied into its member before being moved into the registration, which
    // relies on the members' declaration order. The casts pick the handler base that each source
    // calls.
    Impl(std::shared_ptr<Queue> queue, std::shared_ptr<Game::FireDetector> fireDetector,
         std::shared_ptr<Game::Expenses> expenses)
        : queue_(std::move(queue)), fireDetector_(fireDetector),
          fireRegistration_(std::move(fireDetector), static_cast<Game::IFireHandler*>(this)),
          expensesRegistration_(std::move(expenses), static_cast<Game::IExpensesHandler*>(this))
    {
    }

    void NextMonth()
    {
        if (fireDetector_ == nullptr)
            return;
        const auto missing = fireDetector_->GetMissingCategories();
        if (missing.GetBits() == 0)
            return;
        // The second argument is what remains before the limit: with a limit of 3 and a count of 1
        // it is 2.
        queue_->Report(std::make_unique<JobLostAlert>(missing.GetBits(),
                                                      fireDetector_->GetLimit() - fireDetector_->GetCount()));
    }

    void OnFired(Game::InventoryCategorySet missing) override
    {
        // Zero, as nothing remains once the firing has happened.
        queue_->Report(std::make_unique<JobLostAlert>(missing.GetBits(), 0));
    }

    void OnRemoved(Game::Expenses&, const Game::ExpensesItem& item) override
    {
        queue_->Report(std::make_unique<ItemLostAlert>(static_cast<std::int32_t>(item.category), item.id));
    }

private:
    std::shared_ptr<Queue> queue_;
    std::shared_ptr<Game::FireDetector> fireDetector_;
    HandlerRegistration<Game::FireDetector, Game::IFireHandler> fireRegistration_;
    HandlerRegistration<Game::Expenses, Game::IExpensesHandler> expensesRegistration_;
};

ItemsAlertReporter::ItemsAlertReporter(std::shared_ptr<Queue> queue,
                                       std::shared_ptr<Game::FireDetector> fireDetector,
                                       std::shared_ptr<Game::Expenses> expenses)
    : impl_(std::make_unique<Impl>(std::move(queue), std::move(fireDetector), std::move(expenses)))
{
}

ItemsAlertReporter::~ItemsAlertReporter() = default;

void ItemsAlertReporter::NextMonth()
{
    impl_->NextMonth();
}

// ---- Wishes ---------------------------------------------------------------------------------------------

class WishAlertReporter::Impl : public QethGames::Utils::IValueHandler
{
public:
    Impl(std::shared_ptr<Queue> queue, std::shared_ptr<QethGames::Utils::IValueDispatcher> updates,
         OpenWishes openWishes)
        : queue_(std::move(queue)), openWishes_(std::move(openWishes)), updates_(std::move(updates))
    {
        // Wishes already open now are not reported here but at the first change.
        if (updates_ != nullptr)
            updates_->AddHandler(this);
    }
    // The dispatcher was given a raw pointer, so it must be withdrawn before this object goes.
    ~Impl() override
    {
        if (updates_ != nullptr)
            updates_->RemoveHandler(this);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void OnValueChanged() override
    {
        if (!openWishes_)
            return;
        for (std::string& name : openWishes_())
        {
            // The map takes a copy of the name, which leaves the original free to be moved into
            // the alert. If a and b were announced and the list is now a, b, c, only c is
            // reported.
            if (!announced_.emplace(name, true).second)
                continue;
            queue_->Report(std::make_unique<WishAlert>(std::move(name)));
        }
    }

private:
    std::shared_ptr<Queue> queue_;
    OpenWishes openWishes_;
    // Names are never erased, so a wish that closes and opens again is not announced twice.
    std::map<std::string, bool> announced_;
    std::shared_ptr<QethGames::Utils::IValueDispatcher> updates_;
};

WishAlertReporter::WishAlertReporter(std::shared_ptr<Queue> queue,
                                     std::shared_ptr<QethGames::Utils::IValueDispatcher> updates,
                                     OpenWishes openWishes)
    : impl_(std::make_unique<Impl>(std::move(queue), std::move(updates), std::move(openWishes)))
{
}

WishAlertReporter::~WishAlertReporter() = default;

// ---- Events ---------------------------------------------------------------------------------------------

class EventsAlertReporter::Impl : public Events::IEventHandler
{
public:
    explicit Impl(std::shared_ptr<Events::Spawner> spawner) : registration_(std::move(spawner), this, 0) {}
    void OnEvent(const Events::Event&) override {}

private:
    // The only state: the registration lasts exactly as long as the reporter.
    HandlerRegistration<Events::Spawner, Events::IEventHandler> registration_;
};

EventsAlertReporter::EventsAlertReporter(std::shared_ptr<Events::Spawner> spawner)
    : impl_(std::make_unique<Impl>(std::move(spawner)))
{
}

EventsAlertReporter::~EventsAlertReporter() = default;

} // namespace Velmora::AlertSystem
