// The items screen's context over a play-through: prices by state and premium, refunds, visibility,
// the shared and per-row values, and where the lists open.
#include "game/ItemsScene/ItemsSceneContext.h"

#include "engine/platform/FileUtils.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/Education.h"
#include "game/Game/IInventory.h"
#include "game/Game/IPremium.h"
#include "game/Game/PropertyStatistics.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/PremiumPricingValue.h"
#include "game/Text/TextContext.h"
#include "game/Utils/ValueDispatcher.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/ItemsScene/GameContextTestSupport.h"
#include "tests/game/ItemsScene/ItemsScreenTestSupport.h"
#include "tests/game/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using ItemsScene::Section;
using ItemsScene::State;
using QethGames::Utils::Value;

using Watch = Testing::ValueWatch;

// An in-memory premium service: the test flips a status with Set, and subscribed handlers are told
// at once.
class FakePremium : public Store::IPremium
{
public:
    // The set is ordered by std::less of std::string, which cannot look up a string_view, hence
    // the temporary string.
    bool IsActive(std::string_view name) const override { return active.count(std::string(name)) != 0; }
    void AddHandler(Store::IPremiumHandler* handler) override { handlers.push_back(handler); }
    // Removes all entries of the handler; one that was never added leaves the list as it is.
    void RemoveHandler(Store::IPremiumHandler* handler) override
    {
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
    }
    // Updates the status before telling the handlers, so one that calls IsActive in its callback
    // reads the new state. It also notifies when the status did not change, which lets a test send
    // an empty notice.
    void Set(const std::string& name, bool on)
    {
        if (on)
            active.insert(name);
        else
            active.erase(name);
        // Walks a copy, because a handler may add or remove itself during the callback, and that
        // would invalidate iterators into the list itself.
        for (Store::IPremiumHandler* handler : std::vector(handlers))
            handler->OnStatusChanged(*this, name);
    }
    std::set<std::string> active;
    // Plain pointers, not owned: a handler has to remove itself before it is destroyed.
    std::vector<Store::IPremiumHandler*> handlers;
};

class PremiumStore : public StoreContext
{
public:
    // Hands out the same object the test holds, so a status set there is seen by the context under
    // test.
    std::shared_ptr<Store::IPremium> GetPremium() const override { return premium; }
    std::shared_ptr<FakePremium> premium = std::make_shared<FakePremium>();
};

// Appends to the existing list, one item per pricing case: a price with a monthly cost, a price
// alone, and a premium item with both.
void PriceTables(Settings::Balance& balance)
{
    balance.InventoryItems[1].Items.push_back({"Transport9", 1, 500, 20, 0, false});
    // 999 is chosen so that the refund has a fraction to lose.
    balance.InventoryItems[1].Items.push_back({"Transport8", 1, 999, 0, 0, false});
    balance.InventoryItems[1].Items.push_back({"PremiumTransport9", 1, 700, 30, 0, true});
}

// Builds the screen's context on a real model and a small text bundle, with premium as the one
// faked service. Tests buy through the context and read the values it gave out earlier.
class ItemsSceneContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The bundle has to be written before the application is pointed at it, and the screen's
        // context is made after both.
        bundle.write("Localization/en/texts.json", R"({"PluralNounFormat": "$0 $1"})");
        Testing::UseItemsBundle(*play.application, bundle.path());
        screen = std::make_shared<ItemsScene::ApplicationContext>(play.application);
        // Without a dialog factory no purchase waits for a confirmation, so an activation in these
        // tests takes effect within the call.
        items = std::make_shared<ItemsContext>(ItemsContext::DialogFactory(), play.application->settings,
                                               play.game, nullptr, play.predicates, nullptr);
        // The last five services are optional and left out; the first four are not, as the final
        // test shows.
        context = std::make_shared<ItemsSceneContext>(screen, play.game, items, store, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The context goes first, while the files and services it was built on are still in place.
        context.reset();
        // The file utilities and the resource root are process-wide; left alone, the next test
        // would go on looking into this test's folder.
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    // Declared first and therefore destroyed last, after everything that may read from it.
    kiln::testing::TempFolder bundle;
    Testing::PlayThroughModel play{PriceTables};
    std::shared_ptr<PremiumStore> store = std::make_shared<PremiumStore>();
    std::shared_ptr<ItemsScene::ApplicationContext> screen;
    std::shared_ptr<ItemsContext> items;
    std::shared_ptr<ItemsSceneContext> context;
};

