/*
 * Builds settings contexts from the fixture resources, from a folder that has no tower file and
 * from no arguments, and checks the tables each one ends up holding. A scoped helper redirects the
 * shared file utilities, so it has to be constructed before the context whose build reads files.
 * The expected sizes follow the fixture files and the built-in tables, so a change to that data
 * means new numbers here.
 */
#include "engine/platform/FileUtils.h"
#include "game/Settings/SettingsContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora
{
namespace
{

// Points the file layer at a resource folder for one test.
class ResourceFolder
{
public:
    // The folder alone: also the default root, which is always searched (the build's bundle is there).
    explicit ResourceFolder(const std::string& folder)
        : files_(kiln::FileUtils::getInstance()), saved_(files_->getOriginalSearchPaths()),
          savedRoot_(files_->getDefaultResourceRootPath())
    {
        files_->setDefaultResourceRootPath(folder);
        files_->setSearchPaths({folder});
    }
    // Runs also when a fatal assertion returns early or a build throws. The file utilities are
    // shared by the whole process, so a folder left in place would leak into later tests.
    ~ResourceFolder()
    {
        files_->setDefaultResourceRootPath(savedRoot_);
        files_->setSearchPaths(saved_);
    }

private:
    // Has to stay the first member: members are initialised in declaration order, and the two
    // below are read through this pointer.
    kiln::FileUtils* files_;
    std::vector<std::string> saved_;
    std::string savedRoot_;
};

const std::string kResources = std::string(VELMORA_FIXTURES_DIR) + "/resources/";

TEST(SettingsContext, BuildsEveryTableFromTheResourceFolder)
{
    const ResourceFolder folder(kResources);
    const SettingsContext context(Settings::kBuiltIn);
    // Fatal on purpose, because the checks below dereference these pointers.
    ASSERT_TRUE(context.achievements && context.businesses && context.towers && context.balance &&
                context.library && context.events && context.wishes && context.store);
    EXPECT_EQ(context.achievements->GetCount(), 0);
    EXPECT_EQ(context.businesses->size(), 25U);
    ASSERT_EQ(context.towers->size(), 62U);
    EXPECT_EQ(context.towers->GetTowers()[0].Levels.size(), 6U);
    EXPECT_EQ(context.balance->Jobs.size(), 62U);
    EXPECT_EQ(context.events->GetCount(), 0);
    EXPECT_EQ(context.wishes->GetCount(), 41);
    EXPECT_EQ(context.store->GetPurchaseCount(), 20);
    // The library holds this context's balance and towers.
    EXPECT_EQ(context.library->GetCategoryCount(), 182U);
    EXPECT_EQ(context.library->GetOrder().size(), 199U);
    EXPECT_EQ(context.library->FindByLevel(6, 62, 0), std::optional<std::string_view>("Tower62"));
}

TEST(SettingsContext, TwoContextsHoldEqualTables)
{
    const ResourceFolder folder(kResources);
    const SettingsContext first(Settings::kBuiltIn);
    const SettingsContext second(Settings::kBuiltIn);
    // Compares the pointers, not the tables: each context must build a balance of its own, while
    // the lines below require equal contents.
    EXPECT_NE(first.balance, second.balance);
    EXPECT_EQ(*first.towers, *second.towers);
    // Fatal, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(first.balance->Jobs.size(), second.balance->Jobs.size());
    for (std::size_t i = 0; i < first.balance->Jobs.size(); ++i)
    {
        EXPECT_EQ(first.balance->Jobs[i].Id, second.balance->Jobs[i].Id);
        EXPECT_EQ(first.balance->Jobs[i].Salary, second.balance->Jobs[i].Salary);
    }
    EXPECT_EQ(first.store->Kits.size(), second.store->Kits.size());
    EXPECT_EQ(first.library->GetPremium(), second.library->GetPremium());
}

TEST(SettingsContext, AMissingTowerFileFailsTheBuild)
{
    // This is the parent of the folder the other tests use, so the relative name
    // Settings/Towers.csv finds nothing under it.
    const ResourceFolder folder(std::string(VELMORA_FIXTURES_DIR) + "/");
    try
    {
        const SettingsContext context(Settings::kBuiltIn);
        ADD_FAILURE() << "built without a tower file";
    }
    catch (const std::exception& error)
    {
        // The message carries the name as it was asked for, relative to the resource root, without
        // the folder that was searched.
        EXPECT_STREQ(error.what(),
                     "Can not open file \"Settings/Towers.csv\" because \"No such file or directory\".");
    }
}

TEST(SettingsContext, DefaultContextHoldsEmptyTables)
{
    const SettingsContext context;
    // A default context still has table objects to dereference; they are empty, not null.
    EXPECT_TRUE(context.balance->Jobs.empty());
    EXPECT_EQ(context.towers->size(), 0U);
    EXPECT_EQ(context.businesses->size(), 0U);
    EXPECT_TRUE(context.store->Kits.empty());
    EXPECT_EQ(context.library->GetCategoryCount(), 0U);
    EXPECT_EQ(context.GetPremiumMiniGame(), MiniGame::Slots);
    // The number is pinned besides the name, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(context.GetPremiumMiniGame()), 2);
}

} // namespace
} // namespace Velmora
