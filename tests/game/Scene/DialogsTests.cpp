/*
 * Runs the confirm and info dialogs from a layout written for the test up to the moment their node
 * leaves the layer. A factory loads the layout, fills in the two texts and shows the dialog
 * through the presenter; a tap or the presenter then closes it. The answer arrives through a
 * callback, while the node stays in the layer until the "Close" clip has played. The tests
 * therefore run frames after opening and after closing before they look at the result.
 */
#include "game/Scene/Dialogs.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"
#include "tests/game/Scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Velmora::Scene
{
namespace
{

// Opens in 6 frames (0.1 s), closes in 6 more; a timeline steps only with a track.
constexpr const char* kTimeline = R"(<Animation Duration="12" Speed="1.0">
        <Timeline ActionTag="7" Property="Alpha">
          <Frame Index="0" Value="255"/>
          <Frame Index="12" Value="255"/>
        </Timeline>
        <Clip Name="Open" Start="0" End="6"/>
        <Clip Name="Close" Start="6" End="12"/>
      </Animation>)";

// The anchor of 0.5 puts the position in the middle of the 100 by 60 box. A button at x 200 covers
// x 150 to 250 and y 70 to 130, so a tap at (200, 100) hits its centre.
std::string Button(const std::string& name, float x)
{
    return R"(<AbstractNodeData Name=")" + name + R"(" UserData=")" + name +
           R"(" TouchEnable="True" ctype="ButtonObjectData">
                <Size X="100" Y="60"/>
                <Position X=")" +
           std::to_string(x) + R"(" Y="100"/>
                <AnchorPoint ScaleX="0.5" ScaleY="0.5"/>
              </AbstractNodeData>)";
}

// A full-screen dialog of the given class with the two texts and the three buttons at y 100.
std::string DialogLayout(const std::string& rootClass = "PresentableNode")
{
    // ActionTag 7 is the tag that the track in kTimeline names; the two must stay equal for the
    // track to find this node.
    return R"(<ObjectData Name="Dialog" ActionTag="7" CustomClassName=")" + rootClass +
           R"(" ctype="NodeObjectData">
        <Size X="960" Y="640"/>
        <Children>
          <AbstractNodeData Name="TitleText" UserData="Title" LabelText="-" ctype="TextObjectData">
            <Position X="480" Y="500"/>
          </AbstractNodeData>
          <AbstractNodeData Name="MessageText" UserData="Message" LabelText="-" ctype="TextObjectData">
            <Position X="480" Y="300"/>
          </AbstractNodeData>
          )" +
           Button("CancelButton", 200.0f) + Button("AcceptButton", 480.0f) + Button("CloseButton", 760.0f) +
           R"(
        </Children>
      </ObjectData>)";
}

// These points repeat the x values given to the buttons in DialogLayout and their common y of 100.
// Moving a button there means moving its point here.
const kiln::Vec2 kCancel(200.0f, 100.0f);
const kiln::Vec2 kAccept(480.0f, 100.0f);
const kiln::Vec2 kClose(760.0f, 100.0f);

class DialogsTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        // The name must equal the default root class of DialogLayout, or the loader would not
        // build a presentable root from it.
        loader->RegisterFactory<LoadablePresentableNode>("PresentableNode");
        layer = testing::ManualPresentable::Create("layer", log);
        layer->setContentSize(kiln::Size(WIDTH, HEIGHT));
        scene->addChild(layer);
        presenter = std::make_shared<Presenter>(layer);
        layout = Write(Testing::SceneXml(DialogLayout(), kTimeline));
    }

    void TearDown() override
    {
        // The presenter works on a layer inside the scene, so it goes before the base class takes
        // the scene down.
        presenter.reset();
        ToolkitTest::TearDown();
    }

    static std::string TextOf(kiln::Node* dialog, const char* name)
    {
        auto* text = dynamic_cast<kiln::ui::Text*>(dialog->getChildByName(name));
        return text ? text->getString() : "<none>";
    }

    // The factory is a temporary that is gone when Create returns, so the open dialog has to work
    // without it. Each answer is appended, which makes a second one visible.
    PresentableNode* Confirm()
    {
        return ConfirmDialogFactory(presenter, loader, layout)
            .Create("Sell the car?", "You get 1 200.",
                    [this](std::optional<bool> answer) { answers.push_back(answer); });
    }

    testing::Log log;
    testing::ManualPresentable* layer = nullptr;
    std::shared_ptr<Presenter> presenter;
    std::string layout;
    // An entry without a value means the dialog was closed with no choice made.
    std::vector<std::optional<bool>> answers;
};

