/*
 * Drives an audio ad performer between a hand-operated ad source and real music over a recording
 * player, and checks the calls that reach the player. The performer registers itself with the ads
 * when built and leaves them when destroyed. Between those points a start must stop the music and
 * an end must resume it. Inner scopes end the performer's life early, so its deregistration can be
 * checked while the ads still exist.
 */
#include "game/Ads/AudioAdsPerformer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/FullVersion/SoundTestSupport.h"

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
        // Erases every entry equal to the handler and does nothing for an unknown one. The
        // pointers are not owned, so a handler has to leave before it dies.
        handlers.erase(std::remove(handlers.begin(), handlers.end(), handler), handlers.end());
    }
    void Start()
    {
        // Walks the live list, so a handler must not add or remove itself inside the callback.
        for (Ads::IAudioAdsHandler* handler : handlers)
            handler->OnAudioAdStarted();
    }
    void Finish()
    {
        for (Ads::IAudioAdsHandler* handler : handlers)
            handler->OnAudioAdFinished();
    }

    std::vector<Ads::IAudioAdsHandler*> handlers;
};

// The game's music over a player that records its calls, playing the menu theme.
struct PlayingMusic
{
    PlayingMusic()
    {
        // Runs after both members are built. Clearing afterwards drops the calls made by starting
        // the theme, so a test sees only what the ads cause.
        music->Play(MusicTheme::Menu);
        player->calls.clear();
    }

    // Must stay declared before the music, whose initializer uses it.
    std::shared_ptr<Testing::RecordingMusic> player = std::make_shared<Testing::RecordingMusic>();
    std::shared_ptr<Music> music = std::make_shared<Music>(
        player, std::make_shared<Testing::ScriptedRandomizer>(std::vector<double>{0.0}),
        Music::DefaultPlaylists());
};

// "Stop" for a stopped playback, "Play" for a started one.
std::vector<std::string> Playback(const Testing::RecordingMusic& player)
{
    std::vector<std::string> calls;
    // Keeps the text before the first space; a call without a space is kept whole, because find
    // then returns npos.
    for (const std::string& call : player.calls)
        calls.push_back(call.substr(0, call.find(' ')));
    return calls;
}

using Log = std::vector<std::string>;

TEST(AudioAdsPerformer, MusicThatPlayedStopsForTheAdAndPlaysAfterIt)
{
    const auto ads = std::make_shared<ManualAudioAds>();
    PlayingMusic playing;
    {
        AudioAdsPerformer performer(ads, playing.music);
        ASSERT_EQ(ads->handlers.size(), 1u);
        ads->Start();
        EXPECT_EQ(Playback(*playing.player), Log{"Stop"});
        EXPECT_TRUE(playing.music->IsEnabled()) << "the player's own switch stays as it was";
        ads->Finish();
        EXPECT_EQ(Playback(*playing.player), (Log{"Stop", "Play"}));
        ads->Finish();
        EXPECT_EQ(Playback(*playing.player), (Log{"Stop", "Play"}))
            << "an end without a start changes nothing";

        // Two starts before one end: that end plays again, once.
        ads->Start();
        // The repeated start adds no second "Stop", so starts are not counted and need no matching
        // number of ends.
        ads->Start();
        ads->Finish();
        EXPECT_EQ(Playback(*playing.player), (Log{"Stop", "Play", "Stop", "Play"}));
    }
    EXPECT_TRUE(ads->handlers.empty()) << "it leaves the advertisements when it goes";
}

TEST(AudioAdsPerformer, MusicSwitchedOffStaysOff)
{
    const auto ads = std::make_shared<ManualAudioAds>();
    PlayingMusic playing;
    playing.music->SetEnabled(false);
    // Forgets anything recorded by switching off, so the empty list below speaks for the ad alone.
    playing.player->calls.clear();
    AudioAdsPerformer performer(ads, playing.music);
    ads->Start();
    ads->Finish();
    EXPECT_TRUE(playing.player->calls.empty());
    EXPECT_FALSE(playing.music->IsEnabled());
}

TEST(AudioAdsPerformer, EitherPartMayBeMissing)
{
    const auto ads = std::make_shared<ManualAudioAds>();
    {
        // Registration does not depend on having music, and both callbacks must cope with null.
        AudioAdsPerformer withoutMusic(ads, nullptr);
        EXPECT_EQ(ads->handlers.size(), 1u);
        ads->Start();
        ads->Finish();
    }
    EXPECT_TRUE(ads->handlers.empty());

    // Without advertisements it listens to nothing, but still answers what it is told.
    PlayingMusic playing;
    AudioAdsPerformer withoutAds(nullptr, playing.music);
    withoutAds.OnAudioAdStarted();
    withoutAds.OnAudioAdFinished();
    EXPECT_EQ(Playback(*playing.player), (Log{"Stop", "Play"}));
}

} // namespace
} // namespace Velmora::FullVersion
