/*
 * Checks when the game is saved and what becomes of the file. Saver asks the state for a document
 * and hands it to a serializer, either when called directly, when its timer comes due, or when the
 * application pauses. The file tests use the real FileSerializer in temporary folders, to cover
 * round trips, failed writes and damaged documents. The others use a serializer that records in
 * memory, with a manual scheduler or a test application to trigger saves and to check their order.
 */
#include "game/Storage/Saver.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/Storage/Serializer.h"
#include "game/Storage/Storage.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/framework/System/ManualScheduler.h"
#include "tests/game/TestApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace Velmora::Storage
{
namespace
{
using Testing::TestApplication;
using ManualScheduler = QethGames::System::Testing::ManualScheduler;

// A record with a counter that its handler bumps before every save.
class CounterState : public IState
{
public:
    void Save(kiln::ValueMap& document) override
    {
        document["Count"] = kiln::Value(count);
        document["Name"] = kiln::Value("player");
        // The number does not fit in 32 bits, so it goes through the storage helper for long long,
        // and the test reads it back with the matching one.
        document["Coins"] = Write<long long>(5000000000LL);
        kiln::ValueMap nested;
        nested["Flag"] = kiln::Value(true);
        document["Nested"] = kiln::Value(nested);
        document["List"] = kiln::Value(kiln::ValueVector{kiln::Value(1), kiln::Value(2.5)});
        if (depth > 0)
        {
            // Wraps the number in one list per level: a depth of 2 gives [[1]].
            kiln::Value deep = kiln::Value(1);
            for (int i = 0; i < depth; ++i)
                deep = kiln::Value(kiln::ValueVector{deep});
            document["Deep"] = deep;
        }
    }
    int count = 0;
    int depth = 0; // a nesting the property-list writer refuses
};

// Registers itself for its whole lifetime, so it must be destroyed before the state it refers to.
class CountingHandler : public IStateHandler
{
public:
    explicit CountingHandler(CounterState& state_) : state(state_) { state.AddHandler(this); }
    ~CountingHandler() override { state.RemoveHandler(this); }
    // The count in a saved document tells how often handlers ran before it was written: 1 in the
    // first document means that the handler came first.
    void SaveState() override { ++state.count; }
    CounterState& state;
};

// Keeps each document, even when it is told to report failure, so the number of documents is the
// number of attempts and not of successes.
class RecordingSerializer : public ISerializer
{
public:
    bool IsEmpty() override { return documents.empty(); }
    kiln::ValueMap Read() override { return documents.empty() ? kiln::ValueMap{} : documents.back(); }
    bool Write(const kiln::ValueMap& document) override
    {
        documents.push_back(document);
        return succeed;
    }
    std::vector<kiln::ValueMap> documents;
    bool succeed = true;
};

class SaverFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::filesystem::setResourceRoot(bundle.path());
        platform::filesystem::setDocumentsDirectory(documents.path());
        // Drops the shared instance after the folders are set, so that the next one is created
        // with them and not with those of an earlier test.
        kiln::FileUtils::destroyInstance();
    }
    void TearDown() override
    {
        // Undoes the setup while the temporary folders still exist; the members are destroyed only
        // after TearDown.
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
        platform::filesystem::setDocumentsDirectory("");
    }
    kiln::testing::TempFolder bundle;
    kiln::testing::TempFolder documents;
};

TEST_F(SaverFilesTest, PathIsInTheWritableFolderUnlessAbsolute)
{
    const FileSerializer relative("Save");
    EXPECT_EQ(relative.GetPath(), kiln::FileUtils::getInstance()->getWritablePath() + "Save");
    EXPECT_EQ(relative.GetPath(), documents.path() + "/Save");
    EXPECT_EQ(FileSerializer("/tmp/elsewhere/Save").GetPath(), "/tmp/elsewhere/Save");
}

TEST_F(SaverFilesTest, SavedDocumentReadsBackWithItsKinds)
{
    auto serializer = std::make_shared<FileSerializer>("Save");
    EXPECT_TRUE(serializer->IsEmpty());
    auto state = std::make_shared<CounterState>();
    auto scheduler = std::make_shared<ManualScheduler>();
    // The scheduler is never advanced here, so the explicit call below is the only save.
    Saver saver(serializer, state, scheduler, 60.0f, nullptr);
    ASSERT_TRUE(saver.Save());
    EXPECT_FALSE(serializer->IsEmpty());

    const kiln::ValueMap read = serializer->Read();
    EXPECT_FALSE(serializer->WasDamaged());
    // Five keys, because with a depth of 0 the state adds no "Deep".
    EXPECT_EQ(read.size(), 5U);
    EXPECT_EQ(Get(read, "Name").asString(), "player");
    EXPECT_EQ(Read<long long>(Get(read, "Coins")), 5000000000LL);
    // The kind is checked as well as the value, since a flag that came back as a number or text
    // would still be readable.
    EXPECT_EQ(Get(read, "Nested").asValueMap().at("Flag").getType(), kiln::Value::Bool);
    ASSERT_EQ(Get(read, "List").asValueVector().size(), 2U);
    EXPECT_EQ(Get(read, "List").asValueVector()[1].asDouble(), 2.5);
    EXPECT_FALSE(std::filesystem::exists(documents / "Save.damaged.1"));
}

