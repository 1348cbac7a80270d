#include <gtest/gtest.h>

#include <string>

#include "engine/platform/DataPath.h"

namespace kiln
{
namespace
{

struct JoinCase
{
    const char* folder;
    const char* name;
    const char* joined; // "" for a refusal
};

TEST(DataPathTest, JoinsNamesToTheFolderAndRefusesEscapes)
{
    const JoinCase cases[] = {
        {"anim/", "hero.png", "anim/hero.png"},
        {"", "hero.png", "hero.png"},
        {"anim/", "sheets/./hero.plist", "anim/sheets/hero.plist"},
        {"anim/", "../shared/hero.png", "shared/hero.png"},
        {"anim/deep/", "../../hero.png", "hero.png"},
        {"/data/anim/", "a/../hero.png", "/data/anim/hero.png"},
        {"../outside/", "hero.png", "../outside/hero.png"},
        // Out of the resource root, out of an absolute folder, absolute names, nothing left.
        {"anim/", "../../secret.png", ""},
        {"", "../hero.png", ""},
        {"/data/anim/", "../hero.png", ""},
        {"../outside/", "../hero.png", ""},
        {"anim/", "/etc/passwd", ""},
        {"anim/", "\\windows\\file", ""},
        {"anim/", "", ""},
        {"anim/", "sub/..", ""},
        {"anim/", "sub/", ""},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(joinDataPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(DataPathTest, FolderOfKeepsTheLastSlash)
{
    EXPECT_EQ(folderOf("anim/hero.xml"), "anim/");
    EXPECT_EQ(folderOf("/a/b/c.json"), "/a/b/");
    EXPECT_EQ(folderOf("hero.xml"), "");
}

} // namespace
} // namespace kiln
