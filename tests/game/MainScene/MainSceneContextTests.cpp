// The main scene's context over a model that moves: each value notifies for its own source only and
// reads the model anew; income, profit and premium values follow the model and the premium status.
#include "game/MainScene/MainSceneContext.h"

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "game/DailyBonusScene/Context.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/DailyChallenge/Context.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/IdlePointerContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/Calendar.h"
#include "game/Game/IPremium.h"
#include "game/Game/IWelfare.h"
#include "game/Game/LifeTime.h"
#include "game/Game/TurnPerformer.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"
#include "tests/game/FullVersion/SceneContextTestSupport.h"
#include "tests/game/FullVersion/ScriptedStoreSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

using Velmora::Testing::ScriptedStore;

// Counts the notifications of one value while it lives.
class SignalWatch : public QethGames::Utils::IValueHandler
{
public:
    // Keeps the dispatcher and not the value, so a temporary returned by a getter can be passed
    // in. A value without a dispatcher is accepted too, and its count stays at 0.
    template <class T>
    explicit SignalWatch(const QethGames::Utils::Value<T>& value) : dispatcher_(value.GetDispatcher())
    {
        if (dispatcher_)
            dispatcher_->AddHandler(this);
    }
    // The dispatcher is held by shared pointer, so it still exists here and does not keep the
    // address of a destroyed watch.
    ~SignalWatch() override
    {
        if (dispatcher_)
            dispatcher_->RemoveHandler(this);
    }
    // Registration is by address: a copy would never have been added, yet its destructor would
    // remove itself.
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    void OnValueChanged() override { ++count; }
    int count = 0;

private:
    std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher_;
};

// The first entry is left unselected and the next two are selected, so a test can tell the first
// selected character from the first in the list.
void SelectCharacter(Game::State& state)
{
    state.SetCharacters(
        {{"Character1", 1, 1, false}, {"Character2", 1, 1, true}, {"Character3", 1, 1, true}});
}

// Builds the real context over a play-through model and a scripted store, so a test changes the
// model or a premium flag and reads the result through the context.
class MainSceneContextTest : public ::testing::Test
{
protected:
    // The store is a parameter so that a test can leave it out; the remaining collaborators are
    // the fixture's or null.
    std::shared_ptr<MainSceneContext> Make(std::shared_ptr<StoreContext> storeContext) const
    {
        return std::make_shared<MainSceneContext>(play.application, play.game, std::move(storeContext),
                                                  character, challenge, idle, nullptr,
                                                  std::weak_ptr<AdsContext>(), nullptr, nullptr);
    }

    Testing::PlayThroughModel play{{}, SelectCharacter};
    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
    std::shared_ptr<CharacterInfo> character =
        std::make_shared<CharacterInfo>(CharacterModel::Marcus, "Noor", "ar");
    std::shared_ptr<DailyChallenge::Context> challenge = std::make_shared<DailyChallenge::Context>();
    std::shared_ptr<IdlePointerContext> idle = std::make_shared<IdlePointerContext>();
    // Must stay the last member: members are initialized in the order they are declared, and Make
    // reads the model, the character, the challenge and the idle pointer declared above.
    std::shared_ptr<MainSceneContext> context = Make(store);
};

