/*
 * Drives an AVMediaSessionHandler against an engine that records its calls as strings, and checks
 * what lifecycle notifications, the end of an item and status observations make it do.
 * Notifications travel through the default notification center; the end of an item and status
 * changes are delivered by calling the handler directly. Two logs stay apart: the player's log
 * shows pauses and plays sent to the player, the engine's log shows events, seeks and plays asked
 * of the engine.
 */
#include "engine/platform/MediaSessionHandler.h"
#include "platform/foundation/NotificationCenter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiln
{
namespace
{
namespace av = platform::avfoundation;
using ::testing::ElementsAre;

// The overrides log in call order, so one ElementsAre checks both the calls and their sequence.
// play() does nothing else: it neither reaches the player nor changes the state.
class RecordingEngine : public AVMediaEngine
{
public:
    RecordingEngine()
    {
        player = std::make_shared<av::Player>();
        playerItem = std::make_shared<av::PlayerItem>();
        // The lambda holds this object's address, so a copy of the engine would still log into the
        // original.
        eventCallback = [this](int code) { log.push_back("event " + std::to_string(code)); };
    }
    void seekTo(double seconds) override
    {
        // The cast drops the fraction: a seek to 0.9 would also read "seek 0".
        log.push_back("seek " + std::to_string(static_cast<int>(seconds)));
    }
    void play() override { log.emplace_back("play"); }
    std::vector<std::string> log;
};

void post(std::string_view name)
{
    platform::foundation::NotificationCenter::defaultCenter().postNotification(name);
}

TEST(MediaSessionHandler, LifecycleNotificationsActOnlyWhilePlaying)
{
    RecordingEngine engine;
    AVMediaSessionHandler handler(&engine);
    handler.registerUINotifications();

    engine.state = 3; // paused
    post(av::UIApplicationDidEnterBackgroundNotification);
    post(av::UIApplicationWillEnterForegroundNotification);
    post(av::UIApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(engine.player->log.empty());
    EXPECT_EQ(engine.state, 3);

    engine.state = AVMediaEngine::PLAYING;
    post(av::AVAudioSessionRouteChangeNotification);
    EXPECT_THAT(engine.player->log, ElementsAre("pause", "play"));
    EXPECT_EQ(engine.player->rate, 1.0); // still playing on the new route
    engine.player->log.clear();
    post(av::UIApplicationWillResignActiveNotification);
    post(av::UIApplicationDidEnterBackgroundNotification);
    post(av::UIApplicationWillEnterForegroundNotification);
    post(av::UIApplicationDidBecomeActiveNotification);
    // The two notifications for leaving are posted before the two for returning, so both pauses
    // must come before both plays.
    EXPECT_THAT(engine.player->log, ElementsAre("pause", "pause", "play", "play"));

    handler.deregisterUINotifications();
    engine.player->log.clear();
    post(av::UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(engine.player->log.empty());

    engine.player.reset(); // no player: nothing to do
    // No expectation follows: the call just has to return while the player pointer is null.
    handler.handleActive();
}

TEST(MediaSessionHandler, EndOfItemFiresEventThenLoops)
{
    RecordingEngine engine;
    AVMediaSessionHandler handler(&engine);
    handler.playerItemDidPlayToEndTime();
    EXPECT_EQ(engine.state, AVMediaEngine::COMPLETED);
    EXPECT_THAT(engine.log, ElementsAre("event 3"));
    engine.log.clear();
    engine.loop = true;
    // An empty callback must be skipped, not called, and must not stop the loop, which seeks to
    // the start before it plays.
    engine.eventCallback = nullptr;
    handler.playerItemDidPlayToEndTime();
    EXPECT_THAT(engine.log, ElementsAre("seek 0", "play"));
}

TEST(MediaSessionHandler, StatusReadyChoosesTheVideoOutput)
{
    struct Case
    {
        std::vector<av::AssetTrack> tracks;
        bool output;
        std::uint32_t pixelFormat;
        int sampleFormat;
        bool fullRange;
    };
    // The codec picks the pixel format and the optional flag the range. avc1 with true gives full
    // range; an absent or false flag gives video range. jpeg gives BGRA and leaves fullRange false
    // although its flag is true. The first case puts a sound track ahead of the video track, so
    // the handler cannot just take the first one.
    const std::vector<Case> cases = {
        {{{"soun", 0, 0, {}}, {"vide", 1920.7, 1080.2, {{av::fourCC("avc1"), true}}}},
         true,
         av::kCVPixelFormatType_420YpCbCr8BiPlanarFullRange,
         AVMediaEngine::NV12,
         true},
        {{{"vide", 640, 480, {{av::fourCC("avc1"), std::nullopt}}}},
         true,
         av::kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange,
         AVMediaEngine::NV12,
         false},
        {{{"vide", 640, 480, {{av::fourCC("hvc1"), false}}}},
         true,
         av::kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange,
         AVMediaEngine::NV12,
         false},
        {{{"vide", 320, 240, {{av::fourCC("jpeg"), true}}}},
         true,
         av::kCVPixelFormatType_32BGRA,
         AVMediaEngine::BGR32,
         false},
        {{{"soun", 0, 0, {}}}, false, 0, 0, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(i);
        RecordingEngine engine;
        engine.autoplay = true;
        engine.playerItem->tracks = cases[i].tracks;
        engine.playerItem->status = av::PlayerItemStatus::ReadyToPlay;
        AVMediaSessionHandler handler(&engine);
        handler.observeValueForKeyPath("status", engine.playerItem.get(), engine.playerItem.get());
        EXPECT_THAT(engine.log, ElementsAre("play")); // autoplay, with or without video
        // Fatal, because the checks below dereference the output.
        ASSERT_EQ(engine.videoOutput != nullptr, cases[i].output);
        if (!cases[i].output)
            continue;
        EXPECT_EQ(engine.videoOutput->attributes().pixelFormatType, cases[i].pixelFormat);
        EXPECT_EQ(engine.videoOutput->attributes().bytesPerRowAlignment, 1);
        EXPECT_TRUE(engine.videoOutput->attributes().metalCompatibility);
        EXPECT_TRUE(engine.videoOutput->suppressesPlayerRendering());
        // The output has to be attached to the item as well as held by the engine.
        EXPECT_EQ(engine.playerItem->outputs.size(), 1u);
        EXPECT_EQ(engine.videoSampleFormat, cases[i].sampleFormat);
        EXPECT_EQ(engine.fullRange, cases[i].fullRange);
    }
}

TEST(MediaSessionHandler, StatusObservationsAreFiltered)
{
    RecordingEngine engine;
    AVMediaSessionHandler handler(&engine);
    // With autoplay on and the item ready, an accepted observation would log "play", so an empty
    // log proves that the three calls below were dropped.
    engine.autoplay = true;
    engine.playerItem->status = av::PlayerItemStatus::ReadyToPlay;
    av::PlayerItem other;
    int context = 0;
    handler.observeValueForKeyPath("status", engine.playerItem.get(), &context); // another context
    handler.observeValueForKeyPath("rate", engine.playerItem.get(), engine.playerItem.get());
    handler.observeValueForKeyPath("status", &other, &other); // not the engine's item
    EXPECT_TRUE(engine.log.empty());

    engine.playerItem->status = av::PlayerItemStatus::Failed;
    handler.observeValueForKeyPath("status", engine.playerItem.get(), engine.playerItem.get());
    EXPECT_THAT(engine.log, ElementsAre("event 4"));
    engine.log.clear();
    engine.playerItem->status = av::PlayerItemStatus::Unknown;
    handler.observeValueForKeyPath("status", engine.playerItem.get(), engine.playerItem.get());
    EXPECT_TRUE(engine.log.empty());
}

} // namespace
} // namespace kiln