TEST_F(ItemsSceneContextTest, AHeldItemCostsItsMonthlyPriceOnly)
{
    play.SetCoins(10000);
    // Taken before the purchase, so the later reading shows that one value follows the state and
    // not that a new one was built.
    const Value<Pricing> price = context->GetPrice("Transport9");
    Watch watch(price);
    ASSERT_EQ(context->GetState("Transport9").Get(), State::Available);
    // The fields are the one-time price, the monthly price and the number of months, here 500, 20
    // and none.
    EXPECT_EQ(price.Get(), (Pricing{Coins{500}, Coins{20}, 0}));
    context->GetActivationAction()("Transport9");
    ASSERT_EQ(context->GetState("Transport9").Get(), State::Active);
    // The 500 has been paid and drops out, while the 20 a month goes on.
    EXPECT_EQ(price.Get(), (Pricing{Coins{0}, Coins{20}, 0}));
    EXPECT_GE(watch.count, 1);
}

TEST_F(ItemsSceneContextTest, ACourseKeepsItsPriceWhileStudiedAndUnknownIdsAreFree)
{
    play.SetCoins(10000);
    const Value<Pricing> course = context->GetPrice("Education1");
    // Kept as a whole so that the price during the course can be compared field by field with the
    // one before it.
    const Pricing catalogue = course.Get();
    EXPECT_EQ(catalogue.oneTime, Coins{0});
    EXPECT_EQ(catalogue.perMonth, Coins{105});
    // Bounded from below only, so the test does not depend on the exact length of the course.
    EXPECT_GE(catalogue.months, 1);
    context->GetActivationAction()("Education1");
    ASSERT_EQ(context->GetState("Education1").Get(), State::InProgress);
    // InProgress does not count as held here: the monthly price and the duration stay as they
    // were.
    EXPECT_EQ(course.Get(), catalogue);

    // An unknown id yields a constant default price with nothing to subscribe to, and its refund
    // is zero, so callers need no special case.
    const Value<Pricing> unknown = context->GetPrice("Nothing");
    EXPECT_EQ(unknown.Get(), Pricing{});
    EXPECT_EQ(unknown.GetDispatcher(), nullptr);
    EXPECT_EQ(context->GetRefund("Nothing").Get(), Coins{0});
}

TEST_F(ItemsSceneContextTest, WithoutMonthlyPriceThePriceIsConstantAndTheRefundTruncates)
{
    const Value<Pricing> price = context->GetPrice("Transport8");
    // With no monthly part the price does not depend on the state, so the value has no dispatcher
    // and reads 999 throughout.
    EXPECT_EQ(price.GetDispatcher(), nullptr);
    EXPECT_EQ(price.Get(), (Pricing{Coins{999}, Coins{0}, 0}));
    const Value<Coins> refund = context->GetRefund("Transport8");
    // Three tenths of 999 are 299.7, and the fraction is dropped; rounding would give 300.
    EXPECT_EQ(refund.Get(), Coins{299});
    EXPECT_EQ(refund.GetDispatcher(), nullptr);
    EXPECT_EQ(context->GetBasePrice("Transport8").Get(), Coins{999});
}

