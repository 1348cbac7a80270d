/*
 * Turns the achievement tables into a list of goals, tests them when something in the game could
 * have met them, and pays and records those that are met. CreateItems gives each item a trigger
 * number and a live condition. Events reach Library::Check with a trigger, and Finish tells the
 * handlers, among them the GameComponent's Impl, which adds the reward to the balance. The balance
 * decorator counts mini-game winnings in statistics that the conditions can share. Context sets
 * this up from a State and copies progress back in SaveState, so the State lags behind until that
 * runs.
 */
#include "game/Achievements/Achievements.h"

#include "game/Game/Context.h"
#include "game/Game/IEducation.h"
#include "game/Game/IInventory.h"
#include "game/Game/IJob.h"
#include "game/Game/PropertyManager.h"
#include "game/Game/RequireModel.h"
#include "game/Quantities/MakeValue.h"
#include "game/Settings/Achievements.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"

#include <algorithm>
#include <limits>

namespace Velmora::Achievements
{

using QethGames::Utils::Value;

namespace
{

// The type word carries more than the kind, so it is masked before the comparison.
bool IsKind(const kiln::Value& value, kiln::Value::Kind kind)
{
    return (value.getType() & kiln::Value::KindMask) == kind;
}

} // namespace

// Categories without an event of their own fall to the month trigger, so their items are tested
// when NextMonth runs. Numbers outside the enum land there too.
int GetTrigger(int category)
{
    switch (static_cast<PropertyCategory>(category))
    {
    case PropertyCategory::Transport:
        return kTransportTrigger;
    case PropertyCategory::Education:
        return kEducationTrigger;
    case PropertyCategory::Job:
        return kJobTrigger;
    default:
        return kMonthTrigger;
    }
}

// Entry k belongs to game k. ReadRecord, the winnings condition and the decorator index by game
// number and rely on this order.
MiniGamesStatistics MakeStatistics()
{
    MiniGamesStatistics statistics;
    for (int game = 0; game < kMiniGameCount; ++game)
        statistics[static_cast<std::size_t>(game)] = {static_cast<MiniGame>(game), Coins(0)};
    return statistics;
}

// Check searches by bisection and needs the items sorted by trigger; the stable sort keeps table
// order among items with the same trigger.
Library::Library(std::vector<Item> items) : items_(std::move(items))
{
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.trigger < b.trigger; });
}

// Tests the unfinished items filed under one trigger. With triggers 1, 3, 3, 7 a call for 3 covers
// indexes 1 and 2, and a call for 5 covers none.
void Library::Check(int trigger)
{
    const auto first = std::lower_bound(items_.begin(), items_.end(), trigger,
                                        [](const Item& item, int value) { return item.trigger < value; });
    const auto last = std::upper_bound(items_.begin(), items_.end(), trigger,
                                       [](int value, const Item& item) { return value < item.trigger; });
    const auto begin = static_cast<std::size_t>(first - items_.begin());
    const auto end = static_cast<std::size_t>(last - items_.begin());
    for (std::size_t index = begin; index < end; ++index)
    {
        Item& item = items_[index];
        if (!item.finished && item.progress.Get())
            Finish(item);
    }
}

void Library::Finish(Item& item)
{
    if (item.finished)
        return;
    // Set before the handlers run, so a handler whose work leads back into Check does not finish
    // and pay the same item again.
    item.finished = true;
    handlers_.Notify([&item](IAchievementHandler* handler) { handler->OnFinished(item); });
}

