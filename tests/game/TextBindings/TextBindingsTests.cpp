/*
 * Checks how the localization handlers and the language fonts change a label or text field. Each
 * test starts with texts parsed from a small JSON and a label reading "designed" in regular
 * Roboto. Handlers are called directly with their raw argument text, while fonts go through
 * ApplyLanguageFont with a table from language to fonts. Where nothing may change, the designed
 * text, font name or label type must still be there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/Text/Languages.h"
#include "game/Text/Localization.h"
#include "game/TextBindings/TextBindings.h"
#include "game/TextBindings/TextReaders.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace Velmora
{
namespace
{

using kiln::RefPtr;
using kiln::testing::GameFonts;

constexpr std::string_view kTexts = R"({
    "Title": "Velmora",
    "Colors": ["Red", "Green", "Blue"],
    "Glossary": {"Job": "Work", "Home": "House"}
})";

class TextBindingsTest : public kiln::testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        localization.LoadText(kTexts);
        label = RefPtr<kiln::ui::Text>(kiln::ui::Text::create("designed", GameFonts::roboto, 20));
    }

    Text::Localization localization;
    RefPtr<kiln::ui::Text> label;
};

TEST_F(TextBindingsTest, HandlersSetTheTextOfTheirKeyOrLeaveTheLabel)
{
    using Handler = void (*)(kiln::ui::Text*, const Text::Localization&, std::string_view);
    struct Case
    {
        Handler handler;
        std::string_view argument;
        std::string expected;
    };
    // A list argument splits into key and index: "Colors,2" gives the third entry, "Blue". An
    // index that is no number reads as 0, so "Colors,two" gives "Red", while 3 and -1 fall outside
    // the three entries and leave the label. A failed glossary look-up still replaces the text;
    // only an argument without a comma leaves it.
    const Case cases[] = {
        {Text::Localize, "Title", "Velmora"},
        {Text::Localize, "Missing", "Missing"},
        {Text::LocalizeList, "Colors,2", "Blue"},
        {Text::LocalizeList, "Colors,0", "Red"},
        {Text::LocalizeList, "Colors,two", "Red"},
        {Text::LocalizeList, "Colors", "designed"},
        {Text::LocalizeList, "Colors,3", "designed"},
        {Text::LocalizeList, "Colors,-1", "designed"},
        {Text::LocalizeList, "Missing,0", "designed"},
        {Text::LocalizeGlossary, "Glossary,Home", "House"},
        {Text::LocalizeGlossary, "Glossary,Car", ""},
        {Text::LocalizeGlossary, "Missing,Job", ""},
        {Text::LocalizeGlossary, "Glossary", "designed"},
    };
    for (const Case& c : cases)
    {
        // One label serves every row, so without this reset a row that expects no change would see
        // the text of the row before.
        label->setString("designed");
        c.handler(label.get(), localization, c.argument);
        EXPECT_EQ(label->getString(), c.expected) << c.argument;
    }
}

TEST_F(TextBindingsTest, ANewTextResizesTheLabel)
{
    const float designedWidth = label->getContentSize().width;
    // The argument is no key of kTexts, so it becomes the text itself, as "Missing" does in the
    // handler table.
    Text::Localize(label.get(), localization, "A much longer text than the designed one");
    EXPECT_GT(label->getContentSize().width, designedWidth);
}

TEST_F(TextBindingsTest, TheLanguageChoosesRegularOrBoldByTheDesignedName)
{
    struct Case
    {
        std::string_view language;
        std::string designed;
        std::string expected;
    };
    // The word "bold" somewhere in the name is not enough: "Helvetica-bold" and the SemiBold file
    // both lead to regular Roboto, while the Korean bold font leads to bold Roboto. Japanese has
    // one font for both weights.
    const Case cases[] = {
        {"ko", GameFonts::robotoBold, GameFonts::koreanBold},
        {"ko", GameFonts::roboto, GameFonts::korean},
        {"en", GameFonts::roboto, GameFonts::roboto},
        {"en", "Fonts/NotoSansKR-SemiBold.ttf", GameFonts::roboto},
        {"en", GameFonts::koreanBold, GameFonts::robotoBold},
        {"en", "Helvetica-bold", GameFonts::roboto},
        {"ja", GameFonts::robotoBold, GameFonts::japanese},
        {"ja", GameFonts::roboto, GameFonts::japanese},
    };
    for (const Case& c : cases)
    {
        label->setFontName(c.designed);
        KilnStudio::ApplyLanguageFont(label.get(), c.language, LanguageFonts);
        EXPECT_EQ(label->getFontName(), c.expected) << c.language << " " << c.designed;
        EXPECT_EQ(label->getType(), kiln::ui::Text::Type::TTF) << "a font file of the resources";
    }
}

TEST_F(TextBindingsTest, OnlyAFontThatIsBothOfTheLanguagesIsLeftAsItIsAnyOtherIsSetAgain)
{
    // Designed with a font file missing at the time: a system-font label of that name. Setting the font
    // again, now that the file exists, loads it as a TrueType font.
    const std::string late = "Fonts/Late.ttf";
    // Each language maps to a regular and a bold font. The late font fills both places for "same"
    // but only the regular one for "regular".
    const KilnStudio::FontTable fonts = {{"same", {late, late}}, {"regular", {late, GameFonts::robotoBold}}};
    RefPtr<kiln::ui::Text> kept(kiln::ui::Text::create("designed", late, 20));
    RefPtr<kiln::ui::Text> reset(kiln::ui::Text::create("designed", late, 20));
    ASSERT_EQ(kept->getType(), kiln::ui::Text::Type::SYSTEM);
    // The file has to appear after both labels were created, or they would be TrueType from the
    // start and setting the font again would not show.
    link(kiln::testing::DebianFonts::robotoRegular, late.c_str());
    KilnStudio::ApplyLanguageFont(kept.get(), "same", fonts);
    KilnStudio::ApplyLanguageFont(reset.get(), "regular", fonts);
    EXPECT_EQ(kept->getType(), kiln::ui::Text::Type::SYSTEM) << "left as it is";
    EXPECT_EQ(reset->getType(), kiln::ui::Text::Type::TTF) << "set again";
    EXPECT_EQ(reset->getFontName(), late);
}

TEST_F(TextBindingsTest, ALanguageWithoutFontsKeepsTheDesignedFontAndSaysSo)
{
    kiln::ScopedLogCapture log;
    KilnStudio::ApplyLanguageFont(label.get(), "xx", LanguageFonts);
    EXPECT_EQ(label->getFontName(), GameFonts::roboto);
    EXPECT_THAT(log.lines(),
                ::testing::ElementsAre("TEXT: no fonts for the language \"xx\"; the designed font stays"));
}

TEST_F(TextBindingsTest, ATextFieldGetsTheLanguageFontByTheSameRule)
{
    RefPtr<kiln::ui::TextField> field(kiln::ui::TextField::create("name", GameFonts::robotoBold, 20));
    KilnStudio::ApplyLanguageFont(field.get(), "ko", LanguageFonts);
    EXPECT_EQ(field->getFontName(), GameFonts::koreanBold);
    // The first call left the Korean bold font on the field, so a regular name is set before the
    // regular choice is checked.
    field->setFontName(GameFonts::roboto);
    KilnStudio::ApplyLanguageFont(field.get(), "ko", LanguageFonts);
    EXPECT_EQ(field->getFontName(), GameFonts::korean);
}

} // namespace
} // namespace Velmora
