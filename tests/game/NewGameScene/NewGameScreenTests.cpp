// The new-game screen on the bundle's layout with a recording model: its two states as a character is
// chosen and cleared, the name kept while the player types, the start button's condition (which the return
// key follows too), the tutorial choice, and a drawn frame of both states.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/IMEDispatcher.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/NodeUtils.h"
#include "framework/Kiln/Selectable.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "framework/Utils/Randomizer.h"
#include "game/Character/CharacterComponent.h"
#include "game/Kiln/TextField.h"
#include "game/NewGameScene/Config.h"
#include "game/NewGameScene/Context.h"
#include "game/NewGameScene/Controller.h"
#include "game/NewGameScene/LayerFactory.h"
#include "game/SceneContext/SceneContext.h"
#include "tests/framework/Kiln/NativeViewTestSupport.h"
#include "tests/game/BundleSceneTest.h"
#include "tests/game/FullVersion/PortraitTestSupport.h"
#include "tests/game/RefusedService.h"
#include "tests/game/ScreenTestSupport.h"

namespace Velmora::NewGameScene
{
namespace
{

const kiln::Vec2 kLayoutSize(Testing::kScreenWidth, Testing::kScreenHeight);
// The screen is shown small enough to lie inside the test's view, so taps reach it.
constexpr float kShownScale = 0.35f;

// The model with the screen's questions answered by the test and its events recorded.
class RecordingModel : public Context
{
public:
    // Hands the real services to the base model, so what is not overridden here, such as the
    // default portrait and the name rules, is the real behaviour.
    explicit RecordingModel(std::shared_ptr<ApplicationContext> services) : Context(std::move(services)) {}

    std::string GenerateName() override { return name; }
    bool IsTutorialForced() override { return forced; }
    void OnModelSelected(CharacterModel model) override { models.push_back(model); }
    void OnTutorialToggled() override { ++toggles; }
    void StartGame(const NewGameRequest& request) override { requests.push_back(request); }

    // The name proposed to the screen; a test that wants another one sets it before calling Show.
    std::string name = "Ann Ash";
    bool forced = true;
    // Entering the screen already adds one entry, so tests read the latest choice from the end of
    // the list.
    std::vector<CharacterModel> models;
    int toggles = 0;
    std::vector<NewGameRequest> requests;
};

// Shows the real screen with a recording model and drives it through its nodes. The node pointers
// are filled by Show and belong to the screen currently in the scene.
class NewGameScreenTest : public Testing::BundleSceneTest
{
protected:
    void SetUp() override
    {
        BundleSceneTest::SetUp();
        // A view that takes the keyboard, so the name field can be typed into.
        ASSERT_TRUE(startup()->attachView(
            {.kind = kiln::ViewKind::plain,
             .width = WIDTH,
             .height = HEIGHT,
             .plainView = kiln::RefPtr<kiln::GLView>::adopt(new QethGames::Kiln::testing::NativeGLView())}));
        // Made with the recording atlas, so the portraits the screen asks for can be checked
        // afterwards.
        loader = Testing::ScreenLoader(services, atlas);
        model = std::make_shared<RecordingModel>(services);
    }

    void TearDown() override
    {
        // The screen goes first, while the model and the loader it was built with still exist. It
        // is null in tests that do not call Show.
        if (screen != nullptr)
            screen->removeFromParent();
        model.reset();
        loader.reset();
        BundleSceneTest::TearDown();
    }

    // The factory is local and ends with this call, so the screen has to work without it. Returns
    // null if no screen was made; the other nodes are looked up without a check, and the tests
    // assert those they need.
    kiln::Node* Show()
    {
        LayerFactory factory(model, loader);
        screen = factory.Create(kLayoutSize);
        if (screen == nullptr)
            return nullptr;
        screen->setScale(kShownScale);
        scene->addChild(screen);
        // The list may still hold the buttons of an earlier screen when a test shows several in
        // turn.
        buttons.clear();
        QethGames::Kiln::FindNodes(screen, "ModelButton", buttons);
        nameField = dynamic_cast<Kiln::TextField*>(QethGames::Kiln::FindNode(screen, "NameField"));
        start = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(screen, "StartButton"));
        tutorial = QethGames::Kiln::FindNode(screen, "TutorialCheckBox");
        return screen;
    }

