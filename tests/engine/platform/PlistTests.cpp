/*
 * Checks how property lists become Value trees and back: which kind each element gives, which key
 * a value lands under, and what a damaged or wrongly rooted document leaves behind. Most tests
 * wrap a body with plist(), read it through FileUtils and look values up with at(); two feed a
 * DictMaker through a SAXParser instead. A checked read returns a status and still fills the
 * container with what it could read, so the tests look at both. Round trips write into the
 * documents folder, read the file again and compare the trees with sameValue.
 */
#include "engine/platform/DictMaker.h"
#include "engine/platform/SAXParser.h"
#include "tests/engine/base/SameValue.h"
#include "tests/engine/platform/FileUtilsFixture.h"

#include <climits>
#include <cmath>

namespace
{
using kiln::FileUtils;
using kiln::PlistReadStatus;
using kiln::Value;
using kiln::ValueMap;
using kiln::ValueVector;
using kiln::testing::FileUtilsTest;
using kiln::testing::sameValue;
using kiln::testing::TempFolder;

// The declaration takes a line of its own before the root element, and the result ends with a
// newline. Tests that expect byte offsets build them from the size of this text.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// Asserts nothing about the status: a caller that passes no pointer will not notice a malformed
// document except through the values.
ValueMap readMap(FileUtils* files, const std::string& document, PlistReadStatus* status = nullptr)
{
    ValueMap map;
    const PlistReadStatus result = files->readValueMapFromDataChecked(document.data(), document.size(), map);
    if (status != nullptr)
        *status = result;
    return map;
}

// `before`, a NUL byte, then `after`.
std::string nul(const std::string& before, const std::string& after)
{
    // The NUL is built by count, since a "\0" literal converted to a string would end at its first
    // byte and add nothing.
    return before + std::string(1, '\0') + after;
}

// A missing key yields Value::Null, so a failed lookup shows up as a mismatch instead of a crash.
// The result is a reference into the map: with a temporary map it may be used within the same
// statement, but must be copied to be kept.
const Value& at(const ValueMap& map, const std::string& key)
{
    const auto found = map.find(key);
    return found == map.end() ? Value::Null : found->second;
}

TEST_F(FileUtilsTest, PlistScalarsReadWithTheirKinds)
{
    const ValueMap map = readMap(files, plist("<dict>"
                                              "<key>int</key><integer>5</integer>"
                                              "<key>real</key><real>0.5</real>"
                                              "<key>yes</key><true/>"
                                              "<key>no</key><false></false>"
                                              "<key>text</key><string>a &amp; b</string>"
                                              "<key>empty</key><string/>"
                                              "<key>blank</key><string>   </string>"
                                              "<key>trailing</key><integer>12abc</integer>"
                                              "<key>nodigits</key><integer>abc</integer>"
                                              "<key>spaced</key><integer>  -7</integer>"
                                              "<key>exp</key><real>1e3</real>"
                                              "<key>date</key><date>2020-01-01T00:00:00Z</date>"
                                              "<key>blob</key><data>AAAA</data>"
                                              "</dict>"));
    struct Case
    {
        const char* key;
        std::uint32_t type;
        const char* text;
    };
    // An integer takes the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0,
    // and "  -7" skips its blanks. Strings keep their blanks, and an empty element still gives its
    // key an empty string.
    const Case cases[] = {
        {"int", Value::Int32Word, "5"},      {"real", Value::Double, "0.5"},
        {"yes", Value::Bool, "true"},        {"no", Value::Bool, "false"},
        {"text", Value::String, "a & b"},    {"empty", Value::String, ""},
        {"blank", Value::String, "   "},     {"trailing", Value::Int32Word, "12"},
        {"nodigits", Value::Int32Word, "0"}, {"spaced", Value::Int32Word, "-7"},
        {"exp", Value::Double, "1000"},
    };
    for (const Case& c : cases)
    {
        // The kind is compared as well as the text, because the text "5" alone would not tell an
        // integer from a string.
        EXPECT_EQ(at(map, c.key).getType(), c.type) << c.key;
        EXPECT_EQ(at(map, c.key).asString(), c.text) << c.key;
    }
    EXPECT_EQ(map.count("date"), 0u); // unknown elements give their key no value
    EXPECT_EQ(map.count("blob"), 0u);
    EXPECT_EQ(map.size(), std::size(cases));
}

TEST_F(FileUtilsTest, PlistIntegersBeyondThirtyTwoBitsBecomeWideValues)
{
    struct Case
    {
        const char* text;
        std::uint32_t type;
        const char* value;
    };
    // The value decides the kind. 2147483647 still fits 32 bits, 2147483648 needs 64, and
    // 18446744073709551615 is past the signed range and becomes unsigned. What fits nowhere is
    // clamped: the negative number of twenty nines becomes -9223372036854775808, the positive one
    // of twenty-three becomes 18446744073709551615.
    const Case cases[] = {
        {"2147483647", Value::Int32Word, "2147483647"},
        {"-2147483648", Value::Int32Word, "-2147483648"},
        {"2147483648", Value::Int64Word, "2147483648"},
        {"-2147483649", Value::Int64Word, "-2147483649"},
        {"9223372036854775807", Value::Int64Word, "9223372036854775807"},
        {"-99999999999999999999", Value::Int64Word, "-9223372036854775808"},
        {"18446744073709551615", Value::UnsignedInt64Word, "18446744073709551615"},
        {"99999999999999999999999", Value::UnsignedInt64Word, "18446744073709551615"},
    };
    for (const Case& c : cases)
    {
        const ValueMap map =
            readMap(files, plist(std::string("<dict><key>n</key><integer>") + c.text + "</integer></dict>"));
        EXPECT_EQ(at(map, "n").getType(), c.type) << c.text;
        EXPECT_EQ(at(map, "n").asString(), c.value) << c.text;
    }
}

TEST_F(FileUtilsTest, PlistNumbersReadAsTheCLibraryReadsThem)
{
    struct Case
    {
        const char* element;
        const char* text;
        double expected;
    };
    // Reading stops at the first character that does not fit: "1e" gives 1, "-" gives 0, and
    // "42.9" as an integer gives 42. Hexadecimal counts for reals, where 0x1p3 is 1 times 2 to the
    // 3rd, or 8, but integers are decimal, so "0x10" stops after its 0.
    const Case cases[] = {
        {"real", "-2.5e-3", -0.0025}, {"real", ".5", 0.5},      {"real", "+4", 4.0},
        {"real", "0x1p3", 8.0},       {"real", " 7", 7.0},      {"real", "1e", 1.0},
        {"real", "-", 0.0},           {"integer", "+12", 12.0}, {"integer", "0x10", 0.0},
        {"integer", "-0", 0.0},       {"integer", "\t3", 3.0},  {"integer", "42.9", 42.0},
    };
    for (const Case& c : cases)
    {
        const std::string body =
            std::string("<dict><key>n</key><") + c.element + ">" + c.text + "</" + c.element + "></dict>";
        EXPECT_DOUBLE_EQ(at(readMap(files, plist(body)), "n").asDouble(), c.expected) << c.text;
    }
    // The largest double is about 1.8e308, so 1e400 has no finite value to compare with.
    const ValueMap huge = readMap(files, plist("<dict><key>n</key><real>1e400</real></dict>"));
    EXPECT_TRUE(std::isinf(at(huge, "n").asDouble())) << "out of range saturates as strtod does";
}

TEST_F(FileUtilsTest, PlistContainersTakeTheKeyTheyStartUnder)
{
    const ValueMap map = readMap(files, plist("<dict><key>a</key><integer>1</integer>"
                                              "<key>a</key><dict><key>inner</key><integer>2</integer></dict>"
                                              "<string>keyless</string>"
                                              "<key>b</key><array><integer>3</integer></array>"
                                              "<key>b</key><integer>4</integer></dict>"));
    // A container replaces what its key held before and is replaced by what comes later.
    EXPECT_EQ(at(at(map, "a").asValueMap(), "inner").asInt(), 2);
    EXPECT_EQ(at(map, "b").asInt(), 4);
    // A value without a key of its own goes under the last key read, here the inner one.
    EXPECT_EQ(at(map, "inner").asString(), "keyless");
    // The keys are a, b and inner. The last was read inside a's dictionary but receives "keyless"
    // in the outer one, while a's own inner keeps its 2.
    EXPECT_EQ(map.size(), 3u);
}

TEST_F(FileUtilsTest, PlistContainersNestInOrder)
{
    const ValueMap map =
        readMap(files, plist("<dict><key>list</key><array>"
                             "<dict><key>a</key><integer>1</integer></dict>"
                             "<dict><key>b</key><array><string>x</string><array/></array></dict>"
                             "</array><key>after</key><true/></dict>"));
    const ValueVector& list = at(map, "list").asValueVector();
    // Fatal, so that the indexing below cannot run past a shorter vector.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(at(list[0].asValueMap(), "a").asInt(), 1);
    const ValueVector& inner = at(list[1].asValueMap(), "b").asValueVector();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0].asString(), "x");
    // An empty array element still adds an entry, here an empty vector after "x".
    EXPECT_EQ(inner[1].getType(), Value::Vector);
    // Closing the list must make the outer dictionary current again, or this value would be lost
    // or land in the wrong container.
    EXPECT_TRUE(at(map, "after").asBool());
}

