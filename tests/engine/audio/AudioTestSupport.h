#pragma once

#include <gtest/gtest.h>

#include <lame/lame.h>
#include <sndfile.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "tests/engine/audio/AudioFixtures.h"

namespace kiln::testing
{

// OpenAL Soft mixes on its null driver (in real time, no sound card) unless the environment chose
// another before the program started.
inline const bool kNullAudioDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// AudioEngine::AudioState as the engine's int answers give it, and the id of no instance.
constexpr int kInitializing = 0;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;
constexpr int kNoInstance = -1;

inline std::string audioFixture(const std::string& name)
{
    return std::string(VELMORA_FIXTURES_DIR) + "/" + name;
}

// Writes the tone as a WAV file with libsndfile: 16-bit samples, or unsigned 8-bit ones (the tone's
// 16-bit value, its top byte). Gives the path.
inline std::string writeToneWav(const std::string& path, int channels, std::uint32_t rate,
                                std::uint64_t frames, int bits = 16)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path);
    std::vector<short> samples;
    samples.reserve(frames * static_cast<std::uint64_t>(channels));
    for (std::uint64_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
        {
            const short value = tone::sample16(frame, channel % 2, rate);
            samples.push_back(bits == 8 ? static_cast<short>(value & ~0xFF) : value);
        }
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
    return path;
}

// An MP3 file of the tone written through libmp3lame without a gapless (Xing/LAME) header, at the given
// rate (no resampling), constant bit rate or variable. Gives the frames the encoder adds around the
// ones written (its delay plus its padding).
inline std::uint64_t writeToneMp3WithoutGaplessHeader(const std::string& path, int channels,
                                                      std::uint32_t rate, std::uint64_t frames,
                                                      bool variableBitRate)
{
    lame_global_flags* encoder = lame_init();
    lame_set_in_samplerate(encoder, static_cast<int>(rate));
    lame_set_out_samplerate(encoder, static_cast<int>(rate));
    lame_set_num_channels(encoder, channels);
    lame_set_mode(encoder, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_bWriteVbrTag(encoder, 0);
    if (variableBitRate)
    {
        lame_set_VBR(encoder, vbr_default);
        lame_set_VBR_q(encoder, 4);
    }
    else
        lame_set_brate(encoder, 128);
    if (lame_init_params(encoder) < 0)
        throw std::runtime_error("libmp3lame refused the parameters for " + path);
    std::vector<short> samples;
    samples.reserve(frames * static_cast<std::uint64_t>(channels));
    for (std::uint64_t frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(tone::sample16(frame, channel % 2, rate));
    std::vector<unsigned char> bytes(frames * 5 / 4 + 7200 + 2 * 7200);
    const int written =
        channels == 1 ? lame_encode_buffer(encoder, samples.data(), nullptr, static_cast<int>(frames),
                                           bytes.data(), static_cast<int>(bytes.size()))
                      : lame_encode_buffer_interleaved(encoder, samples.data(), static_cast<int>(frames),
                                                       bytes.data(), static_cast<int>(bytes.size()));
    const int flushed = written < 0 ? -1
                                    : lame_encode_flush(encoder, bytes.data() + written,
                                                        static_cast<int>(bytes.size()) - written);
    const auto added =
        static_cast<std::uint64_t>(lame_get_encoder_delay(encoder) + lame_get_encoder_padding(encoder));
    lame_close(encoder);
    if (written < 0 || flushed < 0)
        throw std::runtime_error("libmp3lame could not encode " + path);
    bytes.resize(static_cast<std::size_t>(written + flushed));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
    return added;
}

// Every frame a decoder gives, read in pieces of `chunk` frames.
inline std::vector<std::int16_t> decodeAll(AudioDecoder& decoder, std::uint64_t chunk = 1000)
{
    std::vector<std::int16_t> all;
    std::vector<char> buffer(decoder.framesToBytes(chunk));
    for (;;)
    {
        const std::uint64_t got = decoder.read(chunk, buffer.data());
        if (got == 0)
            break;
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
        all.insert(all.end(), samples, samples + got * decoder.getChannelCount());
    }
    return all;
}

using namespace std::chrono_literals;

// A director without a view for the audio engine's scheduler; audio and the director are torn down after
// each test. Frames are run with the wall-clock time that passed, since OpenAL plays in real time.
class AudioEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Director::setExitHandler([](int) {});
        Director::getInstance();
        _last = std::chrono::steady_clock::now();
    }

    void TearDown() override
    {
        AudioEngine::end();
        AudioEngine::setEnabled(true);
        Director::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::setExitHandler(nullptr);
    }

    static Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }

    // One frame: the scheduler advances by the time since the previous frame.
    void frame()
    {
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - _last).count();
        _last = now;
        scheduler()->update(dt);
    }

    // Runs frames (about a millisecond apart) until the condition holds or the limit passes; whether it
    // held.
    bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
            frame();
        }
        return true;
    }

    // Runs frames for a while.
    void pumpFor(std::chrono::milliseconds span)
    {
        pumpUntil([] { return false; }, span);
    }

    // Plays a file and runs frames until it plays; its id.
    int playStarted(const std::string& path, bool loop = false, float volume = 1.0f)
    {
        const int id = AudioEngine::play2d(path, loop, volume);
        EXPECT_NE(id, AudioEngine::INVALID_AUDIO_ID) << path;
        EXPECT_TRUE(pumpUntil([id] { return AudioEngine::getState(id) != 0; })) << path;
        return id;
    }

private:
    std::chrono::steady_clock::time_point _last;
};

} // namespace kiln::testing
