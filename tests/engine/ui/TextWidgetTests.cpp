/*
 * Exercises the text widgets through their public setters and then inspects the inner label each
 * one drives, so a value that the widget stores but fails to pass on shows up as a mismatch. The
 * fixture prepares the environment before each test body, and RefPtr holds each widget until its
 * test ends. The tests cover font switching, sizing, press scaling and cloning. Within a test the
 * order of calls matters, because later checks build on the state that earlier steps left behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/2d/Label.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace kiln::ui
{
namespace
{

using testing::GameFonts;
using TextWidgetTest = testing::TextTest;

// One widget goes from system font to file font and back, so the switch is checked in both
// directions on a label that already has state.
TEST_F(TextWidgetTest, FontNamesThatAreFilesAreTrueTypeFonts)
{
    RefPtr<Text> text(Text::create("Velmora", "Arial", 20));
    EXPECT_EQ(text->getType(), Text::Type::SYSTEM);
    EXPECT_EQ(text->getDescription(), "Label");

    text->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_EQ(text->getLabel()->getLabelEffectType(), LabelEffect::NORMAL) << "no glow with a system font";

    text->setFontName(GameFonts::roboto);
    EXPECT_EQ(text->getType(), Text::Type::TTF);
    EXPECT_EQ(text->getLabel()->getTTFConfig().fontFilePath, GameFonts::roboto);
    EXPECT_EQ(text->getLabel()->getTTFConfig().fontSize, 20.f) << "the stored size applies to the file font";
    // Glow is requested again after the switch, so this check does not depend on the earlier
    // request being remembered.
    text->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_EQ(text->getLabel()->getLabelEffectType(), LabelEffect::GLOW);

    text->setFontSize(32);
    EXPECT_EQ(text->getLabel()->getTTFConfig().fontSize, 32.f);
    text->setFontName("Helvetica");
    EXPECT_EQ(text->getType(), Text::Type::SYSTEM);
    EXPECT_EQ(text->getLabel()->getSystemFontName(), "Helvetica");
    EXPECT_EQ(text->getFontName(), "Helvetica");
}

TEST_F(TextWidgetTest, TheWidgetTakesTheLabelsSizeAndCountsCharacters)
{
    // The literal is six bytes of UTF-8 in sequences of one, two and three bytes, so a byte count
    // would give 6 instead of 3. A hex digit typed straight after the last escape would be
    // absorbed into it.
    RefPtr<Text> text(Text::create("a\xC3\xA9\xE2\x82\xAC", GameFonts::roboto, 20));
    EXPECT_EQ(text->getStringLength(), 3);
    // Held as a copy, since the later setString calls are compared with this first measurement.
    const Size size = text->getContentSize();
    EXPECT_GT(size.width, 0.f);
    EXPECT_EQ(size, text->getLabel()->getContentSize());
    text->setString("a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(text->getContentSize(), size);
    text->setString("a much longer line of text");
    EXPECT_GT(text->getContentSize().width, size.width);
}

TEST_F(TextWidgetTest, PressingGrowsAFittedLabelByHalfAndReleasingRestoresIt)
{
    RefPtr<Text> text(Text::create("Play", GameFonts::roboto, 20));
    // Size adaptation has to be off for the 200 x 80 box to stay fixed and the label to be scaled
    // into it.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(200, 80));
    text->setTouchScaleChangeEnabled(true);
    text->visit(Director::getInstance()->getRenderer(), Mat4::IDENTITY, 0);

    Label* label = text->getLabel();
    const Size labelSize = label->getContentSize();
    ASSERT_GT(labelSize.width, 0.f);
    // Each axis has its own factor: a label measuring 50 x 25 would get 4 and 3.2. The assertion
    // above guards the division by width.
    const Vec2 fitted(200.f / labelSize.width, 80.f / labelSize.height);
    EXPECT_FLOAT_EQ(label->getScaleX(), fitted.x);
    EXPECT_FLOAT_EQ(label->getScaleY(), fitted.y);
    EXPECT_EQ(label->getPosition(), Vec2(100, 40));

    text->setHighlighted(true);
    // The press adds 0.5 to each factor and does not multiply: 4 becomes 4.5, not 6.
    EXPECT_FLOAT_EQ(label->getScaleX(), fitted.x + 0.5f);
    EXPECT_FLOAT_EQ(label->getScaleY(), fitted.y + 0.5f);
    text->setHighlighted(false);
    EXPECT_FLOAT_EQ(label->getScaleX(), fitted.x);
    EXPECT_FLOAT_EQ(label->getScaleY(), fitted.y);

    text->setTouchScaleChangeEnabled(false);
    text->setHighlighted(true);
    EXPECT_FLOAT_EQ(label->getScaleX(), fitted.x) << "without touch scale the press changes nothing";
}

TEST_F(TextWidgetTest, AClonedTextCopiesFontLooksAndEffects)
{
    RefPtr<Text> model(Text::create("Score", GameFonts::roboto, 26));
    model->setTextColor(Color4B(10, 20, 30, 255));
    model->setTextHorizontalAlignment(TextHAlignment::RIGHT);
    model->setTextVerticalAlignment(TextVAlignment::BOTTOM);
    model->ignoreContentAdaptWithSize(false);
    model->setTextAreaSize(Size(150, 60));
    model->setContentSize(Size(150, 60));
    model->enableOutline(Color4B(255, 255, 0, 255), 2);
    model->enableShadow(Color4B(0, 0, 0, 128), Size(3, -3), 1);
    model->setTouchScaleChangeEnabled(true);

    // The cast yields null if the clone is not a Text, and the assertion then stops the test
    // before any dereference.
    RefPtr<Text> copy(dynamic_cast<Text*>(model->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFontName(), GameFonts::roboto);
    EXPECT_EQ(copy->getFontSize(), 26.f);
    EXPECT_EQ(copy->getType(), Text::Type::TTF);
    EXPECT_EQ(copy->getString(), "Score");
    EXPECT_EQ(copy->getTextColor(), Color4B(10, 20, 30, 255));
    EXPECT_EQ(copy->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(copy->getTextVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_EQ(copy->getTextAreaSize(), Size(150, 60));
    EXPECT_EQ(copy->getContentSize(), Size(150, 60));
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());
    // Outline and shadow are reported separately, so the effect type stays OUTLINE while the
    // shadow has its own flag.
    EXPECT_EQ(copy->getLabel()->getLabelEffectType(), LabelEffect::OUTLINE);
    // Compared with the model's label instead of the literal 2, so the check holds whatever unit
    // the label stores.
    EXPECT_EQ(copy->getLabel()->getOutlineSize(), model->getLabel()->getOutlineSize());
    EXPECT_TRUE(copy->getLabel()->isShadowEnabled());
    EXPECT_EQ(copy->getLabel()->getShadowOffset(), Size(3, -3));
    EXPECT_EQ(copy->getLabel()->getShadowBlurRadius(), 1);
    // The byte alpha 128 reads back as a float fraction, about 0.502.
    EXPECT_FLOAT_EQ(copy->getLabel()->getShadowColor().a, 128.f / 255.f);
}

TEST_F(TextWidgetTest, AtlasAndBitmapFontWidgetsKeepTheirSourcesAndStrings)
{
    RefPtr<TextAtlas> atlas(TextAtlas::create("123", "Fonts/none.png", 16, 24, "0"));
    EXPECT_EQ(atlas->getDescription(), "TextAtlas");
    EXPECT_EQ(atlas->getString(), "123");
    EXPECT_EQ(atlas->getLabel()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    RefPtr<TextAtlas> atlasCopy(dynamic_cast<TextAtlas*>(atlas->clone()));
    ASSERT_NE(atlasCopy, nullptr);
    EXPECT_EQ(atlasCopy->getString(), "123");

    // Created without a font, yet the widget must keep its string and hand it to the clone.
    RefPtr<TextBMFont> bitmap(TextBMFont::create());
    EXPECT_EQ(bitmap->getDescription(), "TextBMFont");
    bitmap->setFntFile("");
    EXPECT_EQ(bitmap->getFntFile(), "") << "an empty name is ignored";
    bitmap->setString("Level 3");
    RefPtr<TextBMFont> bitmapCopy(dynamic_cast<TextBMFont*>(bitmap->clone()));
    ASSERT_NE(bitmapCopy, nullptr);
    EXPECT_EQ(bitmapCopy->getString(), "Level 3");
}

} // namespace
} // namespace kiln::ui