TEST_F(SaverFilesTest, FailedWriteKeepsThePreviousDocument)
{
    auto state = std::make_shared<CounterState>();
    auto serializer = std::make_shared<FileSerializer>("Save");
    // Without a scheduler or an application the saver has nothing to trigger it and saves only
    // when called.
    Saver saver(serializer, state, nullptr, 60.0f, nullptr);
    state->count = 7;
    ASSERT_TRUE(saver.Save());
    const std::string before = kiln::testing::TempFolder::read(documents / "Save");

    // A document the writer refuses: the write fails and the old document stays whole.
    state->count = 8;
    // Ten levels beyond the limit make the writer itself refuse, so the failure does not depend on
    // the disk or on permissions.
    state->depth = kiln::FileUtils::kMaxPlistNesting + 10;
    kiln::ScopedLogCapture log;
    EXPECT_FALSE(saver.Save());
    EXPECT_TRUE(
        log.contains("SAVE: writing " + serializer->GetPath() + " failed; the previous document stays"));
    EXPECT_EQ(kiln::testing::TempFolder::read(documents / "Save"), before);
    // The count of 7 comes from the first save; the 8 never reached the file.
    EXPECT_EQ(Get(serializer->Read(), "Count").asInt(), 7);
}

TEST_F(SaverFilesTest, DamagedDocumentIsKeptAsideBeforeTheNextWrite)
{
    // The text breaks off inside an open list, after the name is complete, so a reader can still
    // recover that one entry.
    const std::string damaged = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Name</key>"
                                "<string>kept</string><key>Games</key><array><dict>";
    documents.write("Save", damaged);
    auto serializer = std::make_shared<FileSerializer>("Save");
    EXPECT_FALSE(serializer->IsEmpty());
    kiln::ScopedLogCapture log;
    // The copy is made by this read, before any save, so the damaged text is already kept when the
    // next write replaces the file.
    const kiln::ValueMap read = serializer->Read();
    EXPECT_TRUE(serializer->WasDamaged());
    EXPECT_EQ(Get(read, "Name").asString(), "kept");
    EXPECT_EQ(serializer->GetDamagedPath(1), documents / "Save.damaged.1");
    EXPECT_EQ(kiln::testing::TempFolder::read(documents / "Save.damaged.1"), damaged);
    // The whole log is compared, so a second message would fail the test too. The byte reported is
    // the last one of the text, its size minus one.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "SAVE: " + serializer->GetPath() + " is damaged (unexpected end of data at byte " +
                  std::to_string(damaged.size() - 1) + "); kept as " + serializer->GetDamagedPath(1)}));

    auto state = std::make_shared<CounterState>();
    Saver saver(serializer, state, nullptr, 60.0f, nullptr);
    ASSERT_TRUE(saver.Save());
    EXPECT_EQ(kiln::testing::TempFolder::read(documents / "Save.damaged.1"), damaged);
    EXPECT_EQ(Get(serializer->Read(), "Name").asString(), "player");
    // The damage flag describes the latest read: the line above read the new document and cleared
    // it.
    EXPECT_FALSE(serializer->WasDamaged());
}

TEST_F(SaverFilesTest, EmptyFileIsNotEmptyAndReadsAsNothing)
{
    documents.write("Save", "");
    FileSerializer serializer("Save");
    // IsEmpty does not look at the content: a file of no bytes still counts as present. Reading it
    // gives an empty map, with no damage reported and no copy kept.
    EXPECT_FALSE(serializer.IsEmpty());
    EXPECT_TRUE(serializer.Read().empty());
    EXPECT_FALSE(serializer.WasDamaged());
    EXPECT_FALSE(std::filesystem::exists(documents / "Save.damaged.1"));
}

