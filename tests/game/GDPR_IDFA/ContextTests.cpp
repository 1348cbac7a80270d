/*
 * Runs the consent step against the real launcher and platform client, with time moved by hand. A
 * check may first open the information dialog; closing it, or skipping it, starts the client,
 * whose answer goes to the tracking reporter before the waiting callers go on and a banner is
 * requested. Dialogs, reports, notifications, callers and banners all write to one shared log, so
 * the tests can compare their order across objects. The platform client is a process-wide object,
 * so it is reset around each test and configured before a check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "framework/System/Application.h"
#include "game/Ads/Context.h"
#include "game/GDPR_IDFA/AplovinLauncher.h"
#include "game/GDPR_IDFA/Context.h"
#include "game/GDPR_IDFA/TrackingListener.h"
#include "platform/ads/AppLovinHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/framework/System/ManualScheduler.h"

namespace Velmora::GDPR_IDFA
{
namespace
{

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The device prefers one language; the application offers it when supported, else the first code.
class DeviceApplication : public QethGames::System::IApplication
{
public:
    explicit DeviceApplication(std::string preferred)
        : IApplication("test.velmora", "1.0", "en", "US"), language_(std::move(preferred))
    {
    }
    // Walks the offered codes for the device's language and falls back to the first one. An empty
    // list gives an empty view instead of reading a missing front element.
    std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) override
    {
        for (std::string_view code : supported)
            if (code == language_)
                return code;
        return supported.empty() ? std::string_view() : supported.front();
    }
    void HandleBackAction() override {}

private:
    std::string language_;
};

// One list for all recorders, held by reference in each, so the order of lines is the order of
// events between them.
struct Log
{
    std::vector<std::string> lines;
};

struct RecordingAds : Ads::Context
{
    explicit RecordingAds(Log& into) : log(into) {}
    void CreateBanner() override { log.lines.push_back("banner"); }
    Log& log;
};

struct RecordingAnalytics : Statistics::IAdsTrackingReporter
{
    explicit RecordingAnalytics(Log& into) : log(into) {}
    void ReportAdvertiserTrackingEnabled(bool allowed) override
    {
        log.lines.push_back(allowed ? "tracking allowed" : "tracking denied");
    }
    Log& log;
};

struct NextReporter : ITrackingReporter
{
    explicit NextReporter(Log& into) : log(into) {}
    void Report(bool allowed) override { log.lines.push_back(allowed ? "next allowed" : "next denied"); }
    Log& log;
};

// Records the language and forwards to the real launcher, so the platform client answers.
struct SpyLauncher : ILauncher
{
    // The list belongs to the fixture because the context takes ownership of the launcher; the
    // test could not read a list stored in here.
    explicit SpyLauncher(std::vector<std::string>& into) : languages(into) {}
    void Launch(const std::string& language, std::shared_ptr<ITrackingReporter> reporter,
                std::function<void()> onFinished) override
    {
        // Recorded before forwarding, so the language is known even when the client has not
        // answered.
        languages.push_back(language);
        launcher.Launch(language, std::move(reporter), std::move(onFinished));
    }
    std::vector<std::string>& languages;
    iOS::AplovinLauncher launcher;
};

// The consent step over the platform client, answering through a scheduler moved by hand.
class ConsentTest : public ::testing::Test
{
protected:
    // Clears what an earlier test may have left in the shared client, then registers the fixture
    // as observer. The lambda captures this, so TearDown must remove the observer before the
    // fixture is destroyed.
    void SetUp() override
    {
        helper.reset();
        platform::foundation::NotificationCenter::defaultCenter().addObserver(
            this, platform::ads::VelmoraAppLovinHelper::InitializedNotification,
            [this] { log.lines.push_back("initialized notification"); });
    }
    void TearDown() override
    {
        platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
        helper.reset();
    }

    // Sets the client's answer, its delay in scheduler seconds and whether it answers at all. The
    // client's delayed work is posted to the manual scheduler, and the timer handles are kept in
    // posted, so an answer arrives during Advance.
    void Client(bool tracking = true, float delay = 0.5f, bool answers = true)
    {
        platform::ads::ClientSettings settings;
        settings.trackingAllowed = tracking;
        settings.answerDelay = delay;
        settings.answers = answers;
        helper.configure(settings, [this](float after, std::function<void()> task)
                         { posted.push_back(scheduler->Once(after, [task](float) { task(); })); });
    }

    // Builds the step with a dialog opener that does not show anything: it logs the request and
    // stores the close callback for the test to run. The language has to be set here because the
    // device application is created inside.
    std::shared_ptr<Context> Make(bool returning, bool dialogSetting = true, std::string language = "en")
    {
        Context::Options options;
        options.informationDialog = dialogSetting;
        return std::make_shared<Context>(
            [this](std::string_view layout, const std::string& title, const std::string& message,
                   std::function<void()> onClosed)
            {
                log.lines.push_back("dialog " + std::string(layout) + " [" + title + "|" + message + "]");
                close = std::move(onClosed);
            },
            std::make_shared<TrackingListener>(std::make_shared<RecordingAnalytics>(log)),
            std::make_shared<DeviceApplication>(std::move(language)), ads, returning,
            std::make_unique<SpyLauncher>(languages), scheduler, options);
    }

    std::function<void()> Ready()
    {
        return [this] { log.lines.push_back("ready"); };
    }

    platform::ads::VelmoraAppLovinHelper& helper = platform::ads::VelmoraAppLovinHelper::shared();
    Log log;
    std::shared_ptr<QethGames::System::Testing::ManualScheduler> scheduler =
        std::make_shared<QethGames::System::Testing::ManualScheduler>();
    std::vector<std::unique_ptr<QethGames::System::ITimer>> posted;
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>(log);
    std::vector<std::string> languages;
    // Set when a dialog is requested. It stays empty when the step skips the dialog, so tests
    // assert it before calling it.
    std::function<void()> close;
};

TEST_F(ConsentTest, AFirstLaunchShowsTheDialogBeforeTheClientStarts)
{
    Client();
    auto consent = Make(/*returning*/ false);
    consent->Check(Ready());
    EXPECT_THAT(log.lines, ElementsAre("dialog Scenes/Dialog/GdprInfoDialog.ksb [|]"));
    EXPECT_EQ(helper.initializationCount(), 0);
    ASSERT_TRUE(close);

    // Taking the callback out of the fixture leaves this local as its holder, so dropping consent
    // next shows that the callback alone carries the step through.
    std::function<void()> closed = std::exchange(close, nullptr);
    consent.reset(); // the dialog's close callback keeps the step alive
    closed();
    EXPECT_EQ(helper.initializationCount(), 1);
    // 0.4 seconds stays short of the client's default delay of 0.5, so no new line may appear; the
    // next 0.1 completes it.
    scheduler->Advance(0.4);
    EXPECT_EQ(log.lines.size(), 1u) << "the client has not answered yet";
    scheduler->Advance(0.1);
    EXPECT_THAT(log.lines, ElementsAre("dialog Scenes/Dialog/GdprInfoDialog.ksb [|]", "tracking allowed",
                                       "initialized notification", "ready", "banner"));
    EXPECT_TRUE(helper.isReady());
}

