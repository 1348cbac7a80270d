/*
 * Converts locations to and from their names through one constant table, and sorts them into
 * groups by numeric value. The group tests compare against the first and last member of a run of
 * enumerators, so they depend on the order in the header: moving or inserting a location can
 * change its group without any error here.
 */
#include "game/Scene/Location.h"

#include "base/NameTable.h"

namespace Velmora::Scene
{

namespace
{

// One row for each enumerator, in enumerator order from 0 to 48, which makes the 49 rows that
// kLocationCount gives as the table's size. A new location needs its row here and a higher count
// together.
constexpr NameTable<Location, kLocationCount> kNames{{{
    {Location::StartScene, "StartScene"},
    {Location::NewGameScene, "NewGameScene"},
    {Location::LoadGameScene, "LoadGameScene"},
    {Location::GameOverScene, "GameOverScene"},
    {Location::MainScene, "MainScene"},
    {Location::MaritalScene, "MaritalScene"},
    {Location::TransportScene, "TransportScene"},
    {Location::FoodScene, "FoodScene"},
    {Location::AccommodationScene, "AccommodationScene"},
    {Location::ClothesScene, "ClothesScene"},
    {Location::EducationScene, "EducationScene"},
    {Location::JobScene, "JobScene"},
    {Location::JobSection1, "JobSection1"},
    {Location::JobSection2, "JobSection2"},
    {Location::JobSection3, "JobSection3"},
    {Location::JobSection4, "JobSection4"},
    {Location::JobSection5, "JobSection5"},
    {Location::JobSection6, "JobSection6"},
    {Location::JobSection7, "JobSection7"},
    {Location::HealthScene, "HealthScene"},
    {Location::HappinessScene, "HappinessScene"},
    {Location::CasinoScene, "CasinoScene"},
    {Location::StockMarketScene, "StockMarketScene"},
    {Location::SlotsScene, "SlotsScene"},
    {Location::FindGirlScene, "FindGirlScene"},
    {Location::SpinWheelScene, "SpinWheelScene"},
    {Location::RurirodeScene, "RurirodeScene"},
    {Location::InfoScene, "InfoScene"},
    {Location::BalanceInfoSection, "BalanceInfoSection"},
    {Location::MiniGameInfoSection, "MiniGameInfoSection"},
    {Location::WishesInfoSection, "WishesInfoSection"},
    {Location::StoreScene, "StoreScene"},
    {Location::BalanceStoreSection, "BalanceStoreSection"},
    {Location::IncomeBoostStoreSection, "IncomeBoostStoreSection"},
    {Location::WelfareBoostStoreSection, "WelfareBoostStoreSection"},
    {Location::DailyBonusScene, "DailyBonusScene"},
    {Location::WaitingScene, "WaitingScene"},
    {Location::InvestitionStoreSection, "InvestitionStoreSection"},
    {Location::GarageScene, "GarageScene"},
    {Location::QuestScene, "QuestScene"},
    {Location::DepositScene, "DepositScene"},
    {Location::HeroTowerScene, "HeroTowerScene"},
    {Location::HeroTowerGame, "HeroTowerGame"},
    {Location::BusinessScene, "BusinessScene"},
    {Location::WinGameScene, "WinGameScene"},
    {Location::OffersScene, "OffersScene"},
    {Location::VictoryPlotScene, "VictoryPlotScene"},
    {Location::ChallengesScene, "ChallengesScene"},
    {Location::DailyChallenge2Scene, "DailyChallenge2Scene"},
}}};

// The cast doesn't check the range, so a value outside the enumeration keeps its number and the
// callers' bounds have to reject it.
int ValueOf(Location location)
{
    return static_cast<int>(location);
}

} // namespace

const char* ToString(Location location)
{
    return kNames.Name(location);
}

std::optional<Location> ToLocation(std::string_view name)
{
    return kNames.Find(name);
}

// Accepts 4 to 48: GameOverScene (3) is excluded by the strict comparison, and a stray 49 or a
// negative value fails too.
bool IsGameLocation(Location location)
{
    return ValueOf(location) > ValueOf(Location::GameOverScene) && ValueOf(location) < kLocationCount;
}

// Accepts 31 to 34, both ends included; InvestitionStoreSection is 37 and so falls outside.
bool IsStoreLocation(Location location)
{
    return ValueOf(location) >= ValueOf(Location::StoreScene) &&
           ValueOf(location) <= ValueOf(Location::WelfareBoostStoreSection);
}

// Accepts 21 to 26, both ends included. HeroTowerGame (42) lies outside the run and gives false
// despite its name.
bool IsMiniGameLocation(Location location)
{
    return ValueOf(location) >= ValueOf(Location::CasinoScene) &&
           ValueOf(location) <= ValueOf(Location::RurirodeScene);
}

} // namespace Velmora::Scene
