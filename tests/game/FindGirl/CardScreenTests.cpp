// The card game's screen over the bundle's layout: one card per deal, the video offer only after a pick,
// its bonus paid once per pick and only for a watched video, and the deal button starting over.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Ads/AdsContext.h"
#include "game/Ads/IRewardedVideo.h"
#include "game/FindGirl/Game.h"
#include "game/FindGirl/LayerFactory.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/RefusedService.h"

namespace Velmora::FindGirl
{
namespace
{

// The money and the happiness the screen hands out, summed.
class Tally : public GameContext
{
public:
    Tally() : GameContext(nullptr) {}
    // The getters hand back empty results; what the tests read comes from the three change calls
    // below.
    QethGames::Text::Formatter<Velmora::Coins> GetCoinsFormatter() const override { return {}; }
    std::shared_ptr<IBalance> GetBalance() const override { return nullptr; }
    std::shared_ptr<Velmora::Game::IFindings> GetFindings() const override { return nullptr; }
    void ChangeHappiness(int change) override { happiness += change; }
    void AddCoins(int amount) override { coins += amount; }
    void AddFinding() override { ++found; }

    long long coins = 0;
    int happiness = 0;
    int found = 0;
};

// Always the lowest value: the same deal every time.
class Lowest : public IRandom
{
public:
    int Next(int lo, int) override { return lo; }
};

// Stands in for the video service: it is always available and stores each completion, so a test
// decides when a video ends, in which order, how often, and whether it counts as watched.
class LaterVideo : public Ads::IRewardedVideo
{
public:
    bool IsAvailable() override { return true; }
    // Kept until the test finishes it, as a real video finishes later.
    void Show(std::string placement, std::function<void(bool)> completion) override
    {
        placements.push_back(std::move(placement));
        pending.push_back(std::move(completion));
    }
    void AddHandler(Ads::IVideoHandler*) override {}
    void RemoveHandler(Ads::IVideoHandler*) override {}

    // Both lists grow together in Show, so placements[i] and pending[i] belong to the same video.
    std::vector<std::string> placements;
    std::vector<std::function<void(bool)>> pending;
};

class Ads : public FullVersion::AdsContext
{
public:
    // The full name is needed: inside this class Ads means the class itself, not the namespace.
    // For the same reason LaterVideo, which uses the short form, has to stand above it.
    std::shared_ptr<Velmora::Ads::IRewardedVideo> GetRewardedVideo() const override { return video; }
    std::shared_ptr<LaterVideo> video = std::make_shared<LaterVideo>();
};

class CardScreenTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        // The tally, the video source and the fixed randomness enter through the session, which is
        // how the tests see and steer what the screen does.
        auto session =
            std::make_shared<SessionContext>(tally, ads, nullptr, nullptr, std::make_shared<Lowest>());
        factory = std::make_shared<LayerFactory>(session, scenes->nodeLoader);
        screen = dynamic_cast<FindGirlGameLayer*>(factory->Create(kiln::Vec2(828, 1792)));
        ASSERT_NE(screen, nullptr);
        root->addChild(screen);
        Run(0.2f);
    }