TEST_F(FileUtilsTest, PlistKeysFollowTheReaderRules)
{
    const ValueMap map =
        readMap(files, plist("<dict>"
                             "<string>no key yet</string>"
                             "<key>k</key><integer>1</integer><key/><integer>2</integer>"
                             "<key>dup</key><integer>1</integer><key>dup</key><integer>3</integer>"
                             "<key>joined</key><string>ab<!-- c -->cd</string>"
                             "<key>cdata</key><string><![CDATA[skipped]]></string>"
                             "<key>split<!-- c -->key</key><true/>"
                             "<key> </key><integer>4</integer>"
                             "</dict>"));
    EXPECT_EQ(at(map, "k").asInt(), 1);
    EXPECT_EQ(at(map, "").asInt(), 2); // an empty key element is the empty key, which a value had before
    EXPECT_EQ(at(map, "dup").asInt(), 3);
    // The comment splits the text into "ab" and "cd", which reach the reader as separate pieces
    // and have to be appended, not replaced. The split key below depends on the same.
    EXPECT_EQ(at(map, "joined").asString(), "abcd");
    // CDATA adds no text, yet the string element still counts and stores an empty value.
    EXPECT_EQ(at(map, "cdata").asString(), "");
    EXPECT_TRUE(at(map, "splitkey").asBool());
    EXPECT_EQ(at(map, " ").asInt(), 4);
    // The seven are k, the empty key, dup, joined, cdata, splitkey and the single blank. "no key
    // yet" left no entry, as no key had been read before it.
    EXPECT_EQ(map.size(), 7u);
}

