// The garage screens over the bundle's own layouts: the model facade's charges and credits, the row's
// offer for each level and collection state, the free collect with its showcase, the upgrade, sale and
// showcase dialogs, the store button of a car's next product, the icon celebration's timetable, the
// collection's total, and the close of a dialog that runs once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/Balance.h"
#include "game/Game/Garage.h"
#include "game/GarageDialog/CollectionComponents.h"
#include "game/GarageDialog/Context.h"
#include "game/GarageDialog/DialogFactory.h"
#include "game/GarageDialog/GarageDialogComponent.h"
#include "game/GarageDialog/LayerFactory.h"
#include "game/GarageDialog/StoreComponent.h"
#include "game/GarageDialog/TextContext.h"
#include "game/Kiln/List.h"
#include "game/Kiln/Marker.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"

namespace Velmora::GarageDialog
{
namespace
{

using Game::GarageItem;

// Upgrade price 500, value 1000, upgrade value 400; unlocked by "Job1.1".
GarageItem Car(std::string id, int level, int gain, long long upgradeValue = 400)
{
    // The level and the gain are stored as given, so a case can start straight from a state that
    // would otherwise take sales to reach, such as level 0 with gain 1 for a car that was owned
    // and sold.
    return GarageItem{std::move(id), Coins(500), Coins(1000), Coins(upgradeValue), "Job1.1", level, gain};
}

// Keeps the kind of each change it is told of. It does not register itself: a test adds it to the
// garage, and an empty list afterwards proves that a call changed nothing.
struct Counter : Game::IGarageItemHandler
{
    std::vector<int> kinds;
    void OnChanged(const GarageItem&, int kind) override { kinds.push_back(kind); }
};

// The store's products by id; what is bought is kept in order.
struct ScriptedStore : IStore
{
    // Returns a copy, or nothing for an unknown id, so what a caller holds does not follow a later
    // Change.
    std::optional<Product> Find(std::string_view productId) const override
    {
        const auto found = products.find(std::string(productId));
        return found != products.end() ? std::optional<Product>(found->second) : std::nullopt;
    }
    // Only records the request. The product keeps its state until a test calls Change, so a tap on
    // the button can be checked apart from what the store reports later.
    void Purchase(std::string_view productId) override { bought.emplace_back(productId); }
    void AddHandler(IStoreHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(IStoreHandler* handler) override { std::erase(handlers, handler); }

    // The product is stored before the handlers hear of it, so a handler that calls Find from its
    // callback already gets the new state. An id not yet in the map is added.
    void Change(const std::string& id, Product::State state, const std::string& price)
    {
        products[id] = Product{id, state, price};
        // The loop runs over a copy of the list, because a handler may add or remove itself while
        // it is being told, which would invalidate iterators into the member.
        for (IStoreHandler* handler : std::vector<IStoreHandler*>(handlers))
            handler->OnProductStateChanged(products[id]);
    }

    std::map<std::string, Product> products;
    std::vector<std::string> bought;
    // Plain pointers that are not owned: each handler has to remove itself before it is destroyed.
    std::vector<IStoreHandler*> handlers;
};

// The balance runs 700, then 200 after B's upgrade for 500, then 600 and 1600 after two sales of B
// for 400 and 1000. Each step starts from the result of the one before, so the order of the calls
// matters.
TEST(GarageContext, UpgradesChargeOnlyOwnedCarsAndOnlyWhatTheAccountHasAndSalesCreditTheLevelsWorth)
{
    // A has never been owned and B is owned at level 1, which gives one free acquisition and one
    // paid upgrade from the same method.
    auto garage = std::make_shared<Game::Garage>(std::vector<GarageItem>{Car("A", 0, 0), Car("B", 1, 1)});
    auto balance = std::make_shared<Balance>(Coins(700));
    const Context context(garage, nullptr, balance);

    context.Upgrade("A"); // a first acquisition is free
    EXPECT_EQ(balance->GetCoins(), Coins(700));
    EXPECT_EQ(garage->Find("A")->level, 1);
    EXPECT_EQ(garage->Find("A")->gain, 1);

    context.Upgrade("B");
    EXPECT_EQ(balance->GetCoins(), Coins(200));
    EXPECT_EQ(garage->Find("B")->level, 2);

    // An upgrade the account cannot pay for changes nothing and tells nobody.
    Counter counter;
    // Added only now, so that the notifications of the two upgrades above are not in the list.
    garage->AddHandler(&counter);
    // A is at level 1 by now, so this is a paid upgrade: it costs 500 and the account holds 200.
    context.Upgrade("A");
    EXPECT_EQ(balance->GetCoins(), Coins(200));
    EXPECT_EQ(garage->Find("A")->level, 1);
    EXPECT_TRUE(counter.kinds.empty());

    context.Sell("B"); // level 2: the upgrade value
    EXPECT_EQ(balance->GetCoins(), Coins(600));
    EXPECT_EQ(garage->Find("B")->level, 1);
    context.Sell("B"); // level 1: the value
    EXPECT_EQ(balance->GetCoins(), Coins(1600));
    EXPECT_EQ(garage->Find("B")->level, 0);
    // The gain stays at the highest level reached although both levels were sold. It is what later
    // tells a car sold from a car never owned.
    EXPECT_EQ(garage->Find("B")->gain, 2);
    // The counter is declared after the garage and is destroyed before it, so the garage must let
    // go of the pointer first. The upgrades below also no longer reach it.
    garage->RemoveHandler(&counter);

    // Without an account the garage changes the same and no coins move.
    const Context unpaid(garage, nullptr);
    // The first call takes B from level 0 to 1 and the second from 1 to 2. The balance checked
    // below belongs to the other context over the same garage.
    unpaid.Upgrade("B");
    unpaid.Upgrade("B");
    EXPECT_EQ(garage->Find("B")->level, 2);
    EXPECT_EQ(balance->GetCoins(), Coins(1600));
}

// Holds what a garage screen is built from. The dialog layer, the presenter, the base loader and
// the store last for the whole test, while each Open replaces the model, the context and the
// factory. A test that opens more than once must therefore close the dialogs of the earlier model
// itself.
class GarageScreenTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        // The bare dialog layer has no opening or closing of its own.
        log = std::make_unique<kiln::ScopedLogCapture>();
        scenes =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        dialogLayer = Scene::LoadablePresentableNode::create();
        // The factory takes the size of the screen from this layer when it is asked for a size of
        // zero, which the upgrade test checks.
        dialogLayer->setContentSize(kiln::Size(828, 1792));
        scene->addChild(dialogLayer);
        presenter = std::make_shared<Scene::Presenter>(dialogLayer);
    }

