/*
 * Drives the FileUtils singleton on real folders: name lookup and its cache, whole-file reads,
 * replacing writes, links, leftover temporaries, folder trees and listings. Relative names are
 * looked up in the bundle folder, the writable path is the documents folder, and most write
 * targets are absolute paths in scratch. The order of calls matters in the lookup tests, because a
 * resolved name stays cached until clearPathCaches. Several write tests compare the folder's
 * entries as well as the content, since a temporary left beside the target is a failure too.
 */
#include "tests/engine/platform/FileUtilsFixture.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using kiln::Data;
using kiln::FileUtils;
using kiln::testing::FileUtilsTest;
using kiln::testing::TempFolder;
using Strings = std::vector<std::string>;

// Directory iteration has no defined order, so lists taken from a folder are sorted before they
// are compared.
Strings sorted(Strings values)
{
    std::sort(values.begin(), values.end());
    return values;
}

TEST_F(FileUtilsTest, SearchPathsResolveInOrderThroughTheCache)
{
    const std::string inTwoX = bundle.write("2x/a.png", "2x");
    files->addSearchPath("2x");
    EXPECT_EQ(files->fullPathForFilename("a.png"), inTwoX);

    // A copy created at the root later is not seen while the cache holds the name.
    const std::string atRoot = bundle.write("a.png", "root");
    EXPECT_EQ(files->fullPathForFilename("a.png"), inTwoX);
    EXPECT_EQ(files->getStringFromFile("a.png"), "2x");
    files->clearPathCaches();
    // Adding "2x" put it behind the bundle root, so a fresh lookup tries the root first and finds
    // the newer copy. Until the clear, the cached answer hid that.
    EXPECT_EQ(files->fullPathForFilename("a.png"), atRoot);

    // Misses are not cached: a file created later is found at once.
    EXPECT_EQ(files->fullPathForFilename("ui/later.ksb"), "");
    const std::string later = bundle.write("ui/later.ksb", "x");
    EXPECT_EQ(files->fullPathForFilename("ui/later.ksb"), later);

    EXPECT_EQ(files->fullPathForFilename(""), "");
    EXPECT_EQ(files->fullPathForFilename("/a/b.png"), "/a/b.png"); // absolute: unchanged, found or not
}

TEST_F(FileUtilsTest, SearchPathListsKeepTheGivenAndResolvedForms)
{
    files->setSearchPaths({"a", "b/"});
    // The resolved list ends each entry with a slash and gains the empty entry, which stands for
    // the bundle root, while the original list keeps the text as given.
    EXPECT_EQ(files->getSearchPaths(), (Strings{"a/", "b/", ""}));
    EXPECT_EQ(files->getOriginalSearchPaths(), (Strings{"a", "b/"}));

    files->setSearchPaths({"", "/abs/dir"});
    EXPECT_EQ(files->getSearchPaths(), (Strings{"", "/abs/dir/"})); // the root was given: not appended again

    const std::string cached = bundle.write("c.txt", "c");
    files->setSearchPaths({});
    // Even an empty list leaves the root to search, so the name resolves, and the cache now holds
    // it for the check at the end.
    EXPECT_EQ(files->fullPathForFilename("c.txt"), cached);
    files->addSearchPath("x", true);
    // The second argument puts the new path in front of the others instead of behind them.
    EXPECT_EQ(files->getSearchPaths(), (Strings{"x/", ""}));
    EXPECT_EQ(files->getOriginalSearchPaths(), (Strings{"x"}));
    bundle.write("x/c.txt", "x");
    // A fresh lookup would give x/c.txt, since x/ is now searched first.
    EXPECT_EQ(files->fullPathForFilename("c.txt"), cached); // adding a path keeps the cache
}