// Translates game events into triggers and pays for finished items. It registers itself with the
// library, education, inventory and job, while month checks arrive through NextMonth and mini-game
// checks go straight to the library from the decorator.
class GameComponent::Impl : public Game::IEducationHandler,
                            public Game::IInventoryHandler,
                            public Game::IJobHandler,
                            public IAchievementHandler
{
public:
    Impl(std::shared_ptr<Library> library, std::shared_ptr<IBalance> balance,
         std::shared_ptr<Game::IInventory> inventory, InventoryCategory watched,
         std::shared_ptr<Game::IEducation> education, std::shared_ptr<Game::IJob> job)
        : watched_(watched), library_(std::move(library)), balance_(std::move(balance)),
          libraryRegistration_(library_, static_cast<IAchievementHandler*>(this)),
          education_(std::move(education), static_cast<Game::IEducationHandler*>(this)),
          inventory_(std::move(inventory), static_cast<Game::IInventoryHandler*>(this)),
          job_(std::move(job), static_cast<Game::IJobHandler*>(this))
    {
    }
    // Releases in the reverse of the order of registration, while all members are still alive, so
    // a call that arrives meanwhile does not meet a half-destroyed object.
    ~Impl() override
    {
        job_.Release();
        inventory_.Release();
        education_.Release();
        libraryRegistration_.Release();
    }

    void Check(int trigger) { library_->Check(trigger); }

    void OnCompleted(Game::IEducation&, const Game::EducationItem&) override { Check(kEducationTrigger); }
    void OnChanged(const Game::IInventory&, InventoryCategory category) override
    {
        if (category == watched_)
            Check(kTransportTrigger);
    }
    // This class's own OnChanged overrides would hide the one inherited from IEducationHandler;
    // the using line below keeps it visible.
    void OnChanged(Game::IJob&) override { Check(kJobTrigger); }
    using Game::IEducationHandler::OnChanged;
    // Without a balance the item still counts as finished, and no reward is paid.
    void OnFinished(Item& item) override
    {
        if (balance_ != nullptr)
            balance_->Add(item.reward, true, false);
    }

private:
    InventoryCategory watched_;
    // Must stay above libraryRegistration_: members are initialised in declaration order, and that
    // registration reads library_.
    std::shared_ptr<Library> library_;
    std::shared_ptr<IBalance> balance_;
    HandlerRegistration<Library, IAchievementHandler> libraryRegistration_;
    HandlerRegistration<Game::IEducation, Game::IEducationHandler> education_;
    HandlerRegistration<Game::IInventory, Game::IInventoryHandler> inventory_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> job_;
};

GameComponent::GameComponent(std::shared_ptr<Library> library, std::shared_ptr<IBalance> balance,
                             std::shared_ptr<Game::IInventory> inventory, InventoryCategory watched,
                             std::shared_ptr<Game::IEducation> education, std::shared_ptr<Game::IJob> job)
    : impl_(std::make_unique<Impl>(std::move(library), std::move(balance), std::move(inventory), watched,
                                   std::move(education), std::move(job)))
{
}

// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
GameComponent::~GameComponent() = default;

void GameComponent::NextMonth()
{
    impl_->Check(kMonthTrigger);
}

// The conditions made below capture copies of these shared pointers, so they outlive the factory,
// which is a local in Context's constructor. They look at the game anew whenever they are asked,
// and a null source makes them false.
ProgressFactory::ProgressFactory(std::shared_ptr<const MiniGamesStatistics> statistics,
                                 std::shared_ptr<Game::PropertyManager> properties,
                                 std::shared_ptr<Game::IJob> job)
    : statistics_(std::move(statistics)), properties_(std::move(properties)), job_(std::move(job))
{
}

Value<bool> ProgressFactory::Create(std::string_view id) const
{
    // The id is copied into a string, since the view's text may be gone by the time the condition
    // is tested.
    return Game::MakeValue<bool>([properties = properties_, text = std::string(id)]
                                 { return properties != nullptr && properties->Has(text); });
}

Value<bool> ProgressFactory::Create(PropertyCategory category, int minimum, int maximum) const
{
    return Game::MakeValue<bool>(
        [properties = properties_, category, minimum, maximum]
        {
            if (properties == nullptr)
                return false;
            const Level level = properties->Get(category);
            // Both ends are included: with 3 and 5, the levels {3, 0} and {5, 0} pass.
            return Level{minimum, 0} <= level && level <= Level{maximum, 0};
        });
}

Value<bool> ProgressFactory::Create(MiniGame game, Coins amount) const
{
    return Game::MakeValue<bool>(
        [statistics = statistics_, game, amount]
        {
            // A negative game number turns into a huge index here and fails the size test, so the
            // condition is false.
            const auto index = static_cast<std::size_t>(game);
            return statistics != nullptr && index < statistics->size() &&
                   RawCoins((*statistics)[index].second) >= RawCoins(amount);
        });
}

Value<bool> ProgressFactory::Create(Coins amount) const
{
    return Game::MakeValue<bool>(
        [job = job_, amount]
        { return job != nullptr && RawCoins(Game::GetSalary(*job)) >= RawCoins(amount); });
}

