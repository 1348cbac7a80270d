/*
 * Decodes Ogg Vorbis files to 16-bit PCM by letting vorbisfile pull its bytes through C callbacks
 * that wrap a FileStream. Opening hands the stream to the library, then checks channel count,
 * format and length, and undoes everything through close when a check refuses the file. Reading
 * and seeking work in PCM frames on the open handle and fail while nothing is open. Closing runs
 * ov_clear, which ends in the callback that deletes the stream.
 */
#include "engine/audio/AudioDecoderOgg.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>

namespace
{
constexpr kiln::Logger logger{"AUDIO"};
} // namespace

namespace kiln
{

namespace
{
FileStream* streamOf(void* source)
{
    return static_cast<FileStream*>(source);
}

std::size_t readCallback(void* buffer, std::size_t size, std::size_t count, void* source)
{
    if (size == 0 || count == 0)
        return 0;
    // Saturates instead of overflowing; the zero check above also keeps this division valid.
    const std::size_t wanted = count > std::numeric_limits<std::size_t>::max() / size
                                   ? std::numeric_limits<std::size_t>::max()
                                   : size * count;
    const auto bytes = static_cast<std::uint32_t>(std::min<std::size_t>(wanted, INT32_MAX));
    const std::int32_t got = streamOf(source)->read(buffer, bytes);
    // vorbisfile asks for one-byte items, so the byte count is also the item count; a negative
    // result becomes 0.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

int seekCallback(void* source, ogg_int64_t offset, int origin)
{
    // FileStream seeks with 32-bit offsets: 3000000000 would wrap, so it is refused.
    if (offset < INT32_MIN || offset > INT32_MAX)
        return -1;
    return streamOf(source)->seek(static_cast<std::int32_t>(offset), origin) < 0 ? -1 : 0;
}

int closeCallback(void* source)
{
    delete streamOf(source); // the stream handed to vorbisfile in open
    return 0;
}

long tellCallback(void* source)
{
    return static_cast<long>(streamOf(source)->tell());
}
} // namespace

// Defined here because unique_ptr needs the complete OggVorbis_File, which the header only
// declares.
AudioDecoderOgg::AudioDecoderOgg() = default;

AudioDecoderOgg::~AudioDecoderOgg()
{
    close();
}

bool AudioDecoderOgg::open(std::string_view fullPath)
{
    close();
    std::unique_ptr<FileStream> stream =
        FileUtils::getInstance()->openFileStream(fullPath, FileStream::Mode::READ);
    if (stream == nullptr)
    {
        log(LogLevel::error, "E/AudioDecoderOgg (77): Trouble with ogg(1): {}", std::strerror(errno));
        return false;
    }
    auto vorbisFile = std::make_unique<OggVorbis_File>();
    const ov_callbacks callbacks{readCallback, seekCallback, closeCallback, tellCallback};
    if (ov_open_callbacks(stream.get(), vorbisFile.get(), nullptr, 0, callbacks) != 0)
        return false; // vorbisfile did not take the stream: it closes here
    stream.release(); // vorbisfile's now
    _vorbisFile = std::move(vorbisFile);
    // Set before the checks below, so that close() runs ov_clear and the stream is deleted when
    // one of them refuses the file.
    _isOpened = true;

    const vorbis_info* info = ov_info(_vorbisFile.get(), -1);
    const ogg_int64_t total = ov_pcm_total(_vorbisFile.get(), -1);
    const int channels = info != nullptr ? info->channels : 0;
    if (channels > 2)
    {
        logger.warning("Ogg Vorbis file with {} channels refused, more than stereo: {}", channels, fullPath);
        close();
        return false;
    }
    const long rate = info != nullptr ? info->rate : 0;
    if (!acceptFormat(fullPath, static_cast<std::uint32_t>(std::max(channels, 0)),
                      static_cast<std::uint32_t>(std::clamp<long>(rate, 0, UINT32_MAX))))
    {
        close();
        return false;
    }
    // ov_pcm_total is negative for an unseekable file, and that must not be cast to the unsigned
    // frame count.
    if (total <= 0)
    {
        logger.warning("Ogg Vorbis file without a length refused: {}", fullPath);
        close();
        return false;
    }
    _totalFrames = static_cast<std::uint64_t>(total);
    return true;
}

void AudioDecoderOgg::close()
{
    // ov_clear frees what the struct holds, not the struct itself, so it has to run before the
    // reset.
    if (_isOpened && _vorbisFile != nullptr)
        ov_clear(_vorbisFile.get());
    _vorbisFile.reset();
    _isOpened = false;
}

std::uint64_t AudioDecoderOgg::read(std::uint64_t framesToRead, char* pcmBuffer)
{
    if (!_isOpened || framesToRead == 0 || pcmBuffer == nullptr)
        return 0;
    // ov_read takes an int length; the cap is 2147483644, a multiple of 4, so it holds whole
    // 16-bit mono or stereo frames.
    const std::uint64_t bytes = std::min<std::uint64_t>(framesToBytes(framesToRead), INT_MAX - INT_MAX % 4);
    int section = 0;
    // Little-endian, two bytes a sample, signed. One call may deliver fewer frames than asked; end
    // of data and errors both give 0.
    const long got = ov_read(_vorbisFile.get(), pcmBuffer, static_cast<int>(bytes), 0, 2, 1, &section);
    return got > 0 ? bytesToFrames(static_cast<std::uint64_t>(got)) : 0;
}

bool AudioDecoderOgg::seek(std::uint64_t frameOffset)
{
    if (!_isOpened || frameOffset > static_cast<std::uint64_t>(std::numeric_limits<ogg_int64_t>::max()))
        return false;
    return ov_pcm_seek(_vorbisFile.get(), static_cast<ogg_int64_t>(frameOffset)) == 0;
}

} // namespace kiln
