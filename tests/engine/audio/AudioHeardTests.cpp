/*
 * Plays a tone through the real audio engine and OpenAL Soft's wave-file driver, then measures the
 * resulting file to judge what a listener would hear. The scenario writes a driver configuration,
 * runs the engine four times (full, half and zero volume, and a loop that is stopped) and reads
 * the mix back after each run. Each run must end the engine before the file is read, and the next
 * run reuses the same path. The whole scenario runs in a child process, whose exit status and
 * stderr the test checks.
 */
#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{
namespace
{

// What OpenAL Soft mixed, read back from its wave-file driver: the peak of every sample and how many
// silent frames end the file.
struct Mix
{
    // Largest absolute 16-bit sample over all channels, 0 to 32768.
    int peak = 0;
    long long frames = 0;
    // Frames after the last one in which some channel was louder than the silence threshold.
    long long silentTail = 0;
};

Mix readMix(const std::string& path)
{
    Mix mix;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // An unreadable file gives an all-zero mix, whose peak of 0 then fails the checks that a tone
    // was heard.
    if (file == nullptr)
        return mix;
    std::vector<short> samples(static_cast<std::size_t>(info.frames * info.channels));
    mix.frames = sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    long long lastLoud = -1;
    for (long long frame = 0; frame < mix.frames; ++frame)
        for (int channel = 0; channel < info.channels; ++channel)
        {
            // Widened to int before taking the magnitude, since 32768, the magnitude of -32768,
            // does not fit in a short.
            const int value = std::abs(
                static_cast<int>(samples[static_cast<std::size_t>(frame * info.channels + channel)]));
            mix.peak = std::max(mix.peak, value);
            // Up to 64 of 32768, about 0.2 percent of full scale, counts as silence.
            if (value > 64)
                lastLoud = frame;
        }
    // With 100 frames and the last loud one at index 59, the tail is 100 - 1 - 59 = 40. With no
    // loud frame lastLoud stays -1 and the tail is the whole file.
    mix.silentTail = mix.frames - 1 - lastLoud;
    return mix;
}

// Runs frames of a fresh director until the condition holds or two seconds pass.
bool runFramesUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto last = std::chrono::steady_clock::now();
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto now = std::chrono::steady_clock::now();
        // The scheduler gets the time that really passed, as the sleep may last longer than a
        // millisecond.
        Director::getInstance()->getScheduler()->update(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return true;
}

// The two-second limit of runFramesUntil also caps this, so a longer span would be cut short.
void runFramesFor(std::chrono::milliseconds span)
{
    const auto end = std::chrono::steady_clock::now() + span;
    runFramesUntil([end] { return std::chrono::steady_clock::now() >= end; });
}

// One life of the audio engine through the wave-file driver: what it mixed while `play` ran.
Mix mixOf(const std::string& mixFile, const std::function<void()>& play)
{
    play();
    AudioEngine::end(); // closes the device, which completes the file
    return readMix(mixFile);
}

// In a process of its own (OpenAL Soft reads its configuration once): mixes into a wave file and checks
// what a listener would hear. The exit status says whether all held; stderr says what was measured.
int heardScenario()
{
    int failures = 0;
    {
        TempFolder folder;
        const std::string mixFile = folder / "mix.wav";
        std::ofstream(folder / "alsoft.conf") << "drivers = wave\nchannels = stereo\nsample-type = int16\n"
                                                 "frequency = 44100\ndither = false\noutput-limiter = false\n"
                                                 "[wave]\nfile = "
                                              << mixFile << "\n";
        ::setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        Director::setExitHandler([](int) {});
        Director::getInstance();

        const std::string clip = writeToneWav(folder / "tone.wav", 1, 44100, 8820); // 0.2 s
        auto playOnce = [&clip](float volume)
        {
            return [&clip, volume]
            {
                const int id = AudioEngine::play2d(clip, false, volume);
                // State -1 means the instance is gone, so the clip has finished. A failed play2d
                // gives no id of 1 or more, and the wait then runs to its limit.
                runFramesUntil([id] { return id >= 1 && AudioEngine::getState(id) == -1; });
                runFramesFor(std::chrono::milliseconds(50));
            };
        };
        const Mix full = mixOf(mixFile, playOnce(1.0f));
        const Mix half = mixOf(mixFile, playOnce(0.5f));
        const Mix silent = mixOf(mixFile, playOnce(0.0f));
        // The clip loops, since 0.2 s of tone would end by itself before the stop at 0.3 s and
        // prove nothing.
        const Mix stopped = mixOf(mixFile,
                                  [&clip]
                                  {
                                      const int id = AudioEngine::play2d(clip, true);
                                      runFramesFor(std::chrono::milliseconds(300));
                                      AudioEngine::stop(id);
                                      runFramesFor(std::chrono::milliseconds(300));
                                  });

        // Without a full-volume peak the ratio is 0, which fails the range check instead of
        // dividing by zero.
        const double ratio = full.peak > 0 ? static_cast<double>(half.peak) / full.peak : 0.0;
        std::fprintf(stderr,
                     "peaks: full %d, half %d (ratio %.3f), silent %d; stopped: %lld of %lld frames silent "
                     "at the end\n",
                     full.peak, half.peak, ratio, silent.peak, stopped.silentTail, stopped.frames);
        // The clip itself peaks at about 0.3 * 32767 = 9830, so 3000 leaves room for the mixer's
        // own scaling.
        if (full.peak < 3000)
            ++failures, std::fprintf(stderr, "the tone was not heard\n");
        if (ratio < 0.45 || ratio > 0.55)
            ++failures, std::fprintf(stderr, "gain 0.5 is not half the amplitude\n");
        if (silent.peak > 64)
            ++failures, std::fprintf(stderr, "volume 0 is not silent\n");
        // A quarter of a second is 11025 frames at 44100 Hz, a little under the 300 ms run after
        // the stop. The peak check makes sure there was sound to stop.
        if (stopped.peak < 3000 || stopped.silentTail < 44100 / 4)
            ++failures, std::fprintf(stderr, "sound went on after stop\n");

        Director::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    std::fprintf(stderr, failures == 0 ? "heard: ok\n" : "heard: %d failures\n", failures);
    std::fflush(stderr);
    return failures == 0 ? 0 : 1;
}

TEST(AudioHeard, ToneIsHeardAtFullGainHalfAsLoudAtHalfSilentAtZeroAndNotAfterStop)
{
    // The threadsafe style runs the test binary afresh for the child, so OpenAL has not yet read
    // its configuration there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(::_exit(heardScenario()), ::testing::ExitedWithCode(0), "heard: ok");
}

} // namespace
} // namespace kiln::testing
