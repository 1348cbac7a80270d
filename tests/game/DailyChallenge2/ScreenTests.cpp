// The quiz campaign on the bundle's layouts: a stage played by taps with its purse, pictures and texts,
// the result, stage-2 and relax dialogs with what each answer pays, and the challenges screen's entry in
// each of its states. Texts are the bundle's English ones.
#include "game/DailyChallenge2/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DailyChallenge2/TextContext.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/RefusedService.h"

namespace Velmora::DailyChallenge2
{
namespace
{

constexpr double kServerTime = 1700000000.0;

// Clears the loaded texts before adding the given ones, so a key the test leaves out is really
// missing and its fallback can be checked.
std::shared_ptr<Velmora::TextContext> Texts(const char* json)
{
    auto text = std::make_shared<Velmora::TextContext>(std::make_shared<SettingsContext>(),
                                                       std::make_shared<Testing::TestApplication>());
    text->GetLocalization()->Clear();
    text->GetLocalization()->LoadText(json);
    return text;
}

TEST(QuizTextsTest, KeysPicturesAndTheWaitAreMadeFromTheirNumbers)
{
    // The Work array has an empty element 0, so a question number from one is the index itself:
    // QuestionText(9) gives q9, and 10 lies past its ten elements.
    const TextContext texts(Texts(R"({"CooldownFormat": "$0h $1m $2s",
        "DailyChallengeV2.Mission.Stage": ["One", "Two"],
        "DailyChallengeV2.Mission4.Work": ["", "q1", "q2", "q3", "q4", "q5", "q6", "q7", "q8", "q9"],
        "DailyChallengeV2.Mission.Ansvers": {"q.5.9_answer.2": "last", "q.1.2_answer.1": "third"},
        "DailyChallengeV2.MissionResult": {"question.win.1": "bold"}})"));
    // Fractions are cut, hours run past a day without wrapping and a negative wait shows as zero.
    // 3725 = 3600 + 2 * 60 + 5.
    const std::pair<double, const char*> waits[] = {
        {3725.0, "1h 2m 5s"}, {59.9, "0h 0m 59s"}, {86400.0, "24h 0m 0s"}, {-4.0, "0h 0m 0s"}};
    for (const auto& [seconds, shown] : waits)
        EXPECT_EQ(texts.CooldownText(seconds), shown) << seconds;
    // The stage and question arguments count from one and the answer from zero, while the key
    // counts the question from zero and the answer from one: (5, 10, 1) looks up q.5.9_answer.2.
    EXPECT_EQ(texts.AnswerText(5, 10, 1), "last");
    EXPECT_EQ(texts.AnswerText(1, 3, 0), "third");
    EXPECT_EQ(texts.AnswerText(2, 1, 0), "") << "a missing answer is empty";
    // Picture names take the question number unchanged, unlike the text keys, and only the answer
    // is raised by one: (2, 7, 0) gives 2_7_1.
    EXPECT_EQ(texts.AnswerImage(2, 7, 0), "2_7_1");
    EXPECT_EQ(texts.QuestionImage(2, 7), "2_7");
    EXPECT_EQ(texts.StageTitle(1), "Two");
    EXPECT_EQ(texts.StageTitle(2), "") << "outside the array";
    EXPECT_EQ(texts.StageTitle(-1), "");
    EXPECT_EQ(texts.QuestionText(9), "q9");
    EXPECT_EQ(texts.QuestionText(10), "") << "ten elements hold no tenth question";
    EXPECT_EQ(texts.ResultText("question.win.1"), "bold");
    EXPECT_EQ(texts.ResultText("question.fail.1"), "");

    const TextContext bare(Texts("{}"));
    // A missing template falls back to its key, but a missing answer to an empty string, so
    // callers cannot expect one rule for all texts.
    EXPECT_EQ(bare.CooldownText(61.0), "CooldownFormat") << "the template is its key";
    EXPECT_EQ(bare.AnswerText(1, 1, 0), "");
}

// Adapts a lambda to the Create(size) call that a scene's factory needs, so tests can put both an
// empty node and the stage's screen on the stack.
struct Screen
{
    std::function<kiln::Node*(const kiln::Vec2&)> make;
    kiln::Node* Create(const kiln::Vec2& size) const { return make(size); }
};

// Drives the campaign through real layouts. Open builds the model and its LayerFactory, ShowStage
// puts the screen on the stack, and Choose and Tap press widgets by name; the callbacks then log
// payments and videos in `paid` and `videos`. Open must run before ShowStage, because the stage's
// factory lambda uses `factory` when the screen is created.
class QuizScreenTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        services->text->SetLanguage("");
        root->setScale(0.5f);
        scenes = SceneContext::Create(root, services);
        ASSERT_NE(scenes, nullptr);
        calendar->OnTimeReceived(kServerTime);
        texts = std::make_shared<TextContext>(services->text);
    }