// As a delegator the maker outlives the parser's copy of the document: what a cut document left open
// is closed afterwards, under keys of its own.
TEST_F(FileUtilsTest, ADelegatedMakerKeepsItsKeysAfterTheParsedBufferIsGone)
{
    kiln::DictMaker maker;
    maker.setResultType(kiln::DictMaker::ResultDictionary);
    kiln::SAXParser parser;
    parser.setDelegator(&maker);
    parser.setKeepBlankText(true);
    const std::string document = plist("<dict><key>an outer key longer than a short text</key><dict>"
                                       "<key>in<!-- c -->ner</key><string>v</string><key>cut");
    EXPECT_FALSE(parser.parseBuffer(document.data(), document.size()));
    // The document stops inside a key element and neither dictionary saw its end tag, yet the
    // inner one must already sit in the root under the outer key.
    const ValueMap& map = maker.rootMap();
    ASSERT_EQ(map.size(), 1u);
    const Value& inner = at(map, "an outer key longer than a short text");
    ASSERT_EQ(inner.getType(), static_cast<std::uint32_t>(Value::Map));
    EXPECT_EQ(at(inner.asValueMap(), "inner").asString(), "v");
}

TEST_F(FileUtilsTest, PlistValuesOutsideAnyContainerAreDropped)
{
    // Starts at a status the read is not expected to return, so a status left unwritten fails the
    // check.
    PlistReadStatus status = PlistReadStatus::Unreadable;
    const ValueMap map = readMap(
        files,
        plist(
            "<string>loose</string><dict><key>a</key><integer>1</integer></dict><true/><integer>9</integer>"),
        &status);
    // The document is not what was asked for: the values that fit are returned, and the read says so.
    EXPECT_EQ(status, PlistReadStatus::WrongRoot);
    // The last two loose values follow the closed dictionary while "a" is still the last key read;
    // they must neither replace its 1 nor add an entry.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(at(map, "a").asInt(), 1);

    // An outermost array read as a dictionary has nowhere to go, nor has anything inside it.
    const ValueMap fromArray = readMap(
        files,
        plist("<array><string>x</string><dict><key>k</key><true/><key>v</key><array><integer>1</integer>"
              "</array></dict><array><false/></array></array>"),
        &status);
    EXPECT_TRUE(fromArray.empty());
    EXPECT_EQ(status, PlistReadStatus::WrongRoot);

    // And the other way round.
    bundle.write("dict.plist", plist("<dict><key>k</key><array><integer>1</integer></array></dict>"));
    // The plain read can answer only with an empty vector; the checked read below also gives the
    // reason.
    EXPECT_TRUE(files->readValueVectorFromFile("dict.plist").empty());
    ValueVector vector;
    kiln::PlistReadProblem problem;
    EXPECT_EQ(files->readValueVectorChecked("dict.plist", vector, &problem), PlistReadStatus::WrongRoot);
    EXPECT_EQ(problem.reason, "a dictionary at the root, not an array");
}

