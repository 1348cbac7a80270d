// The rate-app dialog on the bundle's panels: the answers each path reports and the panel it leads to,
// the stars' wave and confirm button, the application's name, the failures that end the chain with no
// answer, and the notification that opens it after a change of job.
#include "game/RateApp/Dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/Job.h"
#include "game/Game/JobItem.h"
#include "game/MiniGames/RateAppNotification.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/foundation/Bundle.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"

namespace Velmora::RateAppDialog
{
namespace
{

// Gives each test a factory over the scene's presenter and loader, helpers that act on whichever
// panel is on top, and the list of answers reported so far.
class RateAppDialogTest : public Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        services->text->SetLanguage("");
        factory = std::make_shared<DialogFactory>(presenter, loader);
    }

    void TearDown() override
    {
        // Closing a chain that is still open reports an empty answer through its callback, so this
        // runs first, while the factory and the scene are still there.
        presenter->ForceCloseAll();
        factory.reset();
        DialogSceneTest::TearDown();
    }

    ResultCallback Recorder()
    {
        // The callback holds the fixture and records empty answers too, so a test can tell a chain
        // that ended without a choice from one that has not ended.
        return [this](const Answer& answer) { reports.push_back(answer); };
    }

    // The panel on top: the top dialog's node holds it under "Anchor".
    RateDialogLayer* TopPanel() const
    {
        // Looked up afresh on each call, because one press may replace the panel. The result is
        // null when no dialog is open, when it has no node, when the anchor is missing or empty,
        // or when its first child is of another class.
        Scene::DialogComponent* top = presenter->GetTop();
        if (top == nullptr || top->GetNode() == nullptr)
            return nullptr;
        kiln::Node* anchor = QethGames::Kiln::FindNode(top->GetNode(), "Anchor");
        if (anchor == nullptr || anchor->getChildren().empty())
            return nullptr;
        return dynamic_cast<RateDialogLayer*>(anchor->getChildren().at(0));
    }

    void PressOnTop(const std::string& name)
    {
        RateDialogLayer* panel = TopPanel();
        ASSERT_NE(panel, nullptr) << "no panel open for " << name;
        Press(panel, name.c_str());
        // Time has to pass after the press before the next panel, or none, is on top; the tests
        // read TopPanel straight after this helper.
        Run(0.6f);
    }

    void ChooseStars(int count)
    {
        RateDialogLayer* panel = TopPanel();
        ASSERT_NE(panel, nullptr);
        // Star nodes are numbered from 1, so a count of 3 presses "Star3". A count of 0 has no
        // node, and callers skip the helper for it.
        kiln::Node* star = QethGames::Kiln::FindNode(panel, "Star" + std::to_string(count));
        ASSERT_NE(star, nullptr);
        Press(star, "Panel");
        Run(0.3f);
    }

    std::string TopPanelName() const
    {
        RateDialogLayer* panel = TopPanel();
        // The word "none" stands for no panel, so that tables can name that outcome like a panel.
        return panel != nullptr ? panel->getName() : "none";
    }

    std::shared_ptr<DialogFactory> factory;
    std::vector<Answer> reports;
};