    void TearDown() override
    {
        if (scenes != nullptr)
            scenes->presenter->ForceCloseAll();
        // Dialogs are closed first, while the factory and the context behind them are still held.
        // The scenes go before the base class's own teardown, because they were built on its root
        // and services.
        factory.reset();
        context.reset();
        scenes.reset();
        BundleSceneTest::TearDown();
    }

    // The campaign at the stage index, unlocked, with `wait` seconds before the stage opens.
    void Open(int stage, double wait = 0.0)
    {
        auto state = std::make_shared<State>();
        state->firstTime = false;
        state->stage = stage;
        // The record stores the server second at which the stage opens, not a duration, and 0
        // means no wait. With no wait the calendar is not read here, so a test may call this
        // without server time.
        state->timestamp = wait > 0.0 ? static_cast<double>(calendar->GetTime()) + wait : 0.0;
        // save and reportStage stay empty here, so the campaign has to win and pay stages without
        // them.
        Context::Services model;
        model.calendar = calendar;
        // Payments are kept as a list rather than a sum, so a test can tell one payment from two
        // and see their order.
        model.pay = [this](Coins coins) { paid.push_back(coins.Get()); };
        model.rewardedVideo = [this](const std::string& placement, std::function<void()> action)
        {
            videos.push_back(placement);
            if (videoRewards)
                action();
        };
        // Both objects are replaced on each call, the factory after the context it is given, so
        // cases in a loop start from a new campaign.
        context = std::make_shared<Context>(std::move(model), state);
        factory = std::make_shared<LayerFactory>(context, scenes->stack, scenes->presenter,
                                                 scenes->nodeLoader, texts);
    }

    // A screen below and the stage's screen on top.
    kiln::Node* ShowStage()
    {
        // The screen below gives the stage something to return to: leaving it shows as the stack's
        // size dropping from two to one.
        auto below = std::make_shared<Scene::Scene>();
        below->factory = Screen{[](const kiln::Vec2&) -> kiln::Node* { return kiln::Node::create(); }};
        below->location = Scene::Location::ChallengesScene;
        scenes->stack->Push(below, nullptr);
        auto stage = std::make_shared<Scene::Scene>();
        stage->factory = Screen{[this](const kiln::Vec2& size) { return factory->Create(size); }};
        stage->location = Scene::Location::DailyChallenge2Scene;
        stage->priority = 1;
        scenes->stack->Push(stage, nullptr);
        Run(1.0f);
        return scenes->stack->GetTop() ? scenes->stack->GetTop()->node : nullptr;
    }

    kiln::Node* Dialog() const
    {
        Scene::DialogComponent* top = scenes->presenter->GetTop();
        return top != nullptr ? top->GetNode() : nullptr;
    }

