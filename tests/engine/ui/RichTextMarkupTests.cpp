/*
 * Feeds markup through the wrapper and parser and compares the resulting elements as text, then
 * checks the stored defaults, the colour conversion and the link filter by themselves. The
 * fixture's parse() wraps the markup in a font tag built from the defaults, fills the shared
 * element list and returns one line per element. Tests that need fields missing from those lines
 * read the same list through text(), so they have to call parse() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/ui/RichTextDefaults.h"
#include "engine/ui/RichTextMarkup.h"

namespace kiln::ui
{
namespace
{

// fmt prints the byte-sized components as numbers, so white becomes 255,255,255.
std::string colorText(const Color3B& c)
{
    return fmt::format("{},{},{}", c.r, c.g, c.b);
}

// One line per element, with what the markup decides about it.
std::string describe(const RichElement& element)
{
    // The element's own type tag selects the cast, so the static_casts hold only while each class
    // sets the tag that belongs to it.
    switch (element._type)
    {
    case RichElement::Type::TEXT:
    {
        const auto& t = static_cast<const RichElementText&>(element);
        return fmt::format("text '{}' {} {} {} flags {:#x} url '{}'", t._text, t._fontName, t._fontSize,
                           colorText(t._color), t._flags, t._url);
    }
    case RichElement::Type::IMAGE:
    {
        const auto& i = static_cast<const RichElementImage&>(element);
        return fmt::format("image '{}' type {} {}x{} scale {}x{} {} url '{}'", i._filePath, i._textureType,
                           i._width, i._height, i._scaleX, i._scaleY, colorText(i._color), i._url);
    }
    case RichElement::Type::NEWLINE:
        return "newline " + colorText(element._color);
    case RichElement::Type::CUSTOM:
        return "custom";
    }
    // Reached only if the tag holds a value outside the enumeration.
    return "?";
}

class RichTextMarkupTest : public ::testing::Test
{
protected:
    // Empties the autorelease pool between tests, as no frame loop runs here to do so. The
    // elements in the list keep their own references until the fixture is destroyed.
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }

    // Parses the markup inside the options' wrapper; the element descriptions, or "parse error" last.
    std::vector<std::string> parse(const std::string& markup)
    {
        // The list is a member so that text() can use it after the call; clearing it keeps out
        // elements of an earlier parse.
        elements.clear();
        std::string buffer = wrapRichTextMarkup(markup, defaults);
        // Elements made before a parse error stay in the list and are described ahead of the
        // "parse error" line.
        const bool ok = parseRichTextMarkup(buffer, defaults, elements);
        std::vector<std::string> out;
        for (const auto& e : elements)
            out.push_back(describe(*e));
        if (!ok)
            out.push_back("parse error");
        return out;
    }

    // The cast is unchecked, so the index must belong to a text element. An index past the end
    // throws from at().
    const RichElementText& text(std::size_t i) const
    {
        return static_cast<const RichElementText&>(*elements.at(i));
    }

    RichTextDefaults defaults;
    std::vector<RefPtr<RichElement>> elements;
};

using Lines = std::vector<std::string>;

TEST_F(RichTextMarkupTest, PlainTextTakesTheWrapperDefaults)
{
    EXPECT_EQ(wrapRichTextMarkup("hi", defaults),
              "<font face=\"Verdana\" size=\"12\" color=\"#ffffff\">hi</font>");
    EXPECT_EQ(parse("hello"), Lines{"text 'hello' Verdana 12 255,255,255 flags 0x0 url ''"});
}

TEST_F(RichTextMarkupTest, StylesNestAndEndWithTheirTags)
{
    // Flags add up while tags are nested: bold is 0x2 and italic 0x1, so y gets 0x3, and z falls
    // back to 0x2 when the italic tag ends.
    EXPECT_EQ(parse("<b>x<i>y</i>z</b>"), (Lines{"text 'x' Verdana 12 255,255,255 flags 0x2 url ''",
                                                 "text 'y' Verdana 12 255,255,255 flags 0x3 url ''",
                                                 "text 'z' Verdana 12 255,255,255 flags 0x2 url ''"}));
    EXPECT_EQ(parse("<u>a</u><del>b</del>"), (Lines{"text 'a' Verdana 12 255,255,255 flags 0x4 url ''",
                                                    "text 'b' Verdana 12 255,255,255 flags 0x8 url ''"}));
    // The inner font tag gives only a size, so face and colour come from the outer one.
    EXPECT_EQ(
        parse("<font face=\"Fonts/a.ttf\" color=\"#ff0000\" size=\"30\">a<font size=\"x\">b</font></font>"),
        (Lines{"text 'a' Fonts/a.ttf 30 255,0,0 flags 0x0 url ''",
               "text 'b' Fonts/a.ttf 0 255,0,0 flags 0x0 url ''"}))
        << "a bad size converts to 0, which counts as set";
}

TEST_F(RichTextMarkupTest, SmallAndBigScaleTheResolvedSize)
{
    // Small multiplies by 0.8 and big by 1.25: 10 gives 8 and 12.5. The last text stands outside
    // the inner font tag, so it scales the wrapper's 12 to 9.6.
    EXPECT_EQ(parse("<font size=\"10\"><small>s</small><big>b</big></font><small>d</small>"),
              (Lines{"text 's' Verdana 8 255,255,255 flags 0x0 url ''",
                     "text 'b' Verdana 12.5 255,255,255 flags 0x0 url ''",
                     "text 'd' Verdana 9.6 255,255,255 flags 0x0 url ''"}));
}

TEST_F(RichTextMarkupTest, LinksTakeTheAnchorStyle)
{
    // The anchor colour beats the green of the font tag around it, while a font tag inside the
    // link beats the anchor colour. Flag 0x10 marks both texts as links.
    EXPECT_EQ(parse("<font color=\"#00ff00\"><a href=\"https://example.test/\">go<font "
                    "color=\"#ff0000\">red</font></a></font>"),
              (Lines{"text 'go' Verdana 12 0,0,255 flags 0x10 url 'https://example.test/'",
                     "text 'red' Verdana 12 255,0,0 flags 0x10 url 'https://example.test/'"}));
    ValueMap options;
    options[RichTextDefaults::KEY_ANCHOR_TEXT_LINE] = RichTextDefaults::VALUE_TEXT_LINE_UNDER;
    options[RichTextDefaults::KEY_ANCHOR_TEXT_BOLD] = true;
    options[RichTextDefaults::KEY_ANCHOR_TEXT_STYLE] = RichTextDefaults::VALUE_TEXT_STYLE_SHADOW;
    defaults.setDefaults(options);
    // 0x56 is the link flag 0x10 together with bold 0x2, underline 0x4 and shadow 0x40.
    EXPECT_EQ(parse("<a href=\"u\">x</a>"), Lines{"text 'x' Verdana 12 0,0,255 flags 0x56 url 'u'"});
    EXPECT_EQ(text(0)._shadowOffset, Size(2.f, -2.f));
}

TEST_F(RichTextMarkupTest, EffectTagsCombineInEitherOrder)
{
    // Both nestings must give the same element, so neither effect may reset what the other one
    // set.
    for (const char* markup :
         {"<outline color=\"#ff0000\" size=\"3\"><shadow color=\"#00ff00\" offsetWidth=\"4\" "
          "offsetHeight=\"-5\" blurRadius=\"2\">x</shadow></outline>",
          "<shadow color=\"#00ff00\" offsetWidth=\"4\" offsetHeight=\"-5\" blurRadius=\"2\"><outline "
          "color=\"#ff0000\" size=\"3\">x</outline></shadow>"})
    {
        SCOPED_TRACE(markup);
        // Fills the list that text(0) reads below; the fatal check stops the test if there is no
        // such element.
        ASSERT_EQ(parse(markup).size(), 1u);
        // Compared for equality, so a stray extra flag fails as well.
        EXPECT_EQ(text(0)._flags, RichElementText::OUTLINE_FLAG | RichElementText::SHADOW_FLAG);
        EXPECT_EQ(text(0)._outlineColor, Color3B(255, 0, 0));
        EXPECT_EQ(text(0)._outlineSize, 3);
        EXPECT_EQ(text(0)._shadowColor, Color3B(0, 255, 0));
        EXPECT_EQ(text(0)._shadowOffset, Size(4.f, -5.f));
        EXPECT_EQ(text(0)._shadowBlurRadius, 2);
    }
    ASSERT_EQ(parse("<glow color=\"#123456\">g</glow>").size(), 1u);
    EXPECT_EQ(text(0)._flags, RichElementText::GLOW_FLAG);
    EXPECT_EQ(text(0)._glowColor, Color3B(0x12, 0x34, 0x56));
}

TEST_F(RichTextMarkupTest, EffectTagsWithoutTheirSizesGetDefinedDefaults)
{
    ASSERT_EQ(parse("<outline color=\"#ff0000\"><shadow offsetWidth=\"1\">x</shadow></outline>").size(), 1u);
    EXPECT_EQ(text(0)._flags, RichElementText::OUTLINE_FLAG | RichElementText::SHADOW_FLAG);
    EXPECT_EQ(text(0)._outlineSize, -1) << "as the anchor outline without a size";
    EXPECT_EQ(text(0)._shadowBlurRadius, 0);
    EXPECT_EQ(text(0)._shadowOffset, Size(0.f, 0.f)) << "an offset needs both of its parts";
}

TEST_F(RichTextMarkupTest, ImagesAndLineBreaks)
{
    // A width of 50% becomes a scale of 0.5 and leaves the width at -1; the height of -3 also ends
    // as -1, while an empty width gives 0. The image in the link takes the anchor colour, and the
    // line break after it is red again. The last image has no source and yields no element.
    EXPECT_EQ(parse("<font color=\"#ff0000\"><a href=\"u\"><img src=\"a.png\" width=\"50%\" "
                    "height=\"-3\"/></a><br/></font>"
                    "<img src=\"frame\" type=\"1\" width=\"\" height=\"7\" scale=\"2\"/><img width=\"3\"/>"),
              (Lines{"image 'a.png' type 0 -1x-1 scale 0.5x1 0,0,255 url 'u'", "newline 255,0,0",
                     "image 'frame' type 1 0x7 scale 2x2 255,255,255 url ''"}));
}

TEST_F(RichTextMarkupTest, WhiteSpaceCollapsesAndReferencesDecode)
{
    EXPECT_EQ(parse("a  \t b"), Lines{"text 'a b' Verdana 12 255,255,255 flags 0x0 url ''"});
    // Characters written as references escape the collapsing: two &nbsp; stay two and &#10; stays
    // a line break.
    EXPECT_EQ(parse("a&nbsp;&nbsp;b&#10;c &amp; &lt;&#x41;&gt;"),
              Lines{"text 'a  b\nc & <A>' Verdana 12 255,255,255 flags 0x0 url ''"});
    EXPECT_EQ(parse("<p>x</p>"), Lines{"text 'x' Verdana 12 255,255,255 flags 0x0 url ''"})
        << "tags outside the table";
}

TEST_F(RichTextMarkupTest, AnUnclosedTagUnbalancesTheWrapper)
{
    // The wrapper's closing font tag meets the open b and fails, but x has already been emitted in
    // bold.
    EXPECT_EQ(parse("<b>x"), (Lines{"text 'x' Verdana 12 255,255,255 flags 0x2 url ''", "parse error"}));
}

TEST_F(RichTextMarkupTest, StrayEndTagsNeverEmptyTheStyleStack)
{
    // The parser names the innermost open element in its end events, so a mismatched end tag still pops
    // what its start pushed.
    EXPECT_EQ(parse("<b><br></b>x</b>"),
              (Lines{"newline 255,255,255", "text 'x' Verdana 12 255,255,255 flags 0x2 url ''"}));
    // Events from any other source may end more than they started.
    MyXMLVisitor visitor(defaults, elements);
    // The attribute list ends with a null pointer, so this one holds no attributes.
    const char* none[] = {nullptr};
    visitor.startElement(nullptr, "b", none);
    for (int i = 0; i < 30; ++i)
        visitor.endElement(nullptr, "b");
    // One start and thirty ends must stop at the base entries; going below them would leave later
    // text with no style to look up.
    EXPECT_EQ(visitor.getStackDepth(), MyXMLVisitor::kUnsetEntries);
    visitor.characters(nullptr, "x", 1);
    // The visitor was used without the wrapper, so the base entries supply the face, size and
    // colour. It appends to the list that parse() filled, hence back().
    EXPECT_EQ(describe(*elements.back()), "text 'x' fonts/Marker Felt.ttf 12 255,255,255 flags 0x0 url ''");
}

TEST_F(RichTextMarkupTest, OptionsAreEscapedInTheWrapper)
{
    ValueMap options;
    options[RichTextDefaults::KEY_FONT_FACE] = "Fonts/\"odd\" & <name>.ttf";
    defaults.setDefaults(options);
    EXPECT_EQ(parse("a"), Lines{"text 'a' Fonts/\"odd\" & <name>.ttf 12 255,255,255 flags 0x0 url ''"});
    // The second parse shows that escaping touches only the wrapper text. Had the escaped face
    // been stored, its & would now come out as &amp;.
    EXPECT_EQ(parse("b"), Lines{"text 'b' Fonts/\"odd\" & <name>.ttf 12 255,255,255 flags 0x0 url ''"});
}

TEST(RichTextDefaultsTest, StoredDefaultsAndConversions)
{
    RichTextDefaults defaults;
    EXPECT_EQ(defaults.getAnchorFontColor3B(), Color3B(0, 0, 255));
    EXPECT_FALSE(defaults.isAnchorTextUnderlineEnabled());
    EXPECT_EQ(defaults.getAnchorTextOutlineSize(), -1);
    EXPECT_EQ(defaults.getAnchorTextShadowOffset(), Size(2.f, -2.f));
    EXPECT_EQ(defaults.getAnchorTextShadowColor3B(), Color3B::BLACK);
    ValueMap options;
    // Values are converted to the kind their key needs when they are stored: the text "20" becomes
    // the float 20, and 1.7 is cut to the integer 1. Keys without a default are dropped.
    options[RichTextDefaults::KEY_FONT_SIZE] = "20";
    options[RichTextDefaults::KEY_WRAP_MODE] = 1.7f;
    options[RichTextDefaults::KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH] = 5;
    options["KEY_UNKNOWN"] = 3;
    defaults.setDefaults(options);
    const ValueMap& stored = defaults.getDefaults();
    EXPECT_EQ(stored.at(RichTextDefaults::KEY_FONT_SIZE).getType() & Value::KindMask, Value::Float);
    EXPECT_FLOAT_EQ(stored.at(RichTextDefaults::KEY_FONT_SIZE).asFloat(), 20.f);
    EXPECT_EQ(stored.at(RichTextDefaults::KEY_WRAP_MODE).asInt(), 1);
    EXPECT_EQ(stored.count("KEY_UNKNOWN"), 0u);
    EXPECT_EQ(defaults.getAnchorTextShadowOffset(), Size(5.f, -2.f))
        << "each part takes its default separately";
    EXPECT_EQ(stored.at(RichTextDefaults::KEY_FONT_FACE).asString(), "Verdana")
        << "absent keys keep their values";
}

TEST(RichTextDefaultsTest, ColourStrings)
{
    struct Case
    {
        const char* text;
        Color3B color;
    };
    // Three digits are doubled, so #abc is aa, bb, cc, or 170, 187, 204. A fourth pair is ignored,
    // and other lengths give white. The first character is skipped whatever it is, which lets
    // x0a0b0c through. Reading stops at a bad pair: in #12zz56 the 12 counts, and green and blue
    // stay 0.
    for (const Case& c : {Case{"#abc", Color3B(170, 187, 204)}, Case{"#FF000080", Color3B(255, 0, 0)},
                          Case{"#12345", Color3B::WHITE}, Case{"red", Color3B::WHITE},
                          Case{"x0a0b0c", Color3B(10, 11, 12)}, Case{"#12zz56", Color3B(0x12, 0, 0)}})
    {
        EXPECT_EQ(RichTextDefaults::colorFromString(c.text), c.color) << c.text;
    }
}

} // namespace
} // namespace kiln::ui

#include "engine/ui/RichTextLinks.h"

namespace kiln::ui
{
namespace
{

TEST(RichTextLinksTest, OnlyHttpAndHttpsLinksGoToTheSystem)
{
    struct Case
    {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case and has to begin at the first character, so a
    // leading space or dash fails. Something must follow the slashes, and a space or line break
    // anywhere rejects the link. Other punctuation, as in ;$(reboot), is accepted as part of the
    // URL.
    for (const Case& c :
         {Case{"https://example.test/path?q=1", true}, Case{"HTTP://example.test", true},
          Case{"https://a.test/;$(reboot)", true}, Case{"http://", false}, Case{"file:///etc/passwd", false},
          Case{"javascript:alert(1)", false}, Case{"mailto:a@b.test", false}, Case{"", false},
          Case{"https://a.test/ --help", false}, Case{"https://a.test/\nnext", false},
          Case{"ftp://a.test", false}, Case{" https://a.test", false}, Case{"-https://a.test", false}})
        EXPECT_EQ(isOpenableLink(c.url), c.opens) << c.url;
}

} // namespace
} // namespace kiln::ui
