// Where labels break lines in scripts written without spaces (Thai, Lao, Khmer, Myanmar: between the
// words ICU's dictionaries find) and beside CJK punctuation (none starts or ends a line where ICU's line
// rules forbid it), while Latin, Cyrillic and Devanagari keep breaking at spaces only. ICU is asked
// apart from the label for the boundaries the lines are checked against.

#include <gtest/gtest.h>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/Label.h"
#include "engine/2d/LineBreaks.h"
#include "engine/base/StringUtils.h"
#include "tests/engine/2d/TextTestSupport.h"

namespace kiln
{
namespace
{

struct ScriptFont
{
    const char* debianFile;
    const char* name;
};
// Debian faces of the scripts (fonts-noto-core); Thai is shaped, the others drawn code point by code point.
constexpr ScriptFont kThaiFont{"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
                               "Fonts/BreakThai.ttf"};
constexpr ScriptFont kLaoFont{"/usr/share/fonts/truetype/noto/NotoSansLao-Regular.ttf", "Fonts/BreakLao.ttf"};
constexpr ScriptFont kKhmerFont{"/usr/share/fonts/truetype/noto/NotoSansKhmer-Regular.ttf",
                                "Fonts/BreakKhmer.ttf"};
constexpr ScriptFont kMyanmarFont{"/usr/share/fonts/truetype/noto/NotoSansMyanmar-Regular.ttf",
                                  "Fonts/BreakMyanmar.ttf"};

std::u32string utf32(const std::string& text)
{
    std::u32string out;
    EXPECT_TRUE(StringUtils::UTF8ToUTF32(text, out));
    return out;
}

std::string utf8(const std::u32string& text)
{
    std::string out;
    EXPECT_TRUE(StringUtils::UTF32ToUTF8(text, out));
    return out;
}

// The places (character indices) where ICU's line rules let a line start, past the first character.
std::set<std::size_t> icuLineStarts(const std::u32string& text)
{
    std::set<std::size_t> starts;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    if (U_FAILURE(status))
        return starts;
    const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int>(text.size()));
    iterator->setText(utf16);
    for (std::int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
        if (at < utf16.length())
            starts.insert(static_cast<std::size_t>(utf16.countChar32(0, at)));
    return starts;
}

// The text cut at ICU's line starts.
std::vector<std::string> icuSegments(const std::u32string& text)
{
    std::vector<std::string> segments;
    std::size_t begin = 0;
    for (std::size_t start : icuLineStarts(text))
    {
        segments.push_back(utf8(text.substr(begin, start - begin)));
        begin = start;
    }
    segments.push_back(utf8(text.substr(begin)));
    return segments;
}

class LabelLineBreakTest : public testing::TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        for (const ScriptFont& font : {kThaiFont, kLaoFont, kKhmerFont, kMyanmarFont})
            link(font.debianFile, font.name);
    }

    RefPtr<Label> label(const char* font, const std::string& text, float maxLineWidth = 0.f)
    {
        RefPtr<Label> made(Label::create());
        EXPECT_TRUE(made->setTTFConfig(TTFConfig(font, 24.f)));
        made->setString(text);
        made->setMaxLineWidth(maxLineWidth);
        (void)made->getContentSize();
        return made;
    }

    float widthOf(const char* font, const std::string& text)
    {
        return label(font, text)->getContentSize().width;
    }
};

// The words of a Thai sentence ("welcome to our town") and the text of words `from` to `to`.
const std::vector<std::string> kThaiWords{
    "ยินดี",  "ต้อนรับ", "สู่", //
    "เมือง", "ของ",   "เรา",
};

std::string thaiWords(std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < kThaiWords.size(); ++i)
        text += kThaiWords[i];
    return text;
}