TEST_F(ConsentTest, ChecksWhileTheDialogIsOpenShareItAndAllGoOnAtTheAnswer)
{
    Client();
    auto consent = Make(/*returning*/ false);
    consent->Check([this] { log.lines.push_back("first"); });
    consent->Check([this] { log.lines.push_back("second"); }); // a screen built again under the dialog
    // An empty callback joins the open dialog without adding a second one and leaves no line when
    // the callers are let go.
    consent->Check(nullptr);
    EXPECT_THAT(log.lines, ElementsAre("dialog Scenes/Dialog/GdprInfoDialog.ksb [|]"));
    ASSERT_TRUE(close);
    std::exchange(close, nullptr)();
    scheduler->Advance(0.5);
    EXPECT_EQ(helper.initializationCount(), 1);
    // Callers go on in the order they checked. The three joined checks share one banner, which
    // comes after the last of them.
    EXPECT_THAT(log.lines, ElementsAre("dialog Scenes/Dialog/GdprInfoDialog.ksb [|]", "tracking allowed",
                                       "initialized notification", "first", "second", "banner"));
}

TEST_F(ConsentTest, AReturningInstallationOrAnOlderSystemStartsTheClientAtOnce)
{
    // The first pair is a returning installation with the dialog enabled, the second a first
    // launch with it disabled. Either reason is enough to skip the dialog.
    for (auto [returning, dialogSetting] : {std::pair{true, true}, std::pair{false, false}})
    {
        // The client keeps its initialization count between passes, so without this reset the
        // second pass would not find a count of 1.
        helper.reset();
        Client();
        log.lines.clear();
        auto consent = Make(returning, dialogSetting);
        consent->Check(Ready());
        EXPECT_EQ(helper.initializationCount(), 1);
        EXPECT_TRUE(consent->IsLaunched()) << "set when the start is requested";
        scheduler->Advance(0.5);
        EXPECT_THAT(log.lines,
                    ElementsAre("tracking allowed", "initialized notification", "ready", "banner"));
    }
}