TEST_F(ItemsSceneContextTest, APremiumItemIsCutDownUntilItsPremiumIsActive)
{
    const Value<Pricing> price = context->GetPrice("PremiumTransport9");
    Watch watch(price);
    // The table says 700, but without the premium the one-time part is hidden and the 30 a month
    // remains.
    EXPECT_EQ(price.Get(), (Pricing{Coins{0}, Coins{30}, 0}));
    // A notice while it still reads inactive changes nothing.
    store->premium->Set("PremiumTransport9", false);
    EXPECT_EQ(price.Get(), (Pricing{Coins{0}, Coins{30}, 0}));
    store->premium->Set("Other", true);
    // Two notices have gone out by now, one that changed nothing and one for another name, and the
    // count stands at 1. Turning the right premium on then adds exactly one.
    EXPECT_EQ(watch.count, 1);
    store->premium->Set("PremiumTransport9", true);
    EXPECT_EQ(price.Get(), (Pricing{Coins{700}, Coins{30}, 0}));
    EXPECT_EQ(watch.count, 2);
}

// Works on hand-made shared values, whose handler counts reveal what the pricing value subscribes
// to.
TEST(PremiumPricingValue, AnActivePremiumPassesThePriceAndFollowsItOnly)
{
    auto active = std::make_shared<Utils::SharedValue<bool>>(true);
    auto price = std::make_shared<Utils::SharedValue<Pricing>>(Pricing{Coins{5}, Coins{6}, 3});
    auto value = std::make_shared<PremiumPricingValue>(Value<bool>(active), Value<Pricing>(price));
    EXPECT_EQ(value->Get(), (Pricing{Coins{5}, Coins{6}, 3}));
    // While the premium is active its value has no handler and the price has one: an active
    // premium is not watched for its end.
    EXPECT_EQ(active->GetHandlers().Count(), 0u);
    EXPECT_EQ(price->GetHandlers().Count(), 1u);

    // The first pricing value has no handler here and is not told, so the inactive case needs a
    // second one, built after the change.
    active->value = false;
    auto inactive = std::make_shared<PremiumPricingValue>(Value<bool>(active), Value<Pricing>(price));
    // With a duration, nothing before the premium; without one, the monthly amount only.
    EXPECT_EQ(inactive->Get(), Pricing{});
    // The price is read again on each Get, so this direct write shows up without a notification.
    price->value.months = 0;
    EXPECT_EQ(inactive->Get(), (Pricing{Coins{0}, Coins{6}, 0}));
    // Destroying both has to bring the two counts back to zero, or a source would be left calling
    // a dead object.
    value.reset();
    inactive.reset();
    EXPECT_EQ(active->GetHandlers().Count(), 0u);
    EXPECT_EQ(price->GetHandlers().Count(), 0u);
}

TEST_F(ItemsSceneContextTest, VisibilityIsForPremiumOpenOrOnceHeldItems)
{
    // A premium item is visible whatever its state, so its visibility is a constant without a
    // dispatcher.
    EXPECT_TRUE(context->GetVisibility("PremiumTransport9").Get());
    EXPECT_EQ(context->GetVisibility("PremiumTransport9").GetDispatcher(), nullptr);
    // Makes sure the job starts out closed; otherwise the hidden reading below would prove
    // nothing.
    ASSERT_EQ(context->GetState("Job1.2").Get(), State::Unsuitable);
    const Value<bool> job = context->GetVisibility("Job1.2");
    EXPECT_FALSE(job.Get());
    // Records the job as once held without taking it. The state is not touched, so the change to
    // visible comes from the history alone.
    play.game->propertyStatistics->Insert("Job1.2");
    EXPECT_TRUE(job.Get());
    EXPECT_TRUE(context->GetVisibility("Food1").Get());
}

