#pragma once

// The slot screen's fixture: a play-through's slot context with a fixed salary on a clock moved by hand,
// scripted videos and interstitials, a store selling the VIP guest, the session and the factory over the
// bundle's layouts, and lookups of texts and widgets.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/System/Calendar.h"
#include "framework/Utils/Randomizer.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IInterstitial.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/FullVersion/MinigameState.h"
#include "game/Game/Balance.h"
#include "game/Scene/Presenter.h"
#include "game/Slots/ApplicationContext.h"
#include "game/Slots/GameContext.h"
#include "game/Slots/SlotScreen.h"
#include "game/StoreScene/Store.h"
#include "platform/foundation/TimeZone.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/StoreScene/StoreSceneTestSupport.h"
#include "tests/game/TutorialV3/MainTutorialStub.h"

namespace Velmora::OLSlots
{

// The id is what ties the product to its price: the fixture's processor lists a price under the
// same "VipSlot".
inline StoreScene::Product VipProduct()
{
    StoreScene::Product product;
    product.id = "VipSlot";
    return product;
}

// Bet limits that do not depend on any income: a first stake of 40 moves to 90 and then 140.
// Handlers are dropped, so a test that writes to max changes what the next read returns without
// anyone being notified.
struct FixedPolicy : IBetPolicy
{
    long long GetStep() const override { return 50; }
    long long GetDefaultBet() const override { return 40; }
    long long GetMaxBet() const override { return max; }
    void AddHandler(IPolicyHandler*) override {}
    void RemoveHandler(IPolicyHandler*) override {}
    long long max = 1000;
};

// A wall clock moved by hand.
class MovableClock : public platform::foundation::WallClock
{
public:
    // Time stands still until a test assigns now. The microseconds are computed from it, so the
    // two readings cannot drift apart.
    explicit MovableClock(long long seconds) : now(seconds) {}
    long long seconds() const override { return now; }
    long long microseconds() const override { return now * 1000000; }
    long long now;
};

// Seconds since 1970 in UTC. TestContext's calendar has a zone offset of zero, so it reads this as
// ten in the morning whatever the machine's own time zone is.
inline constexpr long long k2024March5At10 = 1709632800;

// A play-through's slot context with a salary of 1000.
class TestContext : public GameContext
{
public:
    TestContext(std::shared_ptr<IBalance> balance, std::shared_ptr<ApplicationContext> application,
                std::shared_ptr<platform::foundation::WallClock> clock)
        : GameContext(std::make_shared<QethGames::System::DefaultCalendar>(
                          platform::foundation::fixedOffsetTimeZone(0), std::move(clock)),
                      std::make_shared<FullVersion::MinigameState>(), std::move(balance), nullptr,
                      std::move(application))
    {
    }
    // Both getters return the same object, so the limit for wins equals the limit for stakes, and
    // setting policy->max to 0 takes the salary away from both.
    std::shared_ptr<IBetPolicy> GetBetPolicy() const override { return policy; }
    std::shared_ptr<IBetPolicy> GetWinBetPolicy() const override { return policy; }
    // Counts the notices instead of opening a dialog, so a press beyond the maximum leaves nothing
    // on the presenter.
    void ShowMaxBetNotice() override { ++notices; }

    std::shared_ptr<FixedPolicy> policy = std::make_shared<FixedPolicy>();
    int notices = 0;
};

// A video that ends inside Show: the completion runs before Show returns, with whatever grant
// holds at that moment. Set grant before pressing the button that starts the video.
struct ScriptedVideo : Ads::IRewardedVideo
{
    bool IsAvailable() override { return true; }
    void Show(std::string placement, std::function<void(bool)> completion) override
    {
        placements.push_back(placement);
        if (completion)
            completion(grant);
    }
    void AddHandler(Ads::IVideoHandler*) override {}
    void RemoveHandler(Ads::IVideoHandler*) override {}
    std::vector<std::string> placements;
    bool grant = true;
};

// Like the video it completes inside Show, and the count is raised first, so a completion that
// looks at shown already sees itself counted.
struct CountingInterstitial : Ads::IInterstitial
{
    bool IsAvailable() override { return true; }
    void Show(std::function<void()> completion) override
    {
        ++shown;
        if (completion)
            completion();
    }
    void AddHandler(Ads::IInterstitialHandler*) override {}
    void RemoveHandler(Ads::IInterstitialHandler*) override {}
    int shown = 0;
};

// The fields keep their concrete types, so a test can script the same objects that the slot code
// reaches through the interfaces.
struct TestAds : FullVersion::AdsContext
{
    std::shared_ptr<Ads::IRewardedVideo> GetRewardedVideo() const override { return video; }
    std::shared_ptr<Ads::IInterstitial> GetInterstitial() const override { return interstitial; }
    std::shared_ptr<ScriptedVideo> video = std::make_shared<ScriptedVideo>();
    std::shared_ptr<CountingInterstitial> interstitial = std::make_shared<CountingInterstitial>();
};

// The seeds fix the order of the dealt lines, and each call starts that order afresh. Changing a
// seed changes which spins win, and the tests that spin in a bounded loop depend on a win turning
// up in time.
inline std::shared_ptr<NewLineGenerator> SeededLines()
{
    return std::make_shared<NewLineGenerator>(
        std::make_shared<QethGames::Utils::UniformDefaultRandomizer>(0.0, 1.0, 7u),
        std::make_shared<NewTableRandom>(GetWinTables(), 11u));
}

inline std::string TextOf(kiln::Node* node, std::string_view name)
{
    auto* text = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(node, name));
    return text != nullptr ? text->getString() : "<none>";
}

