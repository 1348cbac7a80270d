// The death-years warning over the bundle's layout: it opens a second after a report and holds one pause,
// a second report adds none, closing gives the pause back once, and a screen that goes away gives it back
// and shows a warning reported meanwhile once it is back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/DeathYearsDialog/AlertLayer.h"
#include "game/Game/Calendar.h"
#include "game/Game/LifeTime.h"
#include "game/SceneContext.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/Events/EventsTestSupport.h"

namespace Velmora::DeathYearsDialog
{
namespace
{

class AlertLayerTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        life = std::make_shared<Game::LifeTime>(fixture.game->calendar, 30, LifeMonths(121.0));
        context =
            std::make_shared<Context>(nullptr, life, services->text, nullptr, std::make_shared<FiredFlags>());
        const GamePause pause{[this] { ++pauses; }, [this] { ++resumes; }};
        loader =
            SceneContext::BindNodeLoader(services, std::make_shared<QethGames::KilnStudio::NodeLoader>());
        factory = std::make_unique<DeathAlertDialogFactory>(context, services->text, pause, loader);
        alert = factory->Create();
        ASSERT_NE(alert, nullptr);
        root->addChild(alert);
        frame();
        component = QethGames::Kiln::GetComponent<DeathYearsMessageComponent>(alert);
        ASSERT_NE(component, nullptr);
    }

    void TearDown() override
    {
        if (alert != nullptr)
            alert->removeFromParent();
        factory.reset();
        context.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // Takes months off the remaining life; each threshold passed is reported.
    void LiveUntil(double months) { life->Update(LifeMonths(Raw(life->GetLife()) - months)); }

    std::string Message() const
    {
        const auto* text =
            dynamic_cast<const kiln::ui::Text*>(QethGames::Kiln::FindNode(alert, "MessageLabel"));
        return text != nullptr ? text->getString() : "<none>";
    }

    Events::Testing::GameFixture fixture;
    std::shared_ptr<Game::LifeTime> life;
    std::shared_ptr<Context> context;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::unique_ptr<DeathAlertDialogFactory> factory;
    kiln::Node* alert = nullptr;
    DeathYearsMessageComponent* component = nullptr;
    int pauses = 0;
    int resumes = 0;
};

TEST_F(AlertLayerTest, OpensASecondAfterAReportAndHoldsOnePause)
{
    EXPECT_FALSE(alert->isVisible());
    LiveUntil(119.5);
    Run(0.5f);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(pauses, 0);
    Run(0.6f);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(factory->GetController()->paused);
    const std::string tenYears = Message();
    EXPECT_FALSE(tenYears.empty());

    // The five-year warning while the first is open: its message, and no second pause.
    LiveUntil(59.0);
    Run(1.5f);
    EXPECT_EQ(pauses, 1);
    EXPECT_NE(Message(), tenYears);

    component->Close();
    Run(1.0f);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(resumes, 1);
    component->Close();
    EXPECT_EQ(resumes, 1) << "a closed warning gives nothing back";
}

TEST_F(AlertLayerTest, TheCloseButtonGivesThePauseBackOnceAndHides)
{
    LiveUntil(119.5);
    Run(1.5f);
    ASSERT_TRUE(alert->isVisible());
    auto* close = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(alert, "CloseButton"));
    ASSERT_NE(close, nullptr);
    tap(close->convertToWorldSpace(kiln::Vec2(close->getContentSize() / 2.0f)));
    Run(1.0f);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(factory->GetController()->paused);
}

TEST_F(AlertLayerTest, LeavingTheScreenGivesThePauseBackAndAReportWaitsForTheReturn)
{
    LiveUntil(119.5);
    Run(1.5f);
    ASSERT_EQ(pauses, 1);

    alert->retain();
    alert->removeFromParent();
    EXPECT_EQ(resumes, 1);

    // Reported while away: nothing is paused until the screen is back.
    LiveUntil(59.0);
    Run(2.0f);
    EXPECT_EQ(pauses, 1);
    root->addChild(alert);
    alert->release();
    Run(1.5f);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(pauses, 2);
    component->Close();
    EXPECT_EQ(resumes, 2);
}

} // namespace
} // namespace Velmora::DeathYearsDialog
