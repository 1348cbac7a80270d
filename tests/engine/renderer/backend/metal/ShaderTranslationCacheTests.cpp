/*
 * Exercises the on-disk cache of translated shader text, keyed by stage and source, and the shader
 * modules that read and fill it. Some tests call the cache directly and spoil the bytes of its
 * file; others build modules with and without a cache and compare their reflection as text. Two
 * kinds of bad entry are kept apart: bytes that break the entry's own framing or checksum, which
 * find() turns into a miss, and unusable text stored whole, which find() returns and the module
 * must reject. Building a module with a cache may write the entry, so the order of construction
 * and lookup matters.
 */
#include "engine/renderer/backend/metal/ShaderTranslationCache.h"

#include "engine/renderer/backend/Program.h"
#include "engine/renderer/backend/metal/ShaderModuleMTL.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kiln::backend
{
namespace
{

class ShaderTranslationCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a mutable
        // string; afterwards it holds the name of the folder that was made.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-shader-cache-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(_root); }

    static std::string read(const std::string& path)
    {
        // A file that is missing or empty gives an empty string, not an error, so callers that
        // need content must check for it.
        std::ostringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        return bytes.str();
    }
    static void write(const std::string& path, const std::string& bytes)
    {
        // The temporary stream is flushed and closed at the end of this statement, so a find()
        // that follows sees all the bytes.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Damaged entries and stages that do not compile are logged.
    ScopedLogCapture _log;
    // A folder for one test alone: gtest builds a new fixture for each test, so entries cannot
    // leak from one to the next.
    std::string _root;
};

// Has uniforms and attributes so that reflection has something to compare. Where a test calls only
// the cache, it is just a key and is never compiled, which is why it can also be stored as a
// FRAGMENT stage.
constexpr const char* kVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
uniform vec3 u_offset;
varying vec2 v_texCoord;
void main() { gl_Position = u_MVPMatrix * a_position + vec4(u_offset, 0.0); v_texCoord = a_texCoord; }
)";

TEST_F(ShaderTranslationCacheTest, AKeptTranslationIsFoundForItsOwnStageAndSourceOnly)
{
    // The trailing slash is dropped from folder(). The folder does not exist yet, so a successful
    // store also shows that the cache creates it.
    const ShaderTranslationCache cache(_root + "/shaders/");
    EXPECT_EQ(cache.folder(), _root + "/shaders");
    EXPECT_FALSE(cache.find(ShaderStage::VERTEX, kVertex));
    ASSERT_TRUE(cache.store(ShaderStage::VERTEX, kVertex, "translated"));
    EXPECT_EQ(cache.find(ShaderStage::VERTEX, kVertex), "translated");
    EXPECT_FALSE(cache.find(ShaderStage::FRAGMENT, kVertex));
    // The whole source counts towards the key: a single added space is already a miss.
    EXPECT_FALSE(cache.find(ShaderStage::VERTEX, std::string(kVertex) + " "));
    // A later translation of the same stage replaces the kept one, leaving no temporary behind.
    ASSERT_TRUE(cache.store(ShaderStage::VERTEX, kVertex, "again"));
    EXPECT_EQ(cache.find(ShaderStage::VERTEX, kVertex), "again");
    // The empty braces become the end iterator, so this counts the files in the folder: one entry
    // after two stores.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache.folder()), {}), 1);

    // Without a folder nothing is kept.
    const ShaderTranslationCache none;
    EXPECT_FALSE(none.store(ShaderStage::VERTEX, kVertex, "translated"));
    EXPECT_FALSE(none.find(ShaderStage::VERTEX, kVertex));
}

TEST_F(ShaderTranslationCacheTest, ADamagedEntryIsAMissAndTheNextTranslationMendsIt)
{
    const ShaderTranslationCache cache(_root);
    ASSERT_TRUE(cache.store(ShaderStage::FRAGMENT, kVertex, "translated text"));
    const std::string path = cache.pathFor(ShaderStage::FRAGMENT, kVertex);
    const std::string whole = read(path);
    // The first line ends at the first newline; the byte after it belongs to what identifies the
    // translator, and the "another translator" case changes it.
    const std::size_t identityAt = whole.find('\n') + 1;

    struct Damage
    {
        const char* what;
        std::function<void()> apply;
        // Compared for equality below, so false demands silence about this path and does not
        // merely allow a message.
        bool logged = true; // an entry of another translator or format is a plain miss
    };
    const Damage damages[] = {
        {"cut short", [&] { write(path, whole.substr(0, whole.size() - 1)); }},
        {"run on", [&] { write(path, whole + "x"); }},
        {"empty", [&] { write(path, ""); }, false},
        {"another translator",
         [&]
         {
             std::string other = whole;
             other[identityAt] ^= 1;
             write(path, other);
         },
         false},
        {"no length",
         [&]
         {
             std::string other = whole;
             // "translated text" is 15 bytes long, so its length stands as "15 " at the start of a
             // line. The +1 steps over the newline, and the two digits become a word that cannot
             // be read as a number.
             write(path, other.replace(other.rfind("\n15 ") + 1, 2, "fifteen"));
         }},
        {"a flipped bit in the translation",
         [&]
         {
             std::string flipped = whole;
             // The translation ends the entry, so the third byte from the end is the 'e' of
             // "text". Flipping bit 4 makes it 'a': the length still fits and only the checksum
             // can tell.
             flipped[flipped.size() - 3] ^= 4;
             write(path, flipped);
         }},
        {"another checksum",
         [&]
         {
             std::string other = whole;
             // Searching backwards from where the 15 bytes of translation start finds the newline
             // just before them; the character ahead of that newline is the last one of the
             // checksum.
             const std::size_t checksumEnd =
                 whole.rfind('\n', whole.size() - std::string("translated text").size());
             // Picks a digit that differs from the present one, so the checksum changes whatever
             // it was.
             other[checksumEnd - 1] = other[checksumEnd - 1] == '0' ? '1' : '0';
             write(path, other);
         }},
        {"a folder in its place",
         [&]
         {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
    };
    for (const Damage& damage : damages)
    {
        damage.apply();
        // Cleared after the damage is done, so that a message from an earlier case cannot satisfy
        // this one.
        _log.clear();
        EXPECT_FALSE(cache.find(ShaderStage::FRAGMENT, kVertex)) << damage.what;
        EXPECT_EQ(_log.contains("SHADER: \"" + path + "\" is"), damage.logged) << damage.what;
        // remove_all also takes away the folder of the last case, which would otherwise stand
        // where store() has to put its file.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(cache.store(ShaderStage::FRAGMENT, kVertex, "translated text")) << damage.what;
        EXPECT_EQ(cache.find(ShaderStage::FRAGMENT, kVertex), "translated text") << damage.what;
    }
}

// Everything a module answers about what its stage declares, as text to compare.
std::string reflectionOf(const ShaderModuleMTL& module)
{
    std::ostringstream out;
    std::vector<std::string> lines;
    for (const auto& [name, info] : module.getAllUniformInfo())
    {
        std::ostringstream line;
        line << name << ' ' << info.count << ' ' << info.location << ' ' << info.type << ' ' << info.isArray
             << ' ' << info.size << ' ' << info.bufferOffset << ' ' << info.isMatrix << ' '
             << info.needConvert;
        lines.push_back(line.str());
    }
    for (const auto& [name, info] : module.getAttributeInfo())
        lines.push_back("input " + name + ' ' + std::to_string(info.location));
    // Sorted so that the order in which the module's containers are walked cannot make two equal
    // reflections differ.
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        out << line << '\n';
    out << "block " << module.getUniformBufferSize() << " max " << module.getMaxLocation();
    // The lookups by enum are compared as well as the tables by name, since a module could fill
    // one correctly and not the other.
    for (Uniform uniform : {Uniform::MVP_MATRIX, Uniform::TEXTURE, Uniform::TEXTURE1, Uniform::TEXT_COLOR})
        out << ' ' << module.getUniformLocation(uniform);
    for (Attribute attribute :
         {Attribute::POSITION, Attribute::COLOR, Attribute::TEXCOORD, Attribute::NORMAL})
        out << ' ' << module.getAttributeLocation(attribute);
    return out.str();
}

TEST_F(ShaderTranslationCacheTest, EveryBuiltinStageReflectsFromItsKeptTranslationAsWhenTranslated)
{
    test::useRecordingDevice();
    const ShaderTranslationCache cache(_root);
    int stages = 0;
    for (std::uint32_t type = 0; type < ProgramType::BUILTIN_COUNT; ++type)
    {
        // A type without a program is skipped; the count at the end makes sure that not too many
        // are.
        const Program* program = Program::getBuiltinProgram(type);
        if (program == nullptr)
            continue;
        const std::pair<ShaderStage, std::string> sources[] = {
            {ShaderStage::VERTEX, program->getVertexShader()},
            {ShaderStage::FRAGMENT, "#define METAL\n" + program->getFragmentShader()},
        };
        for (const auto& [stage, source] : sources)
        {
            // The same stage is built three ways: without a cache, with a cache that may still be
            // empty, and from what that cache now holds. Programs with the same source share an
            // entry, in which case the second module is already a hit. No device is needed, as
            // only reflection is compared.
            const ShaderModuleMTL translated(nullptr, stage, source);
            const ShaderModuleMTL keeping(nullptr, stage, source, &cache);
            // Without this check a cache that kept nothing would go unnoticed: the last module
            // would translate the source again and still compare equal.
            ASSERT_TRUE(cache.find(stage, source)) << "program " << type;
            const ShaderModuleMTL kept(nullptr, stage, source, &cache);
            EXPECT_EQ(reflectionOf(keeping), reflectionOf(translated)) << "program " << type;
            EXPECT_EQ(reflectionOf(kept), reflectionOf(translated)) << "program " << type;
            ++stages;
        }
    }
    // Guards against a loop that passes because it found nothing to do. With two stages a program,
    // more than 40 means at least 21 programs.
    EXPECT_GT(stages, 40);
    test::releaseDevice();
}

TEST_F(ShaderTranslationCacheTest, AKeptTranslationIsTakenAsItIsUnlessItsBindingLinesAreMalformed)
{
    const ShaderTranslationCache cache(_root);
    // What is kept is compiled and reflected without translating the source again: here a source the
    // translator refuses.
    const std::string refused = "not a shader";
    // Written by hand in the form the module parses: a 4 by 4 float matrix takes 16 * 4 = 64
    // bytes, the declared block size, and the last number on the uniform line is its offset,
    // reported below as its location.
    ASSERT_TRUE(
        cache.store(ShaderStage::VERTEX, refused,
                    "#version 100\n#pragma metal entry vertex xlatMtlMain1\n"
                    "#pragma metal input a_position 0\n#pragma metal uniform u_MVPMatrix float 4 4 0 0\n"
                    "#pragma metal uniforms 64\n#line 1\nvoid main() {}\n"));
    const ShaderModuleMTL kept(nullptr, ShaderStage::VERTEX, refused, &cache);
    EXPECT_EQ(kept.getUniformLocation(Uniform::MVP_MATRIX), 0);
    EXPECT_EQ(kept.getAttributeLocation(Attribute::POSITION), 0);
    EXPECT_EQ(kept.getUniformBufferSize(), 64);
    // The counterpart without a cache: the source alone yields no uniform block, so the 64 above
    // can only come from the kept text.
    EXPECT_EQ(ShaderModuleMTL(nullptr, ShaderStage::VERTEX, refused).getUniformBufferSize(), 0);

    // Its offsets are taken as they are, up to the largest int.
    ASSERT_TRUE(cache.store(ShaderStage::VERTEX, refused,
                            "#version 100\n#pragma metal entry vertex xlatMtlMain1\n"
                            "#pragma metal uniform u_MVPMatrix float 4 4 0 2147483647\n"
                            "#pragma metal uniforms 2147483647\n#line 1\nvoid main() {}\n"));
    const ShaderModuleMTL far(nullptr, ShaderStage::VERTEX, refused, &cache);
    EXPECT_EQ(far.getUniformLocation(Uniform::MVP_MATRIX), 2147483647);
    // The maximum is the offset itself; adding the size of the matrix to it would overflow an int.
    EXPECT_EQ(far.getMaxLocation(), 2147483647);

    // Binding lines that do not parse, or that name the other stage, are translated again and replaced.
    for (const char* damaged : {"#pragma metal uniform u_MVPMatrix float\n",
                                "#version 100\n#pragma metal entry fragment xlatMtlMain2\n#line 1\n"})
    {
        // Stored through the cache, so length and checksum are right and the module itself has to
        // notice. The first text lacks the numbers of its uniform; the second parses but names a
        // fragment entry for a vertex stage. On the second pass this replaces the entry mended by
        // the first.
        ASSERT_TRUE(cache.store(ShaderStage::VERTEX, kVertex, damaged));
        const ShaderModuleMTL mended(nullptr, ShaderStage::VERTEX, kVertex, &cache);
        EXPECT_EQ(reflectionOf(mended), reflectionOf(ShaderModuleMTL(nullptr, ShaderStage::VERTEX, kVertex)));
        EXPECT_NE(cache.find(ShaderStage::VERTEX, kVertex), damaged);
    }
}

TEST_F(ShaderTranslationCacheTest, AStageWhoseEntryIsDamagedIsTranslatedAgainAndTheEntryWrittenAnew)
{
    const ShaderTranslationCache cache(_root);
    const ShaderModuleMTL first(nullptr, ShaderStage::VERTEX, kVertex, &cache);
    const std::string path = cache.pathFor(ShaderStage::VERTEX, kVertex);
    const std::string whole = read(path);
    ASSERT_FALSE(whole.empty());
    std::string flipped = whole;
    // Turns '}' (0x7D) into '|' (0x7C).
    flipped[flipped.rfind('}')] ^= 1; // the text no longer compiles; its length stays
    write(path, flipped);

    _log.clear();
    // Given a device, unlike the first module, so that there is a compiled function to ask for.
    const ShaderModuleMTL mended(platform::metal::createRecordingDevice(), ShaderStage::VERTEX, kVertex,
                                 &cache);
    EXPECT_NE(mended.getMTLFunction(), nullptr);
    EXPECT_EQ(reflectionOf(mended), reflectionOf(first));
    // Byte for byte the same file, so an entry must depend on nothing that varies between two
    // writes, such as the time.
    EXPECT_EQ(read(path), whole);
    EXPECT_TRUE(
        _log.contains("SHADER: \"" + path +
                      "\" is damaged (the translation does not match its checksum): translated again"))
        << ::testing::PrintToString(_log.lines());
}

// The entry of kVertex holds `damaged`, whole and with its checksum: the module built from it by `device`
// has its function all the same, from the source translated again once, and the entry holds that
// translation afterwards; the next module compiles what is kept.
void expectTranslatedAgainAndKept(const std::shared_ptr<platform::metal::Device>& device,
                                  const ShaderTranslationCache& cache, const std::string& damaged,
                                  ScopedLogCapture& log)
{
    // A folder of its own keeps the undamaged translation away from the entry under test.
    const ShaderTranslationCache reference(cache.folder() + "/reference");
    const ShaderModuleMTL translated(nullptr, ShaderStage::VERTEX, kVertex, &reference);
    const std::optional<std::string> fresh = reference.find(ShaderStage::VERTEX, kVertex);
    ASSERT_TRUE(fresh);
    // The functions that damage the text return it unchanged when they do not find their mark;
    // this stops such a case from passing as a repair. A failed ASSERT leaves this helper only,
    // and the calling test goes on.
    ASSERT_NE(damaged, *fresh);

    ASSERT_TRUE(cache.store(ShaderStage::VERTEX, kVertex, damaged));
    ASSERT_EQ(cache.find(ShaderStage::VERTEX, kVertex), damaged) << "a whole entry is a hit";
    log.clear();
    const ShaderModuleMTL mended(device, ShaderStage::VERTEX, kVertex, &cache);
    EXPECT_NE(mended.getMTLFunction(), nullptr);
    EXPECT_EQ(reflectionOf(mended), reflectionOf(translated));
    EXPECT_EQ(cache.find(ShaderStage::VERTEX, kVertex), fresh) << "the entry is replaced";
    // Said once, as a warning; the device may say why it refused the kept text.
    std::vector<std::string> said;
    // Collects the lines of the shader code at whatever level, and errors from anywhere. A line
    // that is not a warning gets a prefix, so it fails the starts_with below and shows its text;
    // other messages below error level are ignored.
    for (const LogEntry& entry : log.entries())
        if (entry.line.starts_with("SHADER: ") || entry.level == LogLevel::error)
            said.push_back(entry.level == LogLevel::warning ? entry.line : "not a warning: " + entry.line);
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_TRUE(said[0].starts_with("SHADER: a kept translation of a vertex stage does not compile ("))
        << said[0];
    EXPECT_TRUE(said[0].ends_with("): translated again")) << said[0];

    // A silent second build shows that the rewritten entry is a plain hit and not repaired each
    // time.
    log.clear();
    const ShaderModuleMTL next(device, ShaderStage::VERTEX, kVertex, &cache);
    EXPECT_NE(next.getMTLFunction(), nullptr);
    EXPECT_EQ(reflectionOf(next), reflectionOf(translated));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The translation kept with its entry function renamed, and with its last brace dropped.
std::string withoutEntry(std::string text)
{
    // The leading space counts among the 13 characters, and the new name is as long as the old.
    // Only the first match changes, so the declared entry and the rest of the text no longer
    // agree.
    const std::size_t at = text.find(" xlatMtlMain1");
    return at == std::string::npos ? text : text.replace(at, 13, " xlatMtlMainX");
}

std::string unbalanced(std::string text)
{
    // Unlike the flipped brace above, this text goes through store() and gets a checksum that
    // matches it, so only compiling it reveals the damage.
    const std::size_t at = text.rfind('}');
    return at == std::string::npos ? text : text.erase(at, 1);
}

TEST_F(ShaderTranslationCacheTest, AKeptTranslationWithoutItsEntryIsTranslatedAgainAndReplaced)
{
    // This cache serves only to obtain a genuine translation to damage; its folder is apart from
    // the one the helper is given.
    const ShaderTranslationCache reference(_root + "/first");
    const ShaderModuleMTL first(nullptr, ShaderStage::VERTEX, kVertex, &reference);
    const std::optional<std::string> kept = reference.find(ShaderStage::VERTEX, kVertex);
    ASSERT_TRUE(kept);
    expectTranslatedAgainAndKept(platform::metal::createRecordingDevice(), ShaderTranslationCache(_root),
                                 withoutEntry(*kept), _log);
}

TEST_F(ShaderTranslationCacheTest, AKeptTranslationThatDoesNotCompileIsTranslatedAgainAndReplaced)
{
    const ShaderTranslationCache reference(_root + "/first");
    const ShaderModuleMTL first(nullptr, ShaderStage::VERTEX, kVertex, &reference);
    const std::optional<std::string> kept = reference.find(ShaderStage::VERTEX, kVertex);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(test::useOpenGLDevice(16, 16)) << "no headless OpenGL context";
    // The modules must compile on the device just installed. Holding it here also keeps it alive
    // past releaseDevice(), which drops the layer.
    const std::shared_ptr<platform::metal::Device> device = DeviceMTL::getCAMetalLayer()->device();
    const ShaderTranslationCache cache(_root + "/opengl");
    // Both texts go through one cache, so the second is stored over the entry that the first round
    // repaired.
    for (const std::string& damaged : {unbalanced(*kept), withoutEntry(*kept)})
    {
        // Adds the damaged text to any failure reported inside the helper, which otherwise would
        // not tell the two rounds apart.
        SCOPED_TRACE(damaged);
        expectTranslatedAgainAndKept(device, cache, damaged, _log);
    }
    test::releaseDevice();
}

} // namespace
} // namespace kiln::backend
