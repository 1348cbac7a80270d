/*
 * Checks a figure of two coloured texts and a plus text on a live node tree: wording, colours,
 * scale and font sizes. Layout() has to run before the figure reacts, since SetTexts changes
 * nothing until that pass has found the child texts. The case setting is shared by the whole
 * process, so the fixture saves and restores it around each test.
 */
#include <gtest/gtest.h>

#include "engine/2d/Label.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "game/Kiln/TwoColorText.h"
#include "game/Text/Languages.h"
#include "tests/engine/ui/UITestSupport.h"

namespace Velmora::StoreScene
{
namespace
{

using kiln::Size;
using kiln::ui::Text;

// A figure of 200 x 40 in a 100 wide parent, with "Text1", "Text2" and "TextPlus" at 30 points.
class TwoColorTextTest : public kiln::testing::UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        keepCase = Velmora::Text::KeepCase();
        parent = kiln::RefPtr<kiln::Node>(kiln::Node::create());
        parent->setContentSize(Size(100.0f, 40.0f));
        figure = TwoColorText::create();
        figure->setContentSize(Size(200.0f, 40.0f));
        parent->addChild(figure);
        for (const char* name : {"Text1", "Text2", "TextPlus"})
        {
            Text* text = Text::create("", "Thonburi", 30.0f);
            text->setName(name);
            figure->addChild(text);
        }
        first = static_cast<Text*>(figure->getChildByName("Text1"));
        second = static_cast<Text*>(figure->getChildByName("Text2"));
        plus = static_cast<Text*>(figure->getChildByName("TextPlus"));
    }
    void TearDown() override
    {
        Velmora::Text::SetKeepCase(keepCase);
        // Releases the node tree while what UITest::SetUp prepared is still in place, so it comes
        // before the base TearDown.
        parent = nullptr;
        UITest::TearDown();
    }

    bool keepCase = false;
    kiln::RefPtr<kiln::Node> parent;
    // This pointer and the three below own nothing: the tree under parent keeps the nodes alive,
    // so they are good only until TearDown drops it.
    TwoColorText* figure = nullptr;
    Text* first = nullptr;
    Text* second = nullptr;
    Text* plus = nullptr;
};

TEST_F(TwoColorTextTest, TheTwoTextsAreColouredOutlinedAndHiddenWhenEmpty)
{
    figure->SetTexts("ignored", "before layout");
    EXPECT_EQ(first->getString(), "") << "inert until a layout pass has found the texts";
    EXPECT_FLOAT_EQ(figure->getScale(), 1.0f);

    ASSERT_TRUE(figure->Layout());
    ASSERT_EQ(figure->GetFirstNode(), first);
    Velmora::Text::SetKeepCase(false);
    figure->SetTexts("", "+12.5 % rate");
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->getString(), "+12.5 % RATE") << "shown in capitals";
    EXPECT_EQ(second->getTextColor(), TwoColorText::kSecondColor);
    EXPECT_EQ(first->getTextColor(), TwoColorText::kFirstColor);
    // The first text is hidden at this point, yet it must carry its outline too, ready for when it
    // is shown again.
    for (Text* text : {first, second})
    {
        const kiln::Label* label = text->getLabel();
        EXPECT_EQ(label->getLabelEffectType(), kiln::LabelEffect::OUTLINE);
        EXPECT_EQ(kiln::Color4B(label->getEffectColor()), TwoColorText::kOutlineColor);
        EXPECT_FLOAT_EQ(label->getOutlineSize(), 2.0f);
    }

    // Visibility is decided anew by each SetTexts, so the first text comes back once it has
    // content.
    Velmora::Text::SetKeepCase(true);
    figure->SetTexts("$", "rate");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(second->getString(), "rate") << "a language that keeps its case";
}

// The scale is parent width over figure width: 100 / 200 = 0.5. At 80 wide the figure would fit
// unscaled, but a later SetTexts leaves the 0.5 alone.
TEST_F(TwoColorTextTest, AFigureWiderThanItsParentShrinksToItsWidthAndStaysSo)
{
    ASSERT_TRUE(figure->Layout());
    EXPECT_FLOAT_EQ(figure->getScale(), 0.5f);
    figure->setContentSize(Size(80.0f, 40.0f));
    figure->SetTexts("a", "b");
    EXPECT_FLOAT_EQ(figure->getScale(), 0.5f) << "a narrower figure keeps the earlier scale";
}

TEST_F(TwoColorTextTest, SizeClassesSetTheFontSizes)
{
    ASSERT_TRUE(figure->Layout());
    // The cases run in order on one figure, so sizes can carry over: the plus text still has its
    // created 30 after classes 2 and 7, and 40 from class 1 on.
    const struct
    {
        int sizeClass;
        float text;
        float plus;
    } cases[] = {{2, 15.0f, 30.0f}, {7, 22.0f, 30.0f}, {1, 40.0f, 40.0f}, {0, 22.0f, 40.0f}};
    for (const auto& c : cases)
    {
        figure->SetSize(c.sizeClass);
        EXPECT_FLOAT_EQ(first->getFontSize(), c.text) << c.sizeClass;
        EXPECT_FLOAT_EQ(second->getFontSize(), c.text) << c.sizeClass;
        EXPECT_FLOAT_EQ(plus->getFontSize(), c.plus) << c.sizeClass;
    }
    // Called with the figure's parent, so the plus text must be found below the direct children. A
    // null root must be accepted.
    TwoColorText::HidePlus(parent.get());
    EXPECT_FALSE(plus->isVisible());
    TwoColorText::HidePlus(nullptr);
}

} // namespace
} // namespace Velmora::StoreScene
