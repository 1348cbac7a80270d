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
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bundle-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        for (const char* name : {"VELMORA_RESOURCE_ROOT", "VELMORA_WRITABLE_PATH", "XDG_DATA_HOME", "HOME",
                                 "VELMORA_CACHE_PATH", "XDG_CACHE_HOME"})
        {
            const char* value = std::getenv(name);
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

TEST_F(BundleTest, WritableFolderComesFromTheSettingThenTheEnvironment)
{
    struct Case
    {
        const char* variable;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"HOME", folder + "/home", folder + "/home/.local/share/velmora"},
        {"XDG_DATA_HOME", folder + "/data", folder + "/data/velmora"},
        {"VELMORA_WRITABLE_PATH", folder + "/chosen/", folder + "/chosen"},
    };
    // Each later variable takes precedence over the ones before it.
    for (const Case& c : cases)
    {
        setenv(c.variable, c.value.c_str(), 1);
        EXPECT_EQ(fs::documentsDirectory(), c.expected) << c.variable;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.variable;
    }
    fs::setDocumentsDirectory(folder + "/set");
    EXPECT_EQ(fs::documentsDirectory(), folder + "/set");
    setenv("XDG_DATA_HOME", "relative/data", 1); // only an absolute XDG_DATA_HOME counts
    unsetenv("VELMORA_WRITABLE_PATH");
    fs::setDocumentsDirectory("");
    EXPECT_EQ(fs::documentsDirectory(), folder + "/home/.local/share/velmora");
}

TEST_F(BundleTest, CachesFolderComesFromTheSettingThenTheEnvironment)
{
    struct Case
    {
        const char* variable;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"HOME", folder + "/home", folder + "/home/.cache/velmora"},
        {"XDG_CACHE_HOME", folder + "/cache", folder + "/cache/velmora"},
        {"VELMORA_CACHE_PATH", folder + "/chosen/", folder + "/chosen"},
    };
    for (const Case& c : cases)
    {
        setenv(c.variable, c.value.c_str(), 1);
        EXPECT_EQ(fs::cachesDirectory(), c.expected) << c.variable;
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.variable;
    }
    fs::setCachesDirectory(folder + "/set");
    EXPECT_EQ(fs::cachesDirectory(), folder + "/set");
    // The documents are a folder of their own.
    EXPECT_EQ(fs::documentsDirectory(), folder + "/home/.local/share/velmora");
}

TEST_F(BundleTest, ResourcesAreFoundInsideTheBundleFolder)
{
    EXPECT_EQ(fs::resourceRoot(), std::filesystem::current_path().string() + "/Resources");
    setenv("VELMORA_RESOURCE_ROOT", folder.c_str(), 1);
    EXPECT_EQ(fs::resourceRoot(), folder);
    std::filesystem::create_directories(folder + "/ui/icons");
    std::ofstream(folder + "/ui/icons/home.png") << "x";
    std::ofstream(folder + "/top.plist") << "x";

    EXPECT_EQ(fs::pathForResource("home.png", "", "ui/icons"), folder + "/ui/icons/home.png");
    EXPECT_EQ(fs::pathForResource("home", "png", "ui/icons/"), folder + "/ui/icons/home.png");
    EXPECT_EQ(fs::pathForResource("top.plist", "", ""), folder + "/top.plist");
    EXPECT_EQ(fs::pathForResource("ui/icons", "", ""), folder + "/ui/icons");
    EXPECT_EQ(fs::pathForResource("missing.png", "", "ui"), "");
    EXPECT_EQ(fs::pathForResource("", "", "ui"), "");

    bool isDirectory = false;
    EXPECT_TRUE(fs::fileExistsAtPath(folder + "/ui", &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(fs::fileExistsAtPath(folder + "/top.plist", &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_FALSE(fs::fileExistsAtPath(std::string("/tmp\0x", 6)));
}

} // namespace
