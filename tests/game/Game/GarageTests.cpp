/*
 * Checks how owned cars and transports change and what their listeners are told. The garage tests
 * start from the nine cars of MakeCars, and several compare the text log of a GarageRecorder with
 * the levels and gains that sets and sells should leave. The transport tests go from the plain
 * list to the inventory decorator that fills it, then to the refund wrapper that credits a
 * Balance. Handlers are registered as raw pointers to locals, so a test that adds one takes it off
 * again before it ends.
 */
#include "DomainTestSupport.h"
#include "game/Game/Balance.h"
#include "game/Game/Garage.h"
#include "game/Game/Inventory.h"
#include "game/Game/Refound.h"
#include "game/Game/Transport.h"
#include "game/Game/TransportInventoryDecorator.h"
#include "game/Game/TransportRefund.h"
#include "game/Settings/Library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::Game
{
namespace
{

using Testing::MakeItem;

std::vector<GarageItem> MakeCars()
{
    // The second and third columns are what GetTotalValue adds up once a car reaches levels 1 and
    // 2. The first column does not enter that total.
    const long long prices[9][3] = {
        {100000, 5000, 75000},      {250000, 10000, 150000},    {500000, 15000, 300000},
        {1000000, 20000, 400000},   {5000000, 25000, 500000},   {10000000, 30000, 700000},
        {25000000, 40000, 1000000}, {50000000, 50000, 5500000}, {150000000, 100000, 0}};
    std::vector<GarageItem> cars;
    for (int i = 0; i < 9; ++i)
    {
        cars.push_back(GarageItem{"Collection" + std::to_string(i + 1), Coins(prices[i][0]),
                                  Coins(prices[i][1]), Coins(prices[i][2]), "Job1.6", 0, 0});
    }
    return cars;
}

// Writes a change as id, level/gain and kind. In these tests kind 0 is a first purchase, 1 a set
// on a car that already has a gain, and 3 a sale. Completion goes into the same list, so its place
// among the changes can be checked.
struct GarageRecorder : IGarageItemHandler
{
    std::vector<std::string> events;
    void OnChanged(const GarageItem& item, int kind) override
    {
        events.push_back(item.id + " " + std::to_string(item.level) + "/" + std::to_string(item.gain) +
                         " kind " + std::to_string(kind));
    }
    void OnCompleted() override { events.push_back("completed"); }
};

TEST(GarageTest, BuyingAndUpgradingByIdentifierOrVariant)
{
    Garage garage(MakeCars());
    GarageRecorder recorder;
    garage.AddHandler(&recorder);
    // At level 0 the second variant cannot be set ahead of the first, so nothing is told.
    garage.Set("Collection1.2");
    EXPECT_TRUE(recorder.events.empty());
    garage.Set("Collection1.1");
    garage.Set("Collection1.1");
    garage.Set("Collection1.1");
    garage.Set("Collection1");
    garage.Set("Collection10");
    // "Collection1.1" is accepted at level 0 and again at level 1, where it lifts the car to 2. Of
    // the two further calls at level 2 only one reports, and the level stays at 2. "Collection10"
    // matches no car, although "Collection1" is a prefix of it.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Collection1 1/1 kind 0", "Collection1 2/2 kind 1",
                                                         "Collection1 2/2 kind 1"}));
    EXPECT_EQ(GetGarageVariantId(*garage.Find("Collection1")), "Collection1.2");
    EXPECT_EQ(GetGarageNextVariantId(*garage.Find("Collection2")), "Collection2.1");
    garage.RemoveHandler(&recorder);
}