    // Presses the index-th widget of that name below the given node, at its centre in world
    // coordinates, so the root's 0.5 scale is taken into account. A failed ASSERT ends only this
    // helper, and the calling test carries on.
    void Tap(kiln::Node* within, const char* name, int index = 0)
    {
        std::vector<kiln::Node*> found;
        QethGames::Kiln::FindNodes(within, name, found);
        ASSERT_GT(found.size(), static_cast<std::size_t>(index)) << name;
        auto* widget = dynamic_cast<kiln::ui::Widget*>(found[static_cast<std::size_t>(index)]);
        ASSERT_NE(widget, nullptr) << name;
        const kiln::Size size = widget->getContentSize();
        tap(widget->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // Taps the button of the answer panel (0 or 1) of the stage screen.
    void Choose(kiln::Node* screen, int answer)
    {
        std::vector<kiln::Node*> panels;
        QethGames::Kiln::FindNodes(screen, "AnswerPanel", panels);
        ASSERT_EQ(panels.size(), 2u);
        // Each panel holds its own Button, so the search is limited to the chosen panel.
        Tap(panels[static_cast<std::size_t>(answer)], "Button");
    }

    // Returns a marker instead of failing when the node is absent or is not a Text, which keeps a
    // missing node apart from one that shows an empty string.
    static std::string TextOf(const kiln::Node* within, const char* name, int index = 0)
    {
        std::vector<kiln::Node*> found;
        QethGames::Kiln::FindNodes(within, name, found);
        if (found.size() <= static_cast<std::size_t>(index))
            return "<none>";
        auto* text = dynamic_cast<kiln::ui::Text*>(found[static_cast<std::size_t>(index)]);
        return text != nullptr ? text->getString() : "<none>";
    }

    std::string CoinsText(long long amount) const { return texts->CoinsFormatter(Velmora::Coins{amount}); }

    std::shared_ptr<RemoteCalendar> calendar = std::make_shared<RemoteCalendar>();
    std::shared_ptr<SceneContext> scenes;
    std::shared_ptr<TextContext> texts;
    std::shared_ptr<Context> context;
    std::shared_ptr<LayerFactory> factory;
    std::vector<long long> paid;
    std::vector<std::string> videos;
    bool videoRewards = true;
};

TEST_F(QuizScreenTest, TheTextsAndTheScreenRefuseAMissingServiceByName)
{
    Open(0);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"texts", [] { (void)TextContext(nullptr); }},
        {"campaign", [this]
         { (void)LayerFactory(nullptr, scenes->stack, scenes->presenter, scenes->nodeLoader, texts); }},
        {"texts", [this]
         { (void)LayerFactory(context, scenes->stack, scenes->presenter, scenes->nodeLoader, nullptr); }},
    };
    for (const auto& [service, build] : cases)
        Velmora::Testing::ExpectRefused(build, "DailyChallenge2", service);
}

