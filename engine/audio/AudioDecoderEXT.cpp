// The general decoder: libsndfile for WAV and the other formats it reads, libmpg123 for MPEG audio
// (found by its first bytes, or by libsndfile), both reading the decoder's file stream through callbacks.
// One call reads at most 1 GiB; a file declaring more than two channels, no length or a sample rate out
// of range is refused. One thread at a time.
#include "engine/audio/AudioDecoderEXT.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <mutex>

namespace
{
constexpr kiln::Logger logger{"AUDIO"};
} // namespace

namespace kiln
{

namespace
{
// One call's bytes, within what both the stream and the libraries count.
constexpr std::uint64_t kMaxBytesPerCall = 1u << 30;
} // namespace

AudioDecoderEXT::AudioDecoderEXT() = default;

AudioDecoderEXT::~AudioDecoderEXT()
{
    close();
}

void AudioDecoderEXT::SndFileCloser::operator()(sf_private_tag* file) const
{
    sf_close(file);
}

// Runs from _mpeg.reset() while the decoder's stream still exists; unique_ptr does not call it for
// a null handle.
void AudioDecoderEXT::MpegDeleter::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

bool AudioDecoderEXT::initLibraries()
{
    // A function-local static, so threads arriving together still initialise once, and a failed
    // result is kept for later calls too.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

bool AudioDecoderEXT::open(std::string_view fullPath)
{
    // Lets one decoder be opened again: handles and stream of an earlier file go before the new
    // ones are made.
    close();
    if (fullPath.empty())
    {
        log(LogLevel::error, "E/AudioDecoder (53): (fullPath.empty()) failed, message: Invalid path!");
        return false;
    }
    _fileStream = FileUtils::getInstance()->openFileStream(fullPath, FileStream::Mode::READ);
    if (_fileStream == nullptr)
    {
        log(LogLevel::error,
            "E/AudioDecoder (56): (_fileStream == nullptr) failed, message: FileUtils::openFileStream FAILED "
            "for "
            "file: {}",
            fullPath);
        close();
        return false;
    }
    // Kept for the callbacks: libsndfile asks for the length, and seeks relative to the end are
    // computed from it.
    _streamSize = _fileStream->size();
    if (_streamSize < 0)
    {
        logger.warning("the size of {} is unknown", fullPath);
        close();
        return false;
    }

    bool mpeg = looksLikeMpeg();
    // Zeroed because libsndfile expects a format of 0 when it opens a file for reading and has to
    // detect the type itself.
    SF_INFO info{};
    if (!mpeg)
    {
        SF_VIRTUAL_IO io{};
        io.get_filelen = [](void* self) -> sf_count_t { return sndFileLength(self); };
        io.seek = [](sf_count_t offset, int whence, void* self) -> sf_count_t
        { return sndFileSeek(offset, whence, self); };
        io.read = [](void* buffer, sf_count_t count, void* self) -> sf_count_t
        { return sndFileRead(buffer, count, self); };
        io.write = nullptr;
        io.tell = [](void* self) -> sf_count_t { return sndFileTell(self); };
        // The library keeps `this` as the callbacks' user data, so the decoder must stay at its
        // address while the file is open.
        _sndFile.reset(sf_open_virtual(&io, SFM_READ, &info, this));
        if (_sndFile == nullptr)
        {
            // With no handle to ask, sf_error(nullptr) gives the error of the failed open.
            log(LogLevel::error,
                "E/AudioDecoder (64): (status != noErr) failed, message: AudioFileOpenWithCallbacks FAILED, "
                "Error = {}",
                sf_error(nullptr));
            close();
            return false;
        }
        // MPEG audio that does not start with a tag or a frame, found by libsndfile.
        mpeg = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
        // Both libraries would move the same stream, so libsndfile's handle is released before
        // libmpg123 gets it; openMpeg then rewinds.
        if (mpeg)
            _sndFile.reset();
    }
    if (mpeg)
    {
        if (!openMpeg(fullPath))
        {
            close();
            return false;
        }
        _isOpened = true;
        return true;
    }
    if (info.channels > 2)
    {
        log(LogLevel::error,
            "E/AudioDecoder (79): (fileFormat.mChannelsPerFrame > 2) failed, message: Unsupported Format, "
            "channel "
            "count is greater than stereo!");
        close();
        return false;
    }
    // A negative count or rate becomes 0, which acceptFormat refuses, instead of a huge unsigned
    // number.
    if (!acceptFormat(fullPath, static_cast<std::uint32_t>(std::max(info.channels, 0)),
                      static_cast<std::uint32_t>(std::max(info.samplerate, 0))))
    {
        close();
        return false;
    }
    if (info.frames <= 0)
    {
        log(LogLevel::error,
            "E/AudioDecoder (109): (totalFrames <= 0) failed, message: Total frames is 0, it's an invalid "
            "audio "
            "file: {}",
            fullPath);
        close();
        return false;
    }
    // Floating-point files are read as clipped integers rather than wrapped ones.
    sf_command(_sndFile.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    _totalFrames = static_cast<std::uint64_t>(info.frames);
    // Set last, so read and seek, which test it, work only on a file that passed each check above.
    _isOpened = true;
    return true;
}

// Sets up the libmpg123 handle, fixes its output to 16-bit samples and finds the length in frames.
// On failure it leaves the handle and stream as they are: open, its caller, closes them and also
// sets _isOpened on success.
bool AudioDecoderEXT::openMpeg(std::string_view fullPath)
{
    // The rewind matters when libsndfile has probed the file first and left the stream somewhere
    // else.
    if (!initLibraries() || seekStreamTo(0) != 0)
    {
        logger.warning("MPEG decoding of {} could not start", fullPath);
        return false;
    }
    int error = MPG123_OK;
    _mpeg.reset(mpg123_new(nullptr, &error));
    if (_mpeg == nullptr)
    {
        logger.warning("MPEG decoder not created for {}: {}", fullPath, mpg123_plain_strerror(error));
        return false;
    }
    mpg123_handle* handle = _mpeg.get();
    // The gapless flag trims the encoder's delay and padding when the file declares them, so
    // lengths and seek positions count the trimmed sound.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Clears the accepted formats, then allows 16-bit mono and stereo at each rate the library
    // supports. Other encodings stay excluded, which is what makes the frame size of two bytes per
    // channel in acceptFormat true.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_replace_reader_handle(
        handle,
        [](void* self, void* buffer, size_t count) -> ssize_t { return mpegRead(self, buffer, count); },
        [](void* self, off_t offset, int whence) -> off_t { return mpegSeek(self, offset, whence); },
        nullptr);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    // Getting the format makes the library read up to the first frame, so a file without a
    // decodable frame already fails here.
    if (mpg123_open_handle(handle, this) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK)
    {
        log(LogLevel::error,
            "E/AudioDecoder (64): (status != noErr) failed, message: AudioFileOpenWithCallbacks FAILED, "
            "Error = {}",
            mpg123_errcode(handle));
        return false;
    }
    // Later frames keep the first frame's format.
    mpg123_format_none(handle);
    mpg123_format(handle, rate, channels, encoding);
    if (!acceptFormat(
            fullPath, static_cast<std::uint32_t>(std::max(channels, 0)),
            static_cast<std::uint32_t>(std::clamp<long>(rate, 0, std::numeric_limits<std::uint32_t>::max()))))
        return false;
    // Only a gapless (Xing/LAME) header, which also gives the encoder's delay, makes the library's length
    // exact; without one it is guessed from the file size and the first frame's bit rate, so the frames
    // are counted instead (their headers only, nothing is decoded).
    long encoderDelay = -1;
    // The scan walks the whole file, so it runs only when no encoder delay is known. If it fails
    // the file is still accepted, with the estimated length.
    if ((mpg123_getstate(handle, MPG123_ENC_DELAY, &encoderDelay, nullptr) != MPG123_OK ||
         encoderDelay < 0) &&
        mpg123_scan(handle) != MPG123_OK)
        logger.warning("the frames of {} could not be counted; its length is estimated", fullPath);
    const off_t length = mpg123_length(handle);
    if (length <= 0)
    {
        log(LogLevel::error,
            "E/AudioDecoder (109): (totalFrames <= 0) failed, message: Total frames is 0, it's an invalid "
            "audio "
            "file: {}",
            fullPath);
        return false;
    }
    _totalFrames = static_cast<std::uint64_t>(length);
    return true;
}

// May be called at any time, also on a closed or half-opened decoder, as resetting an empty
// pointer does nothing. The library handles go before the stream because their callbacks use it.
void AudioDecoderEXT::close()
{
    _sndFile.reset();
    _mpeg.reset();
    _fileStream.reset();
    _streamSize = 0;
    _isOpened = false;
}

std::uint64_t AudioDecoderEXT::read(std::uint64_t framesToRead, char* pcmBuffer)
{
    KILN_CHECK_RETURN(isOpened(), 0,
                      "E/AudioDecoder (137): (!isOpened()) failed, message: decoder isn't openned");
    KILN_CHECK_RETURN(framesToRead != 0, 0,
                      "E/AudioDecoder (139): (framesToRead == 0) failed, message: frameToRead is 0");
    KILN_CHECK_RETURN(
        framesToRead != INVALID_FRAME_INDEX, 0,
        "E/AudioDecoder (138): (framesToRead == INVALID_FRAME_INDEX) failed, message: frameToRead is "
        "INVALID_FRAME_INDEX");
    KILN_CHECK_RETURN(pcmBuffer != nullptr, 0,
                      "E/AudioDecoder (140): (pcmBuf == nullptr) failed, message: pcmBuf is nullptr");
    // Caps one call at 1 GiB, or 268435456 stereo frames. A larger request simply gives fewer
    // frames, which readFixedFrames makes up for by calling again.
    const std::uint64_t frames = std::min(framesToRead, bytesToFrames(kMaxBytesPerCall));
    if (_sndFile != nullptr)
    {
        // libsndfile converts to 16 bits itself and counts in frames, so no byte conversion is
        // needed.
        const sf_count_t got = sf_readf_short(_sndFile.get(), reinterpret_cast<short*>(pcmBuffer),
                                              static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::uint64_t>(got) : 0;
    }
    // A format change inside the file gives no data of its own: read on past it.
    std::size_t done = 0;
    int result = MPG123_NEW_FORMAT;
    // Stops as soon as bytes arrive. The limit of four keeps repeated format reports from looping
    // on; if none of them brings data, the result is 0 frames.
    for (int attempt = 0; attempt < 4 && result == MPG123_NEW_FORMAT && done == 0; ++attempt)
        result = mpg123_read(_mpeg.get(), reinterpret_cast<unsigned char*>(pcmBuffer),
                             static_cast<std::size_t>(framesToBytes(frames)), &done);
    // MPG123_DONE is let through because the last samples can arrive together with it; any other
    // result gives 0 frames.
    if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT)
        return 0;
    // libmpg123 counts bytes: 4608 of them are 1152 stereo or 2304 mono frames.
    return bytesToFrames(done);
}

bool AudioDecoderEXT::seek(std::uint64_t frameOffset)
{
    KILN_CHECK_RETURN(isOpened(), false,
                      "E/AudioDecoder (162): (!isOpened()) failed, message: decoder isn't openned");
    KILN_CHECK_RETURN(
        frameOffset != INVALID_FRAME_INDEX, false,
        "E/AudioDecoder (163): (frameOffset == INVALID_FRAME_INDEX) failed, message: frameIndex is "
        "INVALID_FRAME_INDEX");
    // Larger offsets are refused here, as they could turn negative in the signed casts below.
    constexpr std::uint64_t maxOffset = static_cast<std::uint64_t>(std::numeric_limits<long>::max());
    if (frameOffset > maxOffset)
        return false;
    // Both libraries return the new position, or a negative value on failure, so seeking to frame
    // 0 counts as success.
    if (_sndFile != nullptr)
        return sf_seek(_sndFile.get(), static_cast<sf_count_t>(frameOffset), SEEK_SET) >= 0;
    return mpg123_seek(_mpeg.get(), static_cast<off_t>(frameOffset), SEEK_SET) >= 0;
}

bool AudioDecoderEXT::looksLikeMpeg()
{
    unsigned char head[3] = {};
    const bool read = _fileStream->read(head, sizeof head) == static_cast<std::int32_t>(sizeof head);
    // The rewind comes before the result of the read is judged, so whichever library follows
    // starts at byte 0. A file shorter than three bytes is not taken for MPEG here and goes to
    // libsndfile.
    if (seekStreamTo(0) != 0 || !read)
        return false;
    // An ID3v2 tag, or the sync word of an MPEG audio frame (layers I to III).
    return (head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
           (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x06) != 0);
}

// The stream only takes 32-bit relative steps, so a long way is split. From 0 to 5000000000 it
// makes two steps of 2147483647 and one of 705032706. The position is added up from the steps, not
// asked for again, and nothing moves if the stream is already there.
long long AudioDecoderEXT::seekStreamTo(long long position)
{
    if (_fileStream == nullptr || position < 0)
        return -1;
    long long current = _fileStream->tell();
    if (current < 0)
        return -1;
    while (current != position)
    {
        const long long step = std::clamp<long long>(position - current, INT32_MIN, INT32_MAX);
        if (_fileStream->seek(static_cast<std::int32_t>(step), SEEK_CUR) < 0)
            return -1;
        current += step;
    }
    return current;
}

long long AudioDecoderEXT::sndFileLength(void* self)
{
    return static_cast<AudioDecoderEXT*>(self)->_streamSize;
}

// Turns the three kinds of seek into an absolute position. With a size of 1000, -128 from the end
// leads to 872. SEEK_SET keeps the base of 0, and a target before the start is refused by
// seekStreamTo.
long long AudioDecoderEXT::sndFileSeek(long long offset, int whence, void* self)
{
    auto* decoder = static_cast<AudioDecoderEXT*>(self);
    long long base = 0;
    if (whence == SEEK_CUR)
        base = decoder->_fileStream->tell();
    else if (whence == SEEK_END)
        base = decoder->_streamSize;
    // A negative base means tell failed. The subtraction is made only for a positive offset, so
    // the overflow test cannot overflow itself.
    if (base < 0 || (offset > 0 && base > LLONG_MAX - offset))
        return -1;
    return decoder->seekStreamTo(base + offset);
}

long long AudioDecoderEXT::sndFileRead(void* buffer, long long count, void* self)
{
    if (count <= 0)
        return 0;
    // The cap keeps the request within 32 bits and the count read within the signed result.
    const auto bytes =
        static_cast<std::uint32_t>(std::min<long long>(count, static_cast<long long>(kMaxBytesPerCall)));
    const std::int32_t got = static_cast<AudioDecoderEXT*>(self)->_fileStream->read(buffer, bytes);
    // A stream error is given as 0 bytes, which libsndfile takes as the end of the data.
    return got > 0 ? got : 0;
}

long long AudioDecoderEXT::sndFileTell(void* self)
{
    return static_cast<AudioDecoderEXT*>(self)->_fileStream->tell();
}

long AudioDecoderEXT::mpegRead(void* self, void* buffer, unsigned long count)
{
    const auto bytes = static_cast<std::uint32_t>(std::min<unsigned long>(count, kMaxBytesPerCall));
    const std::int32_t got = static_cast<AudioDecoderEXT*>(self)->_fileStream->read(buffer, bytes);
    // Unlike sndFileRead, an error stays -1, because libmpg123 tells a failed read from the end of
    // the file, which is 0.
    return got < 0 ? -1 : got;
}

// Shares sndFileSeek and so its rules for base and overflow; only the integer types differ, to
// suit libmpg123's callback.
long AudioDecoderEXT::mpegSeek(void* self, long offset, int whence)
{
    return static_cast<long>(sndFileSeek(offset, whence, self));
}

} // namespace kiln