TEST_F(DialogsTest, AConfirmDialogShowsItsTextsAndAnswersOnce)
{
    PresentableNode* dialog = Confirm();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), layer);
    EXPECT_EQ(TextOf(dialog, "TitleText"), "Sell the car?");
    EXPECT_EQ(TextOf(dialog, "MessageText"), "You get 1 200.");
    ASSERT_NE(presenter->GetTop(), nullptr);
    EXPECT_EQ(presenter->GetTop()->GetNode(), dialog);
    EXPECT_EQ(Testing::Playing(dialog), "Open");
    // 0.2 s is twice the length of a clip, so the opening is over before the first tap.
    Run(0.2f);

    // The first tap answers true and starts the closing. The next two hit a dialog whose closing
    // still plays, and must add nothing.
    tap(kAccept);
    tap(kAccept);
    tap(kCancel);
    EXPECT_EQ(answers, (std::vector<std::optional<bool>>{true})) << "the first answer only";
    EXPECT_FALSE(static_cast<kiln::ui::Widget*>(dialog->getChildByName("AcceptButton"))->isEnabled());
    EXPECT_EQ(presenter->GetTop(), nullptr);
    EXPECT_EQ(Testing::Playing(dialog), "Close");

    // Leaving the layer may drop the last reference to the node. This one keeps it alive, so that
    // its parent can still be asked for afterwards.
    const kiln::RefPtr<kiln::Node> keep(dialog);
    Run(0.2f);
    EXPECT_EQ(dialog->getParent(), nullptr) << "the closed dialog leaves the layer";
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(DialogsTest, EachWayOfClosingAConfirmDialogGivesItsAnswer)
{
    struct Case
    {
        const char* name;
        std::optional<kiln::Vec2> button;
        std::optional<bool> answer;
    };
    // Only the cancel button counts as a "no". The close button and a close from outside both give
    // an answer without a value, and the callback still runs once.
    for (const Case& test : {Case{"cancel", kCancel, false}, Case{"close button", kClose, std::nullopt},
                             Case{"the presenter", std::nullopt, std::nullopt}})
    {
        SCOPED_TRACE(test.name);
        answers.clear();
        ASSERT_NE(Confirm(), nullptr);
        Run(0.2f);
        if (test.button)
            tap(*test.button);
        else
            presenter->CloseAll();
        // Lets the closing play to its end, so the layer is empty again before the next case opens
        // its dialog in it.
        Run(0.2f);
        EXPECT_EQ(answers, (std::vector<std::optional<bool>>{test.answer}));
        EXPECT_TRUE(presenter->GetOpenDialogs().empty());
        EXPECT_TRUE(layer->getChildren().empty());
    }
}

TEST_F(DialogsTest, AnInfoDialogTellsWhenItIsClosed)
{
    int closed = 0;
    // The layout is the one the confirm dialog uses, with all three buttons in it. The tap on
    // kAccept checks that the accept button does not close an info dialog.
    PresentableNode* dialog = InfoDialogFactory(presenter, loader, layout)
                                  .Create("Saved", "Your game is saved.", [&] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog, "TitleText"), "Saved");
    Run(0.2f);
    tap(kAccept);
    EXPECT_EQ(closed, 0) << "an info dialog has no answer buttons";
    tap(kClose);
    Run(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(presenter->GetOpenDialogs().empty());
}

TEST_F(DialogsTest, ALayoutThatGivesNoDialogShowsNothing)
{
    const std::string plain = Write(Testing::SceneXml(DialogLayout("")));
    for (const std::string& path : {plain, folder / "missing.ksb"})
    {
        SCOPED_TRACE(path);
        kiln::ScopedLogCapture logs;
        EXPECT_EQ(ConfirmDialogFactory(presenter, loader, path)
                      .Create("t", "m", [this](std::optional<bool> answer) { answers.push_back(answer); }),
                  nullptr);
        EXPECT_EQ(InfoDialogFactory(presenter, loader, path).Create("t", "m", nullptr), nullptr);
        // The caller learns of the failure from the null pointer and the log; the callback is not
        // used to report it.
        EXPECT_FALSE(logs.lines().empty());
        EXPECT_TRUE(presenter->GetOpenDialogs().empty());
        EXPECT_TRUE(layer->getChildren().empty());
        EXPECT_TRUE(answers.empty());
    }
}

TEST_F(DialogsTest, ADialogWithoutTimelinesOpensAndClosesAtOnce)
{
    // The capture has to exist before Create, because the missing "Open" timeline is reported
    // while the dialog opens.
    kiln::ScopedLogCapture logs;
    const std::string bare = Write(Testing::SceneXml(DialogLayout()));
    PresentableNode* dialog =
        ConfirmDialogFactory(presenter, loader, bare)
            .Create("t", "m", [this](std::optional<bool> answer) { answers.push_back(answer); });
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(logs.contains("has no timeline \"Open\""));
    // Here the node leaves the layer during the tap itself, so the reference must be taken before
    // it.
    const kiln::RefPtr<kiln::Node> keep(dialog);
    tap(kCancel);
    EXPECT_EQ(answers, (std::vector<std::optional<bool>>{false}));
    EXPECT_EQ(dialog->getParent(), nullptr) << "nothing to wait for";
}

} // namespace
} // namespace Velmora::Scene