TEST(GarageTest, SellingStepsDownAndKeepsTheGain)
{
    Garage garage(MakeCars());
    garage.Set("Collection1");
    garage.Set("Collection1");
    GarageRecorder recorder;
    garage.AddHandler(&recorder);
    garage.Sell("Collection1.1");
    garage.Sell("Collection1");
    garage.Sell("Collection1");
    garage.Sell("Collection1");
    // Four sells give three events: level 2 to 1, 1 to 0, and one more at 0, which does not go
    // negative. The gain stays at 2 throughout, as it records the highest level reached.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Collection1 1/2 kind 3", "Collection1 0/2 kind 3",
                                                         "Collection1 0/2 kind 3"}));
    recorder.events.clear();
    Garage again(MakeCars());
    again.AddHandler(&recorder);
    again.Set("Collection2");
    again.Sell("Collection2");
    again.Set("Collection2");
    // The car was sold back to level 0 but kept gain 1, so buying it again is kind 1 and not the
    // kind 0 of a first purchase.
    EXPECT_EQ(recorder.events.back(), "Collection2 1/1 kind 1");
    again.RemoveHandler(&recorder);
    garage.RemoveHandler(&recorder);
}

TEST(GarageTest, CompletionIsToldOnEverySetWhileAllAreUpgraded)
{
    Garage garage(MakeCars());
    GarageRecorder recorder;
    garage.AddHandler(&recorder);
    for (int i = 1; i <= 9; ++i)
    {
        garage.Set("Collection" + std::to_string(i));
        garage.Set("Collection" + std::to_string(i));
    }
    // Only the last of the 18 sets brings all nine cars to level 2. Completion is then the final
    // entry, so it follows whatever change the same call reports.
    EXPECT_EQ(recorder.events.back(), "completed");
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "completed"), 1);
    garage.Set("Collection4");
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "completed"), 2);
    // The two-argument form forces the level, here downwards from 2 to 1. The gain keeps its 2,
    // and completion is not told again.
    garage.Set("Collection4", 1);
    EXPECT_EQ(garage.Find("Collection4")->level, 1);
    EXPECT_EQ(garage.Find("Collection4")->gain, 2);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "completed"), 2);
    garage.RemoveHandler(&recorder);
}

TEST(GarageTest, TotalsAndForcedLevels)
{
    Garage garage(MakeCars());
    garage.Set("Collection1");
    garage.Set("Collection1");
    garage.Set("Collection2");
    // Collection1 at level 2 counts 5000 + 75000 and Collection2 at level 1 counts 10000, which
    // makes 90000.
    EXPECT_EQ(RawCoins(garage.GetTotalValue()), 90000);
    EXPECT_EQ(garage.GetTotalLevel(), 3);
    garage.Set("Collection3.1", 1);
    EXPECT_EQ(garage.Find("Collection3")->gain, 1);
    garage.Set("Collection3", 2);
    EXPECT_EQ(garage.Find("Collection3")->gain, 2);
    // Set takes a variant such as "Collection3.1", but Find matches the bare identifier only.
    EXPECT_EQ(garage.Find("Collection3.1"), nullptr);
}

TEST(GarageTest, DamagedSavedLevelsAreHeldInRange)
{
    std::vector<GarageItem> cars = MakeCars();
    cars[0].level = 5;
    cars[1].gain = -1;
    Garage garage(cars);
    // The constructor clamps to 0..2: level 5 becomes 2 and gain -1 becomes 0. The total level is
    // therefore 2 and not 5.
    EXPECT_EQ(garage.Find("Collection1")->level, 2);
    EXPECT_EQ(garage.Find("Collection2")->gain, 0);
    EXPECT_EQ(garage.GetTotalLevel(), 2);
}

TEST(TransportTest, PlainListKeepsOrderWithoutDuplicates)
{
    Transport transport({"Transport1", "Transport1"});
    transport.Add("Transport2");
    transport.Add("Transport2");
    // Add refuses a duplicate, while the constructor keeps the ones it is given. Remove takes out
    // a single copy, so one Transport1 is left afterwards, and an unlisted identifier is ignored.
    EXPECT_EQ(transport.GetAll(), (std::vector<std::string>{"Transport1", "Transport1", "Transport2"}));
    transport.Remove("Transport1");
    transport.Remove("Transport9");
    EXPECT_EQ(transport.GetAll(), (std::vector<std::string>{"Transport1", "Transport2"}));
    EXPECT_EQ(RawCoins(transport.GetRefund("Transport1")), 0);
    transport.Clear();
    EXPECT_TRUE(transport.GetAll().empty());
}

