/*
 * Tests how the development instruments bind to a screen built from layout text. The fixture
 * creates the instruments around a game loop executor, a tutorial spy and a dialog factory spy,
 * then binds them to the node loader before loading four buttons. Taps at the buttons' coordinates
 * drive the code, and the results are read back from the executor and the two spies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "game/Composition/DevelopmentInstrumentsContext.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/SpeedUpComponent.h"
#include "game/TestersDialog/DialogFactory.h"
#include "game/TestersDialog/IDialogFactory.h"
#include "game/TutorialV3/Context.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/TutorialV3/MainTutorialStub.h"

namespace Velmora::FullVersion
{
namespace
{

using ::testing::ElementsAre;

struct SpyDialogFactory : TestersDialog::IDialogFactory
{
    // The instruments are kept as a plain pointer, so the factory never owns the object it is made
    // for.
    explicit SpyDialogFactory(DevelopmentInstrumentsContext* instruments) : owner(instruments) {}
    kiln::Node* Create() override
    {
        ++opened;
        // The count is all the test needs, so a tap gets a null node instead of a dialog.
        return nullptr;
    }
    DevelopmentInstrumentsContext* owner;
    int opened = 0;
};

// Records the stages the instruments finish, in order.
struct SpyTutorial : TutorialV3::MainTutorialStub, TutorialV3::IStageHandler
{
    // The handler is registered as a raw pointer, so the destructor must remove it while the
    // base's progress object still exists.
    SpyTutorial() { progress->AddHandler(this); }
    ~SpyTutorial() override { progress->RemoveHandler(this); }
    // Stages are stored as integers so that the order can be compared with plain numbers.
    void OnStageFinished(TutorialV3::Stage stage) override { completed.push_back(static_cast<int>(stage)); }
    std::vector<int> completed;
};

// Four buttons of 100 x 100, one per instrument, centred at x = 100, 300, 500, 700 and y = 300.
std::string Screen()
{
    std::string children;
    const char* handlers[] = {"DevelopmentSpeedUpButton", "DevelopmentTestersDialogButton", "DevTutorSkip",
                              "DevIsNotTester"};
    // Every button starts hidden, so one found visible later was shown by the instruments. Index 2
    // gives x = 100 + 200 * 2 = 500, where DevTutorSkip is tapped.
    for (int i = 0; i < 4; ++i)
        children += std::string(R"(<AbstractNodeData Name=")") + handlers[i] + R"(" UserData=")" +
                    handlers[i] +
                    R"(" TouchEnable="True" VisibleForFrame="False" ctype="ButtonObjectData">
            <Size X="100" Y="100"/><Position X=")" +
                    std::to_string(100 + 200 * i) + R"(" Y="300"/><AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
          </AbstractNodeData>)";
    return R"(<ObjectData Name="screen" ctype="NodeObjectData"><Size X="960" Y="640"/><Children>)" +
           children + "</Children></ObjectData>";
}

class DevelopmentInstrumentsTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        executor = std::make_shared<GameLoopExecutor>(nullptr, nullptr, GameLoopExecutor::NormalDayLength);
        instruments = DevelopmentInstrumentsContext::Create(
            [this](DevelopmentInstrumentsContext& owner)
            {
                auto factory = std::make_shared<SpyDialogFactory>(&owner);
                // This pointer does not own the spy; it is usable only while the returned shared
                // pointer, or a copy of it, lives.
                dialog = factory.get();
                return factory;
            },
            executor, tutorial);
        // A fatal failure here keeps the test body from running with null instruments.
        ASSERT_NE(instruments, nullptr);
    }

    kiln::Node* Open(bool developmentMode)
    {
        // Binding comes before loading, so the loader already knows the instruments when it reads
        // the buttons.
        instruments->BindNodeLoader(loader, developmentMode);
        kiln::Node* screen = Load(Screen());
        // ASSERT_NE needs a function returning void, so this check is non-fatal and null is
        // guarded against separately.
        EXPECT_NE(screen, nullptr);
        if (screen != nullptr)
            scene->addChild(screen);
        frame();
        return screen;
    }

    std::shared_ptr<GameLoopExecutor> executor;
    std::shared_ptr<SpyTutorial> tutorial = std::make_shared<SpyTutorial>();
    SpyDialogFactory* dialog = nullptr;
    std::shared_ptr<DevelopmentInstrumentsContext> instruments;
};

TEST_F(DevelopmentInstrumentsTest, OutsideDevelopmentModeEveryInstrumentLeavesTheScreen)
{
    kiln::Node* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    frame();
    EXPECT_TRUE(screen->getChildren().empty());
}

TEST_F(DevelopmentInstrumentsTest, InDevelopmentModeTheInstrumentsActOnTheirOwnPlayThrough)
{
    kiln::Node* screen = Open(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(dialog->owner, instruments.get()) << "the factory refers to this play-through's instruments";
    EXPECT_EQ(screen->getChildren().size(), 4u);
    EXPECT_TRUE(screen->getChildByName("DevelopmentSpeedUpButton")->isVisible());
    EXPECT_TRUE(screen->getChildByName("DevelopmentTestersDialogButton")->isVisible());
    EXPECT_FALSE(screen->getChildByName("DevTutorSkip")->isVisible()) << "left as the layout has it";
    EXPECT_FALSE(screen->getChildByName("DevIsNotTester")->isVisible());

    // The first tap switches to the fast day length and the second restores the normal one, which
    // also leaves the class-wide speed-up flag off.
    tap(kiln::Vec2(100, 300));
    EXPECT_FLOAT_EQ(executor->GetInterval(), GameLoopExecutor::FastDayLength);
    tap(kiln::Vec2(100, 300));
    EXPECT_FLOAT_EQ(executor->GetInterval(), GameLoopExecutor::NormalDayLength);
    EXPECT_FALSE(SpeedUpComponent::IsSpeedUp());

    tap(kiln::Vec2(300, 300));
    EXPECT_EQ(dialog->opened, 1);

    // Development mode leaves this button hidden, so the test shows it before tapping.
    screen->getChildByName("DevTutorSkip")->setVisible(true);
    tap(kiln::Vec2(500, 300));
    EXPECT_THAT(tutorial->completed, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13));

    // The buttons keep nothing alive: a tap after the tutorial is gone does nothing.
    std::weak_ptr<SpyTutorial> watch = tutorial;
    // The fixture drops its reference here; the weak pointer expires only if neither the
    // instruments nor the buttons hold another.
    tutorial.reset();
    EXPECT_TRUE(watch.expired());
    tap(kiln::Vec2(500, 300));
}

TEST_F(DevelopmentInstrumentsTest, AFactoryThatCannotBeMadeFailsTheInstruments)
{
    // Creation reports failure by returning null, both when the callback yields no factory and
    // when the callback and executor are themselves null.
    EXPECT_EQ(DevelopmentInstrumentsContext::Create([](DevelopmentInstrumentsContext&) { return nullptr; },
                                                    executor, tutorial),
              nullptr);
    EXPECT_EQ(DevelopmentInstrumentsContext::Create(nullptr, nullptr, tutorial), nullptr);
}

} // namespace
} // namespace Velmora::FullVersion