TEST_F(QuizScreenTest, TheBudgetStageShowsItsQuestionAnswersAndPurseAndFollowsEveryChoice)
{
    Open(0);
    kiln::Node* screen = ShowStage();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextOf(screen, "MissionLabel"), "Mission 1: A tight budget");
    EXPECT_EQ(TextOf(screen, "WinCoinsText"), CoinsText(10000));
    EXPECT_EQ(TextOf(screen, "PurseText"), CoinsText(5000));
    EXPECT_EQ(TextOf(screen, "TextText"), "Morning. How do you start the day?");
    EXPECT_EQ(TextOf(screen, "Text", 0), "A coffee from the corner stand");
    EXPECT_EQ(TextOf(screen, "Text", 1), "Breakfast at the hotel buffet");
    EXPECT_EQ(TextOf(screen, "CoinsText", 0), CoinsText(-500));
    EXPECT_EQ(TextOf(screen, "CoinsText", 1), CoinsText(-2000));
    std::vector<kiln::Node*> icons;
    QethGames::Kiln::FindNodes(screen, "IconAnswer", icons);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_TRUE(icons[0]->isVisible() && icons[1]->isVisible()) << "the budget stage shows answer pictures";

    Choose(screen, 1);
    EXPECT_EQ(TextOf(screen, "PurseText"), CoinsText(3000)) << "the price left the purse";
    EXPECT_EQ(TextOf(screen, "TextText"), "On the way out.");
    EXPECT_EQ(TextOf(screen, "Text", 0), "Take the bus");
    EXPECT_EQ(context->GetQuestionController()->GetQuestionIndex(), 1);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(QuizScreenTest, AWonStagePaysItsRewardOnceWhenItsDialogClosesAndAcceptAddsTheVideoCoins)
{
    struct Case
    {
        const char* button;
        std::vector<long long> paid;
        std::vector<std::string> videos;
    };
    // The reward of 10000 comes with each way of closing. Accept adds the video's 5000 as a second
    // payment, after the reward.
    const Case cases[] = {
        {"CancelButton", {10000}, {}},
        {"AcceptButton", {10000, 5000}, {"DC2WinAds"}},
        {"CloseButton", {10000}, {}},
    };
    for (const Case& c : cases)
    {
        paid.clear();
        videos.clear();
        Open(0);
        kiln::Node* screen = ShowStage();
        ASSERT_NE(screen, nullptr);
        const std::size_t depth = scenes->stack->GetSize();
        // The team lunch wins at once; later wrong answers no longer count.
        for (const int answer : {0, 0, 1, 0, 1, 1, 0, 1, 1, 1})
            Choose(screen, answer);
        Run(0.5f);
        kiln::Node* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << c.button;
        EXPECT_EQ(TextOf(dialog, "Descr"),
                  "A bold move! Treating the team won you friends for life. Mission complete.");
        EXPECT_EQ(TextOf(dialog, "CoinsText"), "+" + CoinsText(10000));
        EXPECT_TRUE(paid.empty()) << "nothing is paid while the dialog is open";
        // The campaign has already moved on and started the next wait, although the reward is held
        // back until the dialog closes.
        EXPECT_EQ(context->GetStageIndex(), 1);
        EXPECT_DOUBLE_EQ(context->GetSecondsLeft(), 86400.0);

        Tap(dialog, c.button);
        Run(1.0f);
        EXPECT_EQ(paid, c.paid) << c.button;
        EXPECT_EQ(videos, c.videos) << c.button;
        EXPECT_EQ(scenes->stack->GetSize(), depth - 1) << "the stage screen is left";
        EXPECT_EQ(Dialog(), nullptr);
        ASSERT_TRUE(context->GetQuestionController()->GetStage());
        EXPECT_EQ(context->GetQuestionController()->GetStage()->number, 2) << "the next stage waits";
        context->TakeStageReward();
        EXPECT_EQ(paid, c.paid) << "paid once";
        // Empties the stack and lets the removal finish, so the next pass does not build on this
        // one's screens and its depth is again that of two scenes.
        scenes->stack->PopAndSet(static_cast<int>(scenes->stack->GetSize()), nullptr, nullptr);
        Run(0.5f);
    }
}

TEST_F(QuizScreenTest, ALostStageShowsWhyAndPaysOnlyAWatchedVideo)
{
    struct Case
    {
        int stage;
        std::vector<int> answers;
        const char* descr;
        const char* right;
        bool secondStagePanel;
    };
    const Case cases[] = {
        // Stage 3 fails at its first wrong answer with that question's text.
        {2, {0}, "A crumpled T-shirt told them you did not care.", "0/10", false},
        // Stage 2 goes on after a wrong answer and fails after the tenth with its own panel.
        {1,
         {1, 0, 0, 1, 0, 1, 1, 0, 1, 1},
         "Some choices were wrong. Think them over and try again.",
         "9/10",
         true},
    };
    for (const Case& c : cases)
    {
        paid.clear();
        videos.clear();
        Open(c.stage);
        kiln::Node* screen = ShowStage();
        ASSERT_NE(screen, nullptr);
        for (const int answer : c.answers)
            Choose(screen, answer);
        Run(0.5f);
        kiln::Node* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << c.stage;
        EXPECT_EQ(TextOf(dialog, "Descr"), c.descr);
        // Stage 3 stops at its first answer, so none is right; stage 2 plays all ten with only the
        // first one wrong, giving 9/10.
        EXPECT_EQ(TextOf(dialog, "RightDescr"), c.right);
        // The Hint node is expected for stage 2 and not for stage 3, so it tells the two dialogs
        // apart.
        EXPECT_EQ(QethGames::Kiln::FindNode(dialog, "Hint") != nullptr, c.secondStagePanel);
        Tap(dialog, "AcceptButton");
        Run(1.0f);
        EXPECT_EQ(paid, std::vector<long long>{5000}) << "only the video's coins";
        EXPECT_EQ(videos, std::vector<std::string>{"DC2WinAds"});
        EXPECT_EQ(context->GetStageIndex(), c.stage) << "a lost stage can be played again";
        // Losing starts no wait, unlike a win, so the stage can be started again at once.
        EXPECT_DOUBLE_EQ(context->GetSecondsLeft(), 0.0);
        scenes->stack->PopAndSet(static_cast<int>(scenes->stack->GetSize()), nullptr, nullptr);
        Run(0.5f);
    }
}

