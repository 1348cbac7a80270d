/*
 * Builds small localization tables in memory, writes them to a temporary folder and loads them
 * into a manager owned by the test. Lookups then show which text won, or fall back to the key.
 * Failing loads follow a successful one, so a key coming back proves that the earlier texts were
 * dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "engine/base/Log.h"
#include "extensions/kilnstudio/LocalizationManager.h"
#include "extensions/kilnstudio/schema/Localization_generated.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/extensions/kilnstudio/LayoutBuilder.h"

namespace kilnstudio::testing
{
namespace
{

class LocalizationTest : public ::testing::Test
{
protected:
    std::string table(const std::string& name, const std::vector<std::pair<std::string, std::string>>& pairs,
                      bool withEntries = true)
    {
        flatbuffers::FlatBufferBuilder fbb;
        std::vector<flatbuffers::Offset<schema::LocalizationEntry>> entries;
        for (const auto& [key, text] : pairs)
            entries.push_back(schema::CreateLocalizationEntryDirect(fbb, key.c_str(), text.c_str()));
        // A zero offset leaves the field out of the table, which is not the same as storing a
        // vector of length 0.
        auto vector = withEntries ? fbb.CreateVector(entries) : 0;
        schema::FinishLocalizationTableBuffer(fbb, schema::CreateLocalizationTable(fbb, vector));
        return writeFile(folder / name, {fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize()});
    }

    BinLocalizationManager manager;
    kiln::testing::TempFolder temp;
    // Initialised from temp, so it must stay declared after it.
    std::filesystem::path folder{temp.path()};
};

TEST_F(LocalizationTest, LookupsGiveTheStoredTextOrTheKey)
{
    EXPECT_EQ(manager.getText("title"), "title");
    EXPECT_EQ(manager.getText(""), "");

    ASSERT_TRUE(manager.load(table(
        "texts.klt", {{"title", "Velmora"}, {"", "skipped"}, {"title", "Second"}, {"bye", "Goodbye"}})));
    EXPECT_EQ(manager.getText("title"), "Second"); // a later entry replaces the earlier text
    EXPECT_EQ(manager.getText("bye"), "Goodbye");
    EXPECT_EQ(manager.getText(""), "");
    EXPECT_EQ(manager.getText("missing"), "missing");
    // Loading into the local manager does not make it the current one; that stays the shared
    // instance.
    EXPECT_EQ(getCurrentLocalizationManager(), BinLocalizationManager::getInstance());
}

TEST_F(LocalizationTest, FailedLoadsLeaveTheTableEmpty)
{
    const std::string good = table("good.klt", {{"title", "Velmora"}});
    kiln::ScopedLogCapture capture;
    ASSERT_TRUE(manager.load(good));
    EXPECT_FALSE(manager.load((folder / "missing.klt").string()));
    EXPECT_EQ(manager.getText("title"), "title");
    EXPECT_TRUE(capture.contains("cannot be read"));

    // Refilled before the next failing load; otherwise the title would already be missing and the
    // lookup would prove nothing.
    ASSERT_TRUE(manager.load(good));
    EXPECT_FALSE(manager.load(table("none.klt", {}, false)));
    EXPECT_EQ(manager.getText("title"), "title");
    EXPECT_TRUE(capture.contains("it has no entries"));

    // A table cut short or overwritten is refused by the verifier, never read past its end.
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(good));
    std::ifstream(good, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<long>(bytes.size()));
    const std::string cut =
        writeFile(folder / "cut.klt", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)});
    std::vector<std::uint8_t> corrupt = bytes;
    // A FlatBuffer starts with the little-endian offset of its root table. With 0xf0 in the low
    // byte, that offset is at least 240, far from where the builder put the root.
    corrupt[0] = 0xf0;
    const std::string wild = writeFile(folder / "wild.klt", corrupt);
    for (const std::string& file : {cut, wild})
    {
        ASSERT_TRUE(manager.load(good));
        EXPECT_FALSE(manager.load(file)) << file;
        EXPECT_EQ(manager.getText("title"), "title");
    }
    EXPECT_TRUE(capture.contains("it does not verify"));
}

} // namespace
} // namespace kilnstudio::testing
