/*
 * Builds the mail, quest, journal, alert and notification features together over a real game model
 * and checks that they are connected. Only the edges are replaced: the server answers from fixed
 * text, and the mail dialog is a counter with a kept callback. Compose fills the inputs and
 * returns the finished features. The tests then change the game or report a screen change and look
 * for the effect in another feature.
 */
#include "game/AlertSystem/AlertsComposition.h"
#include "game/AlertSystem/Context.h"
#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/IWelfare.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Journal/Context.h"
#include "game/Journal/State.h"
#include "game/Mail/Context.h"
#include "game/QuestDialog/Context.h"
#include "game/RemoteServer/RemoteServerContext.h"
#include "game/Settings/SettingsContext.h"
#include "tests/game/Text/ServicesWithTexts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

struct CompositionFixture : ::testing::Test
{
    // Members are initialised in the order they are declared: the application needs these tables
    // and the game needs the application, so the three must stay in this order.
    std::shared_ptr<SettingsContext> tables = MakeTables();
    std::shared_ptr<Game::ApplicationContext> application =
        std::make_shared<Game::ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::Context> game = std::make_shared<Game::Context>(
        application, nullptr, application->GetSettings()->CreateState({0, 0, 2024}));
    std::optional<Scene::Location> top = Scene::Location::MainScene;
    std::vector<std::string> mailRequests;
    int dialogs = 0;
    // Set when the mail dialog opens. The test calls it to play the part of the user closing the
    // dialog.
    INotification::OnClosed closeDialog;

    static std::shared_ptr<SettingsContext> MakeTables()
    {
        auto context = std::make_shared<SettingsContext>();
        context->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
        // The library reads the balance through the pointer set one line earlier, so the two
        // assignments cannot be swapped.
        context->library = std::make_shared<Settings::Library>(*context->balance, *context->towers);
        return context;
    }

    // The inputs hold functions that capture the fixture, so the returned features must go before
    // it does. Both tests keep them in a local variable.
    std::unique_ptr<AlertsComposition> Compose()
    {
        AlertsComposition::Inputs inputs;
        inputs.settings = tables;
        inputs.text = Testing::MakeTextContext(tables);
        inputs.game = game;
        inputs.predicates = std::make_shared<Game::PredicateFactory>(
            game->balance, game->lifeTime, game->education, game->propertyManager, game->welfare,
            game->experience, game->scheduler, game->calendar, game->businessManager);
        inputs.journalState = std::make_shared<Journal::State>();
        inputs.mailState = std::make_shared<Mail::State>();
        inputs.questState = std::make_shared<QuestDialog::State>();
        // A server holding two letters, answering at once on the same thread.
        inputs.server = std::make_shared<RemoteServerContext>(
            "http://server", [](std::function<void()> function) { function(); },
            [this](std::string url, std::string, std::function<void(long, std::string)> done)
            {
                // The reply is chosen by the end of the address and delivered before this function
                // returns. Letter A carries a reward count of 30 and letter B carries none.
                mailRequests.push_back(url);
                if (url.ends_with("/api/data/get"))
                    done(200, R"({"status":0,"data":{"player_id":"P"}})");
                else if (url.ends_with("/api/mail"))
                    done(200, R"({"status":0,"data":{"m_Letters":[{"m_id":"A","m_RewardsCollection":)"
                              R"({"m_Rewards":[{"m_count":[30]}]}},{"m_id":"B"}]}})");
                else
                    done(200, R"({"status":0})");
            });
        inputs.userId = [] { return std::string("install"); };
        inputs.topLocation = [this] { return top; };
        inputs.openMailDialog = [this](INotification::OnClosed onClosed)
        {
            ++dialogs;
            closeDialog = std::move(onClosed);
            // True tells the caller that a dialog has opened, so the notification counts as
            // showing until the kept callback is called.
            return true;
        };
        return std::make_unique<AlertsComposition>(std::move(inputs));
    }
};

TEST_F(CompositionFixture, APlayThroughFetchesItsMailAndOffersItOnArrivingAtTheMainScreen)
{
    const auto features = Compose();
    // The letters are already here because the server answers within the call: the whole exchange,
    // three requests in all, ends before Compose returns.
    ASSERT_EQ(features->mail->letters.size(), 2u);
    EXPECT_EQ(mailRequests.size(), 3u);
    // Waiting letters alone open nothing; the dialog comes only with the arrival at the main
    // screen below.
    EXPECT_EQ(dialogs, 0);

    features->notifications->OnTransferStarted();
    features->notifications->OnTransferFinished(Scene::Location::MainScene);
    ASSERT_EQ(dialogs, 1);
    const long long before = RawCoins(game->balance->GetCoins());
    // Takes letter A, whose 30 coins are the whole difference checked below. The balance is read
    // beforehand for that reason.
    features->mail->ConsumeFirst();
    closeDialog();
    EXPECT_EQ(RawCoins(game->balance->GetCoins()), before + 30);
    // Closing the dialog must release the notification; a count left at 1 would mean that it still
    // holds its place.
    EXPECT_EQ(features->notifications->GetShowingCount(), 0);
}

TEST_F(CompositionFixture, TheFeaturesFollowTheGameModel)
{
    const auto features = Compose();
    // Nothing is called on the alert feature. The drop in health alone must bring an alert into
    // its queue, through the link made during composition.
    game->welfare->Add({Parameter::Type::Health, -60.0});
    EXPECT_FALSE(features->alertSystem->GetQueue()->IsEmpty());
    // An exact count, so adding or removing a quest means changing this number.
    EXPECT_EQ(features->quests->quests.size(), 47u);
    // The reporter and the journal are reached separately, so the single entry shows that the
    // reporter writes into this same journal.
    features->journal->reporter->ReportTransportSold();
    EXPECT_EQ(features->journal->journal->GetList()->GetCount(), 1);
}

} // namespace
} // namespace Velmora::FullVersion
