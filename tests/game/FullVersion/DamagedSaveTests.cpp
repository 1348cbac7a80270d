// The start-up and save path over damaged, blocked and linked save documents: the serializer for "Save"
// in the writable folder, the application state opened from it and the saver writing it back.
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/apple/FileUtilsApple.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameFactory.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/State.h"
#include "game/Storage/Saver.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/FifoSupport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/game/FullVersion/ApplicationStateFixture.h"
#include "tests/game/FullVersion/CompositionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{
namespace fs = std::filesystem;
using kiln::testing::TempFolder;
using Strings = std::vector<std::string>;

// Returns the bytes with their NULs, so that find and size on the result give the offsets the
// reports are compared with.
std::string Fixture(const std::string& name)
{
    return TempFolder::read(std::string(VELMORA_FIXTURES_DIR) + "/damaged/" + name);
}

// The folder's files but the keychain's, which the analytics record's identifier is kept in.
Strings Entries(const std::string& folder)
{
    Strings names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "Keychain")
            names.push_back(entry.path().filename().string());
    // A directory is listed in no defined order, so the names are sorted before they are compared
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Plays whole starts of the game in a temporary documents folder. A test puts something at "Save",
// calls StartUp, and then checks the log, the reported damage and the files left in the folder.
// Starting a second time in the same test stands for a restart.
class DamagedSaveTest : public Testing::ApplicationStateTest
{
protected:
    // One start of the game: the serializer, the state opened from it, the saver over both.
    struct Start
    {
        std::shared_ptr<Storage::FileSerializer> serializer;
        std::shared_ptr<ApplicationState> state;
        std::unique_ptr<Storage::Saver> saver;
    };
    // A file layer handed in lets a test make certain writes fail; by default the serializer is
    // given null.
    Start StartUp(kiln::FileUtils* files = nullptr)
    {
        Start start;
        start.serializer = std::make_shared<Storage::FileSerializer>("Save", files);
        // The state is opened through the same serializer that the saver writes with. That is how
        // a later Save knows of a damaged document found while reading and can hold back from
        // overwriting it.
        start.state = ApplicationState::Open(*start.serializer, calendar);
        start.saver =
            std::make_unique<Storage::Saver>(start.serializer, start.state, nullptr, 60.0f, nullptr);
        return start;
    }

    std::string SavePath() const { return documents / "Save"; }
};

