/*
 * Runs short XML documents through SAXParser and compares the callbacks it makes, flattened into
 * one string, with the string expected. The parse helper builds a new recorder and parser for each
 * document, so no state passes from one case to the next, and hands back success, events, error
 * text and error offset together. Most tests are tables of documents looped over that helper; the
 * one for refused buffers also drives a parser directly. Failing documents are checked for their
 * events too, because callbacks made before the error have already reached the delegator.
 */
#include "engine/platform/SAXParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kiln::SAXParser;

// Records the events as compact text: "<a k=v>", "[text]", "</a>".
class Recorder : public kiln::SAXDelegator
{
public:
    // Grows in callback order, so one string comparison checks order as well as content. Each text
    // callback gets its own brackets: "[1][2]" is two callbacks, "[12]" would be one.
    std::string events;

    void startElement(void*, const char* name, const char** attributes) override
    {
        events += "<";
        events += name;
        // The array is flat, name then value, and ends with a null pointer in a name's place.
        // Hence the step of two: for k="v" the loop reads a[0] = k and a[1] = v, then meets the
        // null.
        for (const char** a = attributes; *a != nullptr; a += 2)
            events += std::string(" ") + a[0] + "=" + a[1];
        events += ">";
    }
    void endElement(void*, const char* name) override { events += std::string("</") + name + ">"; }
    void characters(void*, const char* text, std::size_t length) override
    {
        // Built from pointer and length, so nothing here relies on a terminator after the text.
        events += "[" + std::string(text, length) + "]";
    }
};

// Holds copies, so a result stays valid after the parser and recorder that produced it are gone.
struct ParseResult
{
    bool ok;
    std::string events;
    std::string error;
    // Counted in bytes from the start of the document; -1 after a parse without error.
    std::ptrdiff_t offset;
};

ParseResult parse(const std::string& document, int option = SAXParser::KeepSpaces, bool keepBlankText = false)
{
    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    parser.setKeepBlankText(keepBlankText);
    // Passes size() rather than relying on a terminator, which lets a document carry NUL bytes to
    // the parser.
    const bool ok = parser.parseBuffer(document.data(), document.size(), option);
    // lastError() may be null, and a std::string must not be built from a null pointer, so that
    // case becomes an empty string.
    return {ok, recorder.events, parser.lastError() ? parser.lastError() : "", parser.lastErrorOffset()};
}

TEST(SAXParser, WellFormedDocumentsGiveTheirEvents)
{
    struct Case
    {
        const char* document;
        const char* events;
    };
    // A comment splits text into two callbacks, while CDATA gives none. References that are
    // unknown or have no digits, such as &unknown; and &#;, stay in the text as written; &#x20AC;
    // becomes the three UTF-8 bytes E2 82 AC.
    const Case cases[] = {
        {"<a>x</a>", "<a>[x]</a>"},
        {"<a/>", "<a></a>"},
        {"<a />", "<a></a>"},
        {"<a></a>\n", "<a></a>"},
        {"\xEF\xBB\xBF<a/>", "<a></a>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE plist PUBLIC \"x\" \"y\">\n<p><q/></p>",
         "<p><q></q></p>"},
        {"<!DOCTYPE d [<!ELEMENT d ANY>]><d/>", "<d></d>"},
        {"<a k=\"v\" l = 'w x'>t</a>", "<a k=v l=w x>[t]</a>"},
        {"<a k=\"&lt;&amp;&quot;\"/>", "<a k=<&\"></a>"},
        {"<a>1<!-- c -->2<b/>3</a>", "<a>[1][2]<b></b>[3]</a>"},
        {"<a><![CDATA[hidden]]></a>", "<a></a>"},
        {"<a><?pi stuff?>x</a>", "<a>[x]</a>"},
        {"<dict></array>", "<dict></dict>"}, // the start tag's name ends the element
        {"<ab>x</a>", "<ab>[x]</ab>"},
        {"<a>x</ab>", "<a>[x]</a>"},
        {"<elementname>x</elementname >", "<elementname>[x]</elementname>"},
        {"<a><b><c/></b></a>", "<a><b><c></c></b></a>"},
        {"<a/><b/>", "<a></a><b></b>"},
        {"<a>&#x41;&#65;&#x20AC;&amp;&apos;&gt;&unknown;&</a>", "<a>[AA\xE2\x82\xAC&'>&unknown;&]</a>"},
        {"<a>&#x1F600;</a>", "<a>[\xF0\x9F\x98\x80]</a>"},
        {"<a>&#;&#xg;</a>", "<a>[&#;&#xg;]</a>"},
    };
    for (const Case& c : cases)
    {
        const ParseResult result = parse(c.document);
        EXPECT_TRUE(result.ok) << c.document << ": " << result.error;
        EXPECT_EQ(result.events, c.events) << c.document;
    }
}