TEST_F(ConsentTest, ASecondCheckGoesOnAtOnceWithoutRestartingTheClient)
{
    Client();
    auto consent = Make(true);
    consent->Check(nullptr); // an empty callback is skipped
    consent->Check(Ready());
    // The first check has requested the start, so the second passes at once, before the client's
    // answer. The banner here belongs to the second check.
    EXPECT_THAT(log.lines, ElementsAre("ready", "banner"));
    scheduler->Advance(0.5);
    consent->Check(Ready());
    EXPECT_EQ(helper.initializationCount(), 1);
    // The banner after the notification comes from the first check, which had been waiting for the
    // answer with an empty callback; the last pair comes from the third check.
    EXPECT_THAT(log.lines, ElementsAre("ready", "banner", "tracking allowed", "initialized notification",
                                       "banner", "ready", "banner"));
}

TEST_F(ConsentTest, DeniedTrackingReachesEveryReporterAndTheGameGoesOn)
{
    Client(/*tracking*/ false);
    auto consent = Make(true);
    consent->Check(Ready());
    scheduler->Advance(0.5);
    EXPECT_THAT(log.lines, ElementsAre("tracking denied", "initialized notification", "ready", "banner"));

    log.lines.clear();
    // A listener with a second reporter passes the same answer on after the analytics, so a denial
    // is logged by both, in that order.
    TrackingListener chained(std::make_shared<RecordingAnalytics>(log), std::make_shared<NextReporter>(log));
    chained.Report(false);
    EXPECT_THAT(log.lines, ElementsAre("tracking denied", "next denied")) << "analytics first";
}

TEST_F(ConsentTest, AClientThatAnswersLateOrNeverLetsTheGameGoOnAfterTheWait)
{
    kiln::ScopedLogCapture capture;
    // The client would answer after 30 seconds, but the step waits 10: at 9.9 nothing has moved,
    // and 0.1 later the caller goes on with a logged message.
    Client(true, /*delay*/ 30.0f);
    auto consent = Make(true);
    consent->Check(Ready());
    scheduler->Advance(9.9);
    EXPECT_THAT(log.lines, IsEmpty());
    scheduler->Advance(0.1);
    EXPECT_THAT(log.lines, ElementsAre("ready", "banner"));
    EXPECT_THAT(capture.lines(), ElementsAre(HasSubstr("ADS: the advertising client did not answer")));
    // Brings the clock to 30 seconds, when the late answer arrives. Tracking is still reported,
    // but neither the caller nor the banner is repeated.
    scheduler->Advance(20.0);
    EXPECT_THAT(log.lines, ElementsAre("ready", "banner", "tracking allowed", "initialized notification"))
        << "the late answer is reported, the caller is not let go twice";

    // Starts over with a client that never answers; even 60 seconds give one release of the caller
    // and no tracking line.
    helper.reset();
    Client(true, 0.5f, /*answers*/ false);
    log.lines.clear();
    auto silent = Make(true);
    silent->Check(Ready());
    scheduler->Advance(60.0);
    EXPECT_THAT(log.lines, ElementsAre("ready", "banner"));
    EXPECT_FALSE(helper.isReady());
}

TEST_F(ConsentTest, TheLauncherIsHandedTheDevicesLanguageUnderItsName)
{
    // Some device codes are renamed for the launcher, as es becomes sp; de and da pass unchanged.
    // pl is not offered, so the device application falls back to the first code, en.
    const struct
    {
        const char* device;
        const char* handed;
    } cases[] = {{"es", "sp"}, {"pt", "ptbr"}, {"ja", "jp"}, {"de", "de"}, {"da", "da"}, {"pl", "en"}};
    Client();
    for (const auto& c : cases)
    {
        languages.clear();
        // A returning installation launches inside Check, so the language is recorded without
        // advancing time and the temporary context may go at the end of the statement.
        Make(true, true, c.device)->Check(nullptr);
        EXPECT_THAT(languages, ElementsAre(c.handed)) << c.device;
    }
    EXPECT_EQ(Context::LanguageCodes().size(), 21u);
}

TEST_F(ConsentTest, WithoutAnAdvertisingModelTheCallerStillGoesOn)
{
    Client();
    // Reset before Make, which hands the pointer to the context. The log then ends with the caller
    // and has no banner line.
    ads.reset();
    auto consent = Make(true);
    consent->Check(Ready());
    scheduler->Advance(0.5);
    EXPECT_THAT(log.lines, ElementsAre("tracking allowed", "initialized notification", "ready"));
}

} // namespace
} // namespace Velmora::GDPR_IDFA
