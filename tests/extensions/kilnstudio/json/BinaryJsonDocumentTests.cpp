/*
 * Builds small binary JSON files with BinaryJsonWriter, loads them through BinaryJsonDocument and
 * checks what the node accessors return. The parameterised tests share a fixture whose load() must
 * run first, because it fills the file bytes, the document and the root pointer that member()
 * uses. They run once on a stored body and once on a compressed one, so both forms must read
 * alike. The two load tests at the end build their own bytes: one damages header fields or the
 * body and expects a refusal with a log message, the other keeps the file loadable but gives its
 * records indices that lead nowhere.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"
#include "tests/extensions/kilnstudio/json/BinaryJsonWriter.h"

namespace kilnstudio::testing
{
namespace
{

// Root object "Root" { name: "null" string, off: "0", on: "1", word: "false", count: 12.5, none: null,
// list: [ 3, "x" ], inner: {} named after its descriptor }.
BinaryJsonWriter sample()
{
    BinaryJsonWriter writer;
    const auto root = writer.descriptor("Root", {{'S', "name"},
                                                 {'O', "off"},
                                                 {'P', "on"},
                                                 {'P', "word"},
                                                 {'T', "count"},
                                                 {'N', "none"},
                                                 {'R', "list"},
                                                 {'Q', "inner"}});
    const auto inner = writer.descriptor("Inner", {});
    const std::uint32_t empty = writer.text("");
    // Children are found by position: the root's eight members must be records 1 to 8 in one run,
    // so the order of the add() calls below is part of the data. at(1) is byte 16 of the node
    // area.
    writer.add({root, BinaryJsonWriter::NoAttribute, 8, writer.text(""), BinaryJsonWriter::at(1)}); // 0
    writer.add({root, 0, 0, writer.text("null"), 0});                                               // 1
    writer.add({root, 1, 0, writer.text("0"), 0});                                                  // 2
    writer.add({root, 2, 0, writer.text("1"), 0});                                                  // 3
    // The letter 'P' with the text "false" makes the reader choose between the declared letter and
    // the text; the test expects true.
    writer.add({root, 3, 0, writer.text("false"), 0});                                              // 4
    writer.add({root, 4, 0, writer.text("12.5"), 0});                                               // 5
    writer.add({root, 5, 0, empty, 0});                                                             // 6
    // The two elements sit at records 9 and 10, after the last member, so the child offset is 9 *
    // 16 = 144.
    writer.add({root, 6, 2, empty, BinaryJsonWriter::at(9)});                                       // 7
    // This record refers to its own descriptor and carries NoAttribute, so its name comes from
    // "Inner" and not from the "inner" entry in the root's table.
    writer.add({inner, BinaryJsonWriter::NoAttribute, 0, empty, 0});                                // 8
    // An array element without a descriptor has no attribute to give its type or key. The child
    // count field then holds the type and the child field holds the string offset of the key.
    writer.add({-1, 0, BinaryJsonNumber, writer.text("3"), writer.text("first")});                  // 9
    writer.add({-1, 0, BinaryJsonString, writer.text("x"), writer.text("second")});                 // 10
    return writer;
}

class BinaryJsonDocumentTest : public ::testing::TestWithParam<bool>
{
protected:
    // Call this before member(), which dereferences root; root stays null until the document has
    // loaded.
    void load()
    {
        file = sample().document(GetParam());
        ASSERT_TRUE(document.load(file.data(), file.size()));
        root = document.getRootNode();
    }
    const BinaryJsonNode* member(int index) { return root->getChild(&document, index); }

    std::vector<unsigned char> file;
    BinaryJsonDocument document;
    const BinaryJsonNode* root = nullptr;
};

TEST_P(BinaryJsonDocumentTest, MembersReadTheirTypesNamesAndValues)
{
    load();
    EXPECT_EQ(root->getType(&document), BinaryJsonObject);
    EXPECT_STREQ(root->getName(&document), "Root");
    EXPECT_EQ(root->getChildCount(&document), 8);

    EXPECT_EQ(member(0)->getType(&document), BinaryJsonString);
    EXPECT_STREQ(member(0)->getName(&document), "name");
    EXPECT_STREQ(member(0)->getValue(&document), "");
    EXPECT_STREQ(member(0)->getValue(&document), ""); // emptied in place, stays empty
    EXPECT_EQ(member(1)->getType(&document), BinaryJsonFalse);
    EXPECT_EQ(member(2)->getType(&document), BinaryJsonTrue);
    EXPECT_EQ(member(3)->getType(&document), BinaryJsonTrue); // only a leading '0' is false
    EXPECT_EQ(member(4)->getType(&document), BinaryJsonNumber);
    EXPECT_STREQ(member(4)->getValue(&document), "12.5");
    EXPECT_EQ(member(5)->getType(&document), BinaryJsonNull);
    // The stored text of this member is empty; the "null" comes from its type.
    EXPECT_STREQ(member(5)->getValue(&document), "null");

    const BinaryJsonNode* list = member(6);
    EXPECT_EQ(list->getType(&document), BinaryJsonArray);
    const BinaryJsonNode* first = list->getChild(&document, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getType(&document), BinaryJsonNumber);
    EXPECT_STREQ(first->getName(&document), "first");
    EXPECT_STREQ(list->getChild(&document, 1)->getValue(&document), "x");
    EXPECT_EQ(list->getChild(&document, 2), nullptr);
    // The list starts at record 9, so an unchecked index of -1 would land on record 8, the inner
    // object.
    EXPECT_EQ(list->getChild(&document, -1), nullptr);

    EXPECT_STREQ(member(7)->getName(&document), "Inner");
    // Record 9 does exist, as the first element of the list, but the root's child count of 8 ends
    // its members at record 8.
    EXPECT_EQ(member(8), nullptr);
}

TEST_P(BinaryJsonDocumentTest, TheFileBytesStayUnchanged)
{
    load();
    // Reading member 0 turns the text "null" into an empty string in place. The copy is taken
    // before that read, so the comparison shows that the edit does not reach the caller's buffer.
    const std::vector<unsigned char> before = file;
    EXPECT_STREQ(member(0)->getValue(&document), "");
    EXPECT_EQ(file, before);
    EXPECT_TRUE(document.load(nullptr, 0)); // already loaded
}

// Bool() yields false and true, which load() hands to the writer as its compressed flag.
INSTANTIATE_TEST_SUITE_P(StoredAndCompressed, BinaryJsonDocumentTest, ::testing::Bool());

TEST(BinaryJsonDocumentLoadTest, DamagedHeadersAndBodiesAreRefused)
{
    const BinaryJsonWriter writer = sample();
    const std::vector<unsigned char> stored = writer.document(false);
    const std::vector<unsigned char> compressed = writer.document(true);
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        // A fragment of the expected log message, so that a case cannot pass by being refused for
        // another reason.
        const char* logged;
    };
    std::vector<Case> cases;
    cases.push_back({"short header", std::vector<unsigned char>(stored.begin(), stored.begin() + 80),
                     "shorter than its header"});
    // The header still states the full body length, which is now one byte more than what follows
    // it.
    cases.push_back(
        {"truncated body", std::vector<unsigned char>(stored.begin(), stored.end() - 1), "does not fit"});
    cases.push_back({"truncated stream", std::vector<unsigned char>(compressed.begin(), compressed.end() - 4),
                     "does not fit"});
    // The word at offset 64 is the plain body length. Ten more than the real size means the intact
    // stream ends before the stated length is reached.
    auto longer = compressed;
    BinaryJsonWriter::patch(longer, 64, static_cast<std::uint32_t>(writer.body().size() + 10));
    cases.push_back({"stated length beyond the stream", longer, "does not inflate"});
    auto garbage = compressed;
    // Overwriting starts behind the header, so the lengths still agree and the failure has to come
    // from inflating.
    for (std::size_t i = BinaryJsonDocument::HeaderSize; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 37);
    cases.push_back({"garbage stream", garbage, "does not inflate"});
    // Almost 4 GiB is claimed for a stream of a few hundred bytes at most, which must be refused
    // by the ratio before inflating is tried.
    auto huge = compressed;
    BinaryJsonWriter::patch(huge, 64, 0xFFFFFFF0u);
    cases.push_back({"impossible ratio", huge, "cannot come from"});
    // The word at offset 80 is the node area's start. Eight bytes before the end of the body there
    // is no room for one 16-byte record.
    auto nodes = stored;
    BinaryJsonWriter::patch(nodes, 80, static_cast<std::uint32_t>(writer.body().size() - 8));
    cases.push_back({"node area at the end", nodes, "areas lie outside"});
    auto pool = stored;
    BinaryJsonWriter::patch(pool, 84, 0x7FFFFFFFu);
    cases.push_back({"string pool outside", pool, "areas lie outside"});
    auto empty = stored;
    BinaryJsonWriter::patch(empty, 64, 0);
    cases.push_back({"empty body", empty, "empty body"});

    for (const Case& c : cases)
    {
        // A new capture and a new document per case keep an earlier message or state from
        // satisfying a later check.
        kiln::ScopedLogCapture log;
        BinaryJsonDocument document;
        EXPECT_FALSE(document.load(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_EQ(document.getRootNode(), nullptr) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
    }
}

TEST(BinaryJsonDocumentLoadTest, IndicesOutsideTheBodyReadAsEmpty)
{
    BinaryJsonWriter writer;
    const auto root = writer.descriptor("Root", {{'S', "only"}});
    writer.add(
        {root, BinaryJsonWriter::NoAttribute, 200, writer.text(""), BinaryJsonWriter::at(1)}); // 200 children
    // The table of "Root" has the single entry 0, so attribute 9 has neither a type nor a name to
    // give.
    writer.add({root, 9, 0, 0xFFFFFF00u, 0}); // attribute past the table, value outside the pool
    writer.add({77, 0, 0, 0, 0});             // descriptor that does not exist
    const std::vector<unsigned char> file = writer.document(false);
    BinaryJsonDocument document;
    ASSERT_TRUE(document.load(file.data(), file.size()));
    const BinaryJsonNode* rootNode = document.getRootNode();
    EXPECT_EQ(rootNode->getChildArray(&document), nullptr); // 200 records do not fit
    EXPECT_EQ(rootNode->getChild(&document, 0), nullptr);

    // getChild() gives null for the oversized child run, so the test steps from the root to the
    // records behind it directly.
    const auto* records = reinterpret_cast<const BinaryJsonNode*>(document.getRootNode()) + 1;
    EXPECT_EQ(records[0].getType(&document), BinaryJsonNull);
    EXPECT_STREQ(records[0].getName(&document), "");
    EXPECT_STREQ(records[0].getValue(&document), "null");
    EXPECT_STREQ(records[1].getName(&document), "");
    EXPECT_EQ(records[1].getType(&document), BinaryJsonNull);
}

} // namespace
} // namespace kilnstudio::testing
