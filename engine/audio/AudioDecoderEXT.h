#pragma once

#include "engine/audio/AudioDecoder.h"
#include "engine/platform/FileStream.h"

#include <memory>

struct sf_private_tag;
struct mpg123_handle_struct;

namespace kiln
{

// The general decoder: every format libsndfile reads (WAV among them), with MPEG audio (MP3) handed on
// to libmpg123 so that its samples are exactly the library's own 16-bit output. The file stream belongs
// to the decoder; both libraries read it through callbacks. Files with more than two channels are
// refused.
class AudioDecoderEXT : public AudioDecoder
{
public:
    AudioDecoderEXT();
    ~AudioDecoderEXT() override;

    // Initialises the MPEG library once per process; true when it can decode.
    static bool initLibraries();

    [[nodiscard]] bool open(std::string_view fullPath) override;
    void close() override;
    std::uint64_t read(std::uint64_t framesToRead, char* pcmBuffer) override;
    [[nodiscard]] bool seek(std::uint64_t frameOffset) override;

    // Whether the open file decodes through libmpg123.
    bool isMpeg() const { return _mpeg != nullptr; }

private:
    struct SndFileCloser
    {
        void operator()(sf_private_tag* file) const;
    };
    struct MpegDeleter
    {
        void operator()(mpg123_handle_struct* handle) const;
    };

    // Whether the file starts as MPEG audio does; the stream is back at its start after.
    bool looksLikeMpeg();
    bool openMpeg(std::string_view fullPath);
    // Moves the stream to an absolute position; the position reached, negative on failure.
    long long seekStreamTo(long long position);

    static long long sndFileLength(void* self);
    static long long sndFileSeek(long long offset, int whence, void* self);
    static long long sndFileRead(void* buffer, long long count, void* self);
    static long long sndFileTell(void* self);
    static long mpegRead(void* self, void* buffer, unsigned long count);
    static long mpegSeek(void* self, long offset, int whence);

    std::unique_ptr<FileStream> _fileStream;
    long long _streamSize = 0;
    // Closed before the stream they read.
    std::unique_ptr<sf_private_tag, SndFileCloser> _sndFile;
    std::unique_ptr<mpg123_handle_struct, MpegDeleter> _mpeg;
};

} // namespace kiln
