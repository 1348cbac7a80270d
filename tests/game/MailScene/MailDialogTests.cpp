// The mail dialog on the bundle's layout: the first waiting letter's coins shown, paid once when the
// dialog closes and before the caller hears of it; a dialog that cannot be shown pays nothing and ends.
#include "game/MailScene/LayerFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IBalance.h"
#include "game/Game/Settings.h"
#include "game/Mail/Context.h"
#include "game/Scene/PresentableNode.h"
#include "game/Scene/Presenter.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/game/DialogSceneTest.h"

namespace Velmora::MailScene
{
namespace
{

// Joins a game balance, a mailbox and the dialog factory. The callback given by Open notes the
// balance and the number of waiting letters at the moment the caller is told, which lets a test
// prove the order of paying and telling.
class MailDialogTest : public Testing::DialogSceneTest
{
protected:
    void SetUp() override
    {
        DialogSceneTest::SetUp();
        mail = std::make_shared<Mail::Context>(game->actionFactory, std::make_shared<Mail::State>());
        factory = std::make_shared<LayerFactory>(mail, services->text, presenter, loader);
    }

    void TearDown() override
    {
        // Dialogs are closed first, while the mailbox and the game are alive, since closing can
        // pay a letter and runs the callback that reads them.
        presenter->ForceCloseAll();
        factory.reset();
        mail.reset();
        DialogSceneTest::TearDown();
    }

    long long Coins() const { return RawCoins(game->balance->GetCoins()); }

    Scene::PresentableNode* Open()
    {
        return factory->Create(
            [this]
            {
                closings.push_back(Coins());
                left.push_back(mail ? mail->letters.size() : 0u);
            });
    }

    void Close(kiln::Node* dialog)
    {
        Press(dialog, "CloseButton");
        Run(0.8f);
    }

    // A missing label gives a text that no amount matches, so the test reports a mismatch instead
    // of reading through null.
    static std::string Amount(kiln::Node* dialog)
    {
        auto* label = dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(dialog, "CoinsText"));
        return label != nullptr ? label->getString() : "<none>";
    }

    std::shared_ptr<Game::ApplicationContext> application = std::make_shared<Game::ApplicationContext>(
        std::make_shared<SettingsContext>(), std::make_shared<RemoteCalendar>());
    std::shared_ptr<Game::Context> game = std::make_shared<Game::Context>(
        application, nullptr, application->GetSettings()->CreateState({0, 0, 2024}));
    std::shared_ptr<Mail::Context> mail;
    std::shared_ptr<LayerFactory> factory;
    std::vector<long long> closings;
    std::vector<std::size_t> left;
};

// The third letter is worth 0: it must still be shown and taken off the list like the others.
constexpr const char* kLetters = R"([{"m_id":"1","m_RewardsCollection":{"m_Rewards":[{"m_count":[500]}]}},)"
                                 R"({"m_id":"2","m_RewardsCollection":{"m_Rewards":[{"m_count":[1000]}]}},)"
                                 R"({"m_id":"3","m_RewardsCollection":{"m_Rewards":[{"m_count":[0]}]}}])";

TEST_F(MailDialogTest, EachDialogShowsTheFirstLetterAndPaysItOnceWhenItClosesBeforeTheCallerHears)
{
    ASSERT_EQ(mail->AddLetters(kLetters), 3u);
    const long long start = Coins();
    const auto coins = services->text->ResolveCoinsFormatter();
    const long long rewards[] = {500, 1000, 0};
    long long paid = 0;
    for (long long reward : rewards)
    {
        SCOPED_TRACE(reward);
        Scene::PresentableNode* dialog = Open();
        ASSERT_NE(dialog, nullptr);
        Run(0.5f);
        // Qualified, because the fixture's own Coins() hides the type of that name here.
        EXPECT_EQ(Amount(dialog), coins(Velmora::Coins(reward)));
        ASSERT_NE(presenter->GetTop(), nullptr);
        EXPECT_EQ(presenter->GetTop()->GetDialogName(), LayerFactory::kDialogName);
        Close(dialog);
        paid += reward;
        EXPECT_EQ(Coins(), start + paid);
        EXPECT_EQ(presenter->GetTop(), nullptr);
    }
    // Rewards of 500, 1000 and 0 add up to 500, 1500 and 1500. Had the caller been told before the
    // payment, the first entry would be start itself.
    EXPECT_EQ(closings, (std::vector<long long>{start + 500, start + 1500, start + 1500}))
        << "paid before the caller hears";
    // The letter has also left the list by the time the caller hears, so the counts run 2, 1, 0
    // and not 3, 2, 1.
    EXPECT_EQ(left, (std::vector<std::size_t>{2, 1, 0}));
}

TEST_F(MailDialogTest, ALayoutThatCannotBeLoadedShowsNothingPaysNothingAndEndsAtOnce)
{
    ASSERT_EQ(mail->AddLetters(kLetters), 3u);
    const long long start = Coins();
    UseBundle("/nonexistent");
    // File lookups are cached, so a layout found earlier could otherwise still load from the real
    // bundle.
    kiln::FileUtils::getInstance()->clearPathCaches();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(closings.size(), 1u);
    EXPECT_EQ(Coins(), start);
    EXPECT_EQ(mail->letters.size(), 3u);
    // The file utilities are one shared instance, so the bundle is put back for later tests. The
    // checks since the switch are EXPECT, which lets the test reach this point even when one of
    // them fails.
    UseBundle(VELMORA_BUNDLE_DIR);
    kiln::FileUtils::getInstance()->clearPathCaches();
}

} // namespace
} // namespace Velmora::MailScene