TEST_F(ItemsSceneContextTest, SharedValuesAreOnePerContextAndRowValuesLeaveWithTheirLastCopy)
{
    // Equal dispatcher addresses mean one shared value behind both calls, so subscribers on
    // different rows watch the same source.
    EXPECT_EQ(context->GetAge().GetDispatcher(), context->GetAge().GetDispatcher());
    EXPECT_EQ(context->GetBalance().GetDispatcher(), context->GetBalance().GetDispatcher());
    EXPECT_EQ(context->GetProperty(PropertyCategory::Food).GetDispatcher(),
              context->GetProperty(PropertyCategory::Food).GetDispatcher());
    // Both temporaries live until the comparison is done, so two different addresses mean two
    // separate values. Row values are made anew on each call.
    EXPECT_NE(context->GetCooldown("Health1").GetDispatcher(),
              context->GetCooldown("Health1").GetDispatcher());
    // A kind outside the table reads level (0, 0), without change source.
    const Value<Level> outside = context->GetProperty(static_cast<PropertyCategory>(11));
    EXPECT_EQ(outside.Get(), Level{});
    EXPECT_EQ(outside.GetDispatcher(), nullptr);
    EXPECT_FALSE(context->GetEducation("Education1").Get());
    EXPECT_FALSE(context->GetBusiness("Business_1").Get());
    EXPECT_EQ(context->GetPortrait().Get(), Portrait{});
    EXPECT_NE(context->GetDefaults(), nullptr);
    // The detector is passed on from the items context, not created a second time, so hints agree
    // between the two.
    EXPECT_EQ(context->GetHintDetector(), items->GetHintDetector());
}

TEST_F(ItemsSceneContextTest, ListsOpenAtTheHeldItemsAndTheJobPageOfTheCareer)
{
    // Fetched once and asked again after each change, so the answers have to come from the model
    // at the time of the call.
    const std::shared_ptr<ItemsScene::IDefaults> defaults = context->GetDefaults();
    // The next job is Job1.1 and open: its page and row.
    EXPECT_EQ(defaults->GetDefaultPage(), 0);
    EXPECT_EQ(defaults->GetDefaultItem(Section::Job1), "Job1.1");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Food), "");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Education), "");

    // Covers both purchases below, so neither can fail for lack of coins.
    play.SetCoins(100000);
    context->GetActivationAction()("Food2");
    context->GetActivationAction()("Education1");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Food), "Food2");
    // A course not finished yet opens nothing.
    EXPECT_EQ(defaults->GetDefaultItem(Section::Education), "");
    // Finishes the course directly, without passing its months; from here on the list has a row to
    // open at.
    play.game->education->Complete("Education1");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Education), "Education1");

    // Without an open next job: the held job's page and row; page 0 without one.
    ItemsCategoryDefaults held(nullptr, screen->settings, play.game->job, play.game->inventory,
                               play.game->education);
    // The null detector leaves the held job as the only guide, and with no job held the page is
    // the first.
    EXPECT_EQ(held.GetDefaultPage(), 0);
    EXPECT_EQ(held.GetDefaultItem(Section::Job2), "");
    play.TakeJob("Job2.1");
    // Pages count from 0, so a job of the second list opens page 1.
    EXPECT_EQ(held.GetDefaultPage(), 1);
    EXPECT_EQ(held.GetDefaultItem(Section::Job2), "Job2.1");
    // There is no held item to open this section at, and the held job's id comes back for it as
    // well.
    EXPECT_EQ(held.GetDefaultItem(Section::Health), "Job2.1");
}

