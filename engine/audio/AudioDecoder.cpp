/*
 * Holds what the decoders share: the padded read, the frame and byte conversions, the check of a
 * declared format and the choice of decoder by file name. acceptFormat sets the frame size that
 * both conversions use, and readFixedFrames finds its place in the buffer through them, so a
 * format must be accepted before frames are read.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/AudioDecoderEXT.h"
#include "engine/audio/AudioDecoderOgg.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr kiln::Logger logger{"AUDIO"};
} // namespace

namespace kiln
{

// Repeats read because one call may give fewer frames than asked. With 100 stereo frames wanted
// and 60, then 0 delivered, bytes 240 to 399 are zeroed and 60 is returned.
std::uint64_t AudioDecoder::readFixedFrames(std::uint64_t framesToRead, char* pcmBuffer)
{
    std::uint64_t total = 0;
    while (total < framesToRead)
    {
        const std::uint64_t got = read(framesToRead - total, pcmBuffer + framesToBytes(total));
        if (got == 0)
            break;
        total += std::min(got, framesToRead - total);
    }
    if (total < framesToRead)
        std::memset(pcmBuffer + framesToBytes(total), 0, framesToBytes(framesToRead - total));
    return total;
}

std::uint64_t AudioDecoder::framesToBytes(std::uint64_t frames) const
{
    if (_bytesPerFrame != 0 && frames > std::numeric_limits<std::uint64_t>::max() / _bytesPerFrame)
        return std::numeric_limits<std::uint64_t>::max();
    return frames * _bytesPerFrame;
}

std::uint64_t AudioDecoder::bytesToFrames(std::uint64_t bytes) const
{
    return _bytesPerFrame == 0 ? 0 : bytes / _bytesPerFrame;
}

bool AudioDecoder::acceptFormat(std::string_view fullPath, std::uint32_t channels, std::uint32_t sampleRate)
{
    KILN_CHECK_RETURN(channels != 0, false, logger, "a file without channels refused: {}", fullPath);
    KILN_CHECK_RETURN(sampleRate != 0 && sampleRate <= MAX_SAMPLE_RATE, false, logger,
                      "sample rate {} refused: {}", sampleRate, fullPath);
    _channelCount = channels;
    _sampleRate = sampleRate;
    // Two bytes for each 16-bit sample: 4 for stereo.
    _bytesPerFrame = 2 * channels;
    return true;
}

bool AudioDecoderManager::init()
{
    return AudioDecoderEXT::initLibraries();
}

std::unique_ptr<AudioDecoder> AudioDecoderManager::createDecoder(std::string_view path)
{
    constexpr std::string_view ogg = ".ogg";
    // The length is tested first, since stepping back four characters from the end of a shorter
    // path would leave the string.
    if (path.size() >= ogg.size() &&
        std::equal(ogg.begin(), ogg.end(), path.end() - static_cast<std::ptrdiff_t>(ogg.size()),
                   [](char a, char b)
                   { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); }))
    {
        return std::make_unique<AudioDecoderOgg>();
    }
    return std::make_unique<AudioDecoderEXT>();
}

} // namespace kiln