// Each step changes one thing in the model and compares the exact set of values that notified, so
// an extra notification fails the test just as a missing one does.
TEST_F(MainSceneContextTest, EachValueNotifiesForItsOwnSourceOnly)
{
    // Held by pointer because a watch can be neither copied nor moved: its dispatcher knows it by
    // address.
    std::map<std::string, std::unique_ptr<SignalWatch>> watches;
    watches["health"] = std::make_unique<SignalWatch>(context->GetHealth());
    watches["happiness"] = std::make_unique<SignalWatch>(context->GetHappiness());
    watches["balance"] = std::make_unique<SignalWatch>(context->GetBalance());
    watches["income"] = std::make_unique<SignalWatch>(context->GetIncome());
    watches["expenses"] = std::make_unique<SignalWatch>(context->GetExpenses());
    watches["profit"] = std::make_unique<SignalWatch>(context->GetProfit());
    watches["age"] = std::make_unique<SignalWatch>(context->GetAge());
    watches["yearsLeft"] = std::make_unique<SignalWatch>(context->GetYearsLeft());
    watches["date"] = std::make_unique<SignalWatch>(context->GetDate());
    watches["food"] = std::make_unique<SignalWatch>(context->GetInventoryImage(InventoryCategory::Food));
    watches["clothes"] =
        std::make_unique<SignalWatch>(context->GetInventoryImage(InventoryCategory::Clothes));
    watches["portrait"] = std::make_unique<SignalWatch>(context->GetPortrait());
    watches["incomePremium"] =
        std::make_unique<SignalWatch>(context->IsPremiumActive(MainScene::BuffType::Income));
    watches["welfarePremium"] =
        std::make_unique<SignalWatch>(context->IsPremiumActive(MainScene::BuffType::Welfare));
    // Returns the names that notified since the last call and sets their counts back to 0, so each
    // step is judged alone. Several notifications of one value count as one name.
    const auto notified = [&watches]
    {
        std::set<std::string> names;
        for (auto& [name, watch] : watches)
        {
            if (watch->count != 0)
                names.insert(name);
            watch->count = 0;
        }
        return names;
    };
    using Names = std::set<std::string>;
    // The steps run in this order on one model and their effects add up: the job and the
    // investment are already in place when the income subscription arrives.
    const struct
    {
        const char* what;
        std::function<void()> change;
        Names expected;
    } steps[] = {
        {"a day", [this] { play.game->calendar->NextDay(); }, Names{"date"}},
        {"health",
         [this] {
             play.game->welfare->Add(Parameter{Parameter::Type::Health, -10.0});
         },
         Names{"health"}},
        {"happiness",
         [this] {
             // The portrait depends on happiness, so it is announced along with it; the health
             // step above leaves the portrait out.
             play.game->welfare->Add(Parameter{Parameter::Type::Happiness, -10.0});
         },
         Names{"happiness", "portrait"}},
        {"food of 150 a month", [this] { play.game->turnPerformer->Perform("Food2"); },
         Names{"food", "expenses", "profit"}},
        {"a job", [this] { play.TakeJob("Job1.1"); }, Names{"income", "profit"}},
        {"an investment", [this] { play.game->turnPerformer->Perform("Invest1"); },
         Names{"balance", "income", "profit"}},
        {"a year of life", [this] { play.game->lifeTime->AddLife(1); }, Names{"yearsLeft", "portrait"}},
        {"the income subscription",
         [this] { store->premium->Set(Store::IPremium::IncomeSubscription, true); },
         Names{"income", "profit", "incomePremium"}},
        {"the welfare subscription",
         [this] { store->premium->Set(Store::IPremium::WelfareSubscription, true); },
         Names{"welfarePremium"}},
    };
    for (const auto& step : steps)
    {
        step.change();
        EXPECT_EQ(notified(), step.expected) << step.what;
    }
}

// One run of figures: the subscription doubles the salary but not the return on an investment, and
// profit is income less expenses.
TEST_F(MainSceneContextTest, IncomeAndProfitReadTheModelAndThePremiumStatus)
{
    EXPECT_EQ(RawCoins(context->GetIncome().Get()), 0);
    store->premium->Set(Store::IPremium::IncomeSubscription, true);
    EXPECT_EQ(RawCoins(context->GetIncome().Get()), 0) << "no job, no investments";
    EXPECT_TRUE(context->IsPremiumActive(MainScene::BuffType::Income).Get());

    play.TakeJob("Job1.1"); // a salary of 100
    // The subscription is already on, so the salary counts twice: 2 * 100 = 200.
    EXPECT_EQ(RawCoins(context->GetIncome().Get()), 200);
    play.game->turnPerformer->Perform("Invest1"); // 100 a month
    // 200 from the doubled salary and a plain 100 from the investment; doubling both would give
    // 400.
    EXPECT_EQ(RawCoins(context->GetIncome().Get()), 300);
    store->premium->Set(Store::IPremium::IncomeSubscription, false);
    // Back to 100 of salary and 100 from the investment.
    EXPECT_EQ(RawCoins(context->GetIncome().Get()), 200);

    play.game->turnPerformer->Perform("Food2");      // 150 a month
    play.game->turnPerformer->Perform("Education1"); // 105 a month
    // 150 for the food and 105 for the education; set against an income of 200, this leaves the
    // profit of -55 below.
    EXPECT_EQ(RawCoins(context->GetExpenses().Get()), 255);
    EXPECT_EQ(RawCoins(context->GetProfit().Get()), -55);
}