    void TearDown() override
    {
        // Dialogs go first, while the model, the context and the loader still exist for whatever
        // their closing calls. The rows, the list source and the factory follow, and the log
        // capture goes last so that it also covers the messages of the steps before it.
        presenter->ForceCloseAll();
        rows.clear();
        source.reset();
        factory.reset();
        context.reset();
        presenter.reset();
        scenes.reset();
        log.reset();
        BundleSceneTest::TearDown();
    }

    // Starts a case from a new model. The store is not replaced, so products set earlier in the
    // test stay in it.
    void Open(std::vector<GarageItem> cars, long long coins, bool jobReached)
    {
        garage = std::make_shared<Game::Garage>(std::move(cars));
        balance = std::make_shared<Balance>(Coins(coins));
        // The job check ignores the id it is given, so jobReached alone decides for all the cars
        // whether one never owned can be collected.
        context = std::make_shared<Context>(
            garage, [jobReached](std::string_view) { return jobReached; }, balance);
        factory = std::make_shared<LayerFactory>(Share(context), services->text, store, presenter, scenes);
    }

    // The row of the car at the index, through the screen's list source, shown in the scene.
    kiln::ui::Widget* Row(int index)
    {
        // Each call makes a new source and lets the last one go; the rows built earlier live on
        // through the references in rows.
        source = std::make_shared<TestListItemsSource>(Share(context), RowLoader());
        kiln::ui::Widget* row = source->CreateItem(index, 780.0f);
        EXPECT_NE(row, nullptr);
        if (row != nullptr)
        {
            // The reference keeps the row alive until TearDown, also while a test has taken it out
            // of the scene.
            rows.emplace_back(row);
            // The row has to be on stage, since its store button listens to the store only there.
            root->addChild(row);
        }
        return row;
    }