TEST_F(FileUtilsTest, AbsoluteSearchPathsFindFilesOutsideTheBundle)
{
    const std::string saved = documents.write("Save", "<plist/>");
    // The documents folder lies outside the bundle, so this works only because an absolute search
    // path is used as it is, without the bundle root in front.
    files->addSearchPath(files->getWritablePath(), true);
    EXPECT_EQ(files->fullPathForFilename("Save"), saved);
    EXPECT_TRUE(files->isFileExist("Save"));
}

TEST_F(FileUtilsTest, PathTextHelpers)
{
    // The name replaces everything after the last slash of the second path. With no slash there,
    // the name comes back alone.
    EXPECT_EQ(files->resolveRelativeTo("b.png", "ui/main.ksb"), "ui/b.png");
    EXPECT_EQ(files->resolveRelativeTo("b.png", "main.ksb"), "b.png");
    // The extension is the lower-cased text from the last dot of the whole path, even when that
    // dot belongs to a folder: "a.b/c" gives ".b/c".
    const std::pair<const char*, const char*> extensions[] = {
        {"Icons/Home.PNG", ".png"}, {"README", ""}, {"a.b/c", ".b/c"}, {"archive.tar.GZ", ".gz"}};
    for (const auto& [path, extension] : extensions)
        EXPECT_EQ(files->getFileExtension(path), extension) << path;
    EXPECT_TRUE(files->isAbsolutePath("/x"));
    EXPECT_FALSE(files->isAbsolutePath("x/y"));
    EXPECT_FALSE(files->isAbsolutePath(""));
}

TEST_F(FileUtilsTest, WholeFileReadsReportTheirStatus)
{
    // The length is passed explicitly because the bytes include a zero, where a plain C string
    // would end after "a". Reads must return all four bytes.
    const std::string binary("a\0b\xff", 4);
    bundle.write("bin.dat", binary);
    std::string text;
    kiln::ResizableBufferAdapter<std::string> buffer(&text);
    EXPECT_EQ(files->readFileInto("bin.dat", &buffer), FileUtils::ReadOk);
    EXPECT_EQ(text, binary);
    EXPECT_EQ(files->readFileInto("", &buffer), FileUtils::ReadEmptyName);
    EXPECT_EQ(files->readFileInto("nowhere.dat", &buffer), FileUtils::ReadOpenFailed);

    const Data data = files->getDataFromFile("bin.dat");
    ASSERT_EQ(data.getSize(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), 4), binary);
    EXPECT_TRUE(files->getDataFromFile("nowhere.dat").isNull());
    // The string form gives "" for a missing file as well as for an empty one; the status from
    // readFileInto tells them apart.
    EXPECT_EQ(files->getStringFromFile("nowhere.dat"), "");

    bundle.write("empty.txt", "");
    // An empty file is a successful read that leaves the buffer empty, not a short read or a
    // failed open.
    EXPECT_EQ(files->readFileInto("empty.txt", &buffer), FileUtils::ReadOk);
    EXPECT_EQ(text, "");
}

TEST_F(FileUtilsTest, ExistenceChecksFollowTheCache)
{
    const std::string path = bundle.write("gone.png", "x");
    bundle.write("folder/inside.txt", "x");
    EXPECT_TRUE(files->isFileExist("gone.png"));
    std::filesystem::remove(path);
    EXPECT_TRUE(files->isFileExist("gone.png")); // resolved once, still cached
    files->clearPathCaches();
    EXPECT_FALSE(files->isFileExist("gone.png"));
    EXPECT_FALSE(files->isFileExist(""));
    // The path is absolute, so it is checked on disk and not through the cached name.
    EXPECT_FALSE(files->isFileExist(path));

    EXPECT_TRUE(files->isDirectoryExist("folder"));
    EXPECT_TRUE(files->isDirectoryExist(bundle.path()));
    EXPECT_FALSE(files->isDirectoryExist("folder/inside.txt"));
    EXPECT_FALSE(files->isDirectoryExist("missing"));
    // The folder comes back without a closing slash here, while the lookup in FileUtilsBaseTest
    // gives one.
    EXPECT_EQ(files->fullPathForDirectory("folder"), bundle / "folder");
}