    // The chosen card's green frame and the other card, where the slide leaves them, do not touch.
    void ExpectCardsApart(std::size_t chosen) const
    {
        // Gives the left and right edge of a node in world coordinates. The two corners are
        // sorted, so the result also holds for a node that is mirrored.
        const auto across = [](kiln::Node* node)
        {
            const kiln::Size size = node->getContentSize();
            const float a = node->convertToWorldSpace(kiln::Vec2(0.0f, 0.0f)).x;
            const float b = node->convertToWorldSpace(kiln::Vec2(size.width, size.height)).x;
            return std::pair{std::min(a, b), std::max(a, b)};
        };
        // Taking 1 - chosen as the other card works because there are exactly two buttons, 0 and
        // 1.
        const auto [frameLeft, frameRight] =
            across(QethGames::Kiln::FindNode(buttons.at(chosen), "ChosenFrame"));
        const auto [cardLeft, cardRight] = across(QethGames::Kiln::FindNode(buttons.at(1 - chosen), "Card"));
        // Either order on the screen is fine, but the comparison is strict: edges that just meet
        // count as touching.
        EXPECT_TRUE(frameRight < cardLeft || cardRight < frameLeft)
            << "frame " << frameLeft << ".." << frameRight << ", other card " << cardLeft << ".."
            << cardRight;
    }

    // A completed press of the character button.
    void Choose(std::size_t index)
    {
        // Works as a switch: calling it for the button already chosen clears the choice. The run
        // afterwards lets the slide end, so that positions can be compared exactly.
        dynamic_cast<QethGames::Kiln::ISelectable*>(buttons.at(index))->Toggle();
        Run(0.3f);
    }

    // Goes through a real tap, not a direct call, so a disabled button is tested as the player
    // meets it. The point is converted to world coordinates and therefore follows the shown scale.
    void Press(kiln::ui::Widget* button)
    {
        const kiln::Size size = button->getContentSize();
        tap(button->convertToWorldSpace(kiln::Vec2(size.width / 2.0f, size.height / 2.0f)));
    }

    // Sends the text the way a keyboard does, through the input dispatcher. The field is attached
    // first if it is not being edited, because the dispatcher delivers only to an attached field.
    void Type(const std::string& text)
    {
        if (!nameField->IsEditing())
        {
            nameField->GetInput()->attachWithIME();
            frame();
        }
        kiln::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
        frame();
    }
    // One backspace for each character, each with its own frame, so the screen sees every
    // intermediate text.
    void Erase(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            kiln::IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
            frame();
        }
    }
    // The return key arrives as a typed line break. The next call of Type attaches the field again
    // if this ended the editing.
    void PressReturn() { Type("\n"); }

    std::vector<kiln::Vec2> Positions() const
    {
        std::vector<kiln::Vec2> positions;
        for (kiln::Node* button : buttons)
            positions.push_back(button->getPosition());
        return positions;
    }

    // True only when every block is visible; a single hidden one makes it false.
    bool BlocksShown() const
    {
        std::vector<kiln::Node*> blocks;
        QethGames::Kiln::FindNodes(screen, "Block", blocks);
        // Without this check a layout that has lost its blocks would count as showing them all,
        // since the loop would have nothing to look at.
        EXPECT_FALSE(blocks.empty());
        for (kiln::Node* block : blocks)
            if (!block->isVisible())
                return false;
        return true;
    }

    std::shared_ptr<Testing::RecordingCharacterAtlas> atlas =
        std::make_shared<Testing::RecordingCharacterAtlas>();
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<RecordingModel> model;
    kiln::Node* screen = nullptr;
    std::vector<kiln::Node*> buttons;
    Kiln::TextField* nameField = nullptr;
    kiln::ui::Widget* start = nullptr;
    kiln::Node* tutorial = nullptr;
};