TEST_F(RateAppDialogTest, EachPathReportsItsAnswerOnceAndLeadsToItsPanel)
{
    using S = Status;
    // One way through the chain: the button on the like panel, the stars to choose (0 for no
    // choice), the button on the second panel, the answer expected, and the panel left on top.
    struct Case
    {
        const char* name;
        const char* like;
        int stars;
        const char* second;
        Answer reported;
        const char* after;
    };
    // The second half of an answer is true when the second panel was left with ButtonYes. The
    // stars decide the first half: 4 and 5 give UserLikeApplication and go on to the end panel,
    // while 2 or none give DontAskAnymore and close the chain. On the contact panel the status is
    // the same for both buttons, but only ButtonYes leads to the end panel.
    const Case cases[] = {
        {"liked, five stars", "ButtonYes", 5, "ButtonYes", std::make_pair(S::UserLikeApplication, true),
         "RateEndDialogPanel"},
        {"liked, four stars, later", "ButtonYes", 4, "ButtonNo",
         std::make_pair(S::UserLikeApplication, false), "RateEndDialogPanel"},
        {"liked, two stars", "ButtonYes", 2, "ButtonYes", std::make_pair(S::DontAskAnymore, true), "none"},
        {"liked, no star, later", "ButtonYes", 0, "ButtonNo", std::make_pair(S::DontAskAnymore, false),
         "none"},
        {"disliked, writes", "ButtonNo", 0, "ButtonYes", std::make_pair(S::UserDontLikeApplication, true),
         "RateEndDialogPanel"},
        {"disliked, does not write", "ButtonNo", 0, "ButtonNo",
         std::make_pair(S::UserDontLikeApplication, false), "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Answers left by the previous row would spoil the checks for none and exactly one below.
        reports.clear();
        ASSERT_NE(factory->Create(std::nullopt, kLikePanel, Recorder()), nullptr);
        Run(0.5f);
        EXPECT_EQ(TopPanelName(), "RateLikePanel");
        PressOnTop(c.like);
        EXPECT_TRUE(reports.empty()) << "the like panel reports nothing";
        EXPECT_EQ(TopPanelName(),
                  std::string(c.like) == "ButtonYes" ? "RateStarsDialogPanel" : "RateContactDialogPanel");
        // The contact panel has no stars to choose, and the row without a star leaves by ButtonNo,
        // which works with nothing chosen.
        if (c.stars > 0)
            ChooseStars(c.stars);
        PressOnTop(c.second);
        // The size is asserted, not just expected, because the next line reads the first element.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.reported);
        EXPECT_EQ(TopPanelName(), c.after);
        if (std::string(c.after) != "none")
        {
            PressOnTop("ButtonYes");
            EXPECT_EQ(TopPanelName(), "none");
            EXPECT_EQ(reports.size(), 1u) << "the end panel only closes";
        }
        // Leaves no dialog behind if a check above failed, so that the next row starts with an
        // empty presenter.
        presenter->ForceCloseAll();
    }
}

TEST_F(RateAppDialogTest, TheStarsWaveOnAndOffAndConfirmWaitsForAStar)
{
    // The stars panel is opened directly, with the status the like panel would have passed on.
    ASSERT_NE(factory->Create(std::make_pair(Status::UserLikeApplication, false), kStarsPanel, Recorder()),
              nullptr);
    Run(0.5f);
    RateDialogLayer* panel = TopPanel();
    ASSERT_NE(panel, nullptr);
    auto* confirm = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(panel, "ButtonYes"));
    ASSERT_NE(confirm, nullptr);
    // No star is chosen yet, so there is nothing to confirm; the press below must not report
    // anything either.
    EXPECT_FALSE(confirm->isEnabled());
    Press(panel, "ButtonYes");
    EXPECT_TRUE(reports.empty()) << "a disabled confirm does nothing";

    auto* stars = dynamic_cast<PanelStars*>(QethGames::Kiln::FindNode(panel, "PanelStars"));
    ASSERT_NE(stars, nullptr);
    // Gives the name of the animation on track 0. A star without the component gives a text of its
    // own, so it cannot be mistaken for one whose track is empty.
    const auto playing = [panel](int star) -> std::string
    {
        kiln::Node* node = QethGames::Kiln::FindNode(panel, "Star" + std::to_string(star));
        auto* animation = QethGames::Kiln::GetComponent<QethGames::Kiln::AnimationComponent>(node);
        if (animation == nullptr)
            return "<no animation>";
        const auto current = animation->GetAnimation()->GetCurrent(0);
        return current ? current->name : "";
    };
    // This choice goes through a real press and the later ones call Choose directly, so that the
    // time run after each is exact.
    ChooseStars(3);
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_EQ(stars->GetSelected(), 3);

    // 3 -> 5: star 4 at once, star 5 one step later.
    stars->Choose(5);
    // The times lie on either side of one step of the wave: at 0.015 s only star 4 has started,
    // and at 0.045 s star 5 has too. A change to the step length has to keep these samples between
    // the steps.
    Run(0.015f);
    EXPECT_EQ(playing(4), "Select");
    EXPECT_NE(playing(5), "Select");
    Run(0.03f);
    EXPECT_EQ(playing(5), "Select");
    // Lets the wave run out, so that the next choice starts with all stars at rest.
    Run(0.5f);

    // 5 -> 2: stars 5, 4 and 3 in falling order.
    stars->Choose(2);
    // The same samples going down: star 5 by 0.015 s, star 4 by 0.045 s and star 3 by 0.075 s.
    // Star 2 is the new choice and must stay selected.
    Run(0.015f);
    EXPECT_EQ(playing(5), "Deselect");
    EXPECT_NE(playing(4), "Deselect");
    Run(0.03f);
    EXPECT_EQ(playing(4), "Deselect");
    EXPECT_NE(playing(3), "Deselect");
    Run(0.03f);
    EXPECT_EQ(playing(3), "Deselect");
    EXPECT_NE(playing(2), "Deselect");
    Run(0.5f);

    // The chosen star again changes nothing.
    int changes = 0;
    // The handler is set only now, so the earlier choices are not counted.
    stars->SetOnChanged([&](int) { ++changes; });
    stars->Choose(2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stars->GetSelected(), 2);
}

