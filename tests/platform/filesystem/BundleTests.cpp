/*
 * Checks how the user folders and the resource root are chosen from an explicit setting, the
 * environment and a default, and how resource names become paths. Settings and environment
 * variables belong to the whole process, so the fixture clears both before a test and puts the
 * variables back afterwards. The files and user folders the tests make lie in a temporary folder
 * that is removed at the end.
 */
#include "platform/filesystem/Bundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = platform::filesystem;

class BundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // and holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bundle-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        for (const char* name : {"VELMORA_RESOURCE_ROOT", "VELMORA_WRITABLE_PATH", "XDG_DATA_HOME", "HOME",
                                 "VELMORA_CACHE_PATH", "XDG_CACHE_HOME"})
        {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // An empty optional records "was not set", which differs from "set to an empty
            // string".
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        fs::setResourceRoot("");
        fs::setDocumentsDirectory("");
        fs::setCachesDirectory("");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        fs::setResourceRoot("");
        fs::setDocumentsDirectory("");
        fs::setCachesDirectory("");
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The documents and the caches folders follow one rule, each with its own setting and variables.
TEST_F(BundleTest, UserFoldersComeFromTheSettingThenTheEnvironment)
{
    // For one user folder: its getter and setter, the XDG variable, the variable of its own, and
    // the path expected below the test folder when HOME alone decides.
    struct Folder
    {
        const char* name;
        std::string (*get)();
        void (*set)(std::string_view);
        const char* xdg;
        const char* own;
        const char* underHome;
    };
    const Folder folders[] = {
        {"documents", fs::documentsDirectory, fs::setDocumentsDirectory, "XDG_DATA_HOME",
         "VELMORA_WRITABLE_PATH", "/home/.local/share/velmora"},
        {"caches", fs::cachesDirectory, fs::setCachesDirectory, "XDG_CACHE_HOME", "VELMORA_CACHE_PATH",
         "/home/.cache/velmora"},
    };
    for (const Folder& f : folders)
    {
        SCOPED_TRACE(f.name);
        // Clears the variables of both folders, so that nothing set in the previous pass decides
        // this one.
        for (const Folder& other : folders)
        {
            unsetenv(other.xdg);
            unsetenv(other.own);
        }
        // The variables add up: each stays set while the next is tried. For caches the answers are
        // home/.cache/velmora, then xdg/velmora, then chosen, with no velmora added and the final
        // slash dropped.
        const std::pair<const char*, std::string> cases[] = {
            {"HOME", folder + "/home"},
            {f.xdg, folder + "/xdg"},
            {f.own, folder + "/chosen/"},
        };
        const std::string expected[] = {folder + f.underHome, folder + "/xdg/velmora", folder + "/chosen"};
        // Each later variable takes precedence over the ones before it.
        for (std::size_t i = 0; i < std::size(cases); ++i)
        {
            setenv(cases[i].first, cases[i].second.c_str(), 1);
            EXPECT_EQ(f.get(), expected[i]) << cases[i].first;
            // Nothing in the test creates these folders, so the getter must have done it.
            EXPECT_TRUE(std::filesystem::is_directory(expected[i])) << cases[i].first;
        }
        f.set(folder + "/set");
        EXPECT_EQ(f.get(), folder + "/set");
        setenv(f.xdg, "relative/dir", 1); // only an absolute XDG folder counts
        unsetenv(f.own);
        // An empty setting hands the choice back to the environment, where HOME is still set from
        // the first case.
        f.set("");
        EXPECT_EQ(f.get(), folder + f.underHome);
    }
    // Each is a folder of its own.
    EXPECT_NE(fs::documentsDirectory(), fs::cachesDirectory());
}

TEST_F(BundleTest, ResourcesAreFoundInsideTheBundleFolder)
{
    EXPECT_EQ(fs::resourceRoot(), std::filesystem::current_path().string() + "/Resources");
    // The root was already asked for once above, so this also shows that the variable is read
    // again on a later call.
    setenv("VELMORA_RESOURCE_ROOT", folder.c_str(), 1);
    EXPECT_EQ(fs::resourceRoot(), folder);
    std::filesystem::create_directories(folder + "/ui/icons");
    std::ofstream(folder + "/ui/icons/home.png") << "x";
    std::ofstream(folder + "/top.plist") << "x";

    EXPECT_EQ(fs::pathForResource("home.png", "", "ui/icons"), folder + "/ui/icons/home.png");
    EXPECT_EQ(fs::pathForResource("home", "png", "ui/icons/"), folder + "/ui/icons/home.png");
    EXPECT_EQ(fs::pathForResource("top.plist", "", ""), folder + "/top.plist");
    // A folder is found just as a file is.
    EXPECT_EQ(fs::pathForResource("ui/icons", "", ""), folder + "/ui/icons");
    EXPECT_EQ(fs::pathForResource("missing.png", "", "ui"), "");
    // An empty name finds nothing, rather than the folder itself.
    EXPECT_EQ(fs::pathForResource("", "", "ui"), "");

    bool isDirectory = false;
    EXPECT_TRUE(fs::fileExistsAtPath(folder + "/ui", &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(fs::fileExistsAtPath(folder + "/top.plist", &isDirectory));
    EXPECT_FALSE(isDirectory);
    // The explicit length keeps the NUL inside the string. Cut at the NUL it would name /tmp, so
    // the call must not treat the path as a plain C string.
    EXPECT_FALSE(fs::fileExistsAtPath(std::string("/tmp\0x", 6)));
}

} // namespace
