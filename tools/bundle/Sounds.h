#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/bundle/Json.h"

namespace Velmora::Bundle
{

// Interleaved 16-bit-range samples in floats (-1 to 1) at a rate.
struct Audio
{
    int rate = 44100;
    int channels = 2;
    std::vector<float> samples;

    std::size_t frames() const
    {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

// One row of the sound table ("resources/Sounds/Sounds.json"): the bundle file and where its sound
// comes from: a sound of Debian's freedesktop theme (trimmed, faded, scaled), a short synthesized effect
// or a synthesized music loop.
struct SoundRow
{
    std::string name;                       // "Sounds/Click.wav"
    std::string where;                      // the row in messages
    const rapidjson::Value* spec = nullptr; // the row's object in the table
};

// Reads the rows (names unique, each with one known source and a known file extension).
std::vector<SoundRow> readSoundRows(const JsonTable& table);

// The row's sound: decoded from the theme folder or synthesized; throws for a missing theme sound.
Audio makeSound(const JsonTable& table, const SoundRow& row, const std::filesystem::path& themeFolder);

// Writes the sound in the format its extension names: ".wav" 16-bit PCM and ".ogg" Ogg Vorbis through
// libsndfile, ".mp3" through LAME with its gapless-playback tag (a loop decodes to exactly its frames).
void writeSound(const std::filesystem::path& path, const Audio& audio);

// The loop seam of a sound: the largest sample step between its last and first frames compared with the
// largest step inside it; near 1 or below when the loop has no click.
float loopSeamRatio(const Audio& audio);

} // namespace Velmora::Bundle