TEST_F(NewGameScreenTest, OnEntryNothingIsChosenAndEachButtonShowsItsCharacter)
{
    ASSERT_NE(Show(), nullptr);
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_NE(nameField, nullptr);
    ASSERT_NE(start, nullptr);
    // Neither button has moved: the slide starts only with a choice.
    EXPECT_EQ(Positions(), (std::vector<kiln::Vec2>{{0.0f, 0.0f}, {0.0f, 0.0f}}));
    for (kiln::Node* button : buttons)
        EXPECT_FALSE(dynamic_cast<QethGames::Kiln::ISelectable*>(button)->IsSelected());
    EXPECT_TRUE(BlocksShown());
    EXPECT_EQ(nameField->GetText(), "");
    EXPECT_FALSE(start->isEnabled());
    // Exactly one report on entry, for Jordan, although neither button is selected yet.
    EXPECT_EQ(model->models, std::vector<CharacterModel>{CharacterModel::Jordan});

    // Each portrait is the model's default one with the button's model.
    ASSERT_EQ(atlas->heads.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        // The button's index is the value of its model: 0 is Jordan and 1 is Marcus, which the
        // other tests rely on when they choose by index.
        EXPECT_EQ(atlas->heads[i].model, static_cast<CharacterModel>(i));
        EXPECT_EQ(atlas->heads[i].age, 18);
        EXPECT_EQ(atlas->heads[i].happiness, 100.0);
        EXPECT_FALSE(atlas->heads[i].clothes.has_value());
        auto* shade = dynamic_cast<kiln::Sprite*>(QethGames::Kiln::FindNode(buttons[i], "Shade"));
        ASSERT_NE(shade, nullptr);
        // The frame is compared as the cached object itself, so a different picture fails even if
        // it has the same size.
        EXPECT_EQ(shade->getSpriteFrame(),
                  kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                      i == 0 ? "ng_White_character_n.png" : "ng_Black_character_n.png"));
    }
}

TEST_F(NewGameScreenTest, ChoosingACharacterSlidesTheButtonsAndShowsTheKeptName)
{
    ASSERT_NE(Show(), nullptr);
    Choose(1);
    // The chosen button moves by 67 and the other by 35, both to the left for button 1. Choosing
    // button 0 below gives the mirror image, 67 and 35 to the right.
    EXPECT_EQ(Positions(), (std::vector<kiln::Vec2>{{-35.0f, 0.0f}, {-67.0f, 0.0f}}));
    ExpectCardsApart(1);
    EXPECT_FALSE(BlocksShown());
    EXPECT_EQ(nameField->GetText(), "Ann Ash");
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(model->models.back(), CharacterModel::Marcus);

    // Switches straight from one character to the other, with no clearing in between; the other
    // button has to give up its choice by itself.
    Choose(0);
    EXPECT_EQ(Positions(), (std::vector<kiln::Vec2>{{67.0f, 0.0f}, {35.0f, 0.0f}}));
    ExpectCardsApart(0);
    EXPECT_EQ(model->models.back(), CharacterModel::Jordan);

    // The proposed name is selected: the first key typed replaces it, and a space between words stays.
    Type("M");
    EXPECT_EQ(nameField->GetText(), "M");
    // Typed key by key, so for a moment the text is "Mira" with a space at its end. Trimming the
    // input at that point would lose the space and give "MiraVale".
    for (const char key : std::string("ira Vale"))
        Type(std::string(1, key));
    EXPECT_EQ(nameField->GetText(), "Mira Vale");
    // The text reported by the field and the raw text of its input must agree, so the space is not
    // only restored on reading.
    EXPECT_EQ(nameField->GetInput()->getString(), "Mira Vale");
    // What the player types is the name kept across clearing the choice.
    Choose(0);
    EXPECT_EQ(Positions(), (std::vector<kiln::Vec2>{{0.0f, 0.0f}, {0.0f, 0.0f}}));
    EXPECT_TRUE(BlocksShown());
    // Clearing the choice empties the field on the screen, but the name is remembered; choosing
    // again below brings it back instead of the proposed one.
    EXPECT_EQ(nameField->GetText(), "");
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(model->models.back(), CharacterModel::Jordan);
    Choose(1);
    EXPECT_EQ(nameField->GetText(), "Mira Vale");
    EXPECT_TRUE(start->isEnabled());
}

