/*
 * Drives the components that shorten, extend or resize a text label by laying out a real label
 * under a parent of chosen width and reading back its string, font size, line count and letter
 * boxes. The fixture owns the parent node, and its helpers put a label below it, attach a
 * component and run a layout pass. Nothing is adjusted until that pass, so a test changes a width
 * or text first and lays out before it checks. The constraint on the number of lines also needs a
 * load pass beforehand, because it returns to the font size it found then.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/LabelComponents.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

namespace Velmora::Kiln
{
namespace
{

using kiln::Node;
using kiln::RefPtr;
using kiln::Size;
using kiln::testing::GameFonts;
using kiln::ui::Text;

constexpr const char* Ellipsis = "\xE2\x80\xA6";

class LabelComponentsTest : public kiln::testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        kiln::test::useRecordingDevice();
        parent = RefPtr<Node>(Node::create());
    }

    void TearDown() override
    {
        // The parent goes first, taking its labels and components with it while the fonts and the
        // device are still there. The device is released last for the same reason.
        parent = nullptr;
        TextTest::TearDown();
        kiln::test::releaseDevice();
    }

    // A TrueType label (or a system-font one) under the parent, which is the given width.
    Text* Label(const std::string& text, float parentWidth, bool trueType = true, float size = 20)
    {
        // Labels are created at their natural size. The parent's width affects them only once a
        // component reads it in a layout pass, so tests can resize the parent later.
        parent->setContentSize(Size(parentWidth, 100));
        Text* label = Text::create(text, trueType ? GameFonts::roboto : "Arial", size);
        parent->addChild(label);
        return label;
    }

    template <class T> static T* Attach(Node* node, T* component)
    {
        // EXPECT is used because the ASSERT macros work only in functions that return void.
        EXPECT_NE(component, nullptr);
        EXPECT_TRUE(node->addComponent(component));
        return component;
    }

    static void Layout(Node* node) { QethGames::Kiln::RunLayoutPass(node); }

    RefPtr<Node> parent;
};

// ---- Shortener ------------------------------------------------------------------------------------------

TEST_F(LabelComponentsTest, ATrueTypeTextKeepsTheCharactersBeforeTheLastLetterEndingInsideTheParent)
{
    Text* label = Label("ABCDEFGHIJ", 1000);
    // The parent ends just after the 7th letter (index 6).
    const float edge = label->getLetter(6)->getBoundingBox().getMaxX() + 0.5f;
    // Guards the setup: if the 8th letter also ended inside the edge, the 7th would not be the
    // last one that fits and the expected cut would be wrong.
    ASSERT_LT(edge, label->getLetter(7)->getBoundingBox().getMaxX());
    parent->setContentSize(Size(edge, 100));
    auto* shortener = Attach(label, LabelShortenerComponent::Create());

    Layout(label);
    // G at index 6 is the last letter ending inside, and it is given up to make room for the
    // ellipsis, which leaves the six characters before it.
    EXPECT_EQ(label->getString(), std::string("ABCDEF") + Ellipsis);
    EXPECT_EQ(shortener->GetText(), "ABCDEFGHIJ");

    parent->setContentSize(Size(1000, 100));
    Layout(label);
    EXPECT_EQ(label->getString(), "ABCDEFGHIJ") << "a text that fits is shown whole, without ellipsis";
}

TEST_F(LabelComponentsTest, TheSystemFontKeepsAsManyAverageCharactersAsFitLessOneForTheEllipsis)
{
    Text* label = Label("ABCDEFGHIJ", 1000, false);
    // Measured while the full text is shown, since shortening changes the label's own size and
    // every case below is a share of this width.
    const float width = label->getContentSize().width;
    ASSERT_GT(width, 0);
    Attach(label, LabelShortenerComponent::Create());
    struct Case
    {
        float share; // of the label's width
        std::string shown;
    };
    // Ten characters make the average a tenth of the width. A share of 0.35 fits 3.5 of them,
    // rounded down to c = 3, and one less for the ellipsis leaves "AB". When c is 1 or 0 no
    // character is left, and the ellipsis stands alone even in a parent of no width.
    const Case cases[] = {
        {0.35f, std::string("AB") + Ellipsis}, // c = 3
        {0.15f, Ellipsis},                     // c = 1
        {0.05f, Ellipsis},                     // c = 0
        {0.0f, Ellipsis},
    };
    for (const Case& c : cases)
    {
        parent->setContentSize(Size(width * c.share, 100));
        // The label still shows the previous case's cut text here, so each result also depends on
        // the component measuring the full text again.
        Layout(label);
        EXPECT_EQ(label->getString(), c.shown) << c.share;
    }
}

TEST_F(LabelComponentsTest, TheShortenerShowsTextsSetThroughItOrOnTheLabelAndAlwaysKeepsTheFullOne)
{
    Text* label = Label("short", 60);
    auto* shortener = Attach(label, LabelShortenerComponent::Create());
    shortener->SetText("a text far too long for the parent");
    EXPECT_EQ(label->getString(), "a text far too long for the parent") << "shown unchanged until laid out";
    Layout(label);
    const std::string cut = label->getString();
    // Only the presence of the ellipsis is checked, as the place of the cut depends on the font's
    // metrics.
    EXPECT_NE(cut.find(Ellipsis), std::string::npos);
    EXPECT_EQ(shortener->GetText(), "a text far too long for the parent");
    Layout(label);
    EXPECT_EQ(label->getString(), cut) << "shortening again starts from the full text";

    // Another piece of code sets the label's text directly: it becomes the full text.
    label->setString("ok");
    // The component has to tell its own shortened string from a foreign one: the cut text left the
    // full text alone in the pass before, while "ok" replaces it.
    Layout(label);
    EXPECT_EQ(label->getString(), "ok");
    EXPECT_EQ(shortener->GetText(), "ok");
}

TEST_F(LabelComponentsTest, LabelComponentsOnANodeThatIsNotTextOrOnALabelWithoutParentDoNothing)
{
    // Held by a RefPtr because no parent keeps this label alive.
    RefPtr<Text> orphan(Text::create("a text with no parent to measure", GameFonts::roboto, 20));
    Attach(orphan.get(), LabelShortenerComponent::Create());
    Attach(orphan.get(), MaxLinesCountLabelConstraint::Create(1));
    Layout(orphan.get());
    EXPECT_EQ(orphan->getString(), "a text with no parent to measure");

    RefPtr<Text> lone(Text::create("text", GameFonts::roboto, 20));
    Attach(lone.get(), AutoResizeHeightLabelConstraint::Create());
    Layout(lone.get());
    EXPECT_TRUE(lone->isIgnoreContentAdaptWithSize()) << "no parent: the label keeps adapting to its text";

    RefPtr<Node> plain(Node::create());
    auto* shortener = Attach(plain.get(), LabelShortenerComponent::Create());
    Attach(plain.get(), AutoResizeHeightLabelConstraint::Create());
    Attach(plain.get(), MaxLinesCountLabelConstraint::Create(2));
    // With a parent present, the missing text is the only reason left for the components to do
    // nothing.
    parent->addChild(plain.get());
    EXPECT_EQ(shortener->GetLabel(), nullptr);
    shortener->SetText("kept");
    Layout(parent.get());
    EXPECT_EQ(shortener->GetText(), "kept");
}

TEST_F(LabelComponentsTest, AllLabelComponentsShareOneKindOnANode)
{
    Text* label = Label("text", 100);
    ASSERT_TRUE(label->addComponent(LabelShortenerComponent::Create()));
    // The shortener and the ending both count as LabelComponent, so the second is refused. The
    // height and line constraints are not bound by this: another test attaches them beside a
    // shortener.
    EXPECT_FALSE(label->addComponent(LabelWithEndingComponent::Create()));
    EXPECT_NE(QethGames::Kiln::GetComponent<LabelComponent>(label), nullptr);
}

// ---- Ending ---------------------------------------------------------------------------------------------

class LabelEndingTest : public LabelComponentsTest
{
protected:
    // A wrapped label of the text with a 20-point ending child.
    Text* EndedLabel(const std::string& text, float wrapWidth, bool trueType = true)
    {
        Text* label = Label(text, wrapWidth, trueType);
        // Only the width is bounded, so the text wraps there and may take as many lines as it
        // needs.
        QethGames::Kiln::SetTextAreaSize(label, Size(wrapWidth, 0));
        ending = Node::create();
        ending->setContentSize(Size(20, 20));
        // Anchored at the middle of its left edge, so the ending's position can be compared
        // directly with the full stop's left edge and vertical middle.
        ending->setAnchorPoint(kiln::Vec2(0, 0.5f));
        label->addChild(ending);
        component = Attach(label, LabelWithEndingComponent::Create());
        return label;
    }

    Node* ending = nullptr;
    LabelWithEndingComponent* component = nullptr;
};

TEST_F(LabelEndingTest, TheEndingTakesThePlaceOfAHiddenFullStopAfterTheText)
{
    Text* label = EndedLabel("Hi", 200);
    EXPECT_EQ(component->GetEnding(), ending);
    Layout(label);
    EXPECT_EQ(label->getString(), "Hi .");
    // Letters are indexed over the whole string, spaces included: H 0, i 1, space 2, full stop 3.
    kiln::Sprite* stop = label->getLetter(3);
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isVisible());
    const kiln::Rect box = stop->getBoundingBox();
    EXPECT_FLOAT_EQ(ending->getPositionX(), box.getMinX());
    EXPECT_FLOAT_EQ(ending->getPositionY(), box.getMidY());
    EXPECT_EQ(component->GetText(), "Hi");
}

TEST_F(LabelEndingTest, AnEndingThatDoesNotFitAfterTheLastWordStartsANewLine)
{
    // The wrap width leaves room for the full stop after the text but not for the ending.
    RefPtr<Text> measure(Text::create("Hello world .", GameFonts::roboto, 20));
    // Five points to spare let the full stop fit. The 20-point ending begins at the stop's left
    // edge, so it sticks out as long as the stop is narrower than 15 points.
    const float width = measure->getContentSize().width + 5;
    Text* label = EndedLabel("Hello world", width);
    Layout(label);
    EXPECT_EQ(label->getString(), "Hello world\n.");
    kiln::Sprite* stop = label->getLetter(label->getStringLength() - 1);
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isVisible());
    EXPECT_LT(ending->getPositionX(), 5.0f) << "at the start of the new line";
    EXPECT_FLOAT_EQ(ending->getPositionY(), stop->getBoundingBox().getMidY());
    // The y axis points up, so a middle below half the label's height means the lower of the two
    // lines.
    EXPECT_LT(stop->getBoundingBox().getMidY(), label->getContentSize().height / 2) << "on the lower line";
}

TEST_F(LabelEndingTest, WithTheSystemFontTheEndingStandsOnItsOwnLastLine)
{
    Text* label = EndedLabel("Hi", 200, false);
    // Moved off the origin so that the zero position expected below can only come from the layout
    // pass.
    ending->setPosition(50, 50);
    Layout(label);
    EXPECT_EQ(label->getString(), "Hi\n");
    EXPECT_EQ(ending->getAnchorPoint(), kiln::Vec2::ZERO);
    EXPECT_EQ(ending->getPosition(), kiln::Vec2::ZERO);
}

TEST_F(LabelEndingTest, AHiddenOrMissingEndingShowsTheTextOnly)
{
    Text* label = EndedLabel("Hi", 200);
    ending->setVisible(false);
    Layout(label);
    EXPECT_EQ(label->getString(), "Hi");

    // Shown again before it is removed, so that leaving the label is the only reason for the text
    // to stand alone.
    ending->setVisible(true);
    ending->removeFromParent();
    Layout(label);
    EXPECT_EQ(label->getString(), "Hi") << "a child that left the label is no ending";

    Text* bare = Label("Bare", 200);
    auto* alone = Attach(bare, LabelWithEndingComponent::Create());
    EXPECT_EQ(alone->GetEnding(), nullptr);
    Layout(bare);
    EXPECT_EQ(bare->getString(), "Bare");
}

// ---- Resize height and lines ----------------------------------------------------------------------------

TEST_F(LabelComponentsTest, AutoResizeHeightWrapsAtTheParentsWidthAndGrowsWithTheText)
{
    Text* label = Label("one two three four five six seven eight nine ten", 120);
    // Taken before any wrapping, so this is the height of a single line.
    const float lineHeight = label->getContentSize().height;
    Attach(label, AutoResizeHeightLabelConstraint::Create());
    Layout(parent.get());
    EXPECT_EQ(label->getLabel()->getOverflow(), kiln::Label::Overflow::RESIZE_HEIGHT);
    EXPECT_FLOAT_EQ(label->getLabel()->getDimensions().width, 120);
    EXPECT_GT(label->getLabel()->getStringNumLines(), 2);
    EXPECT_GT(label->getContentSize().height, 2 * lineHeight);

    parent->setContentSize(Size(2000, 100));
    Layout(parent.get());
    EXPECT_EQ(label->getLabel()->getStringNumLines(), 1);

    // Text put on the inner label behind the widget's back: the next pass brings the widget's size along.
    parent->setContentSize(Size(120, 100));
    Layout(parent.get());
    const float wrapped = label->getContentSize().height;
    label->getLabel()->setString("one two");
    Layout(parent.get());
    EXPECT_EQ(label->getLabel()->getStringNumLines(), 1);
    EXPECT_LT(label->getContentSize().height, wrapped);
    EXPECT_EQ(label->getContentSize(), label->getLabel()->getContentSize());
}

TEST_F(LabelComponentsTest, TheLinesConstraintShrinksTheFontUntilTheTextFitsAndRestoresItFirst)
{
    Text* label = Label("one two three four five six seven", 150, true, 30);
    QethGames::Kiln::SetTextAreaSize(label, Size(150, 0));
    auto* lines = Attach(label, MaxLinesCountLabelConstraint::Create(2));
    QethGames::Kiln::RunLoadPass(label);
    // The text must break the limit at its original size, or the pass would have nothing to
    // shrink.
    ASSERT_GT(label->getLabel()->getStringNumLines(), 2);

    Layout(label);
    EXPECT_LE(label->getLabel()->getStringNumLines(), 2);
    const float shrunk = label->getFontSize();
    EXPECT_LT(shrunk, 30);
    // One point more must break the limit again, which shows that the search did not stop at a
    // needlessly small size.
    label->setFontSize(shrunk + 1);
    EXPECT_GT(label->getLabel()->getStringNumLines(), 2) << "the largest size that fits was kept";
    EXPECT_EQ(lines->GetMaxLines(), 2);

    label->setString("one two");
    // The font size is still the one set by hand above, so 30 can only be the size remembered from
    // the load pass.
    Layout(label);
    EXPECT_FLOAT_EQ(label->getFontSize(), 30) << "the size from load comes back first";
}

TEST_F(LabelComponentsTest, ASingleWordIsHeldToOneLine)
{
    Text* label = Label("Incomprehensibilities", 120, true, 40);
    QethGames::Kiln::SetTextAreaSize(label, Size(120, 0));
    auto* lines = Attach(label, MaxLinesCountLabelConstraint::Create(2));
    QethGames::Kiln::RunLoadPass(label);
    Layout(label);
    // A limit of 2 was asked for, but a single word could only reach a second line by being broken
    // inside, so the limit drops to 1 and the font shrinks instead.
    EXPECT_EQ(lines->GetMaxLines(), 1);
    EXPECT_EQ(label->getLabel()->getStringNumLines(), 1);
    EXPECT_LT(label->getFontSize(), 40);

    label->setString("two words");
    Layout(label);
    EXPECT_EQ(lines->GetMaxLines(), 1) << "the limit stays for later texts";
}

TEST(MaxLinesCountTest, OneWordHasNoWhiteSpaceOrPunctuation)
{
    struct Case
    {
        const char* text;
        bool word;
    };
    // Two literals are split after a hex escape because the letters that follow, such as b and e,
    // are hex digits themselves and would be read as part of it. Empty and malformed text count as
    // no word.
    const Case cases[] = {
        {"Word", true},
        {"\xC3\x9C"
         "berschrift",
         true}, // a letter outside ASCII
        {"\xE6\x97\xA5\xE6\x9C\xAC", true},
        {"", false},
        {"two words", false},
        {"dash-ed", false},
        {"end.", false},
        {"no\xC2\xA0"
         "break",
         false},         // a no-break space
        {"\xFF", false}, // not UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaxLinesCountLabelConstraint::IsSingleWord(c.text), c.word) << c.text;
}

} // namespace
} // namespace Velmora::Kiln
