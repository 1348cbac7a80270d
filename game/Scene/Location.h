#pragma once

#include <optional>
#include <string_view>

namespace Velmora::Scene
{

// Every screen, and every section of a multi-section screen, that a scene can be. The names are also
// sent with analytics events.
enum class Location : int
{
    StartScene = 0,
    NewGameScene = 1,
    LoadGameScene = 2,
    GameOverScene = 3,
    MainScene = 4,
    MaritalScene = 5,
    TransportScene = 6,
    FoodScene = 7,
    AccommodationScene = 8,
    ClothesScene = 9,
    EducationScene = 10,
    JobScene = 11,
    JobSection1 = 12,
    JobSection2 = 13,
    JobSection3 = 14,
    JobSection4 = 15,
    JobSection5 = 16,
    JobSection6 = 17,
    JobSection7 = 18,
    HealthScene = 19,
    HappinessScene = 20,
    CasinoScene = 21,
    StockMarketScene = 22,
    SlotsScene = 23,
    FindGirlScene = 24,
    SpinWheelScene = 25,
    RurirodeScene = 26,
    InfoScene = 27,
    BalanceInfoSection = 28,
    MiniGameInfoSection = 29,
    WishesInfoSection = 30,
    StoreScene = 31,
    BalanceStoreSection = 32,
    IncomeBoostStoreSection = 33,
    WelfareBoostStoreSection = 34,
    DailyBonusScene = 35,
    WaitingScene = 36,
    InvestitionStoreSection = 37,
    GarageScene = 38,
    QuestScene = 39,
    DepositScene = 40,
    HeroTowerScene = 41,
    HeroTowerGame = 42,
    BusinessScene = 43,
    WinGameScene = 44,
    OffersScene = 45,
    VictoryPlotScene = 46,
    ChallengesScene = 47,
    DailyChallenge2Scene = 48,
};

inline constexpr int kLocationCount = 49;

// The location's name; "" for a value outside the enumeration.
const char* ToString(Location location);
// The location whose name is exactly the text (case and bytes), or nothing.
std::optional<Location> ToLocation(std::string_view name);

// Every screen of a running play-through: all but the start, new-game, load-game and game-over screens.
bool IsGameLocation(Location location);
// The store and its balance, income and welfare sections (not the investment section).
bool IsStoreLocation(Location location);
// The casino, stock market, slots, find-a-partner, spin-wheel and money-clicker screens.
bool IsMiniGameLocation(Location location);

} // namespace Velmora::Scene