TEST_F(NewGameScreenTest, AnEmptyNameDisablesTheStartAndTheReturnKeyFollowsTheStartButton)
{
    // Set before the screen is shown, so that no proposal fills the field.
    model->name = "";
    ASSERT_NE(Show(), nullptr);
    Choose(1);
    EXPECT_FALSE(start->isEnabled()) << "no name was proposed";
    Type("   ");
    // Spaces alone read as an empty text, and the start button follows that reading, not the raw
    // input.
    EXPECT_EQ(nameField->GetText(), "");
    EXPECT_FALSE(start->isEnabled()) << "spaces alone are no name";
    PressReturn();
    // The return key obeys the same condition as the button: while the button is disabled it
    // starts nothing.
    EXPECT_TRUE(model->requests.empty());

    Type("Bo");
    EXPECT_TRUE(start->isEnabled());
    // Removes both letters of "Bo": the button must turn off again as soon as the name is gone.
    Erase(2);
    EXPECT_FALSE(start->isEnabled());

    // A name typed with nothing chosen: neither the button nor the return key starts a game.
    Choose(1);
    // Typing is possible with no character chosen, but a name alone is not enough; both a name and
    // a character are needed.
    Type("Cy");
    EXPECT_FALSE(start->isEnabled());
    PressReturn();
    Press(start);
    EXPECT_TRUE(model->requests.empty());

    // With a character chosen, the return key starts one game.
    Choose(0);
    EXPECT_EQ(nameField->GetText(), "Cy") << "the typed name is kept";
    // Now both conditions hold, so the same key that did nothing above makes exactly one request.
    PressReturn();
    ASSERT_EQ(model->requests.size(), 1u);
    EXPECT_EQ(model->requests[0].model, CharacterModel::Jordan);
    EXPECT_EQ(model->requests[0].name, "Cy");
}

TEST_F(NewGameScreenTest, TheStartButtonStartsOneGameWithTheTutorialChoice)
{
    // A forced tutorial hides the box and is always requested. Otherwise the box is offered
    // unticked, and the request follows it: false if left alone, true after one toggle.
    const struct
    {
        bool forced;
        bool toggled;
        bool boxShown;
        bool tutorial;
    } cases[] = {{true, false, false, true}, {false, false, true, false}, {false, true, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "forced " << c.forced << ", toggled " << c.toggled);
        // A new model for each case, so the counts of toggles and requests start at zero.
        model = std::make_shared<RecordingModel>(services);
        model->forced = c.forced;
        // The previous case's screen is removed before Show replaces the pointer to it; TearDown
        // then handles only the last one.
        if (screen != nullptr)
            screen->removeFromParent();
        ASSERT_NE(Show(), nullptr);
        ASSERT_NE(tutorial, nullptr);
        auto* box = dynamic_cast<QethGames::Kiln::ISelectable*>(tutorial);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(tutorial->isVisible(), c.boxShown);
        // The hidden box is ticked when the tutorial is forced, so its state already matches what
        // will be requested.
        EXPECT_EQ(box->IsSelected(), c.forced);
        kiln::Node* mark = QethGames::Kiln::FindNode(tutorial, "Mark");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), c.forced);
        if (c.toggled)
            box->Toggle();
        EXPECT_EQ(model->toggles, c.toggled ? 1 : 0);
        // The expected value is the same one checked in the request below, so what the player sees
        // is what the game gets.
        EXPECT_EQ(mark->isVisible(), c.tutorial) << "the mark shows the switch";

        Choose(1);
        Press(start);
        ASSERT_EQ(model->requests.size(), 1u);
        const NewGameRequest& request = model->requests[0];
        EXPECT_EQ(request.model, CharacterModel::Marcus);
        EXPECT_EQ(request.name, "Ann Ash");
        // The screen adds the language of the names itself; neither the test nor the typed text
        // supplies it.
        EXPECT_EQ(request.language, "en");
        EXPECT_EQ(request.tutorial, c.tutorial);
    }
}

TEST_F(NewGameScreenTest, TheModelProposesANameFromTheTextsAndLimitsTheFieldToTwentyCharacters)
{
    // Draws of 0 pick the first names of both lists.
    struct FirstNames : QethGames::Utils::IRandomizer
    {
        double Next() override { return 0.0; }
    };
    // The real model this time, not the recording one, with draws that are known in advance.
    Context context(services, std::make_shared<FirstNames>());
    const std::vector<std::string_view> first =
        services->text->GetLocalization()->GetStringArray("FirstName");
    const std::vector<std::string_view> last = services->text->GetLocalization()->GetStringArray("LastName");
    // Both lists must have entries before their first elements are read for the expected name.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(context.GenerateName(), std::string(first[0]) + " " + std::string(last[0]));
    EXPECT_EQ(context.GetLanguage(), "en");
    ASSERT_NE(context.GetNameValidator(), nullptr);
    EXPECT_EQ(context.GetNameValidator()->GetMaxLength(), static_cast<int>(Config::MaxCharacterNameLength));
    // The line above ties the field to the configuration; this one pins the number itself, so
    // changing the configuration alone is noticed.
    EXPECT_EQ(context.GetNameValidator()->GetMaxLength(), 20);
    const Portrait portrait = context.GetPortrait();
    EXPECT_EQ(portrait, (Portrait{std::nullopt, CharacterModel::Jordan, 100.0, 18}));
    // The base model forces the tutorial unless a derived one overrides the answer.
    EXPECT_TRUE(context.IsTutorialForced());

    model->name = "Bartholomew Alexander Smith";
    ASSERT_NE(Show(), nullptr);
    Choose(0);
    // The proposal has 27 characters; the first 20 are 11 for "Bartholomew", a space and 8 of the
    // next name.
    EXPECT_EQ(nameField->GetText(), "Bartholomew Alexande") << "the proposal is cut to the field";
    // 21 characters, one over the limit, so only the final "r" is dropped.
    Type("Bartholomew Alexander");
    EXPECT_EQ(nameField->GetText(), "Bartholomew Alexande") << "and so is what is typed over it";
}