// An item another screen asked for comes first while it is focused: its page and its list's row; the
// other lists keep theirs, and all go back once the focus is let go.
TEST_F(ItemsSceneContextTest, AFocusedItemOpensItsPageAndRowUntilLetGo)
{
    // Taken before the focus is set: the same object has to follow FocusOn in both directions.
    const std::shared_ptr<ItemsScene::IDefaults> defaults = context->GetDefaults();
    context->FocusOn("Job2.1");
    EXPECT_EQ(defaults->GetDefaultPage(), 1);
    EXPECT_EQ(defaults->GetDefaultItem(Section::Job2), "Job2.1");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Job1), "Job1.1") << "the next job keeps its own page's row";
    // Food2 has not been bought, so its row comes from the focus alone. The new focus also
    // replaces the former one, which sends the page back to the next job's.
    context->FocusOn("Food2");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Food), "Food2");
    EXPECT_EQ(defaults->GetDefaultPage(), 0) << "no job focused: the next job's page";
    context->FocusOn("");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Food), "");
    // An id no list knows changes nothing.
    context->FocusOn("NoSuchItem");
    EXPECT_EQ(defaults->GetDefaultItem(Section::Food), "");
    EXPECT_EQ(defaults->GetDefaultPage(), 0);
}

// The second job asks for nothing: it is open as soon as the first is held.
void OpenSecondJob(Settings::Balance& balance)
{
    // The experience, the entry price and the requirements can each keep a job closed, so all
    // three are reset; a default-built job supplies the empty requirements.
    for (Settings::JobItem& job : balance.Jobs)
        if (job.Id == "Job1.2")
        {
            job.Experience = 0;
            job.EntryPrice = 0;
            job.Requirements = Settings::JobItem().Requirements;
        }
}

// Repeats the base fixture over a career whose second job is open at once.
class OpenCareerItemsSceneContextTest : public ItemsSceneContextTest
{
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which passes the model's application, game and
        // predicates on; replaced later, the contexts would stay tied to the old model. The new
        // model does not carry the extra price items.
        play = Testing::PlayThroughModel{OpenSecondJob};
        ItemsSceneContextTest::SetUp();
    }
};

TEST_F(OpenCareerItemsSceneContextTest, AJobPageOpensAtTheHeldJobThatTheOpenNextJobFollows)
{
    const std::shared_ptr<ItemsScene::IDefaults> defaults = context->GetDefaults();
    play.TakeJob("Job1.1");
    // Fatal checks of the setup: unless Job1.2 is both next and open, the expectations below would
    // test the fallback to the held job instead.
    ASSERT_EQ(items->GetNextJobDetector()->GetJob(), "Job1.2");
    ASSERT_TRUE(items->GetNextJobDetector()->IsJobAvailable());
    EXPECT_EQ(defaults->GetDefaultPage(), 0);
    // The list opens at the held job; the next job is the row below it.
    EXPECT_EQ(defaults->GetDefaultItem(Section::Job1), "Job1.1");
    // A job being open does not spill over into the other lists.
    EXPECT_EQ(defaults->GetDefaultItem(Section::Food), "");
}

TEST_F(ItemsSceneContextTest, AMissingScreenPlayThroughItemsOrStoreIsRefusedByName)
{
    // One service is null per case and the other three are valid, so the name in the message can
    // only come from the missing one.
    const struct
    {
        const char* service;
        std::shared_ptr<ItemsScene::ApplicationContext> screen;
        std::shared_ptr<Game::Context> game;
        std::shared_ptr<ItemsContext> items;
        std::shared_ptr<StoreContext> store;
    } cases[] = {{"items application", nullptr, play.game, items, store},
                 {"game", screen, nullptr, items, store},
                 {"items", screen, play.game, nullptr, store},
                 {"store", screen, play.game, items, nullptr}};
    for (const auto& c : cases)
    {
        // Starts from a text that no refusal carries, so a constructor that accepts the null shows
        // up as a mismatch and not as a pass.
        std::string refused = "<accepted>";
        try
        {
            const ItemsSceneContext built(c.screen, c.game, c.items, c.store, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
        }
        catch (const MissingService& missing)
        {
            refused = missing.what();
        }
        // The expected text is made by the exception type itself, so rewording the message does
        // not break the test while a wrong service name does.
        EXPECT_EQ(refused, MissingService("ItemsScene", c.service).what());
    }
}

} // namespace
} // namespace Velmora::FullVersion