TEST_F(FileUtilsTest, CheckedReadsSayWhatIsWrongWithADocument)
{
    // Where a NUL is inserted, the expected offset is the length of the text before it:
    // "<plist><dict/></plist>" is 7 + 7 + 8 = 22. For two joined documents the second declaration
    // is passed over like a processing instruction, so the offset lies at the second "<plist", 39
    // bytes after the first document ends. With two blanks before a stray dict it lies 2 bytes
    // after.
    const struct
    {
        std::string document;
        PlistReadStatus status;
        std::string reason;
        // Byte position from the start of the document, or -1 where the read reports none. -2 is
        // this test's own marker for a position that just has to be above 0.
        long long offset;
    } cases[] = {
        {plist("<dict><key>a</key><integer>1</integer></dict>"), PlistReadStatus::Ok, "", -1},
        // A NUL byte ends nothing: the document is read to its full length.
        {nul("", plist("<dict/>")), PlistReadStatus::Malformed, "NUL byte inside the document", 0},
        {nul("<?xml version=\"1.0\"?>", "<plist><dict/></plist>"), PlistReadStatus::Malformed,
         "NUL byte inside the document", 21},
        {nul("<plist><dict><key>a</key>", "<integer>1</integer></dict></plist>"), PlistReadStatus::Malformed,
         "NUL byte inside the document", 25},
        {nul("<plist><dict/></plist>", ""), PlistReadStatus::Malformed, "NUL byte inside the document", 22},
        {plist("<dict><key>a</key><integer>1</integer>"), PlistReadStatus::Malformed,
         "unexpected end of data", -2},
        {plist("<array><integer>1</integer></array>"), PlistReadStatus::WrongRoot,
         "an array at the root, not a dictionary", -1},
        {"<?xml version=\"1.0\"?>\n<html><body>save</body></html>", PlistReadStatus::WrongRoot,
         "no dictionary in the document", -1},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", PlistReadStatus::WrongRoot,
         "no dictionary in the document", -1},
        {plist("<integer>1</integer><dict/>"), PlistReadStatus::WrongRoot,
         "values outside the root dictionary", -1},
        // A second document after the first, or any element after the root's end, is damage; what XML
        // allows there (blanks, comments, processing instructions) is not.
        {plist("<dict/>") + plist("<dict/>"), PlistReadStatus::Malformed, "content after the root element",
         static_cast<long long>(plist("<dict/>").size() + plist("").find("<plist"))},
        {plist("<dict/>") + "  <dict/>", PlistReadStatus::Malformed, "content after the root element",
         static_cast<long long>(plist("<dict/>").size() + 2)},
        {plist("<dict/>") + "\n<!-- by hand -->\n<?note kept?>\n", PlistReadStatus::Ok, "", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.document);
        ValueMap map;
        kiln::PlistReadProblem problem;
        EXPECT_EQ(files->readValueMapFromDataChecked(c.document.data(), c.document.size(), map, &problem),
                  c.status);
        EXPECT_EQ(problem.reason, c.reason);
        if (c.offset != -2)
            EXPECT_EQ(problem.offset, c.offset);
        else
            EXPECT_GT(problem.offset, 0);
    }
}

