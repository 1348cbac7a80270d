// Writes the audio fixtures into the folder given on the command line, with libsndfile: the tone of
// AudioFixtures.h as 16-bit WAV (exact samples), MP3 and Ogg Vorbis. The lossy encoders are fed floats
// (this libsndfile's MP3 encoder garbles interleaved 16-bit stereo writes).
#include "tests/engine/audio/AudioFixtures.h"

#include <sndfile.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace kiln::testing;

// Gives true only when libsndfile opened the file and took every frame asked for. An existing file
// at the path is overwritten.
bool writeFile(const std::string& path, int format, int channels, std::uint32_t rate, std::uint64_t frames)
{
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    bool written = false;
    // The format holds the container and the encoding in separate bits, so the mask compares the
    // encoding alone: SF_FORMAT_WAV | SF_FORMAT_PCM_16 matches, the MP3 and Vorbis formats do not.
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16)
    {
        std::vector<short> samples;
        // Samples are interleaved, frame by frame. The remainder makes channels alternate between
        // the left and right level, so six channels hold left, right, left, right, left, right.
        for (std::uint64_t frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                samples.push_back(tone::sample16(frame, channel % 2, rate));
        // The writef calls count frames, not samples: six channels of 1102 frames are 6612
        // samples, but 1102 is passed and expected back.
        written = sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames)) ==
                  static_cast<sf_count_t>(frames);
    }
    else
    {
        std::vector<float> samples;
        for (std::uint64_t frame = 0; frame < frames; ++frame)
            for (int channel = 0; channel < channels; ++channel)
                samples.push_back(static_cast<float>(tone::value(frame, channel % 2, rate)));
        written = sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames)) ==
                  static_cast<sf_count_t>(frames);
    }
    sf_close(file);
    return written;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        // Wrong usage exits with 2, a failed write with 1.
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The chain stops at the first file that fails, so later fixtures are not written then.
    const bool ok =
        writeFile(folder + "/" + tone::kWavFile, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, tone::kWavRate,
                  tone::kWavFrames) &&
        writeFile(folder + "/" + tone::kMp3File, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2,
                  tone::kLossyRate, tone::kLossyFrames) &&
        writeFile(folder + "/" + tone::kOggFile, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, tone::kLossyRate,
                  tone::kLossyFrames) &&
        writeFile(folder + "/" + tone::kSixChannelOggFile, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 6, 22050, 1102);
    return ok ? 0 : 1;
}
