// Audio: decoding one minute of 44.1 kHz stereo WAV, MP3 and Ogg Vorbis to 16-bit samples through the
// engine's decoders, each beside the raw library decoding the same file; the time from play2d of a
// cached file to its source playing; and 24 streamed players refilling their buffers. The files are
// written by libsndfile into a temporary folder at start. OpenAL Soft mixes on its null driver unless
// the environment chose another.
#include <benchmark/benchmark.h>

#include <mpg123.h>
#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "platform/openal/OpenAL.h"

namespace
{

constexpr int kRate = 44100;
// 2,646,000 frames, which is exactly 400 chunks of 6,615.
constexpr std::uint64_t kMinute = 60ull * kRate;
// The cache's whole-file decode reads 0.15 s at a time.
constexpr std::uint64_t kChunk = 6615;

// The call runs while the constant is initialized, before main starts a benchmark, because OpenAL
// Soft reads the variable when it starts up. The last argument 0 keeps a value that is already
// set.
const bool kNullDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

// The first call makes the folder and later calls return the same path. mkdtemp writes the unique
// name over the six X's in place, so it needs a mutable string; without a folder the program
// aborts.
std::string folder()
{
    static const std::string path = []
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-audio-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return pattern;
    }();
    return path;
}

// A stereo tone of the given length; floats for the lossy encoders.
std::string writeFile(const std::string& name, int format, std::uint64_t frames)
{
    const std::string path = folder() + "/" + name;
    // A file is known by its name alone, so each name must stand for one format and one length: a
    // second call with other values would get the first file back.
    if (std::filesystem::exists(path))
        return path;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // One second of interleaved stereo, 88,200 floats. Longer files are written a second at a time
    // and the last block may be shorter: the clip of 22,050 frames takes a single short block.
    std::vector<float> block(2 * kRate);
    for (std::uint64_t start = 0; start < frames; start += kRate)
    {
        const std::uint64_t count = std::min<std::uint64_t>(kRate, frames - start);
        for (std::uint64_t i = 0; i < count; ++i)
        {
            // The time counts from the start of the file, not of the block, so the tone runs on
            // without a click where two blocks meet.
            const double t = static_cast<double>(start + i) / kRate;
            block[2 * i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * 440.0 * t));
            block[2 * i + 1] = static_cast<float>(0.15 * std::sin(2 * std::numbers::pi * 660.0 * t));
        }
        // The count is in frames, not in single samples; libsndfile converts the floats to the
        // file's own format.
        sf_writef_float(file, block.data(), static_cast<sf_count_t>(count));
    }
    sf_close(file);
    return path;
}