TEST_F(FileUtilsTest, NothingAfterTheRootElementIsRead)
{
    const std::string older = plist("<dict><key>a</key><integer>1</integer></dict>");
    // Changes a and adds b, so reading on into this document would show as a 2 or as a second key.
    const std::string newer = plist("<dict><key>a</key><integer>2</integer><key>b</key><true/></dict>");
    const std::string both = older + newer;
    const Value first(ValueMap{{"a", Value(1)}});
    PlistReadStatus status = PlistReadStatus::Ok;
    EXPECT_TRUE(sameValue(Value(readMap(files, both, &status)), first)) << "no merge: the first document";
    EXPECT_EQ(status, PlistReadStatus::Malformed);

    // Through the SAX parser the maker tells the same, without an offset.
    kiln::DictMaker maker;
    maker.setResultType(kiln::DictMaker::ResultDictionary);
    kiln::SAXParser parser;
    parser.setDelegator(&maker);
    // The parser accepts the text after the root and returns true, so the maker's flag is the one
    // sign of it on this path.
    EXPECT_TRUE(parser.parseBuffer(both.data(), both.size()));
    EXPECT_TRUE(maker.contentAfterRoot());
    EXPECT_EQ(maker.contentAfterRootOffset(), -1);
    EXPECT_TRUE(sameValue(Value(maker.rootMap()), first));
}

TEST_F(FileUtilsTest, EmptyKeysAndStringsOfBlanksRoundTrip)
{
    // The keys in this order once gave the empty key's value to "c" and lost the empty key.
    ValueMap map;
    map["d"] = Value(5);
    map["a"] = Value(1);
    map["b"] = Value(3);
    map["c"] = Value(4);
    map[""] = Value(2);
    // The written file is indented, so the reader must skip blanks between elements but keep those
    // inside key and string elements. Dropping them here would turn the key " " into the empty
    // key, and the two entries would collide.
    map[" "] = Value("   ");
    map["tabs"] = Value("\t\t");
    map["lines"] = Value("\n  \n");
    map["around"] = Value("  x  ");
    map["list"] = Value(ValueVector{Value(" "), Value(""), Value("\t")});
    map["inner"] = Value(ValueMap{{"", Value("")}, {"  ", Value(true)}});
    const std::string path = documents / "blanks.plist";
    ASSERT_TRUE(files->writeToFile(map, path));
    ValueMap back;
    ASSERT_EQ(files->readValueMapChecked(path, back), PlistReadStatus::Ok);
    EXPECT_TRUE(sameValue(Value(back), Value(map))) << Value(back).getDescription();
    EXPECT_EQ(at(back, "c").asInt(), 4);
    EXPECT_EQ(at(back, "").asInt(), 2);
}