TEST_F(RateAppDialogTest, TheApplicationsNameAndAnswerCarriedIntoTheContactPanel)
{
    // The name is put into the bundle before the panel is created, so it is there whenever the
    // panel reads it.
    platform::foundation::setMainBundle({"test.velmora", {{"CFBundleName", "Velmora Test"}}});
    ASSERT_NE(factory->Create(std::nullopt, kLikePanel, Recorder()), nullptr);
    Run(0.5f);
    auto* name = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(TopPanel(), "AppName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Velmora Test");
    presenter->ForceCloseAll();
    // An empty Answer is reported once: the callback is called even when the user made no choice,
    // and whoever waits for the end of the chain is not left waiting.
    EXPECT_EQ(reports, std::vector<Answer>{Answer()}) << "a chain closed another way ends with no answer";

    // The contact panel opened on its own carries no status: it reports Unknown.
    reports.clear();
    ASSERT_NE(factory->Create(std::nullopt, kContactPanel, Recorder()), nullptr);
    Run(0.5f);
    PressOnTop("ButtonYes");
    ASSERT_EQ(reports.size(), 1u);
    // The true half still says that ButtonYes was pressed; only the status is missing, because no
    // like panel came before.
    EXPECT_EQ(reports[0], std::make_optional(std::make_pair(Status::Unknown, true)));
}

TEST_F(RateAppDialogTest, APanelThatCannotBeShownEndsTheChainWithNoAnswer)
{
    kiln::ScopedLogCapture capture;
    // A returned frame does not mean that a dialog is showing. Here the pointer is not null, yet
    // the presenter is empty and the chain has already reported its end.
    Scene::PresentableNode* frame =
        factory->Create(std::nullopt, "Scenes/RateAppDialog/Missing.ksb", Recorder());
    EXPECT_NE(frame, nullptr) << "the frame is returned when only the panel fails";
    EXPECT_EQ(presenter->GetTop(), nullptr);
    EXPECT_EQ(reports, std::vector<Answer>{Answer()});
    EXPECT_TRUE(capture.contains("RATEAPP: the rate-app panel Scenes/RateAppDialog/Missing.ksb could not be "
                                 "shown"));

    // A loader without the bundle's frame: nothing is shown, nothing returned.
    reports.clear();
    // This factory has no loader and the bundle path does not exist, so even the frame fails. The
    // callback is still called once, with the empty answer.
    auto bare = std::make_shared<DialogFactory>(presenter, nullptr);
    UseBundle("/nonexistent");
    EXPECT_EQ(bare->Create(std::nullopt, kLikePanel, Recorder()), nullptr);
    EXPECT_EQ(reports, std::vector<Answer>{Answer()});
}

// ---- Notification ---------------------------------------------------------------------------------------

TEST_F(RateAppDialogTest, TheNotificationAsksAfterAJobChangeAndSettlesTheAnswerOnce)
{
    constexpr long long kNow = 1709632800;
    auto tables = std::make_shared<SettingsContext>(Settings::kBuiltIn);
    // The jobs here carry an id and nothing else, which is enough for the notification to judge
    // them.
    const auto job = [](const char* id)
    {
        Game::JobItem item;
        item.id = id;
        return item;
    };
    auto jobs = std::make_shared<Game::Job>(nullptr, nullptr, std::vector<Game::JobItem>{},
                                            std::vector<Game::JobItem>{});
    // With no status and a next time of 0, the scheduler is due at once, so readiness below
    // depends on the job alone.
    auto scheduler = std::make_shared<Scheduler>(tables->library, 0.0, Status::Unknown);
    std::vector<std::string> opened;
    // The opener records addresses instead of opening them, which lets the test see what the
    // answer led to.
    auto performer = std::make_shared<Performer>(
        "https://store.example/velmora", "mailto:help@example.com",
        [&](const std::string& url)
        {
            opened.push_back(url);
            return true;
        },
        [] { return std::string("body"); });
    int closed = 0;
    // The notification chooses the panel and passes its own callback; the test only joins it to
    // the factory, so the real dialog runs and its answer comes back to the notification.
    FullVersion::RateAppDialogNotification notification(
        jobs,
        [this](std::string_view panel, const ResultCallback& callback)
        { (void)factory->Create(std::nullopt, panel, callback); },
        Testing::CalendarAt(kNow), scheduler, performer);
    EXPECT_FALSE(notification.IsReady()) << "never before a job change";
    // The change alone is not enough: Job1.1 is below the required job, while Job1.6 reaches it.
    jobs->Set(job("Job1.1"));
    EXPECT_FALSE(notification.IsReady()) << "a job below the required one";
    jobs->Set(job("Job1.6"));
    ASSERT_TRUE(notification.IsReady());

    notification.Show([&] { ++closed; });
    EXPECT_FALSE(notification.IsReady()) << "the mark is cleared by the showing";
    Run(0.5f);
    PressOnTop("ButtonYes");
    ChooseStars(5);
    PressOnTop("ButtonYes");
    // The showing ends with the answer from the stars panel, while the end panel is still open.
    // The scheduler has its status and the store page is opened by this point.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(scheduler->GetStatus(), Status::UserLikeApplication);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/velmora"});
    PressOnTop("ButtonYes");
    EXPECT_EQ(closed, 1) << "the end panel does not end the showing again";
    // Job1.7 is a new change to a high enough job, so only the final status can hold the
    // notification back.
    jobs->Set(job("Job1.7"));
    EXPECT_FALSE(notification.IsReady()) << "a final answer is never asked again";
}

} // namespace
} // namespace Velmora::RateAppDialog
