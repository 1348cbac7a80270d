// The particle script tokenizer, parser and compiler: tokens with their kinds and lines, the concrete
// tree and every printed diagnostic, and the abstract trees cached by path.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "extensions/particle3d/PUScriptCompiler.h"
#include "extensions/particle3d/PUScriptLexer.h"
#include "extensions/particle3d/PUScriptParser.h"
#include "tests/extensions/particle3d/Particle3DTestSupport.h"

namespace kiln::testing
{
namespace
{

// Runs short scripts through the tokenizer, the syntax parser and the compiler, flattens each
// result to one line of text and compares it with an expected string. The parse and compileText
// helpers both start from tokenize, so a case for a later stage also depends on the earlier ones.
// The describe overloads do the flattening for tokens, syntax nodes and abstract nodes, and the
// expected strings follow their notation exactly. Diagnostics are checked by capturing standard
// output or the log around the call. The cache tests go through the shared compiler instance
// instead and compile real files by path.
PUTokenList tokenize(const std::string& text)
{
    PUTokenList tokens;
    PUScriptTokenizer::tokenize(text.data(), text.size(), "test.pu", tokens);
    return tokens;
}

// "kind:lexeme@line" per token, with "\n" for a line break.
std::string describe(const PUTokenList& tokens)
{
    // The token's kind is cast to an index into this table, so its order must follow the values of
    // PUTokenKind. A kind inserted in the enum but not here would mislabel tokens or read past the
    // end.
    static const char* kinds[] = {"{", "}", ":", "var", "word", "quote", "nl"};
    std::string out;
    for (const PUToken& token : tokens)
    {
        if (!out.empty())
            out += ' ';
        // A newline token shows no lexeme, so a break prints as "nl:@1" whichever characters made
        // it.
        const std::string lexeme = token.kind == PUTokenKind::Newline ? "" : token.lexeme;
        out += std::string(kinds[static_cast<int>(token.kind)]) + ":" + lexeme + "@" +
               std::to_string(token.line);
    }
    return out;
}

// A run of line breaks gives one newline token with the line of the first: "a\n\n\n\nb" has nl at
// 1 and b at 5. A line comment takes its break with it, so no newline token follows "a // note". A
// quote over two lines carries the line where it closes. Inside quotes an escaped quote loses its
// backslash, while a backslash followed by n stays as two characters. A brace glued to the front
// of a word belongs to that word, but one glued to its end stands alone.
TEST(PUScriptTokenizerTest, TokensCarryTheirKindAndTheLineTheyEndOn)
{
    struct Case
    {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"rate 10\r\nspeed 5", "word:rate@1 word:10@1 nl:@1 word:speed@2 word:5@2"},
        {"a\n\n\n\nb", "word:a@1 nl:@1 word:b@5"},
        {"a // note\nb c", "word:a@1 word:b@2 word:c@2"},
        {"x /* a\nb */ y", "word:x@1 word:y@2"},
        {"/*/ a", "word:a@1"},
        {"/**//x\ny", "word:y@2"},
        {"abc//x", "word:abc//x@1"},
        {"{technique", "word:{technique@1"},
        {"system{", "word:system@1 {:{@1"},
        {"{}", "{:{@1 }:}@1"},
        {"a:b", "word:a@1 :::@1 word:b@1"},
        {"$var $ a$b", "var:$var@1 var:$@1 word:a$b@1"},
        {"\"say \\\"hi\\\"\" \"a\\nb\"", "quote:\"say \"hi\"\"@1 quote:\"a\\nb\"@1"},
        {"\"two\nlines\" z", "quote:\"two\nlines\"@2 word:z@2"},
        {"a\rb\r\nc\nd", "word:a@1 nl:@1 word:b@2 nl:@2 word:c@3 nl:@3 word:d@4"},
        {"", ""},
        {"/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(tokenize(c.text)), c.tokens) << c.text;
}

TEST(PUScriptTokenizerTest, AnUnfinishedQuotePrintsExceptionAndKeepsTheTokensBeforeIt)
{
    ::testing::internal::CaptureStdout();
    // The tokens come back through a reference parameter, so those read before the open quote
    // survive the failure.
    const PUTokenList tokens = tokenize("a b \"open");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Exception\n");
    EXPECT_EQ(describe(tokens), "word:a@1 word:b@1");
    EXPECT_EQ(*tokens.front().file, "test.pu");
}

// The concrete tree as "text(children)", with braces shown.
std::string describe(const PUSyntaxNode& node)
{
    std::string out = node.text;
    // Marks quotes apart, so that a quoted word and a bare word with the same text don't print
    // alike.
    if (node.kind == PUSyntaxNodeKind::Quote)
        out = "'" + out + "'";
    // A leaf prints as its bare text: "rate 10" becomes "rate(10)", and an empty block's brace is
    // just "{".
    if (!node.children.empty())
    {
        out += "(";
        for (std::size_t i = 0; i < node.children.size(); ++i)
            out += (i > 0 ? " " : "") + describe(*node.children[i]);
        out += ")";
    }
    return out;
}

// With no string to receive the output, anything the parser prints fails the test, so plain cases
// also prove silence. Capturing starts after tokenizing, so only the parser's own output is
// collected.
std::string parse(const std::string& text, std::string* printed = nullptr)
{
    const PUTokenList tokens = tokenize(text);
    PUSyntaxNodeList nodes;
    ::testing::internal::CaptureStdout();
    PUScriptSyntaxParser::parse(nodes, tokens);
    const std::string output = ::testing::internal::GetCapturedStdout();
    if (printed != nullptr)
        *printed = output;
    else
        EXPECT_EQ(output, "") << text;
    std::string out;
    for (const auto& node : nodes)
        out += (out.empty() ? "" : " | ") + describe(*node);
    return out;
}

// The opening brace is a child of its header and holds the body, while the closing brace is its
// sibling: "emitter(Box {(rate(10)) })". Quotes after import and set lose their double quotes, but
// those after a colon keep them. Quotes and variables that stand at the start, before any word,
// leave no node.
TEST(PUScriptSyntaxParserTest, BlocksPropertiesImportsSetsAndColonHeadersTakeTheirShapes)
{
    struct Case
    {
        const char* text;
        const char* tree;
    } cases[] = {
        {"emitter Box\n{\n rate 10\n}", "emitter(Box {(rate(10)) })"},
        {"a // c\nb c", "a(b c)"},
        {"import * from \"fx/base.pu\"", "import(* 'fx/base.pu')"},
        {"set $colour \"1 0 0\"", "set($colour '1 0 0')"},
        {"technique : base1 base2\n{\n}", "technique(:(base1 base2) { })"},
        {"technique t : \"q\"\n{}", "technique(t :('\"q\"') { })"},
        {"\"lonely\" $v\nrate 1", "rate(1)"},
        {"}", "}"},
        {"a { } b", "a({ }) | b"},
        {"system s\n{\n technique\n {\n  visual_particle_quota 5\n }\n}",
         "system(s {(technique({(visual_particle_quota(5)) })) })"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text), c.tree) << c.text;
}

// The comparison is exact, down to the final line break: the set value and colon messages end with
// one, the import messages and the bare "Exception" don't. A diagnostic doesn't discard the node:
// "set x 5" complains about the name and still yields "set(x 5)".
TEST(PUScriptSyntaxParserTest, EachDiagnosticIsPrintedExactlyAndTheTreeKeepsWhatWasRead)
{
    struct Case
    {
        const char* text;
        const char* printed;
        const char* tree;
    } cases[] = {
        {"import { from x", "Except,expected import target at line :1,ScriptParser::parse", "import({ x)"},
        {"import a from {", "expected import source at line :1,ScriptParser::parse", "import(a {)"},
        {"\nset x 5", "Exception", "set(x 5)"},
        {"set $v {", "expected variable value at line 1 ScriptParser::parse\n", "set($v {)"},
        {"a :\n{\n}", "expected object identifier at line 1 ScriptParser::parse\n", "a(: { })"},
        // Where the tokens end, the parse ends with what it read: nothing past the list is read.
        {"import", "Except,expected import target at line :1,ScriptParser::parse", "import"},
        {"import a b", "expected import source at line :1,ScriptParser::parse", "import(a)"},
        {"set", "Exception", "set"},
        {"set $v", "expected variable value at line 1 ScriptParser::parse\n", "set($v)"},
        {"a :", "expected object identifier at line 1 ScriptParser::parse\n", "a(:)"},
    };
    for (const Case& c : cases)
    {
        std::string printed;
        EXPECT_EQ(parse(c.text, &printed), c.tree) << c.text;
        EXPECT_EQ(printed, c.printed) << c.text;
    }
}

// The most opening braces on one path down the tree.
int braceDepth(const PUSyntaxNode& node)
{
    int deepest = 0;
    for (const auto& child : node.children)
        deepest = std::max(deepest, braceDepth(*child));
    // Siblings compete and only nesting adds up: "a { b { } }" gives 2, because the brace of b
    // lies below the brace of a.
    return deepest + (node.kind == PUSyntaxNodeKind::LeftBrace ? 1 : 0);
}

TEST(PUScriptSyntaxParserTest, BlocksNestedTooDeepAreLeftOutWithALogLine)
{
    std::string text;
    // Forty blocks go eight past the limit of 32, and the closing braces below match them one for
    // one.
    for (int i = 0; i < 40; ++i)
        text += "o" + std::to_string(i) + " {\n";
    text += "deep 1\n";
    for (int i = 0; i < 40; ++i)
        text += "}\n";
    text += "after 2\n";
    ScopedLogCapture log;
    const PUTokenList tokens = tokenize(text);
    // Calls the parser directly, because braceDepth needs the nodes themselves and the parse
    // helper returns only text.
    PUSyntaxNodeList nodes;
    PUScriptSyntaxParser::parse(nodes, tokens);
    EXPECT_TRUE(log.contains("nested deeper than 32 levels")) << ::testing::PrintToString(log.lines());
    // Two roots show that the closing braces of the dropped blocks were used up as well. A
    // leftover one would become a node of its own, as the single "}" does in the shapes test.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1]->text, "after");
    EXPECT_EQ(braceDepth(*nodes[0]), PUScriptSyntaxParser::MAX_BLOCK_DEPTH);
}

// ---- Compiler ---------------------------------------------------------------------------------------------

std::string describe(const PUAbstractNode& node)
{
    // The casts below are unchecked and rely on the type field naming the node's real class.
    switch (node.type)
    {
    case PUAbstractNodeKind::Atom:
        return static_cast<const PUAtomAbstractNode&>(node).value;
    case PUAbstractNodeKind::Property:
    {
        const auto& property = static_cast<const PUPropertyAbstractNode&>(node);
        std::string out = property.name + "=[";
        for (std::size_t i = 0; i < property.values.size(); ++i)
            out += (i > 0 ? " " : "") + describe(*property.values[i]);
        return out + "]";
    }
    case PUAbstractNodeKind::Object:
    {
        const auto& object = static_cast<const PUObjectAbstractNode&>(node);
        // The name follows "<" directly and each further value comes after a space, so "material<
        // glow>" means an empty name and one value, glow.
        std::string out = object.cls + "<" + object.name;
        for (const auto& value : object.values)
            out += " " + value->value;
        out += ">{";
        for (std::size_t i = 0; i < object.children.size(); ++i)
            out += (i > 0 ? " " : "") + describe(*object.children[i]);
        return out + "}";
    }
    }
    // A kind without a branch above shows up as "?" and so fails the string comparison.
    return "?";
}

// Converts in memory, without files or the cache by path. Parser output isn't captured here, so a
// diagnostic alone doesn't fail a case.
std::string compileText(const std::string& text)
{
    const PUTokenList tokens = tokenize(text);
    PUSyntaxNodeList syntax;
    PUScriptSyntaxParser::parse(syntax, tokens);
    const PUAbstractNodeList nodes = PUScriptCompiler::convert(syntax);
    std::string out;
    for (const auto& node : nodes)
        out += (out.empty() ? "" : " | ") + describe(*node);
    return out;
}

// Variables stay as written: after "set $c 5" the property is still "rate=[$c]". A colon header
// keeps the colon as a value, but the base names after it are gone. A block that is never closed
// becomes a property with the brace among its values, not an object. A word with nothing after it
// stays an atom.
TEST(PUScriptCompilerTest, ObjectsPropertiesAndAtomsFollowTheSourceOrder)
{
    struct Case
    {
        const char* text;
        const char* tree;
    } cases[] = {
        {"system fire\n{\n technique\n {\n }\n scale 2 2 2\n}", "system<fire>{technique<>{} scale=[2 2 2]}"},
        {"emitter Box spray { rate 10 }", "emitter<Box spray>{rate=[10]}"},
        {"set $c 5\nrate $c", "set=[$c 5] | rate=[$c]"},
        {"import * from x", "import=[* x]"},
        {"material \"glow\" { }", "material< glow>{}"},
        {"technique t1 : base { }", "technique<t1 :>{}"},
        {"a { } b", "a<>{} | b"},
        {"open {\n rate 1\n", "open=[{=[rate=[1]]]"},
        {"technique : a b\n{\n}", "technique< :>{}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compileText(c.text), c.tree) << c.text;
}

TEST(PUScriptCompilerTest, NodesKnowTheirFileLineAndParent)
{
    const PUTokenList tokens = tokenize("system s\n{\n  rate 10\n}\n");
    PUSyntaxNodeList syntax;
    PUScriptSyntaxParser::parse(syntax, tokens);
    const PUAbstractNodeList nodes = PUScriptCompiler::convert(syntax);
    ASSERT_EQ(nodes.size(), 1u);
    const auto* system = static_cast<const PUObjectAbstractNode*>(nodes[0].get());
    EXPECT_EQ(system->getFile(), "test.pu");
    EXPECT_EQ(system->line, 1u);
    EXPECT_EQ(system->parent, nullptr);
    ASSERT_EQ(system->children.size(), 1u);
    const auto* rate = static_cast<const PUPropertyAbstractNode*>(system->children[0].get());
    EXPECT_EQ(rate->line, 3u);
    EXPECT_EQ(rate->parent, system);
    EXPECT_EQ(rate->values[0]->parent, rate);

    const std::unique_ptr<PUAbstractNode> copy = system->clone();
    EXPECT_EQ(describe(*copy), describe(*system));
    const auto* copied = static_cast<const PUObjectAbstractNode*>(copy.get());
    // Checked separately because describe prints no parents: a copy whose children still pointed
    // at the original would pass the comparison above.
    EXPECT_EQ(copied->children[0]->parent, copied);
}

// Adds nothing of its own; it gives the cache tests their own suite on top of the inherited
// temporary folder.
class PUScriptCacheTest : public Particle3DTest
{
};

TEST_F(PUScriptCacheTest, EachPathIsCompiledOnceAndFilesWithoutNodesAreNotKept)
{
    folder.write("scripts/a.pu", "system a\n{\n}\n");
    folder.write("scripts/comments.pu", "// nothing\n/* at all */\n");
    PUScriptCompiler* compiler = PUScriptCompiler::getInstance();
    // An output of compile, true when the path was not answered from the cache. It is true for
    // files that yield nothing, too.
    bool first = false;
    const PUAbstractNodeList* once = compiler->compile(folder / "scripts/a.pu", first);
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(first);
    const PUAbstractNodeList* again = compiler->compile(folder / "scripts/a.pu", first);
    // Compares addresses, not contents: the second call must hand out the very same list.
    EXPECT_EQ(again, once);
    EXPECT_FALSE(first);
    // Another spelling of the same file is another entry.
    const PUAbstractNodeList* other = compiler->compile(folder / "scripts/./a.pu", first);
    EXPECT_NE(other, once);
    EXPECT_TRUE(first);

    EXPECT_EQ(compiler->compile(folder / "scripts/comments.pu", first), nullptr);
    EXPECT_TRUE(first);
    // A missing file gives the same answer as one holding only comments, so the caller can't tell
    // them apart by the result.
    EXPECT_EQ(compiler->compile(folder / "scripts/missing.pu", first), nullptr);
    EXPECT_TRUE(first);
    // Not kept: the file is read again once it holds something.
    folder.write("scripts/comments.pu", "system now\n{\n}\n");
    EXPECT_NE(compiler->compile(folder / "scripts/comments.pu", first), nullptr);
    EXPECT_TRUE(first);
}

TEST_F(PUScriptCacheTest, ImportsVariablesColonHeadersAndNestedTechniquesKeepTheirShapes)
{
    bool first = false;
    const PUAbstractNodeList* nodes = PUScriptCompiler::getInstance()->compile(
        std::string(VELMORA_FIXTURES_DIR) + "/scripts/forms.pu", first);
    // Ends the test here on failure, since the loop below dereferences the pointer.
    ASSERT_NE(nodes, nullptr);
    std::string out;
    for (const auto& node : *nodes)
        out += (out.empty() ? "" : " | ") + describe(*node);
    EXPECT_EQ(out, "import=[* base.pu] | set=[$speed 4] | system<forms>{technique<outer :>{"
                   "visual_particle_quota=[10] emitter<Point spray :>{velocity=[$speed]} "
                   "technique<inner>{technique<innermost>{visual_particle_quota=[2]}}}}");
    // Index 2 because the import and the set come first as top-level nodes of their own; the
    // import is kept as a property, not replaced by the file's contents.
    const auto* system = static_cast<const PUObjectAbstractNode*>((*nodes)[2].get());
    EXPECT_EQ(system->line, 4u);
    const auto* outer = static_cast<const PUObjectAbstractNode*>(system->children[0].get());
    EXPECT_EQ(outer->line, 6u);
    EXPECT_EQ(outer->parent, system);
}

// In these cases the file name and the folder holding it are dropped and the new name takes their
// place. A leading slash is kept, and when nothing remains in front the result is the bare name
// without a slash.
TEST(PUSiblingFolderTest, TheFolderBesideTheScriptsFolder)
{
    EXPECT_EQ(puSiblingFolder("a/b/scripts/x.pu", "materials"), "a/b/materials");
    EXPECT_EQ(puSiblingFolder("/r/scripts/x.pu", "materials"), "/r/materials");
    EXPECT_EQ(puSiblingFolder("scripts/x.pu", "materials"), "materials");
    EXPECT_EQ(puSiblingFolder("x.pu", "materials"), "materials");
}

} // namespace
} // namespace kiln::testing