TEST_F(QuizScreenTest, TheRelaxDialogAtQuestionSixEndsTheWaitForAVideoOrLeaves)
{
    struct Case
    {
        const char* button;
        bool rewarded;
        bool stays;
        double secondsLeft;
    };
    // Only a rewarded video ends the wait. An unrewarded one leaves the 600 seconds running but
    // keeps the player on the screen; Cancel asks for no video and leaves.
    const Case cases[] = {
        {"AcceptButton", true, true, 0.0},
        {"AcceptButton", false, true, 600.0},
        {"CancelButton", true, false, 600.0},
    };
    for (const Case& c : cases)
    {
        videoRewards = c.rewarded;
        videos.clear();
        // A 600 second wait is still running for stage 2 here, and the dialog is looked for once
        // five answers have brought play to the sixth question.
        Open(1, 600.0);
        kiln::Node* screen = ShowStage();
        ASSERT_NE(screen, nullptr);
        const std::size_t depth = scenes->stack->GetSize();
        for (const int answer : {0, 0, 0, 1, 0})
            Choose(screen, answer);
        Run(0.5f);
        kiln::Node* dialog = Dialog();
        ASSERT_NE(dialog, nullptr) << "question 6 with a wait running";
        EXPECT_NE(QethGames::Kiln::FindNode(dialog, "Anchor"), nullptr);
        Tap(dialog, c.button);
        Run(1.0f);
        EXPECT_EQ(scenes->stack->GetSize(), c.stays ? depth : depth - 1) << c.button << " " << c.rewarded;
        EXPECT_NEAR(context->GetSecondsLeft(), c.secondsLeft, 1.0) << c.button << " " << c.rewarded;
        // A std::string_view compares the text; == on the two char pointers would compare
        // addresses. The video is asked for on both Accept rows, rewarded or not.
        EXPECT_EQ(videos.size(), std::string_view(c.button) == "AcceptButton" ? 1u : 0u);
        scenes->presenter->ForceCloseAll();
        scenes->stack->PopAndSet(static_cast<int>(scenes->stack->GetSize()), nullptr, nullptr);
        Run(0.5f);
    }
}

TEST_F(QuizScreenTest, OnceEveryStageIsPlayedTheScreenIsEmptyAndTheEntryHidden)
{
    Open(5);
    kiln::Node* node = factory->Create(kiln::Vec2(828.0f, 1792.0f));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(context->GetStageReward(), Velmora::Coins{0});

    auto loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
    factory->BindLoader(*loader, nullptr);
    kiln::Node* screen = loader->Create(LayerFactory::kScreenLayout, kiln::Vec2(828.0f, 1792.0f));
    ASSERT_NE(screen, nullptr);
    kiln::Node* entry = QethGames::Kiln::FindNode(screen, "Campaign");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isVisible());
}