// ---- Drawn ----------------------------------------------------------------------------------------------

TEST_F(NewGameScreenTest, TheModelAndTheScreenRefuseAMissingServiceByName)
{
    // The model's services without their texts.
    const auto withoutTexts = std::make_shared<ApplicationContext>(services->settings, nullptr);
    // Each entry pairs the service name expected in the refusal with a call that leaves out just
    // that service. The calls are stored, so they run only inside ExpectRefused.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"application", [] { (void)Context(nullptr); }},
        {"texts", [withoutTexts] { (void)Context(withoutTexts); }},
        {"model", [this] { LayerFactory::BindNodeLoader(nullptr, *loader); }},
    };
    for (const auto& [service, build] : cases)
        Velmora::Testing::ExpectRefused(build, "NewGameScene", service);
}

TEST_F(NewGameScreenTest, DrawnTheStartButtonTurnsGreenOnceACharacterIsChosen)
{
    // Draws in a scene of its own at full size. Show is not used, so the member for the screen
    // stays null and this test removes its layer itself.
    kiln::Scene* shown = Testing::ShowOnHeadlessScreen(*startup());
    // A later game: the tutorial switch is offered.
    model->forced = false;
    LayerFactory factory(model, loader);
    kiln::Node* layer = factory.Create(kLayoutSize);
    ASSERT_NE(layer, nullptr);
    shown->addChild(layer);
    buttons.clear();
    QethGames::Kiln::FindNodes(layer, "ModelButton", buttons);
    auto* startButton = dynamic_cast<kiln::ui::Widget*>(QethGames::Kiln::FindNode(layer, "StartButton"));
    ASSERT_NE(startButton, nullptr);
    // Half the width but a quarter of the height of the button. Both captures are read at this
    // same point, so the two colours can be compared.
    const kiln::Vec2 centre = startButton->convertToWorldSpace(
        kiln::Vec2(startButton->getContentSize().width / 2.0f, startButton->getContentSize().height / 4.0f));

    const kiln::backend::PixelBuffer idle = Testing::CaptureScreen(*startup(), "new_game_screen");
    // The picture must be as wide as the layout, 828, so that world coordinates can be used
    // directly as pixel positions.
    ASSERT_EQ(idle.width, 828);
    const kiln::Color4B disabled = Testing::PixelAt(idle, centre.x, centre.y);

    // Character and tutorial box are switched directly rather than by taps, and the steps that
    // follow let the change be drawn before the second capture.
    dynamic_cast<QethGames::Kiln::ISelectable*>(buttons.at(1))->Toggle();
    dynamic_cast<QethGames::Kiln::ISelectable*>(QethGames::Kiln::FindNode(layer, "TutorialCheckBox"))
        ->Toggle();
    startup()->step(30);
    const kiln::backend::PixelBuffer chosen = Testing::CaptureScreen(*startup(), "new_game_screen_chosen");
    const kiln::Color4B enabled = Testing::PixelAt(chosen, centre.x, centre.y);
    // The enabled button is the kit's green; the disabled one is greyed.
    EXPECT_GT(enabled.g, enabled.r + 40) << int(enabled.r) << "," << int(enabled.g) << "," << int(enabled.b);
    // Grey means that red and green lie close together, here less than 40 apart, while the enabled
    // button needs green to lead by more than 40. The casts to int also make the failure message
    // print numbers instead of characters.
    EXPECT_LT(std::abs(int(disabled.g) - int(disabled.r)), 40)
        << int(disabled.r) << "," << int(disabled.g) << "," << int(disabled.b);
    layer->removeFromParent();
}

} // namespace
} // namespace Velmora::NewGameScene