TEST_F(MainSceneContextTest, TheScreensOtherValues)
{
    EXPECT_EQ(context->GetName(), "Noor");
    EXPECT_EQ(context->GetNameLanguage(), "ar");
    EXPECT_EQ(context->GetAge().Get(), 17);
    // The model counts life in months: 1032 / 12 = 86.
    EXPECT_EQ(context->GetYearsLeft().Get(), 86); // 1032 months
    EXPECT_EQ(context->GetDate().Get(), (Date{0, 0, 2024}));
    EXPECT_EQ(context->GetBalance().Get(), std::make_pair(Coins(1000), false));
    EXPECT_DOUBLE_EQ(Raw(context->GetHealth().Get()), 100.0);
    EXPECT_EQ(context->GetCollectionImage().Get(), "Character2") << "the first selected entry";

    EXPECT_EQ(context->GetInventoryImage(InventoryCategory::Food).Get(), "");
    play.game->turnPerformer->Perform("Food2");
    EXPECT_EQ(context->GetInventoryImage(InventoryCategory::Food).Get(), "Food2");
    // A category outside the known ones gives a constant empty value: no dispatcher, and so
    // nothing a handler could be added to.
    const auto outside = context->GetInventoryImage(static_cast<InventoryCategory>(7));
    EXPECT_EQ(outside.Get(), "");
    EXPECT_EQ(outside.GetDispatcher(), nullptr);

    store->premium->Set(Store::IPremium::LifeForeverPremium, true);
    EXPECT_TRUE(context->IsPremiumActive(MainScene::BuffType::Immortal).Get());
    // Still false with immortality active, which shows that each kind reads its own flag. The
    // welfare flag is set only after this, so the check on kind 3 can be put down to it.
    EXPECT_FALSE(context->IsPremiumActive(MainScene::BuffType::Welfare).Get());
    store->premium->Set(Store::IPremium::WelfareSubscription, true);
    EXPECT_TRUE(context->IsPremiumActive(static_cast<MainScene::BuffType>(3)).Get())
        << "any other kind: welfare";

    // This context was made without deposits and without a bonus launcher, and both values then
    // read false instead of failing.
    EXPECT_FALSE(context->HasDeposit().Get());
    EXPECT_FALSE(context->IsDailyBonusAvailable().Get());
    EXPECT_EQ(context->GetDailyChallenge(), challenge);
    EXPECT_EQ(context->GetIdlePointer(), idle);
    EXPECT_EQ(context->GetNodeFactory()(), nullptr) << "no launcher, no daily-bonus dialog";
}

TEST_F(MainSceneContextTest, WithoutAStoreNothingPremiumIsActive)
{
    const auto bare = Make(nullptr);
    play.TakeJob("Job1.1");
    // The bare salary of 100, since no store is there to double it.
    EXPECT_EQ(RawCoins(bare->GetIncome().Get()), 100);
    for (const auto type :
         {MainScene::BuffType::Welfare, MainScene::BuffType::Income, MainScene::BuffType::Immortal})
        EXPECT_FALSE(bare->IsPremiumActive(type).Get());
}

TEST_F(MainSceneContextTest, NoSelectedCharacterReadsAnEmptyCollection)
{
    // Built without SelectCharacter, so no character in the state is marked as selected.
    Testing::PlayThroughModel fresh;
    const auto other =
        std::make_shared<MainSceneContext>(fresh.application, fresh.game, nullptr, character, nullptr,
                                           nullptr, nullptr, std::weak_ptr<AdsContext>(), nullptr, nullptr);
    EXPECT_EQ(other->GetCollectionImage().Get(), "");
}

// A bonus ladder whose last-rung day the test sets.
class LastRungBonus : public DailyBonusScene::IDailyBonus
{
public:
    int GetNextDay() const override { return 0; }
    std::optional<int> GetToday() const override { return std::nullopt; }
    bool IsActive() const override { return false; }
    void Activate() override {}
    // The only answer that varies. The rest of the ladder is fixed, and handlers are ignored, so a
    // change of lastRung is never announced and shows only when the value is read again.
    bool IsNextDayRewarded() const override { return !lastRung; }
    void AddHandler(DailyBonusScene::IBonusHandler*) override {}
    void RemoveHandler(DailyBonusScene::IBonusHandler*) override {}

    bool lastRung = false;
};

TEST_F(MainSceneContextTest, TheDailyBonusValueAndDialogComeFromTheLauncher)
{
    const auto bonus = std::make_shared<LastRungBonus>();
    int opened = 0;
    // The test holds the node for its whole length, because the launcher's function captures and
    // returns a plain pointer to it.
    const auto dialog = kiln::RefPtr<kiln::Node>(kiln::Node::create());
    const auto launcher = std::make_shared<DailyBonusScene::DailyBonusSceneLauncher>(
        std::make_shared<DailyBonusScene::Context>(bonus, nullptr, nullptr),
        [&opened, node = dialog.get()]
        {
            ++opened;
            return node;
        });
    const auto withBonus =
        std::make_shared<MainSceneContext>(play.application, play.game, store, character, challenge, idle,
                                           nullptr, std::weak_ptr<AdsContext>(), nullptr, launcher);

    // Taken once and read twice: the second read must ask the bonus again, as nothing tells the
    // value that the rung changed.
    const QethGames::Utils::Value<bool> available = withBonus->IsDailyBonusAvailable();
    EXPECT_TRUE(available.Get());
    bonus->lastRung = true;
    EXPECT_FALSE(available.Get()) << "read anew: the last rung's day pays nothing next";

    // The first pair of brackets fetches the factory and the second runs it. The count of 1 below
    // also shows that reading the availability opened no dialog.
    EXPECT_EQ(withBonus->GetNodeFactory()(), dialog.get());
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace Velmora::FullVersion
