/*
 * Checks how music gives way to audio advertisements. The performer registers itself with the
 * advertisements when built and leaves them when destroyed; in between, a start stops music that
 * is enabled and the matching end plays it again. Two fakes stand at either side: one sends the
 * start and end by hand, the other logs each playback call in order.
 */
#include "game/FullVersion/AudioAdsPerformer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velmora::FullVersion
{
namespace
{

// Advertisements the test starts and ends by hand.
class ManualAudioAds : public Ads::IAudioAds
{
public:
    void AddHandler(Ads::IAudioAdsHandler* handler) override { handlers.push_back(handler); }
    void RemoveHandler(Ads::IAudioAdsHandler* handler) override
    {
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
    }
    // Calls the handlers straight from the list, so a handler must not add or remove itself during
    // the call: that would invalidate the loop.
    void Start()
    {
        for (Ads::IAudioAdsHandler* handler : handlers)
            handler->OnAudioAdStarted();
    }
    void Finish()
    {
        for (Ads::IAudioAdsHandler* handler : handlers)
            handler->OnAudioAdFinished();
    }

    // Plain pointers that own nothing. Each handler has to remove itself before it is destroyed.
    std::vector<Ads::IAudioAdsHandler*> handlers;
};

// Writes "play" and "stop" for each playback change.
class LoggingMusic : public Music
{
public:
    bool IsEnabled() const override { return enabled; }
    // Repeated calls are logged too, so a second stop in a row is visible.
    void DoPlay(bool play) override { log.push_back(play ? "play" : "stop"); }

    bool enabled = true;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(AudioAdsPerformer, MusicThatPlayedStopsForTheAdAndPlaysAfterIt)
{
    const auto ads = std::make_shared<ManualAudioAds>();
    const auto music = std::make_shared<LoggingMusic>();
    {
        AudioAdsPerformer performer(ads, music);
        ASSERT_EQ(ads->handlers.size(), 1u);
        ads->Start();
        EXPECT_EQ(music->log, Log{"stop"});
        ads->Finish();
        EXPECT_EQ(music->log, (Log{"stop", "play"}));
        ads->Finish();
        EXPECT_EQ(music->log, (Log{"stop", "play"})) << "an end without a start changes nothing";

        // Two starts before one end: that end plays again, once.
        ads->Start();
        // The second start sends another stop, but the starts are not counted: one end is enough
        // to play again.
        ads->Start();
        ads->Finish();
        EXPECT_EQ(music->log, (Log{"stop", "play", "stop", "stop", "play"}));
    }
    EXPECT_TRUE(ads->handlers.empty()) << "it leaves the advertisements when it goes";
}

TEST(AudioAdsPerformer, MusicSwitchedOffStaysOff)
{
    const auto ads = std::make_shared<ManualAudioAds>();
    const auto music = std::make_shared<LoggingMusic>();
    // Whether to resume is settled when the ad starts. Music that is off at that moment gets
    // neither a stop nor a later play.
    music->enabled = false;
    AudioAdsPerformer performer(ads, music);
    ads->Start();
    music->enabled = true; // switched on during the ad: the ad's end still starts nothing
    ads->Finish();
    EXPECT_TRUE(music->log.empty());
}

TEST(AudioAdsPerformer, EitherPartMayBeMissing)
{
    const auto ads = std::make_shared<ManualAudioAds>();
    {
        // Without music the performer still registers, and both calls must pass without touching
        // the missing part.
        AudioAdsPerformer withoutMusic(ads, nullptr);
        EXPECT_EQ(ads->handlers.size(), 1u);
        ads->Start();
        ads->Finish();
    }
    EXPECT_TRUE(ads->handlers.empty());

    // Without advertisements it listens to nothing, but still answers what it is told.
    const auto music = std::make_shared<LoggingMusic>();
    AudioAdsPerformer withoutAds(nullptr, music);
    withoutAds.OnAudioAdStarted();
    withoutAds.OnAudioAdFinished();
    EXPECT_EQ(music->log, (Log{"stop", "play"}));
}

} // namespace
} // namespace Velmora::FullVersion