TEST(SAXParser, DamagedDocumentsStopWithTheirError)
{
    struct Case
    {
        const char* document;
        // An empty string marks a document that is cut short yet still parses successfully.
        const char* error;
        const char* eventsBefore;
    };
    // The final byte of a buffer acts as its end, which explains the cut names: "<ab" yields an
    // element called a, while "<a" is left with no name and fails. A numeric reference with digits
    // but no semicolon is an error, unlike the digitless ones that pass through as text.
    const Case cases[] = {
        {"<a>x</a><", "unrecognized tag", "<a>[x]</a>"},
        {"text<a/>", "expected <", ""},
        {"<a>x", "unexpected end of data", "<a>"}, // the last byte ends the buffer
        {"<a><b>", "unexpected end of data", "<a><b></b>"},
        {"<ab", "", "<a></a>"}, // cut inside the name: accepted
        {"<a", "expected element name", ""},
        {"<a/x>", "expected >", "<a>"},
        {"<a k>", "expected =", ""}, // no start event before the attributes are read
        {"<a k=v>", "expected ' or \"", ""},
        {"<a k=\"v>", "expected ' or \"", ""},
        {"<>", "expected element name", ""},
        {"<a>&#x110000;</a>", "invalid numeric character entity", "<a>"},
        {"<a>&#0;</a>", "invalid numeric character entity", "<a>"},
        {"<a>&#65</a>", "expected ;", "<a>"},
        {"<!-- open", "unexpected end of data", ""},
        {"<a></a  b>", "expected >", "<a>"},
        {"<a>x</ax", "expected >", "<a>[x]</a>"},
    };
    for (const Case& c : cases)
    {
        const ParseResult result = parse(c.document);
        if (*c.error == '\0')
        {
            EXPECT_TRUE(result.ok) << c.document;
        }
        else
        {
            EXPECT_FALSE(result.ok) << c.document;
            EXPECT_EQ(result.error, c.error) << c.document;
        }
        EXPECT_EQ(result.events, c.eventsBefore) << c.document;
    }
}

TEST(SAXParser, TextOptionsKeepCollapseOrTrimSpaces)
{
    struct Case
    {
        const char* document;
        // A plain int, so the table can also hold a value that is no known option.
        int option;
        const char* events;
    };
    // Option 1 turns the run space, tab, newline, space into one space, but spaces from named
    // entities are not merged: &nbsp; gives one and &emsp; two, so "&nbsp;x&emsp;" ends with two.
    // Option 0 leaves &nbsp; undecoded.
    const Case cases[] = {
        {"<a>  x  </a>", 0, "<a>[  x  ]</a>"},
        {"<a>  x  </a>", 2, "<a>[x]</a>"},
        {"<a>  x  </a>", 1, "<a>[ x ]</a>"},
        {"<a>x \t\n y</a>", 1, "<a>[x y]</a>"},
        {"<a>  <b/>  </a>", 0, "<a><b></b></a>"},
        {"<a>  <b/>  </a>", 1, "<a><b></b></a>"},
        {"<a>  <b/>  </a>", 2, "<a><b></b></a>"},
        {"<a>&nbsp;x&emsp;</a>", 1, "<a>[ x  ]</a>"},
        {"<a>&nbsp;x</a>", 0, "<a>[&nbsp;x]</a>"},
        {"<a k=\"&nbsp;\"/>", 1, "<a k= ></a>"},
        {"<a>x</a>", 3, ""}, // unknown option: nothing parsed, success
    };
    for (const Case& c : cases)
    {
        const ParseResult result = parse(c.document, c.option);
        EXPECT_TRUE(result.ok) << c.document << " option " << c.option;
        EXPECT_EQ(result.events, c.events) << c.document << " option " << c.option;
    }
}