// Null when the name is not found or belongs to something other than a widget. Callers that use
// the result directly rely on the layout having it.
inline kiln::ui::Widget* WidgetOf(kiln::Node* node, std::string_view name)
{
    return dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(node, name));
}

class SlotScreenTest : public Velmora::Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, as the services, presenter, loader and scene used from here
        // on are its own.
        DialogSceneTest::SetUp();
        services->text->SetLanguage("");
        application = std::make_shared<ApplicationContext>(services, nullptr);
        context = std::make_shared<TestContext>(balance, application, clock);
        session =
            std::make_shared<SessionContext>(context, ads, store, nullptr, nullptr, tutorial, SeededLines());
        factory = LayerFactory::Make(session, presenter, loader, [this] { ++leaves; });
    }

    void TearDown() override
    {
        // The screen goes first, while factory, session and context still exist, because its
        // removal may settle a running spin. A test that removes the screen itself must set the
        // pointer to null, or it would be removed again here.
        if (screen != nullptr)
            screen->removeFromParent();
        presenter->ForceCloseAll();
        factory.reset();
        session.reset();
        context.reset();
        DialogSceneTest::TearDown();
    }

    // Returns null when the layout cannot be built, so callers assert on the result. The scene
    // holds the screen and the fixture keeps a plain pointer. The short run lets the screen settle
    // before a test looks at it.
    SlotGameLayer* Open()
    {
        screen = factory->Create(kiln::Vec2(828.0f, 1792.0f));
        if (screen == nullptr)
            return nullptr;
        screen->setScale(0.3f);
        scene->addChild(screen);
        Run(0.1f);
        return dynamic_cast<SlotGameLayer*>(screen);
    }

    std::vector<kiln::Node*> Columns() const
    {
        std::vector<kiln::Node*> columns;
        for (const char* name : {"Column1", "Column2", "Column3"})
            columns.push_back(QethGames::Kiln::FindNode(screen, name));
        return columns;
    }

    // Spins on the game alone, at the controller's stake, until a winning line waits to be settled; its win.
    long long SpinToAWin()
    {
        const long long bet = session->betController->GetBet();
        // The limit keeps a change in the odds or the seeds from hanging the test: it then fails
        // with a message and returns 0.
        for (int spin = 0; spin < 300; ++spin)
        {
            const Line& line = session->game->Spin();
            if (line->GetMultiplier() >= 1)
            {
                // Noted after the spin was dealt, so the later checks compare with the win alone
                // and leave the stake out. The winning spin stays unfinished, because settling it
                // is the job of the dialog under test.
                coinsBefore = balance->GetCoins().Get();
                return bet * line->GetMultiplier();
            }
            // A losing line is settled and its spinning mark cleared before the next one is dealt.
            session->game->FinishSpin();
            session->game->ClearSpinning();
        }
        ADD_FAILURE() << "no winning line in 300 spins";
        return 0;
    }

    kiln::Node* Top() const
    {
        Scene::DialogComponent* top = presenter->GetTop();
        return top != nullptr ? top->GetNode() : nullptr;
    }

    std::shared_ptr<MovableClock> clock = std::make_shared<MovableClock>(k2024March5At10);
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins(100000));
    // The store of the play-through: it sells the VIP guest, priced once the platform answers.
    std::shared_ptr<StoreScene::Testing::ScriptedProcessor> processor = []
    {
        auto scripted = std::make_shared<StoreScene::Testing::ScriptedProcessor>();
        scripted->prices["VipSlot"] = 4.99;
        return scripted;
    }();
    std::shared_ptr<StoreScene::Store> store =
        std::make_shared<StoreScene::Store>(processor, std::vector<StoreScene::Product>{VipProduct()});
    std::shared_ptr<TestAds> ads = std::make_shared<TestAds>();
    // Inactive by default, since an active tutorial keeps the cashback offer from appearing on
    // leaving.
    std::shared_ptr<TutorialV3::MainTutorialStub> tutorial = []
    {
        auto stub = std::make_shared<TutorialV3::MainTutorialStub>();
        stub->active = false;
        return stub;
    }();
    std::shared_ptr<ApplicationContext> application;
    std::shared_ptr<TestContext> context;
    std::shared_ptr<SessionContext> session;
    std::shared_ptr<LayerFactory> factory;
    kiln::Node* screen = nullptr;
    int leaves = 0;
    long long coinsBefore = 0;
};

} // namespace Velmora::OLSlots
