// The decoders against the fixtures and files written here: exact WAV samples, MP3 and Ogg Vorbis equal to
// what libmpg123 and vorbisfile give for the same bytes and close to the source tone, seeks, the fixed
// read at the end of a file, and every refusal with its reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioDecoderEXT.h"
#include "engine/audio/AudioDecoderOgg.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{
namespace
{

// What libmpg123 itself gives for a file: 16-bit samples, gapless, at the file's own format.
std::vector<std::int16_t> rawMpg123(const std::string& path)
{
    mpg123_init();
    int error = 0;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    // The gapless flag removes the encoder's delay and padding where the file declares them;
    // without it the sample count would differ from the declared length.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // All formats are cleared first and then only signed 16-bit is allowed at each rate, so the
    // library keeps the file's own rate and the bytes can be read as int16 values.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    std::vector<std::int16_t> samples;
    // If the file doesn't open, the result stays empty, and the comparison with the decoder's
    // samples fails.
    if (mpg123_open(handle, path.c_str()) == MPG123_OK)
    {
        unsigned char buffer[8192];
        std::size_t done = 0;
        int result = MPG123_OK;
        // MPG123_NEW_FORMAT announces the stream's format and is no error, so reading goes on. The
        // end of the file or a real error stops the loop.
        while (result == MPG123_OK || result == MPG123_NEW_FORMAT)
        {
            result = mpg123_read(handle, buffer, sizeof buffer, &done);
            const auto* words = reinterpret_cast<const std::int16_t*>(buffer);
            // The bytes are added whatever the result was, because the last call can deliver data
            // along with its end status. Two bytes make one sample, so 8,192 bytes are 4,096
            // samples.
            samples.insert(samples.end(), words, words + done / 2);
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return samples;
}

// What vorbisfile itself gives for a file, and the length its stream declares.
std::vector<std::int16_t> rawVorbisfile(const std::string& path, long long* declaredFrames)
{
    OggVorbis_File file;
    std::vector<std::int16_t> samples;
    // On failure declaredFrames is left untouched, so the caller has to give it a starting value.
    if (ov_fopen(path.c_str(), &file) != 0)
        return samples;
    *declaredFrames = ov_pcm_total(&file, -1);
    char buffer[8192];
    int section = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. ov_read returns a
    // number of bytes, 0 at the end and a negative value on an error; both of the latter stop the
    // loop.
    for (long got = 0; (got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;)
    {
        const auto* words = reinterpret_cast<const std::int16_t*>(buffer);
        samples.insert(samples.end(), words, words + got / 2);
    }
    // Also closes the file that ov_fopen opened, so no separate close is needed.
    ov_clear(&file);
    return samples;
}

// Root-mean-square difference from the fixture tone, over every sample.
double rmsFromTone(const std::vector<std::int16_t>& samples, int channels, std::uint32_t rate)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // Samples are interleaved, so the index splits into frame and channel: in stereo, sample 7
        // is channel 1 of frame 3. The factor 32,767 brings the tone to the 16-bit range.
        const double expected =
            tone::value(i / static_cast<std::size_t>(channels), static_cast<int>(i % channels), rate) *
            32767.0;
        sum += (samples[i] - expected) * (samples[i] - expected);
    }
    // No samples count as a huge error. A result of 0 would let a decoder that delivers nothing
    // pass the upper limits of the tests.
    return samples.empty() ? 1e9 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Counts this process's open files through /proc, so it needs Linux. The directory being listed
// holds a descriptor too and is counted in each call, so results are meaningful only when compared
// with one another.
std::size_t openDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Goes through the manager, so the file name picks the decoder as it does in use. A failed open is
// recorded but doesn't stop the test, and the closed decoder is still returned.
std::unique_ptr<AudioDecoder> opened(const std::string& path)
{
    std::unique_ptr<AudioDecoder> decoder = AudioDecoderManager::createDecoder(path);
    EXPECT_TRUE(decoder->open(path)) << path;
    return decoder;
}

TEST(AudioDecoderManager, ChoosesTheOggDecoderByNameOnly)
{
    struct Case
    {
        const char* path;
        bool ogg;
    };
    for (const Case& c : {Case{"music.ogg", true}, Case{"MUSIC.OGG", true}, Case{"a.OgG", true},
                          Case{".ogg", true}, Case{"music.ogg.wav", false}, Case{"ogg", false},
                          Case{"", false}, Case{"track.mp3", false}, Case{"oggy", false}})
    {
        // None of these paths has to exist: the decoder is chosen before anything is opened. Only
        // the last ending counts, in any letter case, and it needs its dot, so "music.ogg.wav" and
        // "ogg" both go to the other decoder.
        std::unique_ptr<AudioDecoder> decoder = AudioDecoderManager::createDecoder(c.path);
        EXPECT_EQ(dynamic_cast<AudioDecoderOgg*>(decoder.get()) != nullptr, c.ogg) << c.path;
        EXPECT_FALSE(decoder->isOpened());
    }
}

TEST(AudioDecoder, WavFixtureDecodesToTheSamplesWritten)
{
    auto decoder = opened(audioFixture(tone::kWavFile));
    EXPECT_EQ(decoder->getTotalFrames(), tone::kWavFrames);
    EXPECT_EQ(decoder->getSampleRate(), tone::kWavRate);
    EXPECT_EQ(decoder->getChannelCount(), 1u);
    EXPECT_EQ(decoder->getBytesPerFrame(), 2u);
    EXPECT_EQ(decoder->getSampleFormat(), 2);

    const std::vector<std::int16_t> samples = decodeAll(*decoder, 300);
    ASSERT_EQ(samples.size(), tone::kWavFrames);
    // WAV holds the samples uncompressed, so they must match exactly, with no tolerance as for the
    // lossy formats.
    for (std::uint64_t frame = 0; frame < tone::kWavFrames; ++frame)
        ASSERT_EQ(samples[frame], tone::sample16(frame, 0, tone::kWavRate)) << "frame " << frame;
}

TEST(AudioDecoder, WrittenWavFilesKeepTheirRateAndDeliverSixteenBitFrames)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        int channels;
        std::uint32_t rate;
        int bits;
    };
    for (const Case& c : {Case{"stereo48k.wav", 2, 48000, 16}, Case{"mono8bit.wav", 1, 11025, 8},
                          Case{"stereo8bit.wav", 2, 22050, 8}})
    {
        // A tenth of a second, rounded down: 4,800, 1,102 and 2,205 frames for the three rates.
        const std::uint64_t frames = c.rate / 10;
        const std::string path = writeToneWav(folder / c.name, c.channels, c.rate, frames, c.bits);
        auto decoder = opened(path);
        EXPECT_EQ(decoder->getSampleRate(), c.rate) << c.name;
        EXPECT_EQ(decoder->getTotalFrames(), frames) << c.name;
        // Frames are always delivered with 2 bytes a channel, whatever the file holds: an 8-bit
        // stereo file still gives 4 bytes a frame.
        EXPECT_EQ(decoder->getBytesPerFrame(), 2u * static_cast<unsigned>(c.channels)) << c.name;
        const std::vector<std::int16_t> samples = decodeAll(*decoder);
        ASSERT_EQ(samples.size(), frames * static_cast<std::uint64_t>(c.channels)) << c.name;
        for (std::uint64_t frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < c.channels; ++channel)
            {
                std::int16_t expected = tone::sample16(frame, channel, c.rate);
                // An 8-bit file keeps only the upper byte of a sample, so the lower one comes back
                // as zero: 9,830 (0x2666) becomes 9,728 (0x2600). Masking rounds downwards for
                // negative values too, so -1 becomes -256.
                if (c.bits == 8)
                    expected = static_cast<std::int16_t>(expected & ~0xFF);
                // Finds the sample in the interleaved data: in stereo, channel 1 of frame 10 is at
                // index 21.
                ASSERT_EQ(samples[frame * static_cast<std::uint64_t>(c.channels) +
                                  static_cast<std::uint64_t>(channel)],
                          expected)
                    << c.name << " frame " << frame;
            }
    }
}

TEST(AudioDecoder, Mp3DecodesToTheDeclaredLengthAndTheLibrarysSamples)
{
    const std::string path = audioFixture(tone::kMp3File);
    auto decoder = opened(path);
    // Has to stop the test on failure, because the static_cast on the next line relies on the
    // type.
    ASSERT_NE(dynamic_cast<AudioDecoderEXT*>(decoder.get()), nullptr);
    EXPECT_TRUE(static_cast<AudioDecoderEXT*>(decoder.get())->isMpeg());
    // The encoder's gapless header declares the 8,820 frames written.
    EXPECT_EQ(decoder->getTotalFrames(), tone::kLossyFrames);
    EXPECT_EQ(decoder->getSampleRate(), tone::kLossyRate);
    EXPECT_EQ(decoder->getChannelCount(), 2u);

    const std::vector<std::int16_t> samples = decodeAll(*decoder, 777);
    // The length counts samples over both channels: 8,820 frames are 17,640 values.
    EXPECT_EQ(samples.size(), tone::kLossyFrames * 2);
    // Both sides decode with the same library and settings, so the samples are compared for
    // equality. A difference points to the decoder's own handling, such as its block borders or
    // trimming.
    EXPECT_EQ(samples, rawMpg123(path));
    // The tone's peak is 9,830; the encoder keeps it within 1.5 % of that.
    EXPECT_LT(rmsFromTone(samples, 2, tone::kLossyRate), 150.0);
}

TEST(AudioDecoder, Mp3WithoutAGaplessHeaderReportsTheFramesItHolds)
{
    TempFolder folder;
    // The cases mix mono and stereo, constant and variable bit rate, and three sample rates. At
    // 22,050 Hz an MP3 frame holds 576 samples a channel and not 1,152, so a length worked out
    // with a fixed frame size would be wrong there.
    const struct
    {
        const char* name;
        int channels;
        std::uint32_t rate;
        std::uint64_t frames;
        bool variable;
    } cases[] = {
        {"mono_cbr.mp3", 1, 44100, 22050, false},
        {"stereo_vbr.mp3", 2, 44100, 22050, true},
        {"mono_vbr_22050.mp3", 1, 22050, 11025, true},
        {"stereo_cbr_48000.mp3", 2, 48000, 4800, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder / c.name;
        // The writer returns how many frames the encoder may add, which sets the upper limit
        // below.
        const std::uint64_t added =
            writeToneMp3WithoutGaplessHeader(path, c.channels, c.rate, c.frames, c.variable);
        auto decoder = opened(path);
        ASSERT_TRUE(decoder->isOpened());
        EXPECT_EQ(decoder->getSampleRate(), c.rate);
        // The length is read before anything is decoded, so it has to be known from opening alone
        // and can't be a count of what was delivered.
        const std::uint64_t reported = decoder->getTotalFrames();
        // decodeAll gives single samples; dividing by the channels turns them into frames, the
        // unit of the reported length.
        const std::uint64_t decoded = decodeAll(*decoder).size() / static_cast<std::size_t>(c.channels);
        EXPECT_EQ(reported, decoded) << "the length is the frames the file holds";
        // Without the header nothing takes away the encoder's delay and padding, but nothing more comes.
        EXPECT_GE(decoded, c.frames);
        EXPECT_LE(decoded, c.frames + added);
    }
}

TEST(AudioDecoder, OggDecodesToTheDeclaredLengthAndTheLibrarysSamples)
{
    const std::string path = audioFixture(tone::kOggFile);
    auto decoder = opened(path);
    ASSERT_NE(dynamic_cast<AudioDecoderOgg*>(decoder.get()), nullptr);
    // The -1 remains if vorbisfile can't open the fixture, and the check of the declared length
    // then fails instead of reading an unset value.
    long long declared = -1;
    const std::vector<std::int16_t> raw = rawVorbisfile(path, &declared);
    EXPECT_EQ(declared, static_cast<long long>(tone::kLossyFrames));
    EXPECT_EQ(decoder->getTotalFrames(), tone::kLossyFrames);
    EXPECT_EQ(decoder->getSampleRate(), tone::kLossyRate);
    EXPECT_EQ(decoder->getChannelCount(), 2u);

    const std::vector<std::int16_t> samples = decodeAll(*decoder, 333);
    EXPECT_EQ(samples.size(), tone::kLossyFrames * 2);
    // The tone check below allows for the loss of the encoding, but against vorbisfile's own
    // output each sample has to be equal.
    EXPECT_EQ(samples, raw);
    EXPECT_LT(rmsFromTone(samples, 2, tone::kLossyRate), 150.0);
}

TEST(AudioDecoder, SeekThenReadGivesTheFramesFromThere)
{
    for (const char* name : {tone::kWavFile, tone::kMp3File, tone::kOggFile})
    {
        const std::string path = audioFixture(name);
        // One decoder reads the file from start to end as the reference. A second one seeks before
        // its first read, so the seek can't lean on an earlier pass through the file.
        auto whole = opened(path);
        const std::vector<std::int16_t> all = decodeAll(*whole);
        auto decoder = opened(path);
        const std::uint64_t channels = decoder->getChannelCount();
        // Seeks count in frames, the vectors in samples. For the stereo fixtures a third of 8,820
        // is frame 2,940, which is sample 5,880, and 11,760 samples have to follow.
        const std::uint64_t at = decoder->getTotalFrames() / 3;
        ASSERT_TRUE(decoder->seek(at)) << name;
        const std::vector<std::int16_t> rest = decodeAll(*decoder);
        // Stops the test if the lengths differ, because std::equal would otherwise read past the
        // end of the whole decoding when the rest is too long.
        ASSERT_EQ(rest.size(), all.size() - at * channels) << name;
        EXPECT_TRUE(
            std::equal(rest.begin(), rest.end(), all.begin() + static_cast<std::ptrdiff_t>(at * channels)))
            << name;

        // The position just after the last frame is a valid place to seek to; it is the read from
        // there that delivers nothing.
        ASSERT_TRUE(decoder->seek(decoder->getTotalFrames())) << name;
        std::vector<char> buffer(decoder->framesToBytes(10));
        EXPECT_EQ(decoder->read(10, buffer.data()), 0u) << name << ": nothing past an exact length";
    }
}

TEST(AudioDecoder, FixedReadNearTheEndZeroesWhatIsMissing)
{
    auto decoder = opened(audioFixture(tone::kWavFile));
    ASSERT_TRUE(decoder->seek(tone::kWavFrames - 30));
    // The buffer is filled with 0x55 first, so the zeros found after the last frame must have been
    // written by the call.
    std::vector<char> buffer(decoder->framesToBytes(100), 0x55);
    // The result counts the 30 frames that came from the file, not the 100 that were asked for and
    // filled.
    EXPECT_EQ(decoder->readFixedFrames(100, buffer.data()), 30u);
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer.data());
    EXPECT_EQ(samples[0], tone::sample16(tone::kWavFrames - 30, 0, tone::kWavRate));
    EXPECT_EQ(samples[29], tone::sample16(tone::kWavFrames - 1, 0, tone::kWavRate));
    // The fixture is mono, so sample and frame numbers agree and the silence runs from 30 to 99.
    for (int i = 30; i < 100; ++i)
        ASSERT_EQ(samples[i], 0) << i;
}

TEST(AudioDecoder, ReadsAndSeeksThatCannotBeServedAreRefusedWithTheirReason)
{
    ScopedLogCapture capture;
    // This decoder is created but not opened. The refusal has to come from that state, as the
    // count and buffer passed to it are valid.
    AudioDecoderEXT closed;
    std::vector<char> buffer(64);
    EXPECT_EQ(closed.read(4, buffer.data()), 0u);
    // The log texts are matched as they stand, with their numbers and spelling, so a change to the
    // decoder's messages has to be made here as well.
    EXPECT_TRUE(
        capture.contains("E/AudioDecoder (137): (!isOpened()) failed, message: decoder isn't openned"));
    EXPECT_FALSE(closed.seek(0));
    EXPECT_TRUE(capture.contains("E/AudioDecoder (162): (!isOpened()) failed"));

    auto decoder = opened(audioFixture(tone::kWavFile));
    // From here the decoder is open and each call breaks just one condition, so the logged reason
    // belongs to that condition.
    EXPECT_EQ(decoder->read(0, buffer.data()), 0u);
    EXPECT_TRUE(
        capture.contains("E/AudioDecoder (139): (framesToRead == 0) failed, message: frameToRead is 0"));
    // The buffer has only 64 bytes, so this count has to be refused before anything is written.
    EXPECT_EQ(decoder->read(AudioDecoder::INVALID_FRAME_INDEX, buffer.data()), 0u);
    EXPECT_TRUE(capture.contains("E/AudioDecoder (138): (framesToRead == INVALID_FRAME_INDEX) failed"));
    EXPECT_EQ(decoder->read(4, nullptr), 0u);
    EXPECT_TRUE(
        capture.contains("E/AudioDecoder (140): (pcmBuf == nullptr) failed, message: pcmBuf is nullptr"));
    EXPECT_FALSE(decoder->seek(AudioDecoder::INVALID_FRAME_INDEX));
    EXPECT_TRUE(capture.contains("E/AudioDecoder (163): (frameOffset == INVALID_FRAME_INDEX) failed"));
}

TEST(AudioDecoder, FilesThatCannotBePlayedAreRefusedWithTheirReasonAndLeaveNoStreamOpen)
{
    TempFolder folder;
    const std::string sixChannelWav = writeToneWav(folder / "six.wav", 6, 22050, 100);
    const std::string emptyWav = writeToneWav(folder / "empty.wav", 1, 22050, 0);
    const std::string garbageWav = folder.write("garbage.wav", std::string(600, 'x'));
    // The file begins with the marker of an Ogg page, but no valid page follows, so vorbisfile
    // itself has to refuse it. The MP3 below begins with a tag marker in the same way and holds no
    // audio.
    const std::string garbageOgg = folder.write("garbage.ogg", "OggS" + std::string(600, '\x01'));
    const std::string garbageMp3 = folder.write("garbage.mp3", "ID3" + std::string(100, '\0'));
    struct Case
    {
        std::string path;
        const char* message; // null: vorbisfile refuses without one
    };
    // The cases follow the order in which opening can fail: an empty path, a missing file,
    // contents that can't be parsed, too many channels, no frames. The Ogg decoder's cases come
    // last, with messages of their own.
    const Case cases[] = {
        {"", "E/AudioDecoder (53): (fullPath.empty()) failed, message: Invalid path!"},
        {folder / "missing.wav", "E/AudioDecoder (56): (_fileStream == nullptr) failed, message: "
                                 "FileUtils::openFileStream FAILED for file: "},
        {garbageWav,
         "E/AudioDecoder (64): (status != noErr) failed, message: AudioFileOpenWithCallbacks FAILED"},
        {garbageMp3, "E/AudioDecoder (64): (status != noErr) failed"},
        {sixChannelWav,
         "E/AudioDecoder (79): (fileFormat.mChannelsPerFrame > 2) failed, message: Unsupported Format, "
         "channel count is greater than stereo!"},
        {emptyWav,
         "E/AudioDecoder (109): (totalFrames <= 0) failed, message: Total frames is 0, it's an invalid "
         "audio file: "},
        {folder / "missing.ogg", "E/AudioDecoderOgg (77): Trouble with ogg(1): "},
        {garbageOgg, nullptr},
        {audioFixture(tone::kSixChannelOggFile),
         "AUDIO: Ogg Vorbis file with 6 channels refused, more than stereo"},
    };
    // The baseline is taken after the test files are written and before the first decoder exists,
    // so any later difference comes from a decoder.
    const std::size_t descriptors = openDescriptors();
    for (const Case& c : cases)
    {
        // A new capture for each case keeps a message logged for an earlier file from satisfying
        // this one.
        ScopedLogCapture capture;
        std::unique_ptr<AudioDecoder> decoder = AudioDecoderManager::createDecoder(c.path);
        EXPECT_FALSE(decoder->open(c.path)) << c.path;
        EXPECT_FALSE(decoder->isOpened()) << c.path;
        // Without an expected message the log has to stay empty, so a silent refusal is checked
        // too and not just skipped.
        if (c.message != nullptr)
            EXPECT_TRUE(capture.contains(c.message))
                << c.path << " logged " << ::testing::PrintToString(capture.lines());
        else
            EXPECT_TRUE(capture.lines().empty()) << c.path;
        // The decoder is still alive here, so the failed open itself must have closed the file;
        // leaving that to the destructor would show up as one descriptor too many.
        EXPECT_EQ(openDescriptors(), descriptors) << c.path << ": its stream is closed";
    }
}

} // namespace
} // namespace kiln::testing