TEST(SaverTest, TimerAndPauseSaveWithHandlersFirst)
{
    auto serializer = std::make_shared<RecordingSerializer>();
    auto state = std::make_shared<CounterState>();
    CountingHandler handler(*state);
    auto scheduler = std::make_shared<ManualScheduler>();
    auto application = std::make_shared<TestApplication>();
    {
        // The inner scope ends the saver's life while the scheduler and the application live on,
        // so the checks after it can show that it let go of both.
        Saver saver(serializer, state, scheduler, 60.0f, application);
        ASSERT_EQ(scheduler->CountTimers(), 1U);
        EXPECT_EQ(scheduler->NextDueTime(), 60.0);
        EXPECT_TRUE(serializer->documents.empty());

        scheduler->Advance(60.0);
        application->DispatchPause();
        application->DispatchPause();
        application->DispatchResume();
        application->DispatchMemoryWarning();
        // One save from the timer and one from each of the two pauses make 3. Resuming and the
        // memory warning add none.
        ASSERT_EQ(serializer->documents.size(), 3U);
        EXPECT_EQ(Get(serializer->documents[0], "Count").asInt(), 1);
        EXPECT_EQ(Get(serializer->documents[2], "Count").asInt(), 3);

        // The failed attempt is still recorded, as the fourth document.
        serializer->succeed = false;
        EXPECT_FALSE(saver.Save());
    }
    // Gone: the timer is unscheduled and pauses no longer save.
    EXPECT_EQ(scheduler->CountTimers(), 0U);
    scheduler->Advance(60.0);
    application->DispatchPause();
    // Still the four from above: neither the time that passed nor the pause added one.
    EXPECT_EQ(serializer->documents.size(), 4U);
}

// Records the order in which pause handlers run.
class OrderHandler : public QethGames::System::IApplicationHandler
{
public:
    OrderHandler(std::vector<int>& order_, int tag_) : order(order_), tag(tag_) {}
    void OnPauseApplication() override { order.push_back(tag); }
    std::vector<int>& order;
    int tag;
};

class OrderSerializer : public RecordingSerializer
{
public:
    explicit OrderSerializer(std::vector<int>& order_) : order(order_) {}
    bool Write(const kiln::ValueMap& document) override
    {
        // The tag -1 marks the moment of the save among the handlers' own tags, all of which are
        // zero or more.
        order.push_back(-1);
        return RecordingSerializer::Write(document);
    }
    std::vector<int>& order;
};

TEST(SaverTest, RunsAfterPriorityOneAndBeforePriorityTwo)
{
    std::vector<int> order;
    auto application = std::make_shared<TestApplication>();
    OrderHandler zero(order, 0), one(order, 1), two(order, 2), laterOne(order, 11);
    // Added in reverse, so the order found below must come from the priorities and not from the
    // order of adding.
    application->AddHandler(&two, 2);
    application->AddHandler(&one, 1);
    application->AddHandler(&zero, 0);
    Saver saver(std::make_shared<OrderSerializer>(order), std::make_shared<CounterState>(), nullptr, 60.0f,
                application);
    // Shares priority 1 with an earlier handler but is added after the saver. It runs after the
    // save, which shows that handlers of equal priority run in the order they were added and that
    // the saver takes its place among them.
    application->AddHandler(&laterOne, 1);
    application->DispatchPause();
    EXPECT_EQ(order, (std::vector<int>{0, 1, -1, 11, 2}));
}

// Destroys the saver from inside a pause notification.
class SaverKiller : public QethGames::System::IApplicationHandler
{
public:
    void OnPauseApplication() override
    {
        ++calls;
        // Destroys a saver that is registered for the very notification being sent. On a second
        // call the pointer is already empty and the reset does nothing.
        saver.reset();
    }
    std::unique_ptr<Saver> saver;
    int calls = 0;
};

TEST(SaverTest, DestroyedDuringANotification)
{
    auto application = std::make_shared<TestApplication>();
    auto serializer = std::make_shared<RecordingSerializer>();
    SaverKiller killer;
    std::vector<int> afterOrder;
    OrderHandler after(afterOrder, 5);
    // Priority 0 runs ahead of the saver, so the saver is destroyed before its own turn comes.
    application->AddHandler(&killer, 0);
    killer.saver =
        std::make_unique<Saver>(serializer, std::make_shared<CounterState>(), nullptr, 60.0f, application);
    application->AddHandler(&after, 2);
    application->DispatchPause();
    EXPECT_EQ(killer.calls, 1);
    // The destroyed saver was skipped and wrote nothing, while the handler behind it was still
    // reached.
    EXPECT_TRUE(serializer->documents.empty());
    EXPECT_EQ(afterOrder, (std::vector<int>{5}));
    // A second pause shows that the application's list of handlers still works after a removal in
    // the middle of a notification.
    application->DispatchPause();
    EXPECT_EQ(killer.calls, 2);
}
} // namespace
} // namespace Velmora::Storage