std::vector<Item> CreateItems(const Settings::Achievements& catalogue, const Settings::Library& library,
                              const ProgressFactory& factory)
{
    std::vector<Item> items;
    // A negative count cast to size_t would ask for an enormous reservation and throw, hence the
    // floor of 0.
    items.reserve(static_cast<std::size_t>(std::max(catalogue.GetCount(), 0)));
    for (const auto& row : catalogue.Parameters)
        items.push_back(Item{std::string(row.Name), GetTrigger(static_cast<int>(row.Category)),
                             Coins(row.Target), false, factory.Create(row.Category, row.First, row.Second)});
    for (const auto& row : catalogue.Items)
    {
        const auto category = library.GetCategory(row.Item);
        // An item without a category becomes -1 and, like values above 10, goes to the month
        // trigger.
        const int value = category ? static_cast<int>(*category) : -1;
        const int trigger = value >= 0 && value <= 10 ? GetTrigger(value) : kMonthTrigger;
        items.push_back(
            Item{std::string(row.Name), trigger, Coins(row.Target), false, factory.Create(row.Item)});
    }
    for (const auto& row : catalogue.CoinsRows)
        items.push_back(Item{row.Name, kJobTrigger, Coins(row.Target), false, factory.Create(row.Amount)});
    // Each mini-game has a trigger of its own, the base plus the game's number. The decorator's
    // Add computes the same sum, and the two must agree or these items are not tested after a win.
    for (const auto& list : catalogue.MiniGames)
        for (const auto& row : list.Rows)
            items.push_back(Item{row.Name, kMiniGameTrigger + static_cast<int>(list.Game), Coins(row.Target),
                                 false, factory.Create(list.Game, row.Amount)});
    return items;
}

// Starts with an entry of zero coins for each mini-game, so a record that names only some games
// leaves the others at 0.
State::State() : entries(MakeStatistics()) {}

namespace
{

// Reads the record; `strict` refuses damage, otherwise what reads is kept.
std::shared_ptr<State> ReadRecord(const kiln::ValueMap& document, bool strict)
{
    auto state = std::make_shared<State>();
    // A missing or mistyped section fails a strict read; otherwise it is skipped and the other
    // section is still read.
    const kiln::Value& finished = Storage::Get(document, State::kAchievementsKey);
    if (IsKind(finished, kiln::Value::Vector))
    {
        for (const kiln::Value& element : finished.asValueVector())
        {
            if (!IsKind(element, kiln::Value::String))
            {
                if (strict)
                    return nullptr;
                continue;
            }
            state->finished.insert(element.asString());
        }
    }
    else if (strict)
    {
        return nullptr;
    }

    const kiln::Value& statistics = Storage::Get(document, State::kStatisticsKey);
    if (IsKind(statistics, kiln::Value::Map))
    {
        for (const auto& [name, value] : statistics.asValueMap())
        {
            const std::optional<MiniGame> game = ToMiniGame(name);
            // Counts are read as 64-bit amounts, so large winnings survive.
            const std::optional<long long> coins = Storage::Read<long long>(value);
            // An unknown game name and an unreadable amount are treated alike: a strict read gives
            // up the whole record, a lenient one loses just this entry.
            if (!game || !coins)
            {
                if (strict)
                    return nullptr;
                continue;
            }
            state->entries[static_cast<std::size_t>(*game)].second = Coins(*coins);
        }
    }
    else if (strict)
    {
        return nullptr;
    }
    return state;
}

} // namespace

// Gives null if either section is missing or a single element is damaged.
std::shared_ptr<State> State::Read(const kiln::ValueMap& document)
{
    return ReadRecord(document, true);
}

// Does not give null: an empty document yields a fresh State with nothing finished and no
// winnings.
std::shared_ptr<State> State::ReadValid(const kiln::ValueMap& document)
{
    return ReadRecord(document, false);
}

// Writes the State as it stands, so Context::SaveState has to run first for current progress to be
// included. Games with zero coins are written too, and other keys of the document are left alone.
void State::Save(kiln::ValueMap& document)
{
    kiln::ValueVector ids;
    ids.reserve(finished.size());
    for (const std::string& id : finished)
        ids.emplace_back(id);
    kiln::ValueMap statistics;
    for (const auto& [game, coins] : entries)
        statistics[std::string(ToString(game))] = Storage::Write<long long>(RawCoins(coins));
    document[kAchievementsKey] = std::move(ids);
    document[kStatisticsKey] = std::move(statistics);
}