    void TearDown() override
    {
        // The screen is null when SetUp stopped at a failed check, since TearDown runs even then,
        // or when a test has already removed it.
        if (screen != nullptr && screen->getParent() != nullptr)
            screen->removeFromParent();
        // Released in the reverse order of creation: the factory was built with the node loader of
        // scenes, and scenes with the services of the base class.
        factory.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    kiln::Node* Find(const std::string& name) const { return QethGames::Kiln::FindNode(screen, name); }

    // Taps the middle of the node in world coordinates and then lets the scene run, so the caller
    // can check the effect at once. A missing node fails the test but leaves only this function.
    void Press(kiln::Node* node)
    {
        ASSERT_NE(node, nullptr);
        const kiln::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
        Run(0.1f);
    }

    bool PanelShown() const
    {
        const kiln::Node* panel = Find("FindGirlAdsPanel");
        // A panel that is not in the layout counts as not shown.
        return panel != nullptr && panel->isVisible();
    }

    // The video button the outcome shows.
    kiln::Node* ShownVideoButton() const
    {
        // Which of the three is visible depends on the card taken, so the first visible one is
        // used.
        for (const char* name : {"Button1", "Button2", "Button3"})
        {
            kiln::Node* button = Find(name);
            if (button != nullptr && button->isVisible())
                return button;
        }
        return nullptr;
    }

    // Takes the first card, keeps the figures it left and taps the video button the outcome shows.
    void PickAndTapTheVideo(int taps)
    {
        Press(Find("Panel_1"));
        // Saved after the card's own effect has landed, so that Paid sees the video bonus alone.
        pickedCoins = tally->coins;
        pickedHappiness = tally->happiness;
        kiln::Node* button = ShownVideoButton();
        ASSERT_NE(button, nullptr);
        for (int tap = 0; tap < taps; ++tap)
            Press(button);
        // Each tap must have opened its own video; the tests index pending by this number.
        ASSERT_EQ(ads->video->pending.size(), static_cast<std::size_t>(taps));
    }

    // The bonus may come as coins or as happiness, so a change in either counts.
    bool Paid() const { return tally->coins != pickedCoins || tally->happiness != pickedHappiness; }

    long long pickedCoins = 0;
    int pickedHappiness = 0;
    std::shared_ptr<Tally> tally = std::make_shared<Tally>();
    std::shared_ptr<Ads> ads = std::make_shared<Ads>();
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<LayerFactory> factory;
    FindGirlGameLayer* screen = nullptr;
};

TEST_F(CardScreenTest, TheScreenRefusesAMissingSessionByName)
{
    // A session can be handed over in two ways, through the constructor and through
    // BindNodeLoader, and both have to refuse a null one.
    const std::function<void()> cases[] = {
        [this] { (void)LayerFactory(nullptr, scenes->nodeLoader); },
        [this] { LayerFactory::BindNodeLoader(*scenes->nodeLoader, nullptr, std::make_shared<Blocker>()); },
    };
    for (const std::function<void()>& build : cases)
        Velmora::Testing::ExpectRefused(build, "FindGirl", "session");
}

TEST_F(CardScreenTest, OneCardPerDealAndTheDealButtonStartsOver)
{
    EXPECT_FALSE(PanelShown()) << "no video before a pick";
    EXPECT_EQ(screen->GetDeck().GetCount(), kCards);
    Press(Find("Panel_2"));
    const long long coins = tally->coins;
    const int happiness = tally->happiness;
    EXPECT_TRUE(coins != 0 || happiness != 0) << "every card changes coins or happiness";
    EXPECT_TRUE(PanelShown());
    // A different card is tapped, so the refusal covers the whole deal and not just the card
    // already taken.
    Press(Find("Panel_5"));
    EXPECT_EQ(tally->coins, coins) << "a second card is refused";
    EXPECT_EQ(tally->happiness, happiness);
    // Two taps have used up one card only.
    EXPECT_EQ(screen->GetDeck().GetCount(), kCards - 1);

    Press(Find("RestartButton"));
    EXPECT_FALSE(PanelShown()) << "a new deal offers no video for nothing";
    EXPECT_EQ(screen->GetDeck().GetCount(), kCards);
    // The same card that was refused before the restart, so taking it now shows that the limit was
    // lifted.
    Press(Find("Panel_5"));
    EXPECT_NE(tally->coins + tally->happiness, coins + happiness) << "the new deal takes a card again";
}

TEST_F(CardScreenTest, TheVideoBonusIsPaidOnceAndOnlyForAWatchedVideo)
{
    // Two taps before the first video ends: two videos, one bonus.
    ASSERT_NO_FATAL_FAILURE(PickAndTapTheVideo(2));
    // Searching backwards from position 0 can only match at the start, so this checks the prefix
    // of the placement.
    EXPECT_EQ(ads->video->placements.front().rfind("findgirlfriend", 0), 0u)
        << ads->video->placements.front();
    ads->video->pending[0](false);
    EXPECT_FALSE(Paid()) << "an unwatched video pays nothing";
    EXPECT_TRUE(PanelShown());
    ads->video->pending[1](true);
    // The same completion is called a second time on purpose: a repeated report must not pay
    // twice.
    ads->video->pending[1](true);
    EXPECT_TRUE(Paid());
    EXPECT_FALSE(PanelShown());
    const long long paidCoins = tally->coins;
    const int paidHappiness = tally->happiness;
    // The first video, reported as unwatched earlier, now reports success. The bonus belongs to
    // the pick and not to the video, so it stays paid once.
    ads->video->pending[0](true);
    EXPECT_EQ(tally->coins, paidCoins) << "the pick's bonus is paid once";
    EXPECT_EQ(tally->happiness, paidHappiness);
}

TEST_F(CardScreenTest, AVideoEndingAfterTheScreenIsGoneIsStillPaid)
{
    ASSERT_NO_FATAL_FAILURE(PickAndTapTheVideo(1));
    screen->removeFromParent();
    // Cleared because the removed screen must not be touched again; TearDown checks this pointer.
    screen = nullptr;
    Run(0.1f);
    // The completion outlives the screen, so it has to reach the tally without going through the
    // screen's nodes.
    ads->video->pending[0](true);
    EXPECT_TRUE(Paid());
}

} // namespace
} // namespace Velmora::FindGirl
