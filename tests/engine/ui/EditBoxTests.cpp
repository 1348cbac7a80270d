/*
 * Drives the iOS controller behind an edit box from both ends: its setters are called as the
 * engine would, and text is typed into its native input as a user would. The input tells the
 * controller, which passes the news on to the box's delegate and to the engine-side
 * implementation; both record it for comparison. The controller swaps its native input when the
 * mode changes between single and multi-line, so tests fetch the current one after each change.
 * The engine view is the input's parent only while the keyboard is open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIEditBoxImplIOS.h"
#include "platform/uikit/EAGLView.h"
#include "platform/uikit/TextInput.h"
#include "tests/engine/ui/UITestSupport.h"

namespace kiln::ui
{
namespace
{

using platform::uikit::UIColor;
using platform::uikit::UIFont;
using platform::uikit::UIKeyboardType;
using platform::uikit::UIReturnKeyType;
using ::testing::ElementsAre;

// Records what the edit box's delegate is told, in order.
struct RecordingDelegate : EditBoxDelegate
{
    // The callbacks write to one list under different prefixes, so one comparison also fixes the
    // order between them.
    void editBoxEditingDidBegin(EditBox*) override { log.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { log.push_back("return"); }
    void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction action) override
    {
        // The action is logged as its number, which the table of end actions below is written in.
        log.push_back("ended:" + std::to_string(static_cast<int>(action)));
    }
    std::vector<std::string> log;
};

// The engine-side implementation a test drives.
struct TestEditBoxImpl : EditBoxImpl
{
    explicit TestEditBoxImpl(EditBox* box) : EditBoxImpl(box) {}
    // Answers with the current member, so a test can change the limit while the controller is in
    // use.
    int getMaxLength() const override { return maxLength; }
    void refreshInactiveText() override { ++refreshes; }
    void onEndEditing(const std::string& text) override { ended.push_back(text); }
    // At -1 the length is unlimited; a text of 500 characters is accepted then.
    int maxLength = -1;
    int refreshes = 0;
    std::vector<std::string> ended;
};

class EditBoxTest : public testing::NativeViewTest
{
protected:
    void SetUp() override
    {
        NativeViewTest::SetUp();
        box.setDelegate(&delegate);
        controller =
            std::make_unique<UIEditBoxImplIOS_objc>(platform::uikit::makeRect(10, 20, 200, 30), &impl);
    }
    void TearDown() override
    {
        // The controller goes first, while the native views it works with and the impl it points
        // to still exist.
        controller.reset();
        NativeViewTest::TearDown();
    }

    // Looks the input up anew on each call, because setInputMode may replace it. A reference kept
    // across a change of kind would refer to the old input.
    platform::uikit::UITextInputView& input() { return *controller->getTextInput(); }
    bool isSingleLine() { return dynamic_cast<KLUISingleLineTextField*>(&input()) != nullptr; }

    EditBox box;
    RecordingDelegate delegate;
    // Built with the address of box, so box has to be declared before it. The controller, declared
    // last, is destroyed ahead of both.
    TestEditBoxImpl impl{&box};
    std::unique_ptr<UIEditBoxImplIOS_objc> controller;
};

TEST_F(EditBoxTest, ANewControllerHasAHiddenMultiLineInputWithTheDefaultLook)
{
    ASSERT_FALSE(isSingleLine());
    EXPECT_TRUE(input().isHidden());
    EXPECT_EQ(input().backgroundColor(), UIColor::clearColor());
    EXPECT_EQ(input().textColor(), UIColor::whiteColor());
    EXPECT_EQ(input().text(), "");
    // The frame is 30 high, and 30 * 2 / 3 = 20.
    EXPECT_EQ(input().font(), UIFont::systemFontOfSize(20)) << "two thirds of the frame's height";
    auto& multi = dynamic_cast<KLUIMultilineTextField&>(input());
    EXPECT_EQ(multi.klui_placeholderTextColor(), UIColor::lightGrayColor());
    EXPECT_EQ(multi.klui_placeholderFont(), UIFont::systemFontOfSize(20));
    // This getter returns the value last given to setInputFlag, as the 9 in the flag test shows.
    // The initial 5 is the flag that turns capitalisation off.
    EXPECT_EQ(controller->getDataInputMode(), 5);
    EXPECT_EQ(input().autocapitalizationType(), platform::uikit::UITextAutocapitalizationType::None);
    EXPECT_FALSE(controller->isEditState());
}

TEST_F(EditBoxTest, SwitchingModesReplacesTheInputKeepingTextPlaceholderColoursAndFonts)
{
    // Everything up to the switch is set on the multi-line input, so whatever the single-line
    // field shows afterwards was carried over or applied again.
    controller->setText("abc");
    controller->setPlaceHolder("name");
    controller->setTextColor(UIColor{1, 0, 0, 1});
    controller->setFont(UIFont{"Roboto", 12});
    controller->setPlaceholderTextColor(UIColor{0, 0, 1, 1});
    controller->setPlaceholderFont(UIFont{"Roboto", 10});
    controller->setInputFlag(0);
    controller->setReturnType(4);

    controller->setInputMode(1);
    ASSERT_TRUE(isSingleLine());
    auto& field = dynamic_cast<KLUISingleLineTextField&>(input());
    EXPECT_EQ(field.text(), "abc");
    EXPECT_EQ(field.placeholder(), "name");
    EXPECT_EQ(field.textColor(), (UIColor{1, 0, 0, 1}));
    EXPECT_EQ(field.font(), (UIFont{"Roboto", 12}));
    EXPECT_EQ(field.placeholderTextColor, (UIColor{0, 0, 1, 1}));
    EXPECT_EQ(field.placeholderFont, (UIFont{"Roboto", 10}));
    EXPECT_TRUE(field.isSecureTextEntry()) << "the flag is applied again";
    EXPECT_EQ(field.returnKeyType(), UIReturnKeyType::Go) << "and the return type";
    EXPECT_EQ(controller->getDefaultFontName(), "Roboto");

    // The address tells a field that was kept from a new one with the same contents.
    const platform::uikit::UITextInputView* single = &input();
    struct Case
    {
        int mode;
        bool singleLine;
        UIKeyboardType keyboard;
    };
    // An unknown mode such as 42 gets a single-line field with the default keyboard. Mode 0 alone
    // asks for several lines; it stands last because the saved address no longer belongs to the
    // current input after it.
    const Case cases[] = {{1, true, UIKeyboardType::EmailAddress}, {2, true, UIKeyboardType::DecimalPad},
                          {3, true, UIKeyboardType::PhonePad},     {4, true, UIKeyboardType::URL},
                          {5, true, UIKeyboardType::DecimalPad},   {6, true, UIKeyboardType::Default},
                          {42, true, UIKeyboardType::Default},     {0, false, UIKeyboardType::Default}};
    for (const Case& c : cases)
    {
        controller->setInputMode(c.mode);
        EXPECT_EQ(isSingleLine(), c.singleLine) << c.mode;
        EXPECT_EQ(input().keyboardType(), c.keyboard) << c.mode;
        if (c.singleLine)
        {
            EXPECT_EQ(&input(), single) << "the same kind of input stays: " << c.mode;
        }
    }
    // The way back to the multi-line input keeps text and placeholder as well.
    EXPECT_EQ(controller->text(), "abc");
    EXPECT_EQ(dynamic_cast<KLUIMultilineTextField&>(input()).placeholder(), "name");
}

TEST_F(EditBoxTest, InputFlagsAndReturnTypesMapToTheInputsTraits)
{
    using Caps = platform::uikit::UITextAutocapitalizationType;
    controller->setInputFlag(1);
    EXPECT_EQ(input().autocorrectionType(), platform::uikit::UITextAutocorrectionType::No);
    // Flag 5 follows 4, so None has to be set actively over AllCharacters and can't just be left
    // from the start.
    const std::pair<int, Caps> caps[] = {
        {2, Caps::Words}, {3, Caps::Sentences}, {4, Caps::AllCharacters}, {5, Caps::None}};
    for (const auto& [flag, expected] : caps)
    {
        controller->setInputFlag(flag);
        EXPECT_EQ(input().autocapitalizationType(), expected) << flag;
    }
    controller->setInputFlag(9);
    EXPECT_EQ(controller->getDataInputMode(), 9) << "other flags are only stored";
    EXPECT_FALSE(input().isSecureTextEntry());

    // Type 0 comes right after 5, so Default must replace Next. Type 8 is unknown and gets Default
    // too.
    const std::pair<int, UIReturnKeyType> keys[] = {
        {1, UIReturnKeyType::Done},   {2, UIReturnKeyType::Send}, {3, UIReturnKeyType::Search},
        {4, UIReturnKeyType::Go},     {5, UIReturnKeyType::Next}, {0, UIReturnKeyType::Default},
        {8, UIReturnKeyType::Default}};
    for (const auto& [type, expected] : keys)
    {
        controller->setReturnType(type);
        EXPECT_EQ(input().returnKeyType(), expected) << type;
    }
}

TEST_F(EditBoxTest, EditingReportsBeganChangedEndedAndReturnWithTheEndAction)
{
    struct Case
    {
        int returnType;
        bool pressReturn;
        int endAction;
    };
    // Return ends with 3 for the types Send, Search and Go, with 1 for Next and with 0 for Done
    // and Default. The last case closes the keyboard without Return, and then even Go ends with 0.
    const Case cases[] = {{4, true, 3}, {2, true, 3}, {3, true, 3}, {5, true, 1},
                          {1, true, 0}, {0, true, 0}, {4, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.returnType);
        delegate.log.clear();
        // Return is pressed through a cast to UITextField below, which needs a single-line mode.
        controller->setInputMode(6);
        controller->setReturnType(c.returnType);
        // Removes the "hi" of the previous case, or typing would report "changed:hihi". The log is
        // already cleared, so this also shows that setText reports no change.
        controller->setText("");
        controller->openKeyboard();
        EXPECT_EQ(input().superview(), _engineView);
        EXPECT_TRUE(input().isFirstResponder());
        EXPECT_TRUE(controller->isEditState());
        EXPECT_TRUE(input().typeText("hi"));
        if (c.pressReturn)
        {
            EXPECT_FALSE(static_cast<platform::uikit::UITextField&>(input()).pressReturn())
                << "the field never returns";
        }
        else
        {
            controller->closeKeyboard();
        }
        EXPECT_FALSE(input().isFirstResponder());
        EXPECT_FALSE(controller->isEditState());
        EXPECT_EQ(controller->isReturnPressed(), c.pressReturn);
        // The end comes before "return", and "return" is sent even when the keyboard was merely
        // closed; isReturnPressed and the end action tell the two apart.
        EXPECT_THAT(delegate.log,
                    ElementsAre("began", "changed:hi", "ended:" + std::to_string(c.endAction), "return"));
        EXPECT_EQ(impl.getText(), "hi");
        ASSERT_FALSE(impl.ended.empty());
        // The list grows over all cases, so only its last entry belongs to this one.
        EXPECT_EQ(impl.ended.back(), "hi");
        // In the case that closed the keyboard above this is a second call, which has to leave the
        // input detached as well.
        controller->closeKeyboard();
        EXPECT_EQ(input().superview(), nullptr);
    }
}

TEST_F(EditBoxTest, TheMaximumLengthCountsUtf16UnitsAndCutsWhatArrivesOtherwise)
{
    controller->setInputMode(6);
    impl.maxLength = 3;
    EXPECT_TRUE(input().typeText("ab"));
    // With two units in the field, two more would make 4 against a limit of 3. The insertion is
    // refused as a whole, not shortened.
    EXPECT_FALSE(input().typeText("cd")) << "two more at once";
    EXPECT_TRUE(input().typeText("c"));
    EXPECT_FALSE(input().typeText("d"));
    EXPECT_EQ(controller->text(), "abc");
    auto& field = static_cast<platform::uikit::UITextField&>(input());
    // The text has three units, and 2 + 2 = 4 reaches past them; the next range already starts
    // past the end. Both are refused although they insert nothing.
    EXPECT_FALSE(controller->textFieldShouldChangeCharactersInRange(&field, {2, 2}, ""))
        << "a range past the text";
    EXPECT_FALSE(controller->textFieldShouldChangeCharactersInRange(&field, {4, 0}, ""));
    // The emoji takes four bytes in UTF-8 but two UTF-16 units, so the new length is 3 - 2 + 2 = 3
    // and fits. The call only asks and leaves the text as it is.
    EXPECT_TRUE(controller->textFieldShouldChangeCharactersInRange(&field, {1, 2}, "\xF0\x9F\x98\x80"))
        << "one character of two units replacing two";

    controller->setText("");
    delegate.log.clear();
    EXPECT_FALSE(input().typeText("ab\xF0\x9F\x98\x80")) << "four units";
    // This text skips the question and is cut after it has arrived. Three units would split the
    // emoji's pair, so the cut falls back to two, "ab".
    input().insertWithoutAsking("ab\xF0\x9F\x98\x80z"); // pasted
    EXPECT_EQ(controller->text(), "ab") << "cut in whole characters";
    // Marked text means that an input method is still composing. The empty insertion then
    // announces a change without adding text, and no report may follow.
    input().setMarkedText("x");
    input().insertWithoutAsking("");
    EXPECT_THAT(delegate.log, ElementsAre("changed:ab")) << "nothing while composing";
    input().setMarkedText(std::nullopt);

    impl.maxLength = -1;
    EXPECT_TRUE(input().typeText(std::string(500, 'q')));
}

TEST_F(EditBoxTest, TheMultiLineInputClosesOnALineFeedWithDoneAndFadesItsPlaceholder)
{
    auto* view = dynamic_cast<KLUIMultilineTextField*>(&input());
    ASSERT_NE(view, nullptr);
    controller->setPlaceHolder("hint");
    view->drawRect();
    EXPECT_EQ(view->placeHolderLabel().alpha(), 1.0f) << "shown while empty";
    controller->openKeyboard();
    EXPECT_TRUE(input().typeText("x"));
    // The label has its final alpha as soon as the fade of 0.25 seconds starts, so no waiting is
    // needed.
    EXPECT_EQ(view->placeHolderLabel().alpha(), 0.0f);
    EXPECT_EQ(platform::uikit::lastAnimationDuration(), 0.25);
    // Emptying the text from code brings the placeholder back just as deleting it by hand would
    // have to.
    controller->setText("");
    EXPECT_EQ(view->placeHolderLabel().alpha(), 1.0f);

    // Type 1 is Done; with it the line feed typed next closes the keyboard, where a multi-line
    // input would otherwise take it as text.
    controller->setReturnType(1);
    delegate.log.clear();
    (void)input().typeText("\n");
    EXPECT_FALSE(input().isFirstResponder()) << "done closes the keyboard";
    EXPECT_EQ(input().superview(), nullptr);
    EXPECT_EQ(impl.refreshes, 1) << "the text view refreshes the inactive text";
    // The end and "return" are reported from within the handling of the line feed, ahead of the
    // change it makes.
    EXPECT_THAT(delegate.log, ElementsAre("ended:0", "return", "changed:\n"));
}

TEST_F(EditBoxTest, SingleLineTextIsInsetAndThePlaceholderCentred)
{
    controller->setInputMode(6);
    auto& field = dynamic_cast<KLUISingleLineTextField&>(input());
    const auto rect = field.textRectForBounds(platform::uikit::makeRect(0, 0, 200, 30));
    // Five points go on each side: 200 - 2 * 5 = 190 wide and 30 - 2 * 5 = 20 high.
    EXPECT_EQ(rect, platform::uikit::makeRect(5, 5, 190, 20));
    field.placeholderFont = UIFont{"Roboto", 10}; // one line is 12 high
    // The 18 is the frame's height less the line's, 30 - 12. Half of it, 9, is added to the
    // rectangle's own y of 2.
    EXPECT_EQ(field.drawPlaceholderInRect(platform::uikit::makeRect(0, 2, 200, 30)).origin.y, 11)
        << "2 + ceil(18 / 2)";
}

} // namespace
} // namespace kiln::ui
