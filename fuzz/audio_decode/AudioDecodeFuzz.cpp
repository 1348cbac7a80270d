// Feeds arbitrary bytes to the audio decoders through the audio cache's own decode (the path every
// sound file takes), then, for a file large enough to stream, through a streaming decoder's first
// refills. The bytes are written to a temporary file (the decoders read through file streams) named
// ".ogg" when they start like an Ogg stream. OpenAL is a table of stand-ins: nothing plays. Inputs are
// capped at 256 KiB.
#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "platform/openal/OpenAL.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
const platform::openal::Functions kSilentOpenAL{
    [](const ALCchar*) -> ALCdevice* { return nullptr; },
    [](ALCdevice*) -> ALCboolean { return ALC_TRUE; },
    [](ALCdevice*, const ALCint*) -> ALCcontext* { return nullptr; },
    [](ALCcontext*) {},
    [](ALCcontext*) -> ALCboolean { return ALC_TRUE; },
    []() -> ALCcontext* { return nullptr; },
    [](ALCdevice*, const ALCchar*) -> void* { return nullptr; },
    []() -> ALenum { return AL_NO_ERROR; },
    [](ALenum) -> const ALchar* { return ""; },
    [](ALsizei, ALuint*) {},
    [](ALsizei, const ALuint*) {},
    [](ALuint) {},
    [](ALuint) {},
    [](ALuint) {},
    [](ALuint, ALenum, ALfloat) {},
    [](ALuint, ALenum, ALfloat*) {},
    [](ALuint, ALenum, ALint) {},
    [](ALuint, ALenum, ALint*) {},
    [](ALuint, ALsizei, const ALuint*) {},
    [](ALuint, ALsizei, ALuint*) {},
    [](ALsizei count, ALuint* buffers) { std::fill(buffers, buffers + count, 1u); },
    [](ALsizei, const ALuint*) {},
    [](ALuint buffer) -> ALboolean { return buffer == 1 ? AL_TRUE : AL_FALSE; },
    [](ALuint, ALenum, const ALvoid* data, ALsizei size, ALsizei)
    {
        // Touch the whole block, so a short one is caught.
        volatile unsigned char sink = 0;
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (ALsizei i = 0; i < size; ++i)
            sink = static_cast<unsigned char>(sink ^ bytes[i]);
    },
};

std::string inputPath(bool ogg)
{
    return (std::filesystem::temp_directory_path() /
            ("velmora-audio-fuzz-" + std::to_string(::getpid()) + (ogg ? ".ogg" : ".snd")))
        .string();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kMaxInput = 256 * 1024;
    constexpr int kRefills = 8;
    if (size == 0 || size > kMaxInput)
        return 0;
    platform::openal::setFunctions(&kSilentOpenAL);
    const bool ogg = size >= 4 && std::memcmp(data, "OggS", 4) == 0;
    const std::string path = inputPath(ogg);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    auto cache = std::make_unique<kiln::AudioCache>(nullptr);
    cache->setFullPath(path);
    cache->readDataTask(cache->getId());
    if (cache->getState() == kiln::AudioCache::State::READY && cache->isStreamed())
    {
        std::unique_ptr<kiln::AudioDecoder> decoder = kiln::AudioDecoderManager::createDecoder(path);
        if (decoder->open(path))
        {
            const std::uint32_t frames = cache->getQueueBufferFrames();
            std::vector<char> scratch(decoder->framesToBytes(frames));
            if (decoder->seek(3ull * frames))
                for (int i = 0; i < kRefills && decoder->readFixedFrames(frames, scratch.data()) != 0; ++i)
                {
                }
            (void)decoder->seek(0);
            decoder->readFixedFrames(frames, scratch.data());
        }
    }
    cache.reset();
    std::remove(path.c_str());
    platform::openal::setFunctions(nullptr);
    return 0;
}