// Tests the entry on the challenges screen. Entry builds that screen with the campaign bound to
// it, Shown reads which of its parts are visible, and `opened` counts calls of the callback that
// would open the stage.
class QuizEntryTest : public QuizScreenTest
{
protected:
    kiln::Node* Entry()
    {
        loader = std::make_shared<QethGames::KilnStudio::NodeLoader>(*scenes->nodeLoader);
        factory->BindLoader(*loader, [this] { ++opened; });
        screen = loader->Create(LayerFactory::kScreenLayout, kiln::Vec2(828.0f, 1792.0f));
        if (screen == nullptr)
            return nullptr;
        root->addChild(screen);
        return QethGames::Kiln::FindNode(screen, "Campaign");
    }

    // The state the entry shows: the part of it that is visible after a frame.
    std::string Shown(kiln::Node* entry)
    {
        // One short frame lets the visibility of the chosen state take effect before it is read.
        Run(0.02f);
        const auto visible = [entry](const char* name)
        {
            const kiln::Node* part = QethGames::Kiln::FindNode(entry, name);
            return part != nullptr && part->isVisible();
        };
        // Joins the visible parts in a fixed order, so comparing with one name also proves the
        // other three hidden: a timer with the button showing would give "TimerPanel Button".
        std::string shown;
        for (const char* part : {"LockPanel", "TimerPanel", "RelaxSkipButton", "Button"})
            if (visible(part))
                shown += shown.empty() ? part : std::string(" ") + part;
        return shown;
    }

    static bool Enabled(kiln::Node* entry)
    {
        auto* button = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(entry, "Button"));
        return button != nullptr && button->isEnabled();
    }

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    kiln::Node* screen = nullptr;
    int opened = 0;
};

TEST_F(QuizEntryTest, TheEntryIsLockedWithoutServerTimeAndChangesAsSoonAsTheServerAnswers)
{
    // Resuming drops the server time, and the entry is built in that state, so it has to start out
    // locked.
    calendar->OnResumeApplication();
    Open(1);
    kiln::Node* entry = Entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(Testing::Playing(entry), "Lock");
    EXPECT_EQ(Shown(entry), "LockPanel");
    EXPECT_EQ(TextOf(entry, "RewardText"), CoinsText(25000));

    // No frame runs between this and the next check, so the animation can change only through the
    // calendar's own notification.
    calendar->OnTimeReceived(kServerTime);
    EXPECT_EQ(Testing::Playing(entry), "Normal") << "at once, not at the next refresh";
    EXPECT_EQ(Shown(entry), "Button");
    EXPECT_TRUE(Enabled(entry));
    Tap(entry, "Button");
    EXPECT_EQ(videos, std::vector<std::string>{"DC2AdsStart"});
    EXPECT_EQ(opened, 1);
    videoRewards = false;
    Tap(entry, "Button");
    EXPECT_EQ(opened, 1) << "no reward, no screen";
}

TEST_F(QuizEntryTest, AWaitShowsItsTimeAndEndsWithTheNextRefreshButBeforeTheFirstStageItLocks)
{
    struct Case
    {
        int stage;
        const char* state;
    };
    // The same 90 second wait shows differently: a countdown before stage 2, a lock before the
    // first stage.
    for (const Case& c : {Case{1, "TimerPanel"}, Case{0, "LockPanel"}})
    {
        Open(c.stage, 90.0);
        kiln::Node* entry = Entry();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(Shown(entry), c.state) << c.stage;
        // Stage 0 comes last, so skipping the screen's removal here leaves nothing behind for a
        // later pass.
        if (c.stage == 0)
            continue;
        EXPECT_FALSE(Enabled(entry));
        EXPECT_EQ(TextOf(entry, "CooldownText"), texts->CooldownText(90.0));
        // The seconds are ticked without running frames, so the wait is over before the entry has
        // had a refresh; the 0.6 seconds of frames that follow are long enough to include one.
        for (int second = 0; second < 90; ++second)
            calendar->OnSecond();
        Run(0.6f);
        EXPECT_EQ(Shown(entry), "Button") << "the next refresh opens it";
        EXPECT_TRUE(Enabled(entry));
        screen->removeFromParent();
    }
}

} // namespace
} // namespace Velmora::DailyChallenge2