TEST_F(FileUtilsTest, PlistVectorsReadFromFiles)
{
    bundle.write("list.plist", plist("<array><integer>1</integer><dict><key>a</key><string>b</string></dict>"
                                     "<array><real>2.5</real></array></array>"));
    const ValueVector vector = files->readValueVectorFromFile("list.plist");
    ASSERT_EQ(vector.size(), 3u);
    EXPECT_EQ(vector[0].asInt(), 1);
    EXPECT_EQ(at(vector[1].asValueMap(), "a").asString(), "b");
    // at() throws on an empty vector, where an index would read past its end.
    EXPECT_EQ(vector[2].asValueVector().at(0).asDouble(), 2.5);

    // A start tag whose attributes do not read starts no container: the read keeps what came before.
    bundle.write("cut.plist", "<array><integer>1</integer><array broken></array></array>");
    ValueVector cut;
    EXPECT_EQ(files->readValueVectorChecked("cut.plist", cut), PlistReadStatus::Malformed);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].asInt(), 1);
}

TEST_F(FileUtilsTest, CheckedReadsTellDamagedFromMissing)
{
    const std::string whole =
        plist("<dict><key>first</key><integer>1</integer>"
              "<key>second</key><dict><key>done</key><true/><key>cut</key><string>abc</string>"
              "</dict><key>third</key><integer>3</integer></dict>");
    // Cuts the text after "ab", inside an open string that is itself inside two open dictionaries.
    const std::string truncated = whole.substr(0, whole.find("abc") + 2);
    const std::string saveGood = documents.write("Save", whole);
    const std::string saveDamaged = documents.write("Damaged", truncated);
    const std::string saveEmpty = documents.write("Empty", "");

    ValueMap map;
    EXPECT_EQ(files->readValueMapChecked(saveGood, map), PlistReadStatus::Ok);
    EXPECT_EQ(map.size(), 3u);

    EXPECT_EQ(files->readValueMapChecked(saveDamaged, map), PlistReadStatus::Malformed);
    EXPECT_EQ(at(map, "first").asInt(), 1); // what came before the cut is kept
    EXPECT_TRUE(at(at(map, "second").asValueMap(), "done").asBool());
    // The same map held "third" after the previous read, so its absence shows that a read replaces
    // the old contents and does not merge into them.
    EXPECT_EQ(map.count("third"), 0u);
    // The two entries are first and second: the inner dictionary is kept although its end tag was
    // cut off.
    EXPECT_EQ(files->readValueMapFromFile(saveDamaged).size(), 2u); // the plain read returns the same

    // An empty file counts as unreadable, not malformed, and the entries of the previous read must
    // be gone.
    EXPECT_EQ(files->readValueMapChecked(saveEmpty, map), PlistReadStatus::Unreadable);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(files->readValueMapChecked(documents / "Missing", map), PlistReadStatus::Unreadable);
    EXPECT_EQ(files->readValueMapChecked("not-in-bundle.plist", map), PlistReadStatus::Unreadable);
    EXPECT_TRUE(files->readValueMapFromFile("not-in-bundle.plist").empty());

    // The entity matters here: a parser that decoded in place would overwrite "&amp;" in the
    // caller's text.
    const std::string text = plist("<dict><key>a</key><string>&amp;</string></dict>");
    const std::string before = text;
    EXPECT_EQ(files->readValueMapFromDataChecked(text.data(), text.size(), map), PlistReadStatus::Ok);
    EXPECT_EQ(text, before); // the caller's buffer is left alone
    EXPECT_EQ(files->readValueMapFromDataChecked(nullptr, 0, map), PlistReadStatus::Unreadable);
}