// Builds the items from the tables, restores saved progress into them and attaches a GameComponent
// to the game's loop. A null state means starting from nothing.
Context::Context(const std::shared_ptr<SettingsContext>& settings, const std::shared_ptr<Game::Context>& game,
                 std::shared_ptr<State> state)
    : statistics_(std::make_shared<MiniGamesStatistics>(MakeStatistics())),
      state_(state != nullptr ? std::move(state) : std::make_shared<State>()),
      stateRegistration_(state_, this, 0)
{
    constexpr std::string_view kUser = "Achievements::Context";
    const SettingsContext& tables = *Game::RequireModel(settings, kUser, "tables");
    const Settings::Achievements& catalogue =
        *Game::RequireModel(tables.achievements, kUser, "achievements table");
    const Settings::Library& library = *Game::RequireModel(tables.library, kUser, "item library");
    (void)Game::RequireModel(game, kUser, "game model");
    // The conditions read statistics_ and not the State, so saved winnings are copied in here and
    // copied back in SaveState.
    for (std::size_t k = 0; k < statistics_->size(); ++k)
        (*statistics_)[k].second = state_->entries[k].second;
    const ProgressFactory factory(statistics_, game->propertyManager, game->job);
    std::vector<Item> items = CreateItems(catalogue, library, factory);
    // Marked before the library can run a check, so that achievements from an earlier session are
    // not tested and paid a second time.
    for (Item& item : items)
        item.finished = state_->finished.count(item.id) != 0;
    library_ = std::make_shared<Library>(std::move(items));
    game->AddLoopComponent(std::make_shared<GameComponent>(
        library_, game->balance, game->inventory, InventoryCategory::Transport, game->education, game->job));
}

// Saves first, so the State has the latest progress before its registration is released.
Context::~Context()
{
    SaveState();
    stateRegistration_.Release();
}

// Winnings are overwritten, but finished ids are only added, so an id whose item is no longer in
// the tables stays in the record.
void Context::SaveState()
{
    for (std::size_t k = 0; k < state_->entries.size(); ++k)
        state_->entries[k].second = (*statistics_)[static_cast<std::size_t>(state_->entries[k].first)].second;
    for (int index = 0; index < library_->GetCount(); ++index)
        if (library_->Get(index).finished)
            state_->finished.insert(library_->Get(index).id);
}

MiniGamesStatisticsBalanceDecorator::MiniGamesStatisticsBalanceDecorator(
    std::shared_ptr<MiniGamesStatistics> statistics, std::shared_ptr<Library> library,
    std::shared_ptr<IBalance> balance, MiniGame game)
    : statistics_(std::move(statistics)), library_(std::move(library)), balance_(std::move(balance)),
      game_(game)
{
}

Coins MiniGamesStatisticsBalanceDecorator::GetCoins() const
{
    return balance_->GetCoins();
}

// The order matters: the statistics must hold the new sum before Check tests the conditions. With
// 450 won so far and a goal of 500, adding 60 makes 510 and finishes the item in this same call.
void MiniGamesStatisticsBalanceDecorator::Add(Coins amount, bool notifyPayHandlers, bool handlerFlag)
{
    balance_->Add(amount, notifyPayHandlers, handlerFlag);
    const auto index = static_cast<std::size_t>(game_);
    if (statistics_ != nullptr && index < statistics_->size())
        (*statistics_)[index].second =
            Coins(SaturatingAdd(RawCoins((*statistics_)[index].second), RawCoins(amount)));
    if (library_ != nullptr)
        library_->Check(kMiniGameTrigger + static_cast<int>(game_));
}

// Handlers are registered with the wrapped balance itself. If it calls them during Add, the
// statistics here do not yet include that amount.
void MiniGamesStatisticsBalanceDecorator::AddHandler(IBalanceHandler* handler)
{
    balance_->AddHandler(handler);
}

void MiniGamesStatisticsBalanceDecorator::RemoveHandler(IBalanceHandler* handler)
{
    balance_->RemoveHandler(handler);
}

void MiniGamesStatisticsBalanceDecorator::AddPayHandler(IJackpotHandler* handler)
{
    balance_->AddPayHandler(handler);
}

void MiniGamesStatisticsBalanceDecorator::RemovePayHandler(IJackpotHandler* handler)
{
    balance_->RemovePayHandler(handler);
}

} // namespace Velmora::Achievements
