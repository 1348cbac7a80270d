#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kiln
{

// Turns a sound file into interleaved signed 16-bit frames in native byte order, with random access by
// frame. Files are read through the engine's file streams, so search paths apply. A decoder belongs to
// one thread at a time. Frame counts and byte sizes are 64-bit; conversions between them saturate.
class AudioDecoder
{
public:
    // Stands for "no frame"; reads of this many frames and seeks to it are refused.
    static constexpr std::uint64_t INVALID_FRAME_INDEX = ~std::uint64_t{0};
    // Files with a sample rate outside 1 to this many frames a second are refused.
    static constexpr std::uint32_t MAX_SAMPLE_RATE = 655350;

    AudioDecoder() = default;
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;
    virtual ~AudioDecoder() = default;

    // Opens the file at a resolved path. A failure says why in the log and leaves the decoder closed.
    [[nodiscard]] virtual bool open(std::string_view fullPath) = 0;
    virtual bool isOpened() const { return _isOpened; }
    virtual void close() = 0;

    // Up to `framesToRead` frames into `pcmBuffer`, which holds at least framesToBytes(framesToRead)
    // bytes. May give fewer frames than asked; 0 means the end of the data (or an error).
    virtual std::uint64_t read(std::uint64_t framesToRead, char* pcmBuffer) = 0;
    // Reads until `framesToRead` frames are in or the data ends; the rest of the buffer is zeroed, so it
    // always holds that many frames. Gives the frames actually decoded.
    virtual std::uint64_t readFixedFrames(std::uint64_t framesToRead, char* pcmBuffer);
    [[nodiscard]] virtual bool seek(std::uint64_t frameOffset) = 0;

    std::uint64_t getTotalFrames() const { return _totalFrames; }
    std::uint64_t framesToBytes(std::uint64_t frames) const;
    // 0 while the frame size is unknown.
    std::uint64_t bytesToFrames(std::uint64_t bytes) const;
    std::uint32_t getSampleRate() const { return _sampleRate; }
    std::uint32_t getChannelCount() const { return _channelCount; }
    std::uint32_t getBytesPerFrame() const { return _bytesPerFrame; }
    // 2 for 16-bit samples (1 would be 8-bit); both decoders give 2.
    std::uint16_t getSampleFormat() const { return _sampleFormat; }

protected:
    // Takes the channel count and sample rate a file declares; false, with the reason logged, for no
    // channels or a sample rate out of range. The decoders check the channel limit and length themselves.
    bool acceptFormat(std::string_view fullPath, std::uint32_t channels, std::uint32_t sampleRate);

    bool _isOpened = false;
    std::uint64_t _totalFrames = 0;
    std::uint32_t _bytesPerFrame = 0;
    std::uint32_t _sampleRate = 0;
    std::uint32_t _channelCount = 0;
    std::uint16_t _sampleFormat = 2;
};

// Chooses the decoder of a file by its name: ".ogg" in any case decodes as Ogg Vorbis, everything else
// through the general decoder (WAV and the other formats libsndfile reads, MP3 through libmpg123).
class AudioDecoderManager
{
public:
    static bool init();
    // A new, unopened decoder, owned by the caller.
    [[nodiscard]] static std::unique_ptr<AudioDecoder> createDecoder(std::string_view path);
};

} // namespace kiln