TEST_F(FileUtilsTest, WritablePathIsTheDocumentsFolderUnlessSet)
{
    EXPECT_EQ(files->getWritablePath(), documents.path() + "/");
    files->setWritablePath("/var/elsewhere");
    EXPECT_EQ(files->getWritablePath(), "/var/elsewhere"); // stored unchanged
    // An empty value takes back the override, so the documents folder is used again.
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), documents.path() + "/");

    // A missing documents folder is made on first use.
    const std::string nested = scratch / "deep/velmora";
    platform::filesystem::setDocumentsDirectory(nested);
    EXPECT_EQ(files->getWritablePath(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
}

TEST_F(FileUtilsTest, WritesReplaceTheTargetWholeOrNotAtAll)
{
    const std::string path = scratch.write("Save", "an older and longer content");
    EXPECT_TRUE(files->writeStringToFile("new", path));
    // The new text is shorter than the old one, so bytes left over from an overwrite in place
    // would show up here.
    EXPECT_EQ(TempFolder::read(path), "new");

    Data data;
    data.resize(3);
    // The zero in the middle shows that the length comes from the Data object and not from a
    // terminator.
    std::memcpy(data.getBytes(), "\x01\x00\x02", 3);
    EXPECT_TRUE(files->writeDataToFile(data, path));
    EXPECT_EQ(TempFolder::read(path), std::string("\x01\x00\x02", 3));
    // A null Data is not an error: it produces a file of zero bytes.
    EXPECT_TRUE(files->writeDataToFile(Data(), scratch / "empty"));
    EXPECT_EQ(std::filesystem::file_size(scratch / "empty"), 0u);

    // Failures are reported and leave nothing behind: a missing folder, a folder in the way, no name.
    kiln::ScopedLogCapture log;
    EXPECT_FALSE(files->writeStringToFile("x", scratch / "missing/Save"));
    // The / operator binds tighter than +, so the folder and name are joined first and the message
    // is built around the result.
    EXPECT_TRUE(
        log.contains("FILE: cannot write " + scratch / "missing/Save" + ": No such file or directory"));
    std::filesystem::create_directory(scratch / "folder");
    EXPECT_FALSE(files->writeStringToFile("x", scratch / "folder"));
    EXPECT_TRUE(log.contains("FILE: cannot write " + scratch / "folder" + ": a folder is in the way"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "folder"));
    EXPECT_FALSE(files->writeStringToFile("x", ""));
    EXPECT_FALSE(files->writeStringToFile("x", scratch.path() + "/"));
    // One line for each failed write: the missing folder, the folder in the way, the empty name
    // and the path that ends in a slash.
    EXPECT_EQ(log.lines().size(), 4u);

    Strings left;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(sorted(left), (Strings{"Save", "empty", "folder"}));
    EXPECT_EQ(TempFolder::read(path), std::string("\x01\x00\x02", 3)); // untouched by the failures
}

mode_t modeOf(const std::string& path)
{
    struct stat info
    {
    };
    // The mask 07777 keeps the set-id and sticky bits next to the permissions, so an unexpected
    // one would fail the comparison. A failed stat gives 0, which matches none of the modes
    // expected below.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The iterator skips only the dot and dot-dot entries, so a hidden leftover would be listed too.
Strings entriesOf(const std::string& folder)
{
    Strings names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return sorted(names);
}

TEST_F(FileUtilsTest, WrittenFilesAreNeverExecutable)
{
    // The mask belongs to the whole process. The results are kept in variables and asserted only
    // after it is restored, so a failed write cannot leave it changed for later tests.
    const mode_t mask = ::umask(022);
    const std::string fresh = scratch / "fresh";
    const bool written = files->writeStringToFile("a", fresh);
    const std::string shared = scratch.write("shared", "old");
    ::chmod(shared.c_str(), 0644);
    const bool sharedWritten = files->writeStringToFile("b", shared);
    // A file an earlier version created with an execute bit loses it and keeps its other bits.
    const std::string old = scratch.write("old", "old");
    ::chmod(old.c_str(), 0750);
    const bool oldWritten = files->writeStringToFile("c", old);
    ::umask(mask);
    ASSERT_TRUE(written && sharedWritten && oldWritten);
    EXPECT_EQ(modeOf(fresh), 0600u);
    // An existing file keeps its own mode; the owner-only 0600 applies to files the write creates.
    EXPECT_EQ(modeOf(shared), 0644u);
    // Clearing the three execute bits of 0750 leaves 0640.
    EXPECT_EQ(modeOf(old), 0640u);
    EXPECT_EQ(TempFolder::read(old), "c");
}

TEST_F(FileUtilsTest, WritesThroughALinkReplaceItsTargetAndKeepTheLink)
{
    namespace fs = std::filesystem;
    const std::string real = scratch.write("elsewhere/Save", "old bytes");
    const std::string link = documents / "Save";
    fs::create_symlink(real, link);
    ASSERT_TRUE(files->writeStringToFile("new bytes", link));
    // Renaming a temporary over the link's own path would have turned it into a regular file and
    // left the real one with its old bytes.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_EQ(TempFolder::read(real), "new bytes");
    EXPECT_EQ(entriesOf(scratch / "elsewhere"), Strings{"Save"}); // the temporary was beside the target
    EXPECT_EQ(entriesOf(documents.path()), Strings{"Save"});

    // A relative link is taken from the link's folder; a chain ends at a file that does not exist yet.
    scratch.write("sub/keep", "");
    fs::create_symlink("sub/second", scratch / "first");
    fs::create_symlink("third", scratch / "sub/second");
    // The first link leads to sub/second, whose text "third" is taken from sub, so the bytes must
    // arrive in sub/third.
    ASSERT_TRUE(files->writeStringToFile("chained", scratch / "first"));
    EXPECT_TRUE(fs::is_symlink(scratch / "first"));
    EXPECT_TRUE(fs::is_symlink(scratch / "sub/second"));
    EXPECT_EQ(TempFolder::read(scratch / "sub/third"), "chained");

    // A loop and a link into a missing folder fail and say why.
    kiln::ScopedLogCapture log;
    fs::create_symlink("loop-b", scratch / "loop-a");
    fs::create_symlink("loop-a", scratch / "loop-b");
    EXPECT_FALSE(files->writeStringToFile("x", scratch / "loop-a"));
    EXPECT_TRUE(
        log.contains("FILE: cannot write " + scratch / "loop-a" + ": Too many levels of symbolic links"));
    fs::create_symlink(scratch / "nowhere/Save", scratch / "dangling");
    EXPECT_FALSE(files->writeStringToFile("x", scratch / "dangling"));
    // The message names the place the link leads to, not the link itself, whereas the loop above
    // is reported under the name that was passed in.
    EXPECT_TRUE(
        log.contains("FILE: cannot write " + scratch / "nowhere/Save" + ": No such file or directory"));
    EXPECT_TRUE(fs::is_symlink(scratch / "dangling"));
}

TEST_F(FileUtilsTest, StaleTemporariesOfATargetGoAtItsNextWrite)
{
    // A process id that is surely not running: a child that has already been reaped.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The wait above matters: until it is reaped, an ended child remains in the process table and
    // its id still looks like that of a running process.
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(::getpid());

    scratch.write("Save", "old");
    scratch.write("Save.tmp." + dead + ".3", std::string(100, 'k'));     // killed writer
    scratch.write("Save.tmp." + self + ".999999", std::string(20, 'k')); // an earlier process with our id
    // Process 1 is running and is not this one, so its temporary may still be in use and must
    // stay.
    scratch.write("Save.tmp.1.0", "");                                   // a running process's
    scratch.write("Save.tmp.x.1", "");                                   // not a temporary's name
    scratch.write("Other.tmp." + dead + ".1", "");                       // another file's
    // The name fits a stale temporary, but it is a folder, and the cleanup removes only files.
    std::filesystem::create_directory(scratch / ("Save.tmp." + dead + ".4"));

    kiln::ScopedLogCapture log;
    ASSERT_TRUE(files->writeStringToFile("new", scratch / "Save"));
    // Two files qualify, the 100 bytes of the ended writer and the 20 bytes under our own id,
    // which gives the 120 reported.
    EXPECT_EQ(log.lines(),
              Strings{"FILE: removed 2 stale temporaries of " + scratch / "Save" + " (120 bytes)"});
    EXPECT_EQ(entriesOf(scratch.path()), sorted({"Other.tmp." + dead + ".1", "Save",
                                                 "Save.tmp." + dead + ".4", "Save.tmp.1.0", "Save.tmp.x.1"}));
    EXPECT_EQ(TempFolder::read(scratch / "Save"), "new");
}

// Run in a child process: the file-size limit makes the write fail after 10 bytes.
[[noreturn]] void writeBeyondTheSizeLimit(const FileUtils* files, const std::string& folder,
                                          const std::string& path)
{
    // By default this signal ends the process. When it is ignored, a write past the limit returns
    // an error instead, and that is the path being tested.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // An unprivileged process cannot raise a hard limit again once it is lowered, which is why
    // this belongs in a process that ends right after.
    limit.rlim_cur = limit.rlim_max = 10;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool written = files->writeStringToFile(std::string(100, 'x'), path);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++entries;
    // Exits with 0 only if the write reported failure, the old content is intact and the folder
    // holds a single entry. A temporary left behind would make the count 2.
    std::exit(!written && TempFolder::read(path) == "old content" && entries == 1 ? 0 : 1);
}

TEST_F(FileUtilsTest, AWriteThatRunsOutOfSpaceFailsAndKeepsTheOldFile)
{
    const std::string path = scratch.write("Save", "old content");
    // The limit and the ignored signal stay in the child, so the tests that follow can still write
    // files of any size.
    EXPECT_EXIT(writeBeyondTheSizeLimit(files, scratch.path(), path), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(TempFolder::read(path), "old content");
}

TEST_F(FileUtilsTest, DirectoriesAreMadeAndRemovedAsTrees)
{
    const std::string deep = scratch / "a/b/c";
    EXPECT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(files->createDirectory(deep)); // already there
    // Doubled and closing slashes must not count as empty components; the result is plain x/y.
    EXPECT_TRUE(files->createDirectory(scratch / "x//y/"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "x/y"));

    scratch.write("file", "x");
    // A regular file stands where a parent folder is needed, so the call fails instead of
    // replacing it.
    EXPECT_FALSE(files->createDirectory(scratch / "file/sub"));

    scratch.write("a/b/c/leaf.txt", "x");
    scratch.write("a/top.txt", "x");
    EXPECT_TRUE(files->removeDirectory(scratch / "a"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "a"));
    EXPECT_FALSE(files->removeDirectory(scratch / "a"));
    EXPECT_FALSE(files->removeDirectory(""));
}

TEST_F(FileUtilsTest, FilesAreRemovedRenamedAndMeasured)
{
    scratch.write("a/x.txt", "12345");
    EXPECT_TRUE(files->renameFile(scratch / "a/", "x.txt", "y.txt"));
    EXPECT_TRUE(std::filesystem::exists(scratch / "a/y.txt"));
    scratch.write("ax.txt", "1");
    // Folder and names are joined as plain text, so "a" and "x.txt" address ax.txt beside the
    // folder, not x.txt inside it.
    EXPECT_TRUE(files->renameFile(scratch / "a", "x.txt", "z.txt")); // no separator is added
    EXPECT_TRUE(std::filesystem::exists(scratch / "az.txt"));
    EXPECT_TRUE(files->renameFile(scratch / "a/y.txt", scratch / "moved.txt"));
    // The source was already moved by the call before, so there is nothing left to rename.
    EXPECT_FALSE(files->renameFile(scratch / "a/y.txt", scratch / "again.txt"));

    EXPECT_EQ(files->getFileSize(scratch / "moved.txt"), 5);
    // An absolute path that is missing gives -1, but a relative name that the search paths cannot
    // resolve gives 0, the same as an empty file.
    EXPECT_EQ(files->getFileSize(scratch / "nothing"), -1);
    EXPECT_EQ(files->getFileSize("not/in/bundle.png"), 0);
    bundle.write("sized.bin", "123");
    EXPECT_EQ(files->getFileSize("sized.bin"), 3);

    EXPECT_TRUE(files->removeFile(scratch / "moved.txt"));
    EXPECT_FALSE(files->removeFile(scratch / "moved.txt"));
    EXPECT_FALSE(files->removeFile(""));
}

TEST_F(FileUtilsTest, ListingGivesFilesAndFoldersDepthFirst)
{
    scratch.write("x.png", "x");
    scratch.write("sub/inner.txt", "x");
    scratch.write("sub/deeper/leaf.txt", "x");
    std::filesystem::create_directory_symlink(scratch / "sub", scratch / "link");
    std::filesystem::create_symlink(scratch / "nothing", scratch / "dangling");

    const std::string base = scratch.path() + "/";
    EXPECT_EQ(sorted(files->listFiles(scratch.path())),
              (Strings{base + "link/", base + "sub/", base + "x.png"}));
    EXPECT_EQ(sorted(files->listFiles(scratch.path() + "//")), sorted(files->listFiles(scratch.path())));
    EXPECT_TRUE(files->listFiles(scratch / "x.png").empty());
    EXPECT_TRUE(files->listFiles(scratch / "missing").empty());

    Strings all = {"kept"};
    // Results are appended, so the entry already in the list has to stay at the front.
    files->listFilesRecursively(scratch.path(), &all);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "kept");
    const Strings expected = {"kept",
                              base + "link/",
                              base + "sub/",
                              base + "sub/deeper/",
                              base + "sub/deeper/leaf.txt",
                              base + "sub/inner.txt",
                              base + "x.png"};
    EXPECT_EQ(sorted(all), sorted(expected)); // the link is listed but not entered
    // An entry that is absent gives the list's size. The content check above has already shown
    // that the entries asked for are present.
    auto at = [&](const std::string& entry)
    { return std::find(all.begin(), all.end(), entry) - all.begin(); };
    // The order among siblings is left open; what is fixed is that a folder comes before its own
    // contents.
    EXPECT_LT(at(base + "sub/"), at(base + "sub/inner.txt"));
    EXPECT_LT(at(base + "sub/deeper/"), at(base + "sub/deeper/leaf.txt"));

    // Relative folders resolve through the search paths.
    bundle.write("levels/one.plist", "x");
    EXPECT_EQ(files->listFiles("levels"), (Strings{bundle.path() + "/levels/one.plist"}));
}

TEST_F(FileUtilsTest, StreamsOpenOrComeBackNull)
{
    EXPECT_EQ(files->openFileStream(scratch / "missing", kiln::FileStream::Mode::READ), nullptr);
    auto stream = files->openFileStream(scratch / "new", kiln::FileStream::Mode::WRITE);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->write("abc", 3), 3);
    // Destroying the stream closes the file, so this has to happen before the content is read
    // back.
    stream.reset();
    EXPECT_EQ(TempFolder::read(scratch / "new"), "abc");
}

TEST_F(FileUtilsTest, TheSingletonIsRecreatedAfterDestruction)
{
    files->addSearchPath("extra");
    FileUtils::destroyInstance();
    FileUtils* fresh = FileUtils::getInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getSearchPaths(), (Strings{""}));
    // Destroying the singleton left the fixture's pointer dangling, so it is set to the new
    // instance.
    files = fresh;
}

} // namespace