    // A loader bound as the screen's, which its list loads the rows with.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> RowLoader()
    {
        // Binds to a copy of the base loader, so the one in scenes stays without the garage's
        // bindings and can serve as the plain loader in the showcase test.
        return LayerFactory::BindNodeLoader(Share(context), services->text, store, presenter,
                                            std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes));
    }

    static bool Shown(kiln::Node* within, const char* name)
    {
        // False stands for a hidden node and for a missing one alike. Tests that need the node to
        // exist look it up and assert on it separately.
        kiln::Node* node = QethGames::Kiln::FindNode(within, name);
        return node != nullptr && node->isVisible();
    }

    static std::string TextOf(kiln::Node* within, const char* name, const char* under = nullptr)
    {
        kiln::Node* parent = under != nullptr ? QethGames::Kiln::FindNode(within, under) : within;
        auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(parent, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    // A finger down and up at the middle of the widget.
    void Click(kiln::Node* within, const char* name, const char* under = nullptr)
    {
        kiln::Node* parent = under != nullptr ? QethGames::Kiln::FindNode(within, under) : within;
        auto* widget = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(parent, name));
        // A failed assertion leaves only this helper and not the test that called it, so the test
        // goes on with its own checks as if nothing had been tapped.
        ASSERT_NE(widget, nullptr) << name;
        const kiln::Size size = widget->getContentSize();
        // The middle is worked out in the widget's own coordinates and then converted: for a size
        // of 200 by 80 the local point is (100, 40), wherever the widget is placed on the screen.
        tap(widget->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    Scene::PresentableNode* TopDialog() const
    {
        return presenter->GetTop() != nullptr ? presenter->GetTop()->GetNode() : nullptr;
    }

    std::unique_ptr<kiln::ScopedLogCapture> log;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> scenes;
    // Owned by the scene it was added to; the presenter opens its dialogs in it.
    Scene::PresentableNode* dialogLayer = nullptr;
    std::shared_ptr<Scene::Presenter> presenter;
    std::shared_ptr<Game::Garage> garage;
    std::shared_ptr<Balance> balance;
    // Created with the fixture and not by Open, so a test can fill in products before the first
    // row asks for them.
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<Context> context;
    std::shared_ptr<LayerFactory> factory;
    std::shared_ptr<TestListItemsSource> source;
    std::vector<kiln::RefPtr<kiln::Node>> rows;
};

// The rules behind the table: a car never owned is collected if its job is reached and otherwise
// bought; a level once sold is bought back; the variant owned last can be sold; and the second
// variant is an upgrade only if it was never reached before, that is at level 1 with gain 1.
TEST_F(GarageScreenTest, EachRowOffersTheOneActionItsLevelAndCollectionStateAllow)
{
    const struct
    {
        int level;
        int gain;
        bool jobReached;
        // With 0 here a car at level 2 would sell for nothing, and the last case expects no button
        // at all for it.
        long long upgradeValue;
        bool right; // shown after the right arrow, when the car has two variants
        // Null means that the button must be hidden; otherwise this is the title it must show.
        const char* update;
        bool sell;
        bool purchase;
    } cases[] = {
        {0, 0, true, 400, false, "Collect", false, false}, {0, 0, false, 400, false, nullptr, false, true},
        {0, 1, true, 400, false, nullptr, false, true},    {1, 1, true, 400, false, nullptr, true, false},
        {1, 1, true, 400, true, "Upgrade", false, false},  {1, 2, true, 400, true, nullptr, false, true},
        {2, 2, true, 400, false, nullptr, true, false},    {2, 2, true, 0, false, nullptr, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", state " << c.gain << ", job "
                                        << c.jobReached << ", variant two " << c.right);
        // The account is empty in each case, and the row still has to offer "Upgrade": whether the
        // player can pay is not the row's concern.
        Open({Car("Collection1", c.level, c.gain, c.upgradeValue)}, 0, c.jobReached);
        kiln::ui::Widget* row = Row(0);
        ASSERT_NE(row, nullptr);
        if (c.right)
            Click(row, "ButtonRight");
        EXPECT_EQ(Shown(row, "ButtonUpdate"), c.update != nullptr);
        if (c.update != nullptr)
        {
            EXPECT_EQ(TextOf(row, "Title", "ButtonUpdate"), c.update);
        }
        EXPECT_EQ(Shown(row, "ButtonSell"), c.sell);
        EXPECT_EQ(Shown(row, "ButtonPurchase"), c.purchase);
    }
}

TEST_F(GarageScreenTest, CollectingIsFreeShowsTheOwnedVariantAndOpensTheShowcaseOnce)
{
    Open({Car("Collection1", 0, 0), Car("Collection2", 0, 0)}, 300, true);
    kiln::ui::Widget* row = Row(0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(Shown(row, "Icon"));
    EXPECT_TRUE(Shown(row, "IconDisable"));
    EXPECT_EQ(TextOf(row, "TextClosed"), "Vintage coupé: not in your garage yet");

    Click(row, "ButtonUpdate");
    // The upgrade price is 500 and the account holds 300, so an unchanged balance together with
    // level 1 shows that collecting neither charges nor asks for the price.
    EXPECT_EQ(balance->GetCoins(), Coins(300));
    EXPECT_EQ(garage->Find("Collection1")->level, 1);
    EXPECT_TRUE(Shown(row, "Icon"));
    EXPECT_TRUE(Shown(row, "ButtonSell"));
    EXPECT_EQ(TextOf(row, "Text1"), "Vintage coupé");
    ASSERT_EQ(presenter->GetOpenDialogs().size(), 1u) << "the showcase of the new car";
    EXPECT_EQ(TextOf(TopDialog(), "TitleLabel"), "Vintage coupé");
    // The showcase is built on its own panel; the upgrade and sale dialogs use "DialogPanel",
    // which is why later clicks name one or the other.
    EXPECT_NE(QethGames::Kiln::FindNode(TopDialog(), "AnimatedDialogPanel"), nullptr);

    // A sale changes the car: the showcase closes, and no second one opens.
    garage->Sell("Collection1");
    // The sale was made on the garage itself and not through a button of the dialog, so it is the
    // garage's notice of the change that closes the showcase.
    EXPECT_TRUE(presenter->GetOpenDialogs().empty());
    EXPECT_TRUE(Shown(row, "ButtonPurchase")) << "a car sold is bought back in the store";
    // The level rises from 0 to 1 as in the first collect, but the gain is already 1, and so no
    // showcase follows.
    garage->Set("Collection1");
    EXPECT_TRUE(presenter->GetOpenDialogs().empty()) << "only a first acquisition is celebrated";
}

TEST_F(GarageScreenTest, TheUpgradeDialogChargesStaysOpenAndTheCollectionTotalFollows)
{
    // The 600 coins pay for exactly one upgrade at 500 and leave 100.
    Open({Car("Collection1", 1, 1)}, 600, true);
    kiln::Node* screen = factory->Create(kiln::Vec2::ZERO);
    ASSERT_NE(screen, nullptr);
    root->addChild(screen);
    EXPECT_EQ(screen->getContentSize(), dialogLayer->getContentSize());
    const TextContext texts(*services->text);
    EXPECT_EQ(TextOf(screen, "Title", "TotalCost"), "Collection value: " + texts.FormatCoins(Coins(1000)));

    // No store is passed, since neither an upgrade nor a sale needs one. The other dialog tests
    // without purchases do the same.
    const DialogFactory dialogs(Share(context), services->text, nullptr, presenter, RowLoader());
    ASSERT_NE(dialogs.Create("Collection1", DialogType::Upgrade), nullptr);
    kiln::Node* dialog = TopDialog();
    EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Upgrade");
    // In the dialog the button carries the price, while the row's button of the same name carries
    // the word "Upgrade".
    EXPECT_EQ(TextOf(dialog, "Title", "ButtonUpdate"), texts.FormatCoins(Coins(500)));
    EXPECT_FALSE(Shown(dialog, "ButtonGarage"));

    Click(dialog, "ButtonUpdate", "DialogPanel");
    EXPECT_EQ(balance->GetCoins(), Coins(100));
    EXPECT_EQ(garage->Find("Collection1")->level, 2);
    // Compares the node itself, so a dialog that closed and opened again with the same content
    // would fail here.
    EXPECT_EQ(presenter->GetTop() != nullptr ? presenter->GetTop()->GetNode() : nullptr, dialog)
        << "the upgrade dialog stays open";
    EXPECT_TRUE(Shown(dialog, "ButtonGarage"));
    EXPECT_FALSE(Shown(dialog, "ButtonUpdate"));
    // The total adds up the levels owned: the value of 1000 and the upgrade value of 400. The
    // screen was built before the upgrade, so its label has to follow the change by itself.
    EXPECT_EQ(TextOf(screen, "Title", "TotalCost"), "Collection value: " + texts.FormatCoins(Coins(1400)));
}

TEST_F(GarageScreenTest, AnUpgradeTheAccountCannotPayShowsDisabledUntilCoinsArrive)
{
    Open({Car("Collection1", 1, 1)}, 100, true);
    const DialogFactory dialogs(Share(context), services->text, nullptr, presenter, RowLoader());
    ASSERT_NE(dialogs.Create("Collection1", DialogType::Upgrade), nullptr);
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(TopDialog(), "ButtonUpdate"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    // The 100 coins plus 400 make exactly the price of 500, so an equal balance is enough. The
    // button pointer was taken before, which shows that the open dialog updates in place.
    balance->Add(Coins(400), false, false);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(GarageScreenTest, TheSaleDialogCreditsAndClosesOnceThoughTheCallbackComesTwice)
{
    Open({Car("Collection1", 2, 2)}, 0, true);
    const DialogFactory dialogs(Share(context), services->text, nullptr, presenter, RowLoader());
    ASSERT_NE(dialogs.Create("Collection1", DialogType::Sell), nullptr);
    kiln::Node* dialog = TopDialog();
    EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Sell");
    // At level 2 the sale brings the upgrade value of 400 and not the car's value of 1000, and the
    // plus sign marks it as a gain.
    EXPECT_EQ(TextOf(dialog, "Title", "ButtonSell"),
              "+" + TextContext(*services->text).FormatCoins(Coins(400)));
    int hidden = 0;
    // Counts the closes, because an empty dialog list alone would not tell one close from two.
    presenter->GetTop()->SetOnHide([&hidden] { ++hidden; });
    Click(dialog, "ButtonSell", "DialogPanel");
    EXPECT_EQ(balance->GetCoins(), Coins(400));
    EXPECT_EQ(garage->Find("Collection1")->level, 1);
    EXPECT_TRUE(presenter->GetOpenDialogs().empty());
    EXPECT_EQ(hidden, 1);

    // A car whose sale brings nothing offers no button.
    Open({Car("Collection1", 2, 2, 0)}, 0, true);
    // Open has replaced the context, so the factory above still refers to the earlier car; a new
    // one is needed for the car whose upgrade value is 0.
    const DialogFactory none(Share(context), services->text, nullptr, presenter, RowLoader());
    ASSERT_NE(none.Create("Collection1", DialogType::Sell), nullptr);
    for (const char* button : {"ButtonSell", "ButtonUpdate", "ButtonPurchase", "ButtonGarage"})
        EXPECT_FALSE(Shown(TopDialog(), button)) << button;
}

TEST_F(GarageScreenTest, TheNotificationTellsOfItsCloseOnceAndADialogWithoutAPresenterIsNone)
{
    Open({Car("Collection1", 1, 1)}, 0, true);
    const DialogFactory dialogs(Share(context), services->text, nullptr, presenter, RowLoader());
    int closed = 0;
    ASSERT_NE(dialogs.Create([&closed] { ++closed; }), nullptr);
    // The dialog is hidden first and the presenter is then told to close everything, so the
    // callback has two occasions to run and must take only the first.
    presenter->GetTop()->Hide();
    presenter->CloseAll();
    EXPECT_EQ(closed, 1);

    // The loader is given here, so it is the null presenter that leaves both kinds of dialog
    // without a node.
    const DialogFactory nowhere(Share(context), services->text, nullptr, nullptr, scenes);
    EXPECT_EQ(nowhere.Create("Collection1"), nullptr);
    EXPECT_EQ(nowhere.Create("Collection1", DialogType::Sell), nullptr);
}

TEST_F(GarageScreenTest, TheDetailsPanelShowsSevenLinesOfAReachedLevelAndTheClosedPanelOtherwise)
{
    Open({Car("Collection1", 1, 1)}, 0, true);
    kiln::ui::Widget* row = Row(0);
    ASSERT_NE(row, nullptr);
    kiln::Node* details = QethGames::Kiln::FindNode(row, "PanelDetails");
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->getChildrenCount(), 7u);
    EXPECT_EQ(TextOf(details->getChildren().at(0), "Text1"), "Power");
    EXPECT_EQ(TextOf(details->getChildren().at(0), "Text2"), "90 hp");
    EXPECT_EQ(TextOf(details->getChildren().at(6), "Text2"),
              TextContext(*services->text).FormatCoins(Coins(1000)));
    // The y axis points up, so the first line has the larger y.
    EXPECT_GT(details->getChildren().at(0)->getPositionY(), details->getChildren().at(6)->getPositionY())
        << "the lines stack downwards";
    EXPECT_FALSE(Shown(row, "PanelClosed"));

    // The right arrow turns to the second variant, which a car at level 1 with gain 1 has not
    // reached.
    Click(row, "ButtonRight");
    EXPECT_TRUE(Shown(row, "PanelClosed"));
    EXPECT_FALSE(Shown(row, "PanelTytle"));
    // The lines are taken out of the panel and not just hidden, so turning back and forth cannot
    // pile them up.
    EXPECT_EQ(details->getChildrenCount(), 0u);
}

TEST_F(GarageScreenTest, EachBuiltRowGoesToTheInserterWithItsPlaceAndCarriesTheTutorialsMarkers)
{
    Open({Car("Collection1", 1, 1), Car("Collection2", 1, 1)}, 0, true);
    std::vector<std::pair<kiln::Node*, std::string>> inserted;
    // Set before any row is made, because the source calls the inserter while it builds a row. The
    // callback writes to a local list, so no row may be built after this test's body ends.
    context->SetRowInserter([&inserted](kiln::Node* row, const std::string& id)
                            { inserted.emplace_back(row, id); });
    // The second row is built first, so the recorded order shows that each call comes with the
    // building of its row and carries that row's own car id.
    kiln::ui::Widget* second = Row(1);
    kiln::ui::Widget* first = Row(0);
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(inserted[0], (std::pair<kiln::Node*, std::string>(second, "Collection2")));
    EXPECT_EQ(inserted[1], (std::pair<kiln::Node*, std::string>(first, "Collection1")));

    const struct
    {
        const char* marker;
        const char* node;
    } marked[] = {{"Right", "ButtonRight"}, {"Update", "ButtonUpdate"}, {"Highlight", "GarageInfoComponent"}};
    for (const auto& m : marked)
    {
        // Compares pointers: the marker has to lie on the very node that carries the name, and the
        // path to it starts at the row's "Item" marker.
        EXPECT_EQ(Kiln::FindMarkedNode(first, {"Item", m.marker}), QethGames::Kiln::FindNode(first, m.node))
            << m.marker;
    }

    // Past the list's end nothing is built and nothing inserted.
    source = std::make_shared<TestListItemsSource>(Share(context), RowLoader());
    // The list has two cars at indices 0 and 1, so 2 is the first index past its end.
    EXPECT_EQ(source->CreateItem(2, 780.0f), nullptr);
    EXPECT_EQ(inserted.size(), 2u);
}

TEST_F(GarageScreenTest, TheStoreButtonFollowsTheProductOfTheCarsNextLevelOnlyWhileOnStage)
{
    // The product id is the car's id, a dot and the next level: at level 0 the button stands for
    // "Collection4.1", and at level 1 for "Collection4.2".
    Open({Car("Collection4", 0, 1)}, 0, true);
    // Both products are in the store before the row is built, because the button reads its product
    // when it comes on stage.
    store->products["Collection4.1"] = Product{"Collection4.1", Product::State::Available, "0.99"};
    store->products["Collection4.2"] = Product{"Collection4.2", Product::State::Loading, ""};
    kiln::ui::Widget* row = Row(0);
    ASSERT_NE(row, nullptr);
    kiln::Node* purchase = QethGames::Kiln::FindNode(row, "ButtonPurchase");
    // "ButtonPurchase" is the part the row shows or hides, and the widget inside it is the one
    // that is enabled and tapped.
    auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(purchase, "PurchaseButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Shown(row, "ButtonPurchase")) << "a car sold once is bought back";
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(TextOf(purchase, "PriceLabel"), "0.99");
    Click(purchase, "PurchaseButton");
    EXPECT_EQ(store->bought, (std::vector<std::string>{"Collection4.1"}));

    // A state reported for each product: only the one of the next level is shown.
    const struct
    {
        const char* product;
        Product::State state;
        const char* price;
        bool enabled;
        const char* shown;
    } changes[] = {
        {"Collection4.1", Product::State::Purchased, "0.99", false, "0.99"},
        {"Collection4.1", Product::State::Locked, "1.99", false, "1.99"},
        {"Collection4.2", Product::State::Available, "2.99", false, "1.99"},
        {"Collection4.1", Product::State::Loading, "9.99", false, "1.99"},
        {"Collection4.1", Product::State::Available, "0.49", true, "0.49"},
    };
    // The steps build on each other. Purchased and Locked disable the button but still show their
    // price; the second product is passed over, so 1.99 stays; Loading keeps the last price and
    // ignores its own 9.99; only Available enables the button again, now at 0.49.
    for (const auto& c : changes)
    {
        store->Change(c.product, c.state, c.price);
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.product << " " << c.price;
        EXPECT_EQ(TextOf(purchase, "PriceLabel"), c.shown) << c.product << " " << c.price;
    }

    // Owned, the car's next product is its upgrade; one reported for the car itself is passed over.
    garage->Set("Collection4");
    // The 2.99 came with the change that was passed over in the table. The store kept it, and the
    // button looks it up now that the next level is 2.
    EXPECT_EQ(TextOf(purchase, "PriceLabel"), "2.99");
    EXPECT_TRUE(button->isEnabled());
    store->Change("Collection4.1", Product::State::Locked, "5.00");
    EXPECT_EQ(TextOf(purchase, "PriceLabel"), "2.99");

    // Off stage it hears nothing; back on stage it shows the product at once.
    kiln::RefPtr<kiln::Node> keep(row);
    // The row leaves the stage but stays alive through the references held to it, so its label can
    // still be read.
    row->removeFromParent();
    store->Change("Collection4.2", Product::State::Locked, "3.99");
    EXPECT_EQ(TextOf(purchase, "PriceLabel"), "2.99");
    // The change to 3.99 was missed off stage, so the new price can only come from asking the
    // store again on the way back.
    root->addChild(row);
    EXPECT_EQ(TextOf(purchase, "PriceLabel"), "3.99");
    EXPECT_FALSE(button->isEnabled());
}

// A car at level 1 has both buttons, as it can be sold and its upgrade bought. At level 2 nothing
// is left to buy, and with an upgrade value of 0 nothing is left to sell either.
TEST_F(GarageScreenTest, TheShowcaseOffersWhatTheCarsLevelAllowsAndClosesOnAnyChange)
{
    const struct
    {
        int level;
        int gain;
        long long upgradeValue;
        bool sell;
        bool purchase;
    } cases[] = {
        {0, 0, 400, false, true},
        {1, 1, 400, true, true},
        {2, 2, 400, true, false},
        {2, 2, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", upgrade value " << c.upgradeValue);
        Open({Car("Collection1", c.level, c.gain, c.upgradeValue)}, 0, false);
        const DialogFactory dialogs(Share(context), services->text, store, presenter, RowLoader());
        ASSERT_NE(dialogs.Create("Collection1"), nullptr);
        kiln::Node* dialog = TopDialog();
        EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Vintage coupé");
        EXPECT_EQ(Shown(dialog, "ButtonSell"), c.sell);
        EXPECT_EQ(Shown(dialog, "ButtonPurchase"), c.purchase);
        EXPECT_FALSE(Shown(dialog, "ButtonUpdate"));
        EXPECT_FALSE(Shown(dialog, "ButtonGarage"));
        // Expected in each case, also for the car that is at level 2 already.
        garage->Set("Collection1");
        EXPECT_TRUE(presenter->GetOpenDialogs().empty()) << "a change of the car closes the showcase";
        // Does nothing after a case that passed; after one that failed it keeps the old dialog
        // from being taken for the top one of the next case.
        presenter->ForceCloseAll();
    }
}

// The items screen's car rows open the showcase through the garage context, whose dialogs descend from
// the play-through's loader and not from the garage screen's: the panel shows the car and its sale price,
// and sells it, either way.
TEST_F(GarageScreenTest, TheShowcaseShowsTheCarAndSellsAtItsPriceOverTheScreensLoaderAndOverAPlainOne)
{
    const struct
    {
        const char* opener;
        // True takes a loader bound to this garage's context; false takes the base loader, where
        // that binding was never made and the dialog has to show the same car all the same.
        bool screens;
    } cases[] = {{"the garage screen", true}, {"an items screen's car row", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.opener);
        Open({Car("Collection1", 1, 1)}, 0, true);
        const DialogFactory dialogs(Share(context), services->text, store, presenter,
                                    c.screens ? RowLoader() : scenes);
        ASSERT_NE(dialogs.Create("Collection1"), nullptr);
        kiln::Node* dialog = TopDialog();
        EXPECT_EQ(TextOf(dialog, "TitleLabel"), "Vintage coupé");
        ASSERT_TRUE(Shown(dialog, "ButtonSell"));
        EXPECT_EQ(TextOf(dialog, "Title", "ButtonSell"),
                  "+" + TextContext(*services->text).FormatCoins(Coins(1000)));
        Click(dialog, "ButtonSell", "AnimatedDialogPanel");
        // The account starts at 0, so the balance is the sale price alone: 1000 for the only level
        // owned.
        EXPECT_EQ(balance->GetCoins(), Coins(1000));
        EXPECT_EQ(garage->Find("Collection1")->level, 0);
        EXPECT_TRUE(presenter->GetOpenDialogs().empty()) << "the sale closes the showcase";
        presenter->ForceCloseAll();
    }
}

TEST_F(GarageScreenTest, TheIconCelebrationRunsItsParticlesOnTheTimetableAndKeepsTheBackRotating)
{
    Open({Car("Collection1", 1, 1)}, 0, true);
    const DialogFactory dialogs(Share(context), services->text, store, presenter, RowLoader());
    // The upgrade dialog serves only to supply an icon panel; the celebration is started by hand
    // below.
    ASSERT_NE(dialogs.Create("Collection1", DialogType::Upgrade), nullptr);
    kiln::Node* panel = QethGames::Kiln::FindNode(TopDialog(), "IconPanel");
    ASSERT_NE(panel, nullptr);
    // A missing particle system fails the test and counts as not emitting, so the checks after it
    // can still run.
    const auto particle = [panel](const char* name)
    {
        auto* system = dynamic_cast<kiln::ParticleSystem*>(QethGames::Kiln::FindNode(panel, name));
        EXPECT_NE(system, nullptr) << name;
        return system != nullptr && system->isActive();
    };
    DialogFactory::IconAnimation(panel);
    // Seconds after the call, and which particles emit then: glow, smoke (both), stars.
    const struct
    {
        float at;
        bool glow;
        bool smoke;
        bool stars;
    } timetable[] = {
        {0.05f, true, false, false}, {0.35f, false, true, false}, {0.75f, false, false, false},
        {1.0f, false, false, true},  {2.4f, false, false, true},  {2.7f, false, false, false},
    };
    float now = 0.0f;
    // The time carries over from one row to the next, so the rows have to stay in ascending order.
    for (const auto& t : timetable)
    {
        // Half a frame of tolerance keeps the rounding of the added sixtieths from costing an
        // extra frame: for 0.05 the loop runs three times, since after the third frame 0.05 plus
        // 0.0083 is no longer below the target.
        while (now + 1.0f / 120.0f < t.at)
        {
            frame(1.0f / 60.0f);
            now += 1.0f / 60.0f;
        }
        EXPECT_EQ(particle("GlowParticle"), t.glow) << t.at;
        EXPECT_EQ(particle("SmokeParticle1"), t.smoke) << t.at;
        EXPECT_EQ(particle("SmokeParticle2"), t.smoke) << t.at;
        EXPECT_EQ(particle("StarsParticle"), t.stars) << t.at;
    }
    // Read after the last row, at 2.7 seconds, when no particle emits any more and only the
    // rotation is left.
    auto* rotation = QethGames::Kiln::GetComponent<QethGames::Kiln::AnimationComponent>(
        QethGames::Kiln::FindNode(panel, "BackAnimation"));
    ASSERT_NE(rotation, nullptr);
    const std::optional<QethGames::Kiln::IAnimation::Timeline> current =
        rotation->GetAnimation()->GetCurrent(0);
    ASSERT_TRUE(current.has_value()) << "still rotating";
    EXPECT_EQ(current->name, "Rotate");
}

} // namespace
} // namespace Velmora::GarageDialog
