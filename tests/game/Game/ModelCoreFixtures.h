/*
 * Builds complete settings in memory and wraps them in the contexts that the model tests start
 * from. The balance, store and business tables go into one settings context, a service context
 * adds a calendar to it, and the game context is made from those same two objects. Rows refer to
 * each other by name or by position, so renaming or moving one can break a condition in a test far
 * away. Each builder call makes new tables, so tests do not share them.
 */
#pragma once

// Small content tables for the game model's tests; the real rows come with the content tables.

#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Settings/SettingsContext.h"

#include <limits>
#include <memory>

namespace Velmora::Testing
{

// The gain drops in steps at 24, 30 and 60: a base of 2.0 gives 2.0, 1.8, 1.6 and 1.0.
inline Utils::StepFunction<int, double> Gain(double base)
{
    return Utils::StepFunction<int, double>{{0, base}, {24, base * 0.9}, {30, base * 0.8}, {60, base * 0.5}};
}

inline std::shared_ptr<Settings::Balance> MakeBalanceTable()
{
    auto balance = std::make_shared<Settings::Balance>();
    // Position 0 holds the health items and position 1 the happiness items.
    balance->WelfareItems[0].Items = {{"Health1", 5, 0, Gain(2.0), false},
                                      {"Health2", 3, 25, Gain(4.0), false},
                                      {"HealthFree", 0, 0, Gain(1.0), false}};
    balance->WelfareItems[1].Items = {{"Happiness1", 5, 0, Gain(1.0), false},
                                      {"Happiness2", 0, 5, Gain(3.0), false}};
    // The positions are marital, transport, food, accommodation and clothes. After the name come
    // level, price, monthly cost and lowest age, so Transport1 needs 1500 + 40 = 1540 coins and
    // Marital5 an age of 27.
    balance->InventoryItems[0].Items = {{"Marital1", 1, 0, 125, 0, false},
                                        {"Marital5", 5, 0, 2250, 27, false}};
    balance->InventoryItems[1].Items = {{"Transport1", 1, 1500, 40, 0, false},
                                        {"Transport2", 2, 2500, 110, 0, false},
                                        {"PremiumTransport3", 16, 2200000, 7000, 0, true}};
    balance->InventoryItems[2].Items = {{"Food1", 1, 0, 0, 0, false}, {"Food2", 2, 0, 150, 0, false}};
    balance->InventoryItems[3].Items = {{"Accommodation1", 1, 0, 75, 0, false}};
    balance->InventoryItems[4].Items = {{"Clothes1", 1, 0, 15, 0, false}};
    // Education1 takes 3 months, and Education2 names it as the education to complete first.
    balance->Educations = {{"Education1", 1, 105, 3, std::nullopt, false},
                           {"Education2", 2, 350, 12, std::string_view("Education1"), false},
                           {"PremiumEducation1", 0, 1250, 6, std::nullopt, true}};
    Settings::JobItem job11{"Job1.1", 1, 0, 100, 0, 0, 0.0, {}, ""};
    Settings::JobItem job12{"Job1.2", 1, 0, 200, 2, 0, 0.0, {}, ""};
    // Requirement positions follow the inventory tables, so 1 is transport and 2 is food; 5, just
    // past them, is education.
    job12.Requirements[2].Level = 2;
    Settings::JobItem additional{"AdditionalJob1.1", 1, 1, 150, 3, 300, 80.0, {}, ""};
    additional.Requirements[1].Level = 2;
    additional.Requirements[5].Level = 1;
    // The last field names a business that has to be owned, here the second row of the business
    // table.
    Settings::JobItem job21{"Job2.1", 2, 0, 1000, 6, 0, 80.0, {}, "Business_2"};
    // The order matters: the months a job asks for are counted in the job listed before it, so
    // Job1.2 needs 2 months in Job1.1 and Job2.1 needs 6 in AdditionalJob1.1.
    balance->Jobs = {job11, job12, additional, job21};
    balance->Collections = {{"Collection1", 500, 200, 400, "Job1.1"},
                            {"Collection2", 900, 300, 600, "Job1.2"}};
    balance->AdsRewards = {{"AdsReward1", "", "Job3.1", 500}};
    balance->Characters = {"Character1", "Character2", "Character3"};
    balance->Investitions = {{"Invest1", 500, 100, false, 7}, {"InvestPremium1", 0, 200, true, 7}};
    return balance;
}

inline std::shared_ptr<Settings::Store> MakeStoreTable()
{
    auto store = std::make_shared<Settings::Store>();
    // The largest finite double stands for no limit, so it still compares as an ordinary number.
    constexpr double kUnlimited = std::numeric_limits<double>::max();
    store->Coins = {{"Coins1", 10000}, {"Coins3", 90000}};
    store->DailyBonus = {{"DailyBonus2", 1000}};
    store->NoAds = {"NoADS", kUnlimited};
    store->VipSlot = {"VipSlot", kUnlimited};
    store->SpeedUp = {"SpeedUpTime", kUnlimited};
    store->Immortal = {"Immortal", 0, true, ""};
    Settings::BestStoreItem starter;
    // Only the fields that matter to a kit are set; the others keep the defaults of the item type.
    starter.Id = "StarterKit";
    starter.Coins = 35000;
    starter.NoAds = true;
    Settings::BestStoreItem player;
    player.Id = "PlayerKit";
    player.Coins = 220000;
    player.FirstItemId = "InvestPremium7";
    player.NoAds = true;
    Settings::BestStoreItem noAds;
    noAds.Id = "NoADS";
    noAds.Coins = 5;
    noAds.NoAds = true;
    Settings::BestStoreItem priority;
    priority.Id = "PriorityPass";
    priority.NoAds = true;
    priority.PriorityPass = true;
    store->Kits = {starter, player, noAds, priority};
    Settings::BestStoreItem offer3;
    offer3.Id = "Offer3";
    offer3.Coins = 1200000;
    // Matches a premium row of the transport table above, so the two names have to change
    // together.
    offer3.FirstItemId = "PremiumTransport3";
    offer3.NoAds = true;
    store->Offers = {offer3};
    store->Collections = {{"Collection1.1", 0}, {"Collection2.1", 0}};
    store->Characters = {{"Character1", 0}, {"Character3", 0}};
    store->Rejuvenation = {{"Rejuvenation1", 5}, {"Rejuvenation2", 10}};
    return store;
}

inline std::shared_ptr<Settings::BusinessSettings> MakeBusinessTable()
{
    // Each row's leading number equals its position, and tests activate a business by that number:
    // 1 means Business_2.
    return std::make_shared<Settings::BusinessSettings>(std::vector<Settings::BusinessItem>{
        {0, "Business_1", 0, 50, 1, 200, 5000}, {1, "Business_2", 3500, 70, 1, 280, 7000}});
}

inline std::shared_ptr<SettingsContext> MakeSettingsContext()
{
    auto tables = std::make_shared<SettingsContext>();
    tables->businesses = MakeBusinessTable();
    tables->balance = MakeBalanceTable();
    // The library is built from the balance and tower tables, so the balance has to be assigned
    // first.
    tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
    tables->store = MakeStoreTable();
    return tables;
}

// A copy of the tables as the edit leaves it (for example one table removed); the tables given stay.
template <class Edit>
std::shared_ptr<SettingsContext> EditedTables(const SettingsContext& tables, const Edit& edit)
{
    // Only the context is copied; its pointers still lead to the same tables. An edit should
    // therefore reset or replace a pointer, since writing through one would change the source too.
    // The library pointer also stays as it was, even if the edit puts in another balance.
    auto copy = std::make_shared<SettingsContext>(tables);
    edit(*copy);
    return copy;
}

inline std::shared_ptr<ApplicationContext> MakeApplicationContext()
{
    return std::make_shared<ApplicationContext>(MakeSettingsContext(), std::make_shared<RemoteCalendar>());
}

// The game model's application context over the services' tables and server-time calendar.
inline std::shared_ptr<Game::ApplicationContext>
MakeGameApplicationContext(const std::shared_ptr<ApplicationContext>& services = MakeApplicationContext())
{
    // Passes on the services' own settings and calendar, so both contexts work on the same
    // objects. The default argument is evaluated on each call, giving every caller without
    // services a fresh set. The pointer must not be null.
    return std::make_shared<Game::ApplicationContext>(services->settings, services->remoteCalendar);
}

} // namespace Velmora::Testing
