/*
 * These tests drive a text field through the same path a keyboard uses: text is dispatched to the
 * attached input, the input reports at the next frame, and the field passes the text through its
 * validator and tells its owner. The fixture builds the field with its named children, runs the
 * load pass, then journals what the owner hears. Much of the checking compares two texts that may
 * differ while editing: what the input shows and what the field has accepted. Selection, the
 * length limit, the return key and the clear button are covered too, as is an input that outlives
 * its field.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/IMEDispatcher.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Button.h"
#include "framework/Kiln/Component.h"
#include "framework/KilnStudio/ExtendedTextField.h"
#include "game/Kiln/TextField.h"
#include "tests/framework/Kiln/NativeViewTestSupport.h"
#include "tests/game/Kiln/ToolkitTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::RefPtr;
using kiln::Size;
using kiln::Vec2;
using QethGames::KilnStudio::ExtendedTextField;

// The clear button is placed at this point and taps are aimed at it. The field is given no
// position of its own, so the same numbers serve inside the field and directly in the scene.
const Vec2 kClear(800.0f, 500.0f);

// A name field as the new-game screen has it: the input, a placeholder and a clear button, with the
// timelines "Idle" and "Edit".
class TextFieldTest : public Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        ASSERT_TRUE(startup()->attachView(
            {.kind = kiln::ViewKind::plain,
             .width = WIDTH,
             .height = HEIGHT,
             .plainView = RefPtr<kiln::GLView>::adopt(new QethGames::Kiln::testing::NativeGLView())}));
    }

    TextField* Open(std::shared_ptr<ITextValidator> validator = std::make_shared<ITextValidator>())
    {
        // A null validator is passed on as it is; one test relies on that.
        field = TextField::Create(std::move(validator));
        field->setName("name");
        input = ExtendedTextField::create();
        input->setName("TextField");
        input->ignoreContentAdaptWithSize(false);
        input->setContentSize(Size(300.0f, 40.0f));
        field->addChild(input);
        placeholder = kiln::Node::create();
        placeholder->setName("Placeholder");
        field->addChild(placeholder);
        clear = kiln::ui::Button::create();
        clear->setName("ClearButton");
        clear->ignoreContentAdaptWithSize(false);
        clear->setContentSize(Size(80.0f, 80.0f));
        clear->setPosition(kClear);
        field->addChild(clear);
        Testing::AttachTimeline(field, {"Idle", "Edit"});
        scene->addChild(field);
        // The children must be in place under their names before this pass, as a field without a
        // "TextField" child stays inert.
        QethGames::Kiln::RunLoadPass(field);
        // The callbacks are set after loading, so the journal starts empty with the first thing a
        // test does.
        field->onTextChanged = [this](const std::string& text) { told.push_back(text); };
        // The return key goes into the same journal as the texts, which makes the order of the two
        // visible.
        field->onReturn = [this] { told.push_back("<return>"); };
        return field;
    }

    // The input reports what the keyboard did at the next frame.
    void Type(const std::string& text)
    {
        // The whole string is one insertion followed by one frame, so "Ann" gives the owner one
        // report and not three.
        kiln::IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
        frame();
    }
    void DeleteBackward()
    {
        kiln::IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
        frame();
    }
    void Attach(kiln::ui::TextField* to)
    {
        to->attachWithIME();
        frame();
    }

    // These are plain pointers to nodes that the scene tree keeps alive. They must not be used
    // once the field has been removed and destroyed.
    TextField* field = nullptr;
    ExtendedTextField* input = nullptr;
    kiln::Node* placeholder = nullptr;
    kiln::ui::Button* clear = nullptr;
    std::vector<std::string> told;
};

TEST_F(TextFieldTest, TypedTextIsTrimmedAtOnceAndTheTrailingSpaceWaitsForTheNextWord)
{
    Open();
    EXPECT_EQ(input->getRenderer()->getHorizontalAlignment(), kiln::TextHAlignment::CENTER);
    EXPECT_EQ(input->getRenderer()->getVerticalAlignment(), kiln::TextVAlignment::CENTER);
    EXPECT_FALSE(input->isMaxLengthEnabled()) << "no maximum: unlimited";

    Attach(input);
    EXPECT_TRUE(field->IsEditing());
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(Testing::Playing(field), "Idle") << "editing, but nothing typed yet";
    Type(" ");
    EXPECT_EQ(field->GetText(), "") << "a leading space disappears";
    EXPECT_EQ(input->getString(), "");
    Type("Ann");
    Type(" ");
    EXPECT_EQ(field->GetText(), "Ann") << "the accepted text has no trailing space";
    EXPECT_EQ(input->getString(), "Ann ") << "the input keeps it for the next word";
    EXPECT_EQ(Testing::Playing(field), "Edit");
    DeleteBackward();
    EXPECT_EQ(input->getString(), "Ann") << "the backspace takes the space";
    DeleteBackward();
    EXPECT_EQ(field->GetText(), "An");
    // Five edits give five reports. The accepted text stays "Ann" when the space is typed and
    // again when it is deleted, yet the owner is told each time.
    EXPECT_EQ(told, (std::vector<std::string>{"", "Ann", "Ann", "Ann", "An"}));
}

TEST_F(TextFieldTest, SpacesBetweenWordsAreTypedAndTheEndsAreTrimmedWhenTheKeyboardLeaves)
{
    Open(std::make_shared<ITextValidator>(20));
    Attach(input);
    // Key by key, as a keyboard sends them.
    for (const char c : std::string("Mira  Vale "))
        Type(std::string(1, c));
    EXPECT_EQ(input->getString(), "Mira  Vale ");
    EXPECT_EQ(field->GetText(), "Mira  Vale") << "inner spaces stay";
    // A tab at the end is treated like a trailing space: kept in the input, absent from the
    // accepted text.
    Type("\t");
    EXPECT_EQ(input->getString(), "Mira  Vale \t");
    EXPECT_EQ(field->GetText(), "Mira  Vale");
    told.clear();
    // This takes the keyboard away from the input. The field learns of it only in the frame that
    // follows.
    input->didNotSelectSelf();
    frame();
    EXPECT_EQ(input->getString(), "Mira  Vale") << "leaving shows the accepted text";
    EXPECT_EQ(told, (std::vector<std::string>{"Mira  Vale"}));

    // The trailing space counts toward the limit in the input, and never reaches the accepted text.
    field->SetText("");
    Attach(input);
    // The text has 19 characters. Deleting the "d" leaves 18, so two of the three spaces fit and
    // the third is cut at 20.
    for (const char c : std::string("Bartholomew Alexa d"))
        Type(std::string(1, c));
    EXPECT_EQ(input->getString(), "Bartholomew Alexa d");
    DeleteBackward();
    for (int i = 0; i < 3; ++i)
        Type(" ");
    EXPECT_EQ(input->getString(), "Bartholomew Alexa   ") << "cut at twenty characters";
    EXPECT_EQ(field->GetText(), "Bartholomew Alexa");
}

TEST_F(TextFieldTest, AFilledInTextIsSelectedSoThatTheFirstCharacterTypedReplacesIt)
{
    Open(std::make_shared<ITextValidator>(20));
    field->SetText("Alex Turner");
    EXPECT_TRUE(input->isTextSelected());
    Attach(input);
    EXPECT_TRUE(input->isTextSelected()) << "the keyboard coming keeps the selection";
    Type("M");
    EXPECT_EQ(field->GetText(), "M");
    Type("ira");
    EXPECT_EQ(field->GetText(), "Mira");
    // Only the typed texts appear, since SetText does not report. "ira" is appended because the
    // first character already used up the selection.
    EXPECT_EQ(told, (std::vector<std::string>{"M", "Mira"}));

    // A backspace removes the whole selected text; a caret move keeps it and types after it.
    field->SetText("Alex Turner");
    // The keyboard is still attached from the typing above, so the backspace reaches the input
    // without another attach.
    DeleteBackward();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(input->getString(), "");
    field->SetText("Alex Turner");
    // The caret goes behind the fourth character, between "Alex" and " Turner", so the typed "a"
    // gives "Alexa Turner".
    input->getRenderer()->moveCursorTo(4);
    Type("a");
    EXPECT_EQ(field->GetText(), "Alexa Turner");

    // A name filled in as a touch elsewhere takes the keyboard away stays selected once the field hears of
    // it on the next frame.
    input->didNotSelectSelf();
    field->SetText("Eli Walker");
    // The report of the keyboard leaving is handled only here, after the new text was set, so it
    // must not undo the selection.
    frame();
    EXPECT_FALSE(field->IsEditing());
    EXPECT_TRUE(input->isTextSelected());
    Attach(input);
    Type("N");
    EXPECT_EQ(field->GetText(), "N");

    // A twenty-character text is replaced as well, and an empty one selects nothing.
    field->SetText("Bartholomew Alexande");
    Type("Jo");
    EXPECT_EQ(field->GetText(), "Jo");
    field->SetText("");
    EXPECT_FALSE(input->isTextSelected());
}

TEST_F(TextFieldTest, ReturnThenTheKeyboardLeavingTellTheOwner)
{
    Open();
    Attach(input);
    Type("Bo");
    told.clear();
    // Dispatched directly and not through the helper, which would also run a frame. That keeps the
    // immediate return apart from the detach report one frame later.
    kiln::IMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
    EXPECT_EQ(told, (std::vector<std::string>{"<return>"})) << "return first";
    frame();
    EXPECT_EQ(told, (std::vector<std::string>{"<return>", "Bo"})) << "then the detach";
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(Testing::Playing(field), "Idle");
    EXPECT_FALSE(placeholder->isVisible()) << "a text is shown";

    // Leaving with nothing changed still tells the accepted text.
    Attach(input);
    told.clear();
    input->didNotSelectSelf();
    frame();
    // The detach reports the accepted text even without an edit, so an owner can take this as the
    // end of editing.
    EXPECT_EQ(told, (std::vector<std::string>{"Bo"}));
}

TEST_F(TextFieldTest, SetTextAndTheClearButtonReplaceTheText)
{
    Open();
    field->SetText("  Cleo  ");
    EXPECT_EQ(field->GetText(), "Cleo");
    EXPECT_EQ(input->getString(), "Cleo");
    EXPECT_TRUE(told.empty()) << "SetText tells nobody";
    EXPECT_FALSE(placeholder->isVisible());

    tap(kClear);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(input->getString(), "");
    EXPECT_TRUE(placeholder->isVisible());
    // Unlike SetText, the button tells the owner, and exactly once.
    EXPECT_EQ(told, (std::vector<std::string>{""}));
}

TEST_F(TextFieldTest, AMaximumOfTwentyCutsTypedTextAndTheAcceptedTextFollows)
{
    Open(std::make_shared<ITextValidator>(20));
    EXPECT_TRUE(input->isMaxLengthEnabled());
    EXPECT_EQ(input->getMaxLength(), 20);
    Attach(input);
    // Twenty-one characters arrive in one insertion, and the final "r" is cut.
    Type("Bartholomew Alexander");
    EXPECT_EQ(input->getString(), "Bartholomew Alexande");
    EXPECT_EQ(field->GetText(), input->getString()) << "the owner is told what the field shows";
    std::string accents;
    // Each round adds one character of two UTF-8 bytes, 44 bytes in all. The limit counts
    // characters, so 20 of them remain as 40 bytes; counting bytes would leave only ten.
    for (int i = 0; i < 22; ++i)
        accents += "\xC3\xA9";
    field->SetText(accents);
    EXPECT_EQ(field->GetText().size(), 40u) << "twenty characters of two bytes";
    EXPECT_EQ(field->GetText(), input->getString());
}

TEST_F(TextFieldTest, WithoutAValidatorTheTextIsTakenAsTyped)
{
    Open(nullptr);
    Attach(input);
    // Without a validator neither end is trimmed, and the leading space survives as well.
    Type(" x ");
    EXPECT_EQ(field->GetText(), " x ");
}

TEST_F(TextFieldTest, AFieldWithoutAnInputStaysInertAndAGoneFieldHearsNothing)
{
    kiln::ScopedLogCapture log;
    TextField* bare = TextField::Create(std::make_shared<ITextValidator>());
    bare->setName("bare");
    scene->addChild(bare);
    QethGames::Kiln::RunLoadPass(bare);
    EXPECT_TRUE(log.contains("TOOLKIT: text field \"bare\" has no input \"TextField\""));
    // With no input to show it, the text is still stored and can be read back.
    bare->SetText("x");
    EXPECT_EQ(bare->GetText(), "x");

    // The input and the button outlive the field: they no longer call into it.
    Open();
    const RefPtr<ExtendedTextField> keptInput(input);
    const RefPtr<kiln::ui::Button> keptButton(clear);
    // The children are detached first, so the kept input and button have no parent and can be
    // added to the scene again.
    field->removeAllChildren();
    field->removeFromParent();
    // Newly created objects may still be referenced by the autorelease pool. Clearing it lets the
    // field be destroyed now, before the button and the input are used again.
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    scene->addChild(keptButton.get());
    tap(kClear);
    scene->addChild(keptInput.get());
    Attach(keptInput.get());
    Type("y");
    // Both the tap and the typed character would have been journalled if either widget still
    // reached the field's callbacks.
    EXPECT_TRUE(told.empty());
}

} // namespace
} // namespace Velmora::Kiln
