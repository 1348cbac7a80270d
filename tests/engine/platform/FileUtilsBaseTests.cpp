// The platform-free half of the file layer, through a minimal POSIX platform.
#include "engine/platform/SAXParser.h"
#include "tests/engine/platform/FileUtilsFixture.h"

#include <sys/stat.h>

namespace
{
using kiln::FileUtils;
using kiln::testing::TempFolder;
using Strings = std::vector<std::string>;

// The smallest concrete FileUtils: both writable path getters return the stored value, so there is
// no platform folder to fall back on.
class PosixFileUtils : public FileUtils
{
public:
    std::string getWritablePath() const override { return getPlatformWritablePath(); }
    std::string getPlatformWritablePath() const override { return storedWritablePath(); }
    bool platformFileExists(std::string_view path) const override
    {
        struct stat info
        {
        };
        // stat needs a terminated string, which a string_view does not promise, hence the copy. It
        // follows links and succeeds for folders too, so a dangling link counts as missing.
        return ::stat(std::string(path).c_str(), &info) == 0;
    }
};

class FileUtilsBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(files.init()); }
    TempFolder root;
    // An instance of its own, not the singleton, so init() has to be called by SetUp before any
    // test uses it.
    PosixFileUtils files;
};

TEST_F(FileUtilsBaseTest, RelativeSearchPathsArePrefixedWithTheDefaultRoot)
{
    files.setDefaultResourceRootPath(root.path() + "/");
    files.setSearchPaths({"hd", "/abs/dir", root.path() + "/"}); // the root itself is not appended twice
    // Only "hd" is relative and gets the root in front; the absolute entries gain at most a
    // closing slash. The root is searched last when the list does not name it.
    EXPECT_EQ(files.getSearchPaths(), (Strings{root.path() + "/hd/", "/abs/dir/", root.path() + "/"}));
    files.setSearchPaths({"hd"});
    EXPECT_EQ(files.getSearchPaths(), (Strings{root.path() + "/hd/", root.path() + "/"}));

    const std::string inHd = root.write("hd/ui/a.png", "x");
    root.write("ui/a.png", "y");
    // Both folders hold ui/a.png, and the copy under hd wins because hd/ comes before the root.
    EXPECT_EQ(files.fullPathForFilename("ui/a.png"), inHd);
    EXPECT_EQ(files.fullPathForDirectory("ui"), root.path() + "/hd/ui/");
    EXPECT_TRUE(files.isDirectoryExist("ui"));
    EXPECT_EQ(files.fullPathForDirectory("nothing"), "");
}

TEST_F(FileUtilsBaseTest, PosixDirectoryFormsMakeAndRemoveTrees)
{
    const std::string deep = root / "p/q/r";
    EXPECT_TRUE(files.createDirectory(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(files.createDirectory(root / "s\\t/u")); // a backslash also ends a component
    // To POSIX a backslash is an ordinary character, so this looks for a folder whose name really
    // contains one.
    EXPECT_TRUE(std::filesystem::is_directory(root / "s\\t/u"));
    root.write("p/q/r/leaf", "x");
    EXPECT_TRUE(files.removeDirectory(root / "p"));
    EXPECT_FALSE(std::filesystem::exists(root / "p"));
    EXPECT_FALSE(files.removeDirectory(root / "p"));
    EXPECT_FALSE(files.removeDirectory(""));
}

// A buffer that cannot grow beyond a fixed size, as when memory runs out.
class CappedBuffer : public kiln::ResizableBuffer
{
public:
    explicit CappedBuffer(std::size_t cap) : _cap(cap) {}
    void resize(std::size_t size) override
    {
        // A refused resize changes nothing and reports nothing, so a caller learns of it only by
        // comparing size() with what it asked for.
        if (size <= _cap)
            _bytes.resize(size);
    }
    void* data() const override { return const_cast<char*>(_bytes.data()); }
    std::size_t size() const override { return _bytes.size(); }
    std::string _bytes;

private:
    std::size_t _cap;
};

TEST_F(FileUtilsBaseTest, AReadNeverRunsPastABufferThatCannotGrow)
{
    const std::string path = root.write("big.bin", std::string(1000, 'z'));
    CappedBuffer buffer(10);
    // The file needs 1000 bytes and the cap is 10, so the buffer stays at size 0. The read must
    // notice that and stop, or it would write past the storage.
    EXPECT_EQ(files.readFileInto(path, &buffer), FileUtils::ReadShort);
    EXPECT_EQ(buffer._bytes, "");
}

class Names : public kiln::SAXDelegator
{
public:
    // Collects element names in the order the parser reports them, with no separator: "map" then
    // "layer" gives "maplayer".
    std::string seen;
    void startElement(void*, const char* name, const char**) override { seen += name; }
    void endElement(void*, const char*) override {}
    void characters(void*, const char*, std::size_t) override {}
};

using SAXFileTest = kiln::testing::FileUtilsTest;

TEST_F(SAXFileTest, TheEventParserReadsFilesThroughTheSearchPaths)
{
    bundle.write("maps/level.tmx", "<map><layer/></map>");
    bundle.write("maps/empty.tmx", "");
    Names names;
    kiln::SAXParser parser;
    parser.setDelegator(&names);
    EXPECT_TRUE(parser.parse("maps/level.tmx", kiln::SAXParser::TrimSpaces));
    EXPECT_EQ(names.seen, "maplayer");
    EXPECT_FALSE(parser.parse("maps/empty.tmx"));
    EXPECT_FALSE(parser.parse("maps/missing.tmx"));
    // Neither the empty nor the missing file may produce an element event, so the text is the same
    // as after the first parse.
    EXPECT_EQ(names.seen, "maplayer");
}

} // namespace
