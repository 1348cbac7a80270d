#pragma once

#include "engine/audio/AudioDecoder.h"

#include <memory>

struct OggVorbis_File;

namespace kiln
{

// Ogg Vorbis through vorbisfile, reading the file stream through callbacks. Once the file is open the
// stream belongs to vorbisfile (its close callback deletes it); a file vorbisfile refuses has its stream
// closed here. Files with more than two channels are refused, like those of the general decoder.
class AudioDecoderOgg : public AudioDecoder
{
public:
    AudioDecoderOgg();
    ~AudioDecoderOgg() override;

    [[nodiscard]] bool open(std::string_view fullPath) override;
    void close() override;
    std::uint64_t read(std::uint64_t framesToRead, char* pcmBuffer) override;
    [[nodiscard]] bool seek(std::uint64_t frameOffset) override;

private:
    std::unique_ptr<OggVorbis_File> _vorbisFile;
};

} // namespace kiln