TEST(TransportTest, InventoryDecoratorListsEveryTransportSet)
{
    auto inner = std::make_shared<Inventory>(
        std::vector<InventoryItem>{MakeItem("Transport1", InventoryCategory::Transport, 1)});
    auto transport = std::make_shared<Transport>();
    TransportInventoryDecorator inventory(transport, inner);
    // Construction alone copies the transport already held by the inner inventory into the list.
    EXPECT_EQ(transport->GetAll(), std::vector<std::string>{"Transport1"});
    inventory.Set(MakeItem("Transport2", InventoryCategory::Transport, 2));
    inventory.Set(MakeItem("Transport5", InventoryCategory::Transport, 5));
    inventory.Set(MakeItem("Transport2", InventoryCategory::Transport, 2));
    inventory.Set(MakeItem("Food1", InventoryCategory::Food, 1));
    EXPECT_EQ(inventory.Find(InventoryCategory::Transport)->id, "Transport2");
    // The inventory slot holds just the latest transport, while the list gathers each one set, in
    // order of first appearance. Setting Transport2 again moves the slot back to it but adds no
    // second entry.
    EXPECT_EQ(transport->GetAll(), (std::vector<std::string>{"Transport1", "Transport2", "Transport5"}));
    inventory.Clear();
    EXPECT_EQ(inner->GetCount(), 0);
    EXPECT_EQ(transport->GetAll().size(), 3u);

    struct Recorder : IInventoryHandler
    {
        const IInventory* notifier = nullptr;
        void OnChanged(const IInventory& changed, InventoryCategory) override { notifier = &changed; }
    } recorder;
    inventory.AddHandler(&recorder);
    inventory.Set(MakeItem("Food1", InventoryCategory::Food, 1));
    // Handlers added to the decorator are told by the inner inventory. The object passed to
    // OnChanged is thus the inner one, and comparing it with the decorator's address would fail.
    EXPECT_EQ(recorder.notifier, inner.get());
    inventory.RemoveHandler(&recorder);
}

TEST(TransportRefundTest, RemovingAListedTransportPaysTheRefundOnce)
{
    Velmora::Settings::Balance tables;
    tables.InventoryItems[1].Items.push_back(
        Velmora::Settings::InventoryItem{"Transport2", 2, 1000, 10, 0, false});
    auto library = std::make_shared<Velmora::Settings::Library>(tables, Velmora::Settings::TowerSettings{});
    auto refund = std::make_shared<Refound>(library, nullptr, false, 0.3);
    auto balance = std::make_shared<Balance>(Coins(0));
    TransportRefund transport(std::make_shared<Transport>(std::vector<std::string>{"Transport2"}), refund,
                              balance);
    struct Recorder : ITransportHandler
    {
        std::vector<std::string> removed;
        void OnRemoved(std::string id) override { removed.push_back(id); }
    } recorder;
    transport.AddHandler(&recorder);
    // The refund is the listed price of 1000 times the factor 0.3.
    EXPECT_EQ(RawCoins(transport.GetRefund("Transport2")), 300);
    transport.Remove("Transport2");
    transport.Remove("Transport2");
    // The second Remove finds nothing listed, so it neither credits another 300 nor tells the
    // handler.
    EXPECT_EQ(RawCoins(balance->GetCoins()), 300);
    EXPECT_EQ(recorder.removed, std::vector<std::string>{"Transport2"});
    EXPECT_FALSE(transport.Contains("Transport2"));
    transport.RemoveHandler(&recorder);
}

} // namespace
} // namespace Velmora::Game
