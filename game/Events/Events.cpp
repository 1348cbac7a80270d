/*
 * Plans random life events for each year of age and pays their coins out on the days they fall
 * due. Trigger holds the waits between events and takes a day off the current one at each calendar
 * change. When a wait ends, Spawner has Selector pick an event by weight and hands it to its
 * handlers, among them Performer, which pays the balance. Context builds this chain from the saved
 * State and copies the remaining waits back in SaveState.
 */
#include "game/Events/Events.h"

#include "framework/Utils/Randomizer.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Events
{

// The upper bound is exclusive: age 17 gives 0 to 2 events, age 18 gives 2 to 4, and every other
// age, below 17 too, 4 to 10.
std::pair<int, int> DefaultDensity::GetRange(int age) const
{
    if (age == 17)
        return {0, 3};
    if (age == 18)
        return {2, 5};
    return {4, 11};
}

double Draw(QethGames::Utils::IRandomizer& random)
{
    const double r = random.Next();
    // The negated test also turns NaN into 0.
    if (!(r > 0.0))
        return 0.0;
    // With exactly 1, the target in Select would equal the total and no event would match.
    return std::min(r, std::nextafter(1.0, 0.0));
}

Selector::Selector(std::shared_ptr<QethGames::Utils::IRandomizer> random, std::vector<Event> events)
    : random_(std::move(random)), events_(std::move(events))
{
}

// Weights 1 and 3 with a draw of 0.5 give a total of 4 and a target of 2, which the running sum
// passes at the second event. The pointer leads into events_, so it must not outlive this
// selector.
const Event* Selector::Select() const
{
    double total = 0.0;
    for (const Event& event : events_)
        if (event.condition.Get())
            total += event.weight;
    const double r = Draw(*random_);
    if (events_.empty())
        return nullptr;
    const double target = r * total;
    double sum = 0.0;
    for (const Event& event : events_)
    {
        if (!event.condition.Get())
            continue;
        sum += event.weight;
        if (target < sum)
            return event.condition.Get() ? &event : nullptr;
    }
    return nullptr;
}

Trigger::Trigger(const State& state, std::shared_ptr<Game::LifeTime> lifeTime,
                 std::shared_ptr<IDensity> density, std::shared_ptr<QethGames::Utils::IRandomizer> random)
    : ageRegistration_(lifeTime, &ageHandler_), countdowns_(state.countdowns), random_(std::move(random)),
      density_(std::move(density))
{
    // Loaded waits go on where they stopped; otherwise the year is planned now, for age 0 when
    // there is no life time.
    if (!state.loaded)
        Schedule(lifeTime != nullptr ? lifeTime->GetAge() : 0);
}

namespace
{
constexpr int kMaxRetries = 1000;
} // namespace

// Collects distinct days from 1 to 365 in ascending order, then turns them into waits. Days 10, 50
// and 200 become 10, 40 and 150; CountDown works from the back, so the events come on days 150,
// 190 and 200.
void Trigger::Schedule(int age)
{
    countdowns_.clear();
    const auto [minimum, maximum] = density_->GetRange(age);
    const int count =
        minimum + TruncateToInt32(Draw(*random_) * static_cast<double>(std::max(maximum - minimum, 0)));
    // A year has 365 days: never plan more than that.
    const int planned = std::clamp(count, 0, 365);
    int retries = 0;
    while (static_cast<int>(countdowns_.size()) < planned)
    {
        int day = TruncateToInt32(Draw(*random_) * 365.0) + 1;
        // A source that keeps repeating itself takes the next free day instead of hanging.
        if (++retries > kMaxRetries)
            while (std::binary_search(countdowns_.begin(), countdowns_.end(), day))
                day = day % 365 + 1;
        const auto found = std::upper_bound(countdowns_.begin(), countdowns_.end(), day - 1);
        if (found == countdowns_.end() || *found != day)
        {
            countdowns_.insert(found, day);
            retries = 0;
        }
    }
    // Runs from the back so that each day is reduced by a predecessor that is still a day and not
    // yet a wait.
    for (std::size_t k = countdowns_.size(); k-- > 1;)
        countdowns_[k] -= countdowns_[k - 1];
}

// A wait of 3 returns false twice and true on the third call. The next wait starts with the call
// after that, so a day brings at most one event.
bool Trigger::CountDown()
{
    if (countdowns_.empty())
        return false;
    // A wait of 1 or less (a saved record may hold any number) is due today.
    if (countdowns_.back() > 1)
    {
        --countdowns_.back();
        return false;
    }
    countdowns_.pop_back();
    return true;
}

Spawner::Spawner(std::shared_ptr<Trigger> trigger, std::shared_ptr<Selector> selector,
                 std::shared_ptr<Game::Calendar> calendar)
    : dateRegistration_(std::move(calendar), &dateHandler_), selector_(std::move(selector)),
      trigger_(std::move(trigger))
{
}

void Spawner::NextDay()
{
    if (!trigger_->CountDown())
        return;
    const Event* event = selector_->Select();
    // The wait is already used up, so a due day on which no event qualifies is not made up later.
    if (event == nullptr)
        return;
    handlers_.Notify([event](IEventHandler* handler) { handler->OnEvent(*event); });
}

Performer::Performer(std::shared_ptr<IBalance> balance, const std::shared_ptr<Spawner>& spawner)
    : balance_(std::move(balance)), registration_(spawner, this)
{
}

void Performer::OnEvent(const Event& event)
{
    if (balance_ != nullptr)
        balance_->Add(event.effect.Get(), true, false);
}

// A missing key gives a record with loaded unset, so a year gets planned; an empty vector gives a
// loaded one, with no events left this year. One unreadable element refuses the whole record.
std::shared_ptr<State> State::Load(const kiln::ValueMap& document)
{
    auto state = std::make_shared<State>();
    if (document.find(kKey) == document.end())
        return state;
    const kiln::Value& value = Storage::Get(document, kKey);
    if ((value.getType() & kiln::Value::KindMask) != kiln::Value::Vector)
        return nullptr;
    for (const kiln::Value& element : value.asValueVector())
    {
        const std::optional<int> countdown = Storage::Read<int>(element);
        if (!countdown)
            return nullptr;
        state->countdowns.push_back(*countdown);
    }
    state->loaded = true;
    return state;
}

std::shared_ptr<State> State::LoadOrFresh(const kiln::ValueMap& document)
{
    auto state = Load(document);
    return state != nullptr ? state : std::make_shared<State>();
}

void State::Save(kiln::ValueMap& document)
{
    kiln::ValueVector values;
    values.reserve(countdowns.size());
    for (const int countdown : countdowns)
        values.emplace_back(countdown);
    document[kKey] = std::move(values);
}

Context::Context(const std::shared_ptr<SettingsContext>& settings, const std::shared_ptr<Game::Context>& game,
                 std::shared_ptr<State> state, std::shared_ptr<QethGames::Utils::IRandomizer> random)
    : state_(state != nullptr ? std::move(state) : std::make_shared<State>()),
      stateRegistration_(state_, this, 0)
{
    if (random == nullptr)
        random = std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0);
    const Settings::Events empty(Settings::Events::Lists{});
    const Settings::Events& catalogue =
        settings != nullptr && settings->events != nullptr ? *settings->events : empty;
    const ValueFactory factory(game->inventory, game->education, game->expenses, game->welfare, game->job);
    selector_ = std::make_shared<Selector>(random, CreateEvents(catalogue, factory));
    trigger_ = std::make_shared<Trigger>(*state_, game->lifeTime, std::make_shared<DefaultDensity>(), random);
    spawner_ = std::make_shared<Spawner>(trigger_, selector_, game->calendar);
    performer_ = std::make_unique<Performer>(game->balance, spawner_);
}

Context::~Context()
{
    // Runs while the trigger still exists, so the shared record holds the final waits after this
    // context is gone.
    SaveState();
    stateRegistration_.Release();
}

void Context::SaveState()
{
    state_->countdowns = trigger_->GetCountdowns();
    // Lets a trigger built later from this record go on with these waits instead of planning anew.
    state_->loaded = true;
}

} // namespace Velmora::Events
