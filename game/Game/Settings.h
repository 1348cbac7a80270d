/*
 * Keeps the game's content in two forms: shared pointers to the immutable balance and store
 * tables, and vectors of the model's own records converted from such rows. GetIAPActions turns
 * store and balance rows into pairs of identifier and ready-to-run action, CreateRequirements
 * turns one item's row into a live availability value, and CreateHint reports which levels a job
 * still lacks. These three read the tables directly, not the record vectors, and accept a null
 * table. GetIAPActions calls shared_from_this, so an instance must already be owned by a
 * shared_ptr at that point.
 */
#pragma once

#include "base/Date.h"
#include "game/Game/Characters.h"
#include "game/Game/EducationItem.h"
#include "game/Game/Garage.h"
#include "game/Game/InventoryItem.h"
#include "game/Game/Investition.h"
#include "game/Game/JobItem.h"
#include "game/Game/State.h"
#include "game/Game/TurnPerformer.h"
#include "game/Quantities/Coins.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Settings/Balance.h"

#include "framework/Utils/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora::Settings
{
// Both types appear here only behind shared_ptr, which accepts an incomplete type. A source file
// that looks inside the store has to include its header itself.
struct Store;
class TowerSettings;
} // namespace Velmora::Settings

namespace Velmora::Game
{

// Incomplete types are enough for the declarations below, even for the PredicateFactory taken by
// value. Code that defines or calls such a method needs the full type.
class IActionFactory;
class IAdEffects;
class PredicateFactory;
template <class Category> class HintPredicate;

// One tower of the catalogue.
struct TowerItem
{
    std::string id;
    std::string jobId;
    int number = 0;
    long long value = 0;
    bool flag = false;
};

// One stage of the daily challenge.
struct DailyChallengeStage
{
    int stage = 0;
    int value = 0;
    Coins reward{0};
};

// The game model's own view of the content tables: the catalogue in the model's record types,
// lookups by identifier, the actions of every catalogue entry and a few constants.
class Settings : public std::enable_shared_from_this<Settings>
{
public:
    static constexpr int kNewGameAge = 17;
    static constexpr long long kNewGameBalance = 1000;
    // Counted in months: 1032 / 12 = 86 years still to live. State::Load also puts this number in
    // place of a saved life that is NaN.
    static constexpr double kNewGameLife = 1032.0;

    // The balance and the store may each be null. Without a store GetIAPActions gives no actions,
    // and without a balance CreateRequirements answers true for every item and CreateHint returns
    // an empty hint.
    Settings(std::shared_ptr<const Velmora::Settings::Balance> balance,
             std::shared_ptr<const Velmora::Settings::Store> store,
             std::shared_ptr<const Velmora::Settings::TowerSettings> towers);

    std::pair<int, int> GetAgeRange() const;
    std::shared_ptr<State> CreateState(const Date& startDate) const;
    double GetRefundFactor() const { return 0.3; }
    int GetFireLimit() const { return 2; }

    QethGames::Utils::Value<LifeMonths> GetLifeLoss(const QethGames::Utils::Value<HealthPoints>& health,
                                                    const QethGames::Utils::Value<int>& age) const;
    QethGames::Utils::Value<HealthPoints>
    GetHealthLoss(const QethGames::Utils::Value<HappinessPoints>& happiness,
                  const QethGames::Utils::Value<int>& age) const;
    QethGames::Utils::Value<HappinessPoints>
    GetHappinessLoss(const QethGames::Utils::Value<HealthPoints>& health,
                     const QethGames::Utils::Value<int>& age) const;

    const InventoryItem* FindInventoryItem(std::string_view id) const;
    const JobItem* FindJob(std::string_view id) const;
    // The result can be empty, and the Immortal purchase tests for that before it takes the first
    // element.
    std::vector<InventoryItem> GetInventoryItems(const std::vector<std::string>& ids) const;
    std::vector<EducationItem> GetEducationItems(const std::vector<std::string>& ids) const;
    std::vector<JobItem> GetJobItems(const std::vector<std::string>& ids) const;
    std::vector<DailyChallengeStage> GetDailyChallengeStages() const;
    std::vector<InvestitionItem> GetInvestitionItems(const std::vector<std::string>& ids) const;
    // Takes the records in the form State keeps them. Those that come from State::Load have levels
    // and gains of at least 0.
    std::vector<GarageItem> GetGarage(const std::vector<State::GarageRecord>& saved) const;
    std::vector<CharacterItem> GetCharacters(const std::vector<State::CharacterRecord>& saved) const;

    ActionPairs GetActions(const std::shared_ptr<IActionFactory>& factory) const;
    // The ad policy may be null: the ad-free and priority-pass effects are then left out.
    ActionPairs GetIAPActions(const std::shared_ptr<IActionFactory>& factory,
                              const std::shared_ptr<IAdEffects>& ads) const;

    // The availability of a catalogue item: true while every requirement of its row is met.
    QethGames::Utils::Value<bool> CreateRequirements(std::string_view id, ItemCategory category,
                                                     PredicateFactory factory) const;
    // Which item categories still lack the level a job requires.
    std::shared_ptr<HintPredicate<ItemCategory>> CreateHint(std::string_view id, ItemCategory category,
                                                            const PredicateFactory& factory) const;

    const std::vector<JobItem>& GetJobs() const { return jobs; }
    const std::vector<TowerItem>& GetTowers() const { return towers; }
    const std::vector<Velmora::Settings::AdsRewardItem>& GetAdsRewards() const { return adsRewards; }
    // Can be null, so test it before use.
    const std::shared_ptr<const Velmora::Settings::Balance>& GetBalance() const { return balance; }

    std::vector<InventoryItem> inventoryItems;
    std::vector<EducationItem> educationItems;
    std::vector<JobItem> jobsById;
    std::vector<JobItem> jobs;
    std::vector<InvestitionItem> investments;
    std::vector<GarageItem> garage;
    std::vector<TowerItem> towers;
    std::vector<Velmora::Settings::AdsRewardItem> adsRewards;
    // Pointers to rows found during a lookup point into this object and hold only while it is
    // alive. The const element type keeps the rows from being changed through this pointer.
    std::shared_ptr<const Velmora::Settings::Balance> balance;
    std::shared_ptr<const Velmora::Settings::Store> store;
    std::vector<CharacterItem> characters;
};

// The catalogue rows converted to the model's records.
InventoryItem ToInventoryItem(const Velmora::Settings::InventoryItem& row, InventoryCategory category);
// The row alone is enough here, while ToInventoryItem also needs the category, which its callers
// take from the position of the row's table.
EducationItem ToEducationItem(const Velmora::Settings::EducationItem& row);
JobItem ToJobItem(const Velmora::Settings::JobItem& row);
InvestitionItem ToInvestitionItem(const Velmora::Settings::InvestitionItem& row);

} // namespace Velmora::Game