TEST_F(FileUtilsTest, PlistNestingBeyondTheLimitIsSkippedAndReported)
{
    // The dictionary is the first level and the loop adds levels - 1 arrays, so the nesting goes 5
    // beyond the limit.
    const int levels = FileUtils::kMaxPlistNesting + 5;
    std::string body = "<dict><key>before</key><true/><key>deep</key>";
    for (int i = 1; i < levels; ++i)
        body += "<array>";
    body += "<string>bottom</string>";
    for (int i = 1; i < levels; ++i)
        body += "</array>";
    // The skipped arrays still have end tags. Unless the reader pairs those with the starts it
    // skipped, they would close containers further out, and this key would no longer land in the
    // root dictionary.
    body += "<key>after</key><integer>7</integer></dict>";
    PlistReadStatus status = PlistReadStatus::Ok;
    const ValueMap map = readMap(files, plist(body), &status);
    EXPECT_EQ(status, PlistReadStatus::Malformed);
    EXPECT_TRUE(at(map, "before").asBool());
    EXPECT_EQ(at(map, "after").asInt(), 7);
}

TEST_F(FileUtilsTest, PlistWriterProducesTheDocumentFormat)
{
    const std::string path = documents / "out.plist";
    ASSERT_TRUE(files->writeToFile(ValueMap(), path));
    const std::string empty = TempFolder::read(path);
    EXPECT_EQ(empty.find("<?xml version=\"1.0\" encoding=\"UTF-8\""), 0u) << empty;
    EXPECT_NE(empty.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    // An empty map is still written as an element, so the file has a root that can be read back.
    EXPECT_NE(empty.find("<plist>\n  <dict />\n</plist>"), std::string::npos) << empty;

    ValueMap map;
    map["i"] = Value(5);
    map["f"] = Value(0.1f);
    // The float above is written as 0.1, while this double gets 17 significant digits,
    // 0.10000000000000001, which is enough to restore exactly the same double.
    map["d"] = Value(0.1);
    map["h"] = Value(100.0);
    map["t"] = Value(true);
    map["s"] = Value("<&>");
    ASSERT_TRUE(files->writeToFile(map, path));
    const std::string text = TempFolder::read(path);
    // The newline on both sides makes this match whole lines, so the four blanks of indentation
    // are checked too.
    for (const char* line :
         {"    <integer>5</integer>", "    <real>0.1</real>", "    <real>0.10000000000000001</real>",
          "    <real>100</real>", "    <true />", "    <string>&lt;&amp;&gt;</string>", "    <key>i</key>"})
        EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << text;

    const ValueMap back = files->readValueMapFromFile(path);
    // The file says just 100, without a decimal point: the real element, not the digits, makes it
    // a double again.
    EXPECT_EQ(at(back, "h").getType(), Value::Double);
    EXPECT_EQ(at(back, "h").asDouble(), 100.0);
    EXPECT_EQ(at(back, "f").getType(), Value::Double); // floats come back as doubles
    EXPECT_EQ(at(back, "s").asString(), "<&>");
}

TEST_F(FileUtilsTest, PlistRoundTripKeepsEveryValueKindOfTheSaveDocument)
{
    ValueMap game;
    // This is 2 to the 53rd plus 1, which a double cannot hold; a detour through floating point
    // would bring back 9007199254740992.
    game["Coins"] = Value(9007199254740993LL);
    game["Debt"] = Value(-5000000000LL);
    game["Level"] = Value(12);
    game["Negative"] = Value(-1);
    game["Huge"] = Value::fromUnsigned64(18446744073709551615ull);
    // The sum is 0.30000000000000004, not 0.3, so writing fewer than 17 digits would change it.
    game["Ratio"] = Value(0.1 + 0.2);
    // The smallest positive double; rounding it down on the way would give 0.
    game["Tiny"] = Value(5e-324);
    game["Premium"] = Value(false);
    // Markup characters have to be escaped in the file, while the quotes, the two-byte UTF-8
    // character, the tab and the line break have to come back unchanged.
    game["Name"] = Value("Ann & \"Bob\" <3> \xD0\x96 tab\there\nline");
    game["EmptyName"] = Value("");
    ValueVector history;
    history.emplace_back(1);
    history.emplace_back(2.5);
    history.emplace_back("three");
    // Empty containers must return as an empty vector and an empty map, not disappear, or the list
    // would come back shorter.
    history.emplace_back(ValueVector());
    history.emplace_back(ValueMap());
    game["History"] = Value(std::move(history));
    ValueVector games;
    games.emplace_back(game);
    games.emplace_back(game);
    ValueMap save;
    save["Games"] = Value(std::move(games));
    save["Defaults"] = Value(ValueMap{{"Sound", Value(true)}});
    save["Statistics"] = Value(ValueMap());

    const std::string path = documents / "Save";
    ASSERT_TRUE(files->writeToFile(save, path));
    ValueMap back;
    ASSERT_EQ(files->readValueMapChecked(path, back), PlistReadStatus::Ok);
    EXPECT_TRUE(sameValue(Value(back), Value(save))) << Value(back).getDescription();

    // An unsigned 32-bit value beyond the signed range reads back as the 64-bit integer that holds it.
    ASSERT_TRUE(files->writeToFile(ValueMap{{"u", Value::fromUnsigned(4000000000u)}}, path));
    // Copied on purpose into a Value: at() returns a reference into the temporary map, which is
    // gone after this statement.
    const Value unsignedBack = at(files->readValueMapFromFile(path), "u");
    EXPECT_EQ(unsignedBack.getType(), Value::Int64Word);
    EXPECT_EQ(unsignedBack.asString(), "4000000000");
}

TEST_F(FileUtilsTest, PlistWriterLeavesOutKindsWithoutElements)
{
    ValueMap map;
    map["none"] = Value();
    map["ints"] = Value(kiln::ValueMapIntKey{{1, Value(2)}});
    map["kept"] = Value(1.5f);
    const std::string path = documents / "kinds.plist";
    ASSERT_TRUE(files->writeToFile(map, path));
    const ValueMap back = files->readValueMapFromFile(path);
    // The null value and the map with integer keys are left out without failing the write, so one
    // of three entries comes back.
    EXPECT_EQ(back.size(), 1u);
    // 1.5 is exact in binary, so the float equals the double it is read back as; 0.1f would not.
    EXPECT_EQ(at(back, "kept").asDouble(), 1.5);

    ValueVector vector = {Value(1), Value(), Value("x")};
    ASSERT_TRUE(files->writeValueVectorToFile(vector, documents / "list.plist"));
    const ValueVector list = files->readValueVectorFromFile(documents / "list.plist");
    // Leaving out the null closes the gap: "x" moves from index 2 to index 1.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].asString(), "x");
}

TEST_F(FileUtilsTest, PlistWriterRefusesTooDeepDocumentsAndMissingFolders)
{
    // The braces are needed: with parentheses this line would declare a function instead of a
    // value.
    Value deep{ValueMap()};
    // Every pass wraps the value in one more dictionary, moving it in and out so that the growing
    // tree is not copied. With the starting one this makes the limit plus 3 levels.
    for (int i = 0; i < FileUtils::kMaxPlistNesting + 2; ++i)
    {
        ValueMap wrapper;
        wrapper["x"] = std::move(deep);
        deep = Value(std::move(wrapper));
    }
    const std::string path = documents / "deep.plist";
    EXPECT_FALSE(files->writeToFile(deep.asValueMap(), path));
    // A refused document must leave no file behind, not even a partly written one.
    EXPECT_FALSE(std::filesystem::exists(path));

    Value fits{ValueMap()};
    // With the starting dictionary this gives the limit minus 1 levels, which both the writer and
    // the reader have to accept.
    for (int i = 0; i < FileUtils::kMaxPlistNesting - 2; ++i)
    {
        ValueMap wrapper;
        wrapper["x"] = std::move(fits);
        fits = Value(std::move(wrapper));
    }
    EXPECT_TRUE(files->writeToFile(fits.asValueMap(), path));
    ValueMap back;
    EXPECT_EQ(files->readValueMapChecked(path, back), PlistReadStatus::Ok);
    EXPECT_TRUE(sameValue(Value(back), fits));

    // The writer does not create the folder, so even an empty map fails here.
    EXPECT_FALSE(files->writeToFile(ValueMap(), documents / "missing/Save"));
}

} // namespace
