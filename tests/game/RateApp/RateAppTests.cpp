/*
 * Tests the rate-app rules without any dialog, from the stored record to the action taken. State
 * loads and saves the record, Context joins it to a Scheduler, and the Scheduler decides from job,
 * time and past answers whether to ask. Performer turns a final status into an address to open.
 * Times are plain seconds passed in by the tests, so no clock is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/RateApp/RateApp.h"
#include "game/Settings/SettingsContext.h"
#include "game/Storage/Storage.h"

namespace Velmora::RateAppDialog
{
namespace
{

std::shared_ptr<const Settings::Library> Library()
{
    // The tables are built on the first call and kept until the program ends, so all tests share
    // one library.
    static const auto tables = std::make_shared<SettingsContext>(Settings::kBuiltIn);
    return tables->library;
}

TEST(RateAppState, StatusNamesLoadByteForByteAndAnUnreadableStatusDropsTheRecord)
{
    struct Case
    {
        kiln::Value status;
        bool loads;
        Status expected;
    };
    // Names must match exactly: lower case or a trailing space makes the status unreadable, and so
    // does a value that is not text. A missing status is different: it loads as Unknown.
    const std::vector<Case> cases = {
        {kiln::Value(), true, Status::Unknown},
        {kiln::Value("UserLikeApplication"), true, Status::UserLikeApplication},
        {kiln::Value("UserDontLikeApplication"), true, Status::UserDontLikeApplication},
        {kiln::Value("DontAskAnymore"), true, Status::DontAskAnymore},
        {kiln::Value("dontaskanymore"), false, Status::Unknown},
        {kiln::Value("DontAskAnymore "), false, Status::Unknown},
        {kiln::Value(3), false, Status::Unknown},
        {kiln::Value(kiln::ValueMap()), false, Status::Unknown},
    };
    for (const Case& c : cases)
    {
        kiln::ValueMap document;
        if (c.status.getType() != kiln::Value::None)
            document["Status"] = c.status;
        // Numbers are read loosely, unlike the status: the text "7" gives 7 and true gives 1.0.
        document["NextRequestPoint"] = kiln::Value("7");
        document["NextTimeKey"] = kiln::Value(true);
        const std::shared_ptr<State> state = State::Load(document);
        // An unreadable status gives a null state, so the point and time beside it are lost as
        // well.
        ASSERT_EQ(state != nullptr, c.loads) << c.status.getDescription();
        if (state == nullptr)
            continue;
        EXPECT_EQ(state->status, c.expected);
        EXPECT_EQ(state->nextRequestPoint, 7);
        EXPECT_EQ(state->nextTime, 1.0);
    }
}

TEST(RateAppState, OnlyWhatIsKnownIsWrittenAndTheContextAlwaysWritesItsNextTime)
{
    // Unset fields are left out, so a record that was never used saves as an empty map.
    State fresh;
    kiln::ValueMap empty;
    fresh.Save(empty);
    EXPECT_TRUE(empty.empty());

    auto state = std::make_shared<State>();
    state->nextRequestPoint = 4;
    {
        // The context attaches itself to the record and adds the scheduler's time whenever a
        // document is made. That is why NextTimeKey appears here with 0.0 although the bare state
        // above wrote nothing. The block ends its life before the handlers are checked.
        Context context(Library(), state, nullptr);
        const kiln::ValueMap saved = Storage::MakeDocument(*state);
        EXPECT_EQ(saved.count("Status"), 0u);
        ASSERT_EQ(saved.count("NextTimeKey"), 1u);
        EXPECT_EQ(saved.at("NextTimeKey").asDouble(), 0.0);
        EXPECT_EQ(saved.at("NextRequestPoint").asInt(), 4);

        // The answer goes to the scheduler, not the record, yet the next document made from the
        // record has to show it.
        context.GetScheduler()->OnAnswer(Answer{{Status::DontAskAnymore, true}}, 100.0);
        const kiln::ValueMap final = Storage::MakeDocument(*state);
        EXPECT_EQ(final.at("Status").asString(), "DontAskAnymore");
        const std::shared_ptr<State> reloaded = State::Load(final);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_TRUE(reloaded->IsDontAskAnymore());
    }
    EXPECT_TRUE(state->GetHandlers().IsEmpty()) << "the context leaves the record";
}

TEST(RateAppScheduler, AsksFromTheRequiredJobUntilAFinalAnswerAndTwoDaysAfterAProvisionalOne)
{
    // A next time of 0 makes the time condition true from the start, so the first checks depend on
    // the job only.
    Scheduler scheduler(Library(), 0.0, Status::Unknown);
    EXPECT_FALSE(scheduler.IsTimeToAsk("", 10.0)) << "no job";
    EXPECT_FALSE(scheduler.IsTimeToAsk("Job1.5", 10.0)) << "below the required job";
    EXPECT_TRUE(scheduler.IsTimeToAsk("Job1.6", 10.0));

    // An empty answer changes neither status nor time.
    scheduler.OnAnswer(std::nullopt, 10.0);
    EXPECT_TRUE(scheduler.IsTimeToAsk("Job1.6", 10.0)) << "left without a choice: still due";

    // False in the second half makes the answer provisional: the status stays Unknown and only the
    // time moves. Answered at 1000, the next request is due at 1000 + 172800 = 173800; one second
    // earlier is too soon, and the exact second is enough.
    scheduler.OnAnswer(Answer{{Status::UserLikeApplication, false}}, 1000.0);
    EXPECT_EQ(scheduler.GetStatus(), Status::Unknown);
    EXPECT_EQ(scheduler.GetNextTime(), 1000.0 + 172800.0);
    EXPECT_FALSE(scheduler.IsTimeToAsk("Job1.6", 1000.0 + 172799.0));
    EXPECT_TRUE(scheduler.IsTimeToAsk("Job1.6", 1000.0 + 172800.0));

    // Answered at 200000, a new delay would end at 372800, but the time stays at 173800. From here
    // on the status alone stops the asking, however late it gets.
    scheduler.OnAnswer(Answer{{Status::UserDontLikeApplication, true}}, 200000.0);
    EXPECT_EQ(scheduler.GetStatus(), Status::UserDontLikeApplication);
    EXPECT_EQ(scheduler.GetNextTime(), 1000.0 + 172800.0) << "a final answer keeps the time";
    EXPECT_FALSE(scheduler.IsTimeToAsk("Job1.6", 1e12));
}

TEST(RateAppPerformer, OpensTheStorePageOrTheSupportMailAndRefusesOtherSchemes)
{
    struct Case
    {
        const char* rate;
        const char* support;
        Status status;
        std::vector<std::string> opened;
    };
    // UserLikeApplication opens the rate address and UserDontLikeApplication the support address
    // with the body added; the other two open nothing. Each address also has to have the scheme of
    // its purpose: a mailto address in the rate place is refused, as are a file address and a text
    // with no scheme.
    const std::vector<Case> cases = {
        {"https://store.example/app",
         "mailto:help@example.org",
         Status::UserLikeApplication,
         {"https://store.example/app"}},
        {"https://store.example/app",
         "mailto:help@example.org",
         Status::UserDontLikeApplication,
         {"mailto:help@example.org?body=Version%3A%201"}},
        {"https://store.example/app", "mailto:help@example.org", Status::DontAskAnymore, {}},
        {"https://store.example/app", "mailto:help@example.org", Status::Unknown, {}},
        {"file:///etc/passwd", "", Status::UserLikeApplication, {}},
        {"", "--help", Status::UserDontLikeApplication, {}},
        {"mailto:x@example.org", "", Status::UserLikeApplication, {}},
    };
    for (const Case& c : cases)
    {
        // Local to the row and captured by reference, so each performer writes into its own list.
        std::vector<std::string> opened;
        const Performer performer(
            c.rate, c.support,
            [&](const std::string& url)
            {
                opened.push_back(url);
                return true;
            },
            [] { return std::string("Version%3A%201"); });
        performer.Perform(c.status);
        // Lists are compared whole, so an address opened twice fails too.
        EXPECT_EQ(opened, c.opened) << c.rate << " " << c.support << " " << static_cast<int>(c.status);
    }
}

} // namespace
} // namespace Velmora::RateAppDialog