TEST(SAXParser, ANulByteAnywhereMakesTheDocumentMalformed)
{
    // The whole length is read: a NUL at the start, after the declaration, inside a name or a text, or
    // as the last byte is damage, not the end of the document. The events before it are delivered.
    const std::string declaration = "<?xml version=\"1.0\"?>";
    const std::string body = "<plist><dict><key>a</key><string>x</string></dict></plist>";
    const struct
    {
        // Index in declaration plus body where the NUL is inserted. Body offset 9 falls just after
        // "<d", so the element is reported as d; offset 34 falls between x and "</string>", so the
        // text arrives but its end tag does not.
        std::size_t at;
        const char* eventsBefore;
    } cases[] = {
        {0, ""},
        {declaration.size(), ""},
        {declaration.size() + 9, "<plist><d></d>"},                          // inside a name
        {declaration.size() + 34, "<plist><dict><key>[a]</key><string>[x]"}, // after a text
        {declaration.size() + body.size(), "<plist><dict><key>[a]</key><string>[x]</string></dict></plist>"},
    };
    for (const auto& c : cases)
    {
        std::string document = declaration + body;
        // Inserts rather than overwrites: the other bytes all survive, and an index equal to the
        // size appends the NUL as the last byte.
        document.insert(c.at, 1, '\0');
        SCOPED_TRACE(c.at);
        const ParseResult result = parse(document);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "NUL byte inside the document");
        EXPECT_EQ(result.offset, static_cast<std::ptrdiff_t>(c.at));
        EXPECT_EQ(result.events, c.eventsBefore);
    }
    // An error before the NUL is the one reported.
    const ParseResult earlier = parse(std::string("<a k>") + '\0');
    EXPECT_EQ(earlier.error, "expected =");
    // Index 4 is the ">" found where "=" was expected; the NUL sits at index 5.
    EXPECT_EQ(earlier.offset, 4);

    const ParseResult whole = parse(declaration + body);
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.offset, -1);
    EXPECT_EQ(parse("<a>x").offset, 3); // where the parse stopped
}

TEST(SAXParser, BlankTextIsReportedOnRequest)
{
    const struct
    {
        const char* document;
        int option;
        const char* events;
    } cases[] = {
        {"<a>   </a>", 0, "<a>[   ]</a>"},
        {"<a>\t\n</a>", 0, "<a>[\t\n]</a>"},
        {"<a> <b/> </a>", 0, "<a><b></b></a>"}, // white space around children is no text
        {"<a><b> </b>\n</a>", 0, "<a><b>[ ]</b></a>"},
        {"<a>  x  </a>", 0, "<a>[  x  ]</a>"},
        {"<a></a>", 0, "<a></a>"},
        {"<a>   </a>", 1, "<a></a>"}, // only with KeepSpaces
        {"<a>   </a>", 2, "<a></a>"},
    };
    for (const auto& c : cases)
    {
        // The last argument turns on blank text; the other tables run with it off, where "<a>
        // <b/>  </a>" gives no text either.
        const ParseResult result = parse(c.document, c.option, true);
        EXPECT_TRUE(result.ok) << c.document;
        EXPECT_EQ(result.events, c.events) << c.document << " option " << c.option;
    }
}

TEST(SAXParser, BuffersAreCopiedAndEmptyOnesRefused)
{
    // Entities in both an attribute and a text make the parser decode. Since the helper passes
    // this string's own bytes, decoding inside the caller's buffer would show up in the comparison
    // below.
    const std::string document = "<a k=\"&amp;\">&lt;</a>";
    const std::string before = document;
    EXPECT_TRUE(parse(document).ok);
    EXPECT_EQ(document, before);

    Recorder recorder;
    SAXParser parser;
    parser.setDelegator(&recorder);
    EXPECT_FALSE(parser.parseBuffer(nullptr, 10));
    EXPECT_FALSE(parser.parseBuffer(document.data(), 0));
    EXPECT_FALSE(parser.parseInPlace(nullptr, 0));
    // Refused calls must not reach the delegator.
    EXPECT_EQ(recorder.events, "");
    EXPECT_TRUE(parser.init("UTF-8"));
}

TEST(SAXParser, DeepNestingStopsTheParseInsteadOfTheStack)
{
    // Taken from the parser's own constant, so the test follows the limit if it changes.
    const int depth = kiln::xsxml::kMaxElementDepth;
    std::string fits;
    for (int i = 0; i < depth; ++i)
        fits += "<a>";
    for (int i = 0; i < depth; ++i)
        fits += "</a>";
    EXPECT_TRUE(parse(fits).ok);
    // One more level around a document that just fits is enough to fail, which pins the limit
    // exactly.
    EXPECT_EQ(parse("<a>" + fits + "</a>").error, "elements nested too deeply");

    // With no end tags, this expects the depth error rather than "unexpected end of data", so the
    // limit has to act while elements are being opened.
    std::string tooDeep;
    for (int i = 0; i < 100000; ++i)
        tooDeep += "<a>";
    const ParseResult result = parse(tooDeep);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "elements nested too deeply");
}

} // namespace