const std::string& wavMinute()
{
    static const std::string path = writeFile("minute.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kMinute);
    return path;
}
const std::string& mp3Minute()
{
    // Writing this one needs a libsndfile built with MPEG support.
    static const std::string path =
        writeFile("minute.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, kMinute);
    return path;
}
const std::string& oggMinute()
{
    static const std::string path = writeFile("minute.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, kMinute);
    return path;
}

// Takes the frames of one decode, not of the whole run. The rate is the seconds of audio decoded
// over the time measured: 2,646,000 frames are 60 s, so 100 iterations in 2 s give 3,000.
void reportFrames(benchmark::State& state, std::uint64_t frames)
{
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(frames) / kRate * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

// ---- Decoding ---------------------------------------------------------------------------------------------

void engineDecode(benchmark::State& state, const std::string& path)
{
    std::uint64_t frames = 0;
    // Four bytes to a frame, two channels of 16 bits, so a chunk takes 26,460 bytes.
    std::vector<char> buffer(kChunk * 4);
    for (auto _ : state)
    {
        // The decoder is made and opened anew in each pass, so reading the file's headers is timed
        // as well, as it is in the raw library's loops.
        std::unique_ptr<kiln::AudioDecoder> decoder = kiln::AudioDecoderManager::createDecoder(path);
        if (!decoder->open(path))
        {
            state.SkipWithError("the engine's decoder did not open the file");
            return;
        }
        // Reset in each pass, so that the report gets the length of one decode and not a sum.
        frames = 0;
        for (std::uint64_t got = 0; (got = decoder->readFixedFrames(kChunk, buffer.data())) != 0;)
            frames += got;
        benchmark::DoNotOptimize(buffer.data());
    }
    reportFrames(state, frames);
}

void BM_DecodeWav_Engine(benchmark::State& state)
{
    // The path is evaluated before the call, so a file that has yet to be written is written
    // outside the timed loop.
    engineDecode(state, wavMinute());
}

void BM_DecodeWav_Libsndfile(benchmark::State& state)
{
    std::uint64_t frames = 0;
    std::vector<short> buffer(kChunk * 2);
    for (auto _ : state)
    {
        // libsndfile expects a zeroed format field when it opens a file for reading, unless the
        // data is raw.
        SF_INFO info{};
        SNDFILE* file = sf_open(wavMinute().c_str(), SFM_READ, &info);
        frames = 0;
        for (sf_count_t got = 0; (got = sf_readf_short(file, buffer.data(), kChunk)) > 0;)
            frames += static_cast<std::uint64_t>(got);
        sf_close(file);
        benchmark::DoNotOptimize(buffer.data());
    }
    reportFrames(state, frames);
}

void BM_DecodeMp3_Engine(benchmark::State& state)
{
    engineDecode(state, mp3Minute());
}

void BM_DecodeMp3_Libmpg123(benchmark::State& state)
{
    mpg123_init();
    std::uint64_t frames = 0;
    std::vector<unsigned char> buffer(kChunk * 4);
    for (auto _ : state)
    {
        int error = 0;
        mpg123_handle* handle = mpg123_new(nullptr, &error);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clearing the accepted formats and then allowing a single one makes mpg123 deliver 16-bit
        // stereo at 44.1 kHz. The division by 4 below relies on that.
        mpg123_format_none(handle);
        mpg123_format(handle, kRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        mpg123_open(handle, mp3Minute().c_str());
        frames = 0;
        std::size_t done = 0;
        // The first read normally reports the new format instead of plain success, so that result
        // has to keep the loop going. The end of the file or an error stops it.
        for (int result = MPG123_OK; result == MPG123_OK || result == MPG123_NEW_FORMAT;)
        {
            result = mpg123_read(handle, buffer.data(), buffer.size(), &done);
            // Counted before the result is looked at, so bytes delivered by the last read are
            // included.
            frames += done / 4;
        }
        mpg123_close(handle);
        mpg123_delete(handle);
        benchmark::DoNotOptimize(buffer.data());
    }
    reportFrames(state, frames);
}

void BM_DecodeOgg_Engine(benchmark::State& state)
{
    engineDecode(state, oggMinute());
}

void BM_DecodeOgg_Vorbisfile(benchmark::State& state)
{
    std::uint64_t frames = 0;
    std::vector<char> buffer(kChunk * 4);
    for (auto _ : state)
    {
        OggVorbis_File file;
        ov_fopen(oggMinute().c_str(), &file);
        frames = 0;
        int section = 0;
        for (;;)
        {
            // As the engine does: ov_read until the chunk is full.
            std::size_t filled = 0;
            while (filled < buffer.size())
            {
                // One call returns at most one decoded packet, usually far less than was asked
                // for. The constants ask for little-endian, two-byte, signed samples, the layout
                // the other decoders are measured with.
                const long got = ov_read(&file, buffer.data() + filled,
                                         static_cast<int>(buffer.size() - filled), 0, 2, 1, &section);
                // Zero is the end of the stream and a negative value an error or a gap. Either
                // ends this chunk, and what was filled before it still counts.
                if (got <= 0)
                    break;
                filled += static_cast<std::size_t>(got);
            }
            if (filled == 0)
                break;
            frames += filled / 4;
        }
        // Also closes the file that ov_fopen opened.
        ov_clear(&file);
        benchmark::DoNotOptimize(buffer.data());
    }
    reportFrames(state, frames);
}

BENCHMARK(BM_DecodeWav_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWav_Libsndfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMp3_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMp3_Libmpg123)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOgg_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOgg_Vorbisfile)->Unit(benchmark::kMillisecond);

// ---- Playing ----------------------------------------------------------------------------------------------

// A director for the audio engine's scheduler; frames run with the wall-clock time that passed.
class AudioRun
{
public:
    AudioRun()
    {
        kiln::Director::setExitHandler([](int) {});
        kiln::Director::getInstance();
        // Taken last, so the first frame's step does not include the time spent creating the
        // director.
        _last = std::chrono::steady_clock::now();
    }
    ~AudioRun()
    {
        // The audio engine ends first, while the director and its scheduler still exist. The pool
        // is cleared after both, and the exit handler set in the constructor is taken away at the
        // end.
        kiln::AudioEngine::end();
        kiln::Director::destroyInstance();
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        kiln::Director::setExitHandler(nullptr);
    }
    void frame()
    {
        const auto now = std::chrono::steady_clock::now();
        kiln::Director::getInstance()->getScheduler()->update(
            std::chrono::duration<float>(now - _last).count());
        _last = now;
    }
    // The condition is tested before any frame, so one that already holds returns true at once.
    // The deadline is looked at between frames, so a slow frame can overrun it.
    template <typename Condition> bool framesUntil(Condition condition, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        return true;
    }

private:
    std::chrono::steady_clock::time_point _last;
};

// Asks OpenAL itself rather than the engine. If the query fails the state stays 0, which does not
// equal AL_PLAYING.
ALint sourceState(unsigned int source)
{
    ALint state = 0;
    platform::openal::al().alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void BM_Play2dCachedToPlaying(benchmark::State& state)
{
    const std::string clip = writeFile("clip.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate / 2);
    AudioRun run;
    // The first play puts the clip into the cache. Its half second has to run out, with the engine
    // reporting -1 for the id, before the timing starts.
    const int first = kiln::AudioEngine::play2d(clip);
    if (!run.framesUntil([first] { return kiln::AudioEngine::getState(first) == -1; },
                         std::chrono::seconds(3)))
    {
        state.SkipWithError("the clip did not play");
        return;
    }
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const int id = kiln::AudioEngine::play2d(clip);
        const unsigned int source = kiln::AudioEngine::getImpl()->getSource(id);
        // Spins without sleeping, since a pause of a millisecond would swamp a result in
        // microseconds. No frame runs here, so the source has to start without a scheduler update.
        while (sourceState(source) != AL_PLAYING)
        {
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // Comes after the time is taken, so stopping is left out of the result and the clips do
        // not pile up.
        kiln::AudioEngine::stop(id);
    }
}
BENCHMARK(BM_Play2dCachedToPlaying)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 24 looping players of one file streamed for two seconds of real time: the refills and underruns of
// every player (argument 0: WAV, 1: MP3).
void BM_TwentyFourStreamedPlayers(benchmark::State& state)
{
    const std::string path =
        state.range(0) == 0 ? writeFile("ten.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 10ull * kRate)
                            : writeFile("ten.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 10ull * kRate);
    unsigned int underruns = 0;
    unsigned int refills = 0;
    std::size_t streamed = 0;
    for (auto _ : state)
    {
        // A new run for each pass; its destructor ends the audio engine, so the players' counts
        // must be read before the end of the loop body.
        AudioRun run;
        std::vector<int> ids;
        for (int i = 0; i < 24; ++i)
            ids.push_back(kiln::AudioEngine::play2d(path, true));
        run.framesUntil(
            [&ids]
            {
                for (const int id : ids)
                    if (kiln::AudioEngine::getState(id) != 1)
                        return false;
                return true;
            },
            std::chrono::seconds(5));
        // The condition never holds, so this just runs frames until the two seconds are over.
        run.framesUntil([] { return false; }, std::chrono::seconds(2));
        underruns = 0;
        refills = 0;
        streamed = 0;
        for (const int id : ids)
            if (const kiln::AudioPlayer* player = kiln::AudioEngine::getImpl()->getPlayer(id))
            {
                // Shows whether the players really streamed the file: 24 means that all of them
                // did.
                streamed += player->isStreamed() ? 1 : 0;
                underruns += player->getUnderrunCount();
                refills += player->getRefillCount();
            }
    }
    state.counters["streamed_players"] = static_cast<double>(streamed);
    state.counters["underruns"] = underruns;
    state.counters["refills"] = refills;
}
// The count is fixed because a pass mostly sleeps: the library sizes its runs by CPU time by
// default and would repeat these seconds many times over.
BENCHMARK(BM_TwentyFourStreamedPlayers)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