TEST_F(LabelLineBreakTest, AThaiSentenceWrapsBetweenTheWordsIcuFinds)
{
    const std::string sentence = thaiWords(0, kThaiWords.size());
    // The fixture's words are those ICU's Thai dictionary gives.
    ASSERT_EQ(icuSegments(utf32(sentence)), kThaiWords);

    // Each case's width lies halfway between the widths of the first `shorter` and `longer` words;
    // a line holds the words that fill it up to that width, which the case checks first with
    // measured widths. Lines are given as the number of words each holds.
    struct Case
    {
        std::size_t shorter;
        std::size_t longer;
        std::vector<std::size_t> wordsPerLine;
    };
    const Case cases[] = {
        {3, 4, {3, 3}},
        {2, 3, {2, 3, 1}},
        {1, 2, {1, 1, 2, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shorter);
        const float width = (widthOf(kThaiFont.name, thaiWords(0, c.shorter)) +
                             widthOf(kThaiFont.name, thaiWords(0, c.longer))) /
                            2.f;
        std::vector<std::string> lines;
        std::size_t word = 0;
        for (std::size_t count : c.wordsPerLine)
        {
            const std::string line = thaiWords(word, word + count);
            ASSERT_LT(widthOf(kThaiFont.name, line), width - 2.f) << line;
            if (word + count < kThaiWords.size())
                ASSERT_GT(widthOf(kThaiFont.name, thaiWords(word, word + count + 1)), width + 2.f) << line;
            lines.push_back(line);
            word += count;
        }
        ASSERT_EQ(word, kThaiWords.size());
        const RefPtr<Label> wrapped = label(kThaiFont.name, sentence, width);
        EXPECT_EQ(wrapped->getLineTexts(), lines);
        EXPECT_EQ(wrapped->getStringNumLines(), static_cast<int>(lines.size()));
        // Laid out as shaped glyphs, not code point by code point.
        const auto& letters = wrapped->getLayout().lettersInfo;
        ASSERT_FALSE(letters.empty());
        EXPECT_TRUE(std::all_of(letters.begin(), letters.end(),
                                [](const LabelLayout::LetterInfo& letter)
                                { return FontAtlas::isShapedGlyph(letter.utf32Char); }));
    }

    // Spaces between phrases still break, and a line's trailing space is not part of its width.
    const std::string first = thaiWords(0, 2) + " " + thaiWords(2, 3);
    const RefPtr<Label> phrases = label(kThaiFont.name, thaiWords(0, 2) + " " + thaiWords(2, 6),
                                        widthOf(kThaiFont.name, first + thaiWords(3, 4)) - 1.f);
    EXPECT_EQ(phrases->getLineTexts(), (std::vector<std::string>{first, thaiWords(3, 6)}));
    EXPECT_FLOAT_EQ(phrases->getLayout().linesWidth[0], widthOf(kThaiFont.name, first));
}

// At every width that holds the longest word, each line starts where ICU lets one start: no word of
// a script without spaces is cut.
TEST_F(LabelLineBreakTest, ScriptsWithoutSpacesNeverWrapInsideAWord)
{
    struct Case
    {
        ScriptFont font;
        const char* text;
    };
    const Case cases[] = {
        {kThaiFont, "ผู้เล่นสามารถซื้อบ้าน"
                    "และรถยนต์ได้ในร้านค้า"
                    " เมื่อมีเงินเพียงพอ"},
        {kLaoFont, "ຍິນດີຕ້ອນຮັບສູ່"
                   "ເມືອງຂອງພວກເຮົາ"},
        {kKhmerFont, "សូមស្វាគមន៍មកកាន់"
                     "ទីក្រុងរបស់យើង"},
        {kMyanmarFont, "ကျွန်ုပ်တို့၏မြို့"
                       "သို့ကြိုဆိုပါသည်"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::u32string text = utf32(c.text);
        const std::set<std::size_t> allowed = icuLineStarts(text);
        ASSERT_GE(allowed.size(), 3u) << "ICU finds the words of the sample";
        // The narrowest width that holds each word on one line (glyph boxes may pass the advances).
        float longestWord = 0.f;
        for (const std::string& segment : icuSegments(text))
        {
            float width = std::floor(widthOf(c.font.name, segment));
            while (label(c.font.name, segment, width)->getStringNumLines() > 1)
                width += 1.f;
            longestWord = std::max(longestWord, width);
        }
        const float whole = widthOf(c.font.name, c.text);
        int wrappedWidths = 0;
        for (float width = longestWord; width < whole; width += 7.f)
        {
            const std::vector<std::string> lines = label(c.font.name, c.text, width)->getLineTexts();
            wrappedWidths += lines.size() > 1;
            std::string joined;
            for (std::size_t i = 0; i < lines.size(); ++i)
            {
                if (i > 0)
                    EXPECT_EQ(allowed.count(utf32(joined).size()), 1u)
                        << "at width " << width << " line " << i << " starts inside a word: " << lines[i];
                joined += lines[i];
            }
            EXPECT_EQ(joined, c.text);
        }
        EXPECT_GT(wrappedWidths, 2);
    }
}

// A line never starts with closing punctuation nor ends with opening punctuation: the character beside
// it moves with it. Widths hold `fits` full-width characters and a pixel, not one character more.
TEST_F(LabelLineBreakTest, CjkPunctuationStaysWithItsNeighbour)
{
    struct Case
    {
        const char* font;
        const char* text;
        int fits;
        std::vector<std::string> lines;
    };
    constexpr const char* kJa = testing::GameFonts::japanese;
    constexpr const char* kZh = testing::GameFonts::unicode; // a Chinese face
    const Case cases[] = {
        {kJa, "あいうえお。かきく", 5, {"あいうえ", "お。かきく"}},
        {kJa, "あいう「えお」か", 4, {"あいう", "「えお」", "か"}},
        {kJa, "レベルアップ！すごい", 6, {"レベルアッ", "プ！すごい"}},
        {kZh, "我们的城市，欢迎你", 5, {"我们的城", "市，欢迎你"}},
        // Nothing to hold: any two ideographs may still part.
        {kZh, "我们的城市欢迎你", 5, {"我们的城市", "欢迎你"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const float cell = widthOf(c.font, "あ");
        ASSERT_GT(cell, 0.f);
        const std::vector<std::string> lines =
            label(c.font, c.text, cell * static_cast<float>(c.fits) + 1.f)->getLineTexts();
        EXPECT_EQ(lines, c.lines);
    }
}

// Texts without a character of those scripts keep the word rule alone, so their lines (a hyphen
// included, where ICU would allow a break) are what they were.
TEST_F(LabelLineBreakTest, OnlyScriptsWithoutSpacesAndCjkGetIcuRules)
{
    const char* const texts[] = {
        "well-known coins",
        "Привет-мир", //
        "स्त्री-पुरुष कि",
        "12:30 a/b",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE(text);
        EXPECT_TRUE(findLineBreaks(utf32(text)).empty());
    }
    // ICU would end the first line after the hyphen.
    const RefPtr<Label> latin = label(testing::GameFonts::roboto, "coins well-a",
                                      widthOf(testing::GameFonts::roboto, "coins well-") + 2.f);
    EXPECT_EQ(latin->getLineTexts(), (std::vector<std::string>{"coins ", "well-a"}));

    const std::u32string thai = utf32("สวัสดีครับ");
    const std::vector<LineBreak> breaks = findLineBreaks(thai);
    ASSERT_EQ(breaks.size(), thai.size());
    for (std::size_t i = 1; i < thai.size(); ++i)
        EXPECT_EQ(breaks[i], i == 6 ? LineBreak::Allowed : LineBreak::Forbidden) << i;
    EXPECT_TRUE(breaksByDictionary(U'\u0E2A') && breaksByDictionary(U'\u0E9A') &&
                breaksByDictionary(U'\u1780') && breaksByDictionary(U'\u1000'));
    EXPECT_FALSE(breaksByDictionary(U'a') || breaksByDictionary(U'\u0915') || breaksByDictionary(U'\u3042') ||
                 breaksByDictionary(0x110000));
}

} // namespace
} // namespace kiln