TEST_F(DamagedSaveTest, EachKindOfDamageIsKeptReportedAndNotOverwritten)
{
    // Offsets are worked out from the fixtures, so they follow when a fixture is edited. A
    // truncated document is reported at its last byte, size - 1. For the two documents the search
    // starts at byte 200, to pass over the first root element and find the second.
    const std::string whole = "NUL byte inside the document at byte ";
    const struct
    {
        const char* fixture;
        // The same text is expected in brackets in the log line and in the entry the state
        // reports.
        std::string reason;
        const char* language; // what could still be read
    } cases[] = {
        {"nul_at_start.plist", whole + "0", ""},
        {"nul_after_declaration.plist",
         whole + std::to_string(Fixture("nul_after_declaration.plist").find('\0')), ""},
        {"nul_inside.plist", whole + std::to_string(Fixture("nul_inside.plist").find('\0')), "de"},
        {"truncated.plist",
         "unexpected end of data at byte " + std::to_string(Fixture("truncated.plist").size() - 1), "de"},
        {"array_root.plist", "not a save document: an array at the root, not a dictionary", ""},
        {"not_a_plist.xml", "not a save document: no dictionary in the document", ""},
        {"declaration_only.plist", "not a save document: no dictionary in the document", ""},
        // A newer document written after an older one: neither is taken for the other, nor merged.
        {"two_documents.plist",
         "content after the root element at byte " +
             std::to_string(Fixture("two_documents.plist").find("<plist>", 200)),
         "de"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        // Each case needs an empty folder: a copy left by the case before would make the next one
        // number 2 instead of 1. The names are collected before the first removal, so nothing is
        // deleted under a running directory listing.
        for (const std::string& name : Entries(documents.path()))
            fs::remove(documents / name);
        const std::string damaged = Fixture(c.fixture);
        documents.write("Save", damaged);

        // The capture begins before the start and the whole list is compared, so an extra line
        // fails the case as well as a missing one.
        kiln::ScopedLogCapture log;
        Start start = StartUp();
        const std::string copy = documents / "Save.damaged.1";
        EXPECT_EQ(log.lines(),
                  Strings{"SAVE: " + SavePath() + " is damaged (" + c.reason + "); kept as " + copy});
        ASSERT_EQ(start.state->GetDamagedSaves().size(), 1u);
        EXPECT_EQ(start.state->GetDamagedSaves()[0].reason, c.reason);
        EXPECT_EQ(start.state->GetDamagedSaves()[0].copyPath, copy);
        // What was read before the damage is still used: "de" where the language came before the
        // broken place, an empty string where nothing could be read.
        EXPECT_EQ(start.state->preferredLanguage, c.language);
        EXPECT_EQ(TempFolder::read(copy), damaged);

        // The next save replaces the document and leaves the copy alone.
        ASSERT_TRUE(start.saver->Save());
        EXPECT_EQ(TempFolder::read(copy), damaged);
        EXPECT_EQ(Entries(documents.path()), (Strings{"Save", "Save.damaged.1"}));
        // The second start reads the document just written. It finds no damage, and the language
        // rescued from the damaged document has gone into the new one.
        Start again = StartUp();
        EXPECT_TRUE(again.state->GetDamagedSaves().empty());
        EXPECT_EQ(again.state->preferredLanguage, c.language);
    }
}

TEST_F(DamagedSaveTest, ThreeGamesSurviveANulByteAfterTheDeclaration)
{
    {
        Start first = StartUp();
        // The factory gets no calendar, since each game below is handed its start date.
        const GameFactory factory(application->GetSettings(), nullptr, {});
        int number = 0;
        // Counted from zero, these are 1 January 2023, 15 June 2024 and 28 November 2025. The
        // games are numbered 1 to 3.
        for (const Date& start : {Date{0, 0, 2023}, Date{14, 5, 2024}, Date{27, 10, 2025}})
            first.state->games.push_back(factory.Create(
                ++number, Velmora::Testing::Settings(CharacterModel::Jordan, "Ada", "en"), start));
        ASSERT_TRUE(first.saver->Save());
    }
    std::string document = TempFolder::read(SavePath());
    // The first byte after the line of the XML declaration. The offset is kept because the same
    // byte is taken out of the copy again below.
    const std::size_t declarationEnd = document.find('\n') + 1;
    document.insert(declarationEnd, 1, '\0');
    documents.write("Save", document);

    kiln::ScopedLogCapture log;
    Start damaged = StartUp();
    EXPECT_TRUE(damaged.state->games.empty()); // nothing before the NUL holds a game
    ASSERT_TRUE(damaged.saver->Save());
    // The document now in place has no games and is therefore shorter, which leaves the copy as
    // the one place that still holds them.
    EXPECT_LT(fs::file_size(SavePath()), document.size());

    // The kept copy, once the NUL is taken out, still holds the three games.
    std::string kept = TempFolder::read(documents / "Save.damaged.1");
    EXPECT_EQ(kept, document);
    kept.erase(declarationEnd, 1);
    kiln::ValueMap repaired;
    // The checked read returns a status, so a copy that is still broken fails here and is not
    // mistaken for a document without games.
    ASSERT_EQ(kiln::FileUtils::getInstance()->readValueMapFromDataChecked(kept.data(), kept.size(), repaired),
              kiln::PlistReadStatus::Ok);
    EXPECT_EQ(ApplicationState::Load(repaired, calendar)->games.size(), 3u);
}

TEST_F(DamagedSaveTest, TheLastThreeDamagedDocumentsAreKept)
{
    // Four damaged documents, one more than the copies that are kept, so the last start has to
    // push out the first copy.
    const Strings fixtures = {"nul_at_start.plist", "array_root.plist", "truncated.plist", "not_a_plist.xml"};
    for (std::size_t i = 0; i < fixtures.size(); ++i)
    {
        documents.write("Save", Fixture(fixtures[i]));
        kiln::ScopedLogCapture log;
        Start start = StartUp();
        // Numbers go on rising and are not reused: the starts make copies 1, 2, 3 and 4, and after
        // the fourth the numbers 2 to 4 remain.
        const std::string copy = documents / ("Save.damaged." + std::to_string(i + 1));
        ASSERT_EQ(start.state->GetDamagedSaves().size(), 1u);
        EXPECT_EQ(start.state->GetDamagedSaves()[0].copyPath, copy);
        EXPECT_TRUE(log.contains("kept as " + copy));
        ASSERT_TRUE(start.saver->Save());
    }
    EXPECT_EQ(Entries(documents.path()),
              (Strings{"Save", "Save.damaged.2", "Save.damaged.3", "Save.damaged.4"}));
    // Starts at 1 because the copy of the first fixture is gone; copy 2 has to hold the second
    // fixture, and so on.
    for (std::size_t i = 1; i < fixtures.size(); ++i)
        EXPECT_EQ(TempFolder::read(documents / ("Save.damaged." + std::to_string(i + 1))),
                  Fixture(fixtures[i]));

    // The same damaged document read again (a start that ended before its first save) keeps one copy.
    documents.write("Save", Fixture("declaration_only.plist"));
    (void)StartUp();
    // Neither of these two starts saves, so both read the same bytes. The first makes copy 5 and
    // drops copy 2; the second has to find copy 5 again and name it, where a copy 6 would push out
    // number 3 for nothing.
    Start second = StartUp();
    EXPECT_EQ(second.state->GetDamagedSaves()[0].copyPath, documents / "Save.damaged.5");
    EXPECT_EQ(Entries(documents.path()),
              (Strings{"Save", "Save.damaged.3", "Save.damaged.4", "Save.damaged.5"}));
}

// A file layer whose copies of damaged documents fail, as on a full disk.
class RefusingCopies : public kiln::FileUtilsApple
{
public:
    using kiln::FileUtilsApple::writeDataToFile;
    // Only paths with ".damaged." in them are refused. Writing "Save" itself would succeed, so
    // when the document stays untouched, that is the serializer's decision and not a failed write.
    bool writeDataToFile(const kiln::Data& data, std::string_view fullPath) const override
    {
        if (refuse && fullPath.find(".damaged.") != std::string_view::npos)
            return false;
        return kiln::FileUtilsApple::writeDataToFile(data, fullPath);
    }
    // Public so that a test can let the copies through again in the middle of a run.
    bool refuse = true;
};

TEST_F(DamagedSaveTest, ADamagedDocumentWithoutACopyIsNeverOverwritten)
{
    RefusingCopies files;
    // The layer is built directly and not taken from getInstance, so the test initialises it
    // itself.
    ASSERT_TRUE(files.init());
    const std::string damaged = Fixture("nul_inside.plist");
    documents.write("Save", damaged);

    kiln::ScopedLogCapture log;
    Start start = StartUp(&files);
    const std::string reason = "NUL byte inside the document at byte " + std::to_string(damaged.find('\0'));
    EXPECT_TRUE(log.contains("SAVE: " + SavePath() + " is damaged (" + reason +
                             "); no copy of it could be kept, so it is not overwritten"));
    ASSERT_EQ(start.state->GetDamagedSaves().size(), 1u);
    // An empty path marks a damaged document that has no copy yet.
    EXPECT_EQ(start.state->GetDamagedSaves()[0].copyPath, "");
    // Saving now would destroy the only version of the document, so Save reports failure and the
    // bytes on disk stay the same.
    EXPECT_FALSE(start.saver->Save());
    EXPECT_TRUE(log.contains("SAVE: not saved: the damaged document " + SavePath() +
                             " could not be copied aside yet"));
    EXPECT_EQ(TempFolder::read(SavePath()), damaged);

    files.refuse = false;
    log.clear();
    // A later Save tries the copy again before it writes. Once the copy succeeds the document may
    // be replaced, without a new start of the game.
    ASSERT_TRUE(start.saver->Save());
    EXPECT_EQ(log.lines(), Strings{"SAVE: the damaged document " + SavePath() + " is kept as " +
                                   documents / "Save.damaged.1"});
    EXPECT_EQ(TempFolder::read(documents / "Save.damaged.1"), damaged);
    // The entry made at the start had an empty path; the serializer fills it in when the copy is
    // finally made.
    EXPECT_EQ(start.serializer->GetDamagedDocuments()[0].copyPath, documents / "Save.damaged.1");
}

TEST_F(DamagedSaveTest, AFolderInTheWaySaysSoAndTheGameGoesOn)
{
    fs::create_directory(documents / "Save");
    kiln::ScopedLogCapture log;
    Start start = StartUp();
    EXPECT_FALSE(start.state->loadedFromSave);
    EXPECT_TRUE(start.state->GetDamagedSaves().empty());
    EXPECT_FALSE(start.saver->Save());
    // This one line comes from the Save. Opening the state over the folder logs nothing; a direct
    // Read, further down, does report it.
    EXPECT_EQ(log.lines(),
              Strings{"SAVE: not saved: a folder is in the way of the save document " + SavePath()});
    // The folder is neither removed nor copied aside as if it were a damaged document.
    EXPECT_TRUE(fs::is_directory(documents / "Save"));
    EXPECT_EQ(Entries(documents.path()), Strings{"Save"});

    log.clear();
    EXPECT_TRUE(start.serializer->Read().empty());
    EXPECT_TRUE(log.contains("a folder is in the way of the save document " + SavePath()));

    // Once the folder is moved away, the game saves again.
    fs::rename(documents / "Save", documents / "Moved");
    // The same saver is used again: the obstacle is looked for at each attempt and not remembered
    // from the start.
    EXPECT_TRUE(start.saver->Save());
    EXPECT_TRUE(fs::is_regular_file(documents / "Save"));
}

TEST_F(DamagedSaveTest, DamagedCopiesAreNumberedWithoutACeiling)
{
    // Twenty nines are 10^20 - 1, above the largest unsigned 64-bit number of about 1.8 * 10^19.
    // Numbering that went through an integer type would overflow here.
    const std::string nines(20, '9');
    // The nines plus one: a 1 and twenty zeros, one digit longer than the number before it.
    const std::string aboveNines = "1" + std::string(20, '0');
    documents.write("Save.damaged.999999999", "oldest");
    const Strings fixtures = {"nul_at_start.plist", "array_root.plist", "truncated.plist"};
    // The next number is the highest one present plus one. 999999999 gives 1000000000, then comes
    // 1000000001, and after the file with the nines has appeared the carry runs through all its
    // digits.
    const Strings numbers = {"1000000000", "1000000001", aboveNines};
    for (std::size_t i = 0; i < fixtures.size(); ++i)
    {
        // Put in place just before the third start, so that the first two still count on from
        // 999999999.
        if (i == 2)
            documents.write("Save.damaged." + nines, "far ahead");
        documents.write("Save", Fixture(fixtures[i]));
        kiln::ScopedLogCapture log;
        Start start = StartUp();
        ASSERT_EQ(start.state->GetDamagedSaves().size(), 1u);
        const std::string expected = documents / ("Save.damaged." + numbers[i]);
        EXPECT_EQ(start.state->GetDamagedSaves()[0].copyPath, expected);
        EXPECT_EQ(TempFolder::read(expected), Fixture(fixtures[i]));
        ASSERT_TRUE(start.saver->Save());
    }
    // The three highest numbers stay, each with its own bytes: no copy was written over another.
    Strings kept = {"Save", "Save.damaged.1000000001", "Save.damaged." + nines, "Save.damaged." + aboveNines};
    // Sorted as text like the result of Entries, not by value: the 21-digit number comes before
    // 1000000001, because their first difference is a 0 against a 1.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(documents.path()), kept);
    EXPECT_EQ(TempFolder::read(documents / "Save.damaged.1000000001"), Fixture("array_root.plist"));
    // This file was not made by the serializer, but it counts as one of the three highest and must
    // keep its content.
    EXPECT_EQ(TempFolder::read(documents / ("Save.damaged." + nines)), "far ahead");
}

TEST_F(DamagedSaveTest, AFifoInTheWayIsNeverWaitedOnAndTheGameGoesOn)
{
    const std::string fifo = SavePath();
    // Opening a FIFO for reading normally blocks until some process opens it for writing. A start
    // that simply opened "Save" would hang here for good.
    ASSERT_TRUE(kiln::testing::makeFifo(fifo));
    kiln::ScopedLogCapture log;
    Start start;
    // Starts as true, so the false expected below can only come from the call of Save.
    bool saved = true;
    // The start and the save both run inside the helper, which gives false when they do not finish
    // by themselves; the test then fails and does not hang.
    ASSERT_TRUE(kiln::testing::finishesWithoutAWriter(fifo,
                                                      [&]
                                                      {
                                                          start = StartUp();
                                                          saved = start.saver->Save();
                                                      }))
        << "the start-up waited for a writer";
    EXPECT_FALSE(start.state->loadedFromSave);
    EXPECT_TRUE(start.state->GetDamagedSaves().empty());
    EXPECT_FALSE(saved);
    // As with the folder, opening the state is silent and the one line comes from the save.
    EXPECT_EQ(log.lines(), Strings{"SAVE: not saved: something that is not a file is in the way of the save "
                                   "document " +
                                   fifo});
    log.clear();
    kiln::ValueMap read;
    ASSERT_TRUE(kiln::testing::finishesWithoutAWriter(fifo, [&] { read = start.serializer->Read(); }));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(log.lines(), Strings{"SAVE: something that is not a file is in the way of the save document " +
                                   fifo + "; the game goes on unsaved until it is moved away"});
    struct stat info
    {
    };
    // stat looks at the entry without opening it, so this check cannot block on the FIFO either.
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is left where it is";

    // Once it is moved away, the game saves again.
    fs::rename(fifo, documents / "Moved");
    EXPECT_TRUE(start.saver->Save());
    EXPECT_TRUE(fs::is_regular_file(SavePath()));
}

TEST_F(DamagedSaveTest, ASaveThroughALinkIsPrivateAndSweepsUpKilledWrites)
{
    TempFolder synced;
    const std::string target = synced / "Save";
    {
        Start first = StartUp();
        first.state->preferredLanguage = "ru";
        ASSERT_TRUE(first.saver->Save());
    }
    // The real document moves to another folder and a link takes its place, so reads and writes of
    // "Save" now have to reach the target.
    fs::rename(SavePath(), target);
    fs::create_symlink(target, SavePath());

    // Temporaries of writes that were killed before their rename, beside the file that is replaced.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // 1000 and 24 bytes, which add up to the 1024 in the log line below.
    synced.write("Save.tmp." + std::to_string(child) + ".0", std::string(1000, '<'));
    synced.write("Save.tmp." + std::to_string(child) + ".1", std::string(24, '<'));

    kiln::ScopedLogCapture log;
    Start start = StartUp();
    EXPECT_EQ(start.state->preferredLanguage, "ru");
    start.state->preferredLanguage = "ko";
    ASSERT_TRUE(start.saver->Save());
    EXPECT_EQ(log.lines(), Strings{"FILE: removed 2 stale temporaries of " + target + " (1024 bytes)"});

    // The target is replaced and not the link; otherwise the other folder would keep the old
    // document. The temporaries beside the target are gone as well.
    EXPECT_TRUE(fs::is_symlink(SavePath()));
    EXPECT_EQ(Entries(synced.path()), Strings{"Save"});
    struct stat info
    {
    };
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask 0111 covers the execute bits of owner, group and others, none of which may be set
    // on the new file.
    EXPECT_EQ(info.st_mode & 0111, 0u) << std::oct << info.st_mode;
    EXPECT_EQ(StartUp().state->preferredLanguage, "ko");
}
} // namespace
} // namespace Velmora::FullVersion
