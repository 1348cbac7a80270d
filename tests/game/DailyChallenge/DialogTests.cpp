// The timed job challenge's dialog on the bundle's layout: the challenged job's picture from the sheet of
// its section at each opening, and the start panel from the start to the cooldown that follows a
// challenge whose time runs out while the dialog is open. Texts are the bundle's English ones.
#include "game/DailyChallenge/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/Game/Balance.h"
#include "tests/game/DailyChallenge/ChallengeTestSupport.h"
#include "tests/game/DialogSceneTest.h"
#include "tests/game/HeldJobs.h"

namespace Velmora::DailyChallenge
{
namespace
{

// Two kinds of time run here independently: timers drives the challenge and its wall clock, while
// Run plays the dialog's frames. A test that wants to see a change of time on screen usually needs
// both.
class ChallengeDialogTest : public Velmora::Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        services->text->SetLanguage("");
        TimedChallenge::Services model{application,          timers, calendar, balance, jobs,
                                       Testing::Catalogue(), turns};
        challenge = std::make_shared<TimedChallenge>(std::move(model), std::make_shared<State>());
        screen = std::make_shared<ScreenContext>(challenge, presenter, nullptr, services->text);
        factory = std::make_shared<LayerFactory>(screen, loader);
    }

    // Releases from the outside in: open dialogs first, then the factory, the screen it uses and
    // the challenge behind that, and the base class last.
    void TearDown() override
    {
        presenter->ForceCloseAll();
        factory.reset();
        screen.reset();
        challenge.reset();
        DialogSceneTest::TearDown();
    }

    // Lets the opening play for half a second before nodes are inspected. Callers check the result
    // for null.
    kiln::Node* OpenDialog()
    {
        kiln::Node* dialog = factory->Create();
        Run(0.5f);
        return dialog;
    }

    static kiln::Node* Named(kiln::Node* within, const char* name)
    {
        return QethGames::Kiln::FindNode(within, name);
    }

    static std::string TextOf(kiln::Node* within, const char* name)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(Named(within, name));
        return text != nullptr ? text->getString() : "<none>";
    }

    std::shared_ptr<QethGames::System::Testing::ManualScheduler> timers =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::shared_ptr<Testing::SchedulerClock> clock = std::make_shared<Testing::SchedulerClock>(*timers);
    std::shared_ptr<QethGames::System::ICalendar> calendar =
        std::make_shared<QethGames::System::DefaultCalendar>(platform::foundation::fixedOffsetTimeZone(0),
                                                             clock);
    // Starts at zero, so any payment would show in the balance.
    std::shared_ptr<Balance> balance = std::make_shared<Balance>(Coins{0});
    std::shared_ptr<Velmora::Testing::HeldJobs> jobs = std::make_shared<Velmora::Testing::HeldJobs>();
    std::shared_ptr<Testing::Turns> turns = std::make_shared<Testing::Turns>();
    std::shared_ptr<TimedChallenge> challenge;
    std::shared_ptr<ScreenContext> screen;
    std::shared_ptr<LayerFactory> factory;
};

TEST_F(ChallengeDialogTest, TheJobsPictureComesFromTheSheetOfTheJobChallengedWhenTheDialogOpens)
{
    struct Case
    {
        const char* held; // the player's job; none for the first case
        const char* challenged;
        int category;
    };
    // Without a job the fourth job of section 1 is challenged; from "Job1.2" the one four places up lies
    // in section 2, whose pictures are in another sheet.
    const Case cases[] = {{nullptr, "Job1.4", 7}, {"Job1.2", "Job2.1", 8}, {"Job1.1", "Job1.5", 7}};
    // The cases share one challenge and the held job is not cleared between them, so the case
    // without a job has to come first.
    for (const Case& c : cases)
    {
        if (c.held != nullptr)
        {
            // Looks the job up by its id and holds it before announcing the turn, because the
            // challenge counts from the held job: "Job1.2" is index 1, four places up is index 5,
            // "Job2.1".
            for (const Game::JobItem& item : Testing::Catalogue())
                if (item.id == c.held)
                    jobs->held = item;
            turns->Perform(c.held);
        }
        // Checks the challenge first, so that a later failure points to the dialog and not to the
        // choice of job.
        ASSERT_EQ(challenge->GetJobId(), c.challenged);
        ASSERT_EQ(challenge->GetJobIconCategory(), c.category);
        kiln::Node* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        kiln::Node* image = Named(dialog, "Image");
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isVisible()) << c.challenged << " has its picture";
        const auto title = services->text->GetItemsTitles()->find(c.challenged);
        // Guards the use of title->second below, which must not touch the end iterator.
        ASSERT_NE(title, services->text->GetItemsTitles()->end());
        EXPECT_EQ(TextOf(dialog, "TextJob"), title->second);
        EXPECT_EQ(ScreenContext(challenge, nullptr, nullptr, nullptr).JobTitle(), "") << "no texts, no title";
        // Closes the dialog and lets that play out, so that the next case opens a new one and its
        // picture is chosen afresh.
        presenter->ForceCloseAll();
        Run(0.5f);
    }
}

TEST_F(ChallengeDialogTest, ATimeRunningOutWhileTheDialogIsOpenTurnsThePanelToTheCooldown)
{
    kiln::Node* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog, "TextTime"), "Time limit: 16 min");
    EXPECT_EQ(TextOf(dialog, "TimeLabel"), "16:00") << "the level's whole time before the start";
    // Kept for the whole test, as the dialog stays open and the same button is looked at in each
    // state.
    auto* accept = dynamic_cast<kiln::ui::Widget*>(Named(dialog, "AcceptButton"));
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(accept->isTouchEnabled());

    Press(dialog, "AcceptButton");
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Active);
    EXPECT_FALSE(accept->isTouchEnabled()) << "no second start";
    timers->Advance(61.0);
    // More than a second of frames lets the label catch up with the timers. Of 960 seconds 61 are
    // gone, so 899 remain, shown as 14:59.
    Run(1.1f);
    auto* time = dynamic_cast<kiln::ui::Text*>(Named(dialog, "TimeLabel"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "14:59");
    EXPECT_EQ(time->getTextColor(), kiln::Color4B(113, 248, 99, 255)) << "the running countdown is green";
    EXPECT_TRUE(Named(dialog, "Running")->isVisible());

    // The challenge's timer fires with the dialog open: the panel waits for the next challenge.
    timers->Advance(15 * 60.0);
    // 61 and 900 seconds make 961, one past the limit, so the timeout has fired.
    EXPECT_EQ(challenge->GetChallengeState(), ChallengeState::Cooldown);
    // Read before any further frame runs, so the label must be filled by the state change itself.
    // The switch between the panels is checked after half a second of frames.
    EXPECT_EQ(TextOf(dialog, "CooldownLabel"), "24:00:00");
    Run(0.5f);
    EXPECT_TRUE(Named(dialog, "Waiting")->isVisible());
    EXPECT_FALSE(Named(dialog, "Running")->isVisible());
    // The button stays off through the cooldown too, so a new challenge cannot be started early.
    EXPECT_FALSE(accept->isTouchEnabled());
    EXPECT_EQ(balance->GetCoins(), Coins{0}) << "a challenge that ran out pays nothing";
}

} // namespace
} // namespace Velmora::DailyChallenge
