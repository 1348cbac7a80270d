// The bundle's sounds: theme sounds decoded through libsndfile, effects and music synthesized here, and
// the three writers. Music loops are rendered onto a circle of exactly their length (a note that rings
// past the end sounds again from the start), so the last frame runs on into the first without a click.
// Everything is deterministic: the same table gives the same samples.
#include "tools/bundle/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>

#include <lame/lame.h>
#include <sndfile.h>

#include "tools/bundle/BundleError.h"

namespace Velmora::Bundle
{

namespace
{

constexpr float kPi = 3.14159265358979f;
// Frames per second of everything synthesized here; a theme sound keeps the rate of its file.
constexpr int kRate = 44100;

// The last dot counts and is part of the result: "a.b.wav" gives ".wav". Case is kept, so ".WAV"
// matches none of the comparisons with lower-case endings.
std::string extensionOf(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// A small deterministic generator (xorshift32).
class Random
{
public:
    // Xorshift never leaves a state of zero, so a zero seed is replaced.
    explicit Random(std::uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t next()
    {
        // The shifts and their order define the sequence; changing either changes every sound that
        // uses noise or a seed.
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Only the upper 24 bits are used: a float holds them exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; } // [0, 1)
    float noise() { return unit() * 2.0f - 1.0f; }

private:
    std::uint32_t _state;
};

// "A4", "C#5", "Bb3" as a MIDI note number; throws for anything else.
int noteNumber(const std::string& name)
{
    // Semitones above C, because octave numbers change at C and not at A.
    static const std::array<int, 7> steps{9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw BundleError("note \"" + name + "\" is not a note name such as C#5");
    // For "C#5" this starts at 0, the sharp makes it 1, and octave 5 adds 12 * 6, giving 73. "A4"
    // gives 9 + 60 = 69.
    int note = steps[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t i = 1;
    if (name[i] == '#')
        ++note, ++i;
    else if (name[i] == 'b')
        --note, ++i;
    // Exactly one digit must be left. The length is compared first, so for "C#" the test ends
    // before a character past the name is looked at.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        throw BundleError("note \"" + name + "\" is not a note name such as C#5");
    return note + 12 * (name[i] - '0' + 1);
}

float frequency(int note)
{
    // Note 69 is A4 at 440 Hz, and twelve semitones double the frequency: note 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// The phase counts cycles, not radians, so callers pass hz times seconds. Only "noise" draws from
// the generator; an unknown kind throws.
float wave(const std::string& kind, float phase, Random& random)
{
    const float t = phase - std::floor(phase);
    if (kind == "sine")
        return std::sin(2 * kPi * t);
    // Starts at 1, passes 0 at a quarter of the cycle and reaches -1 at the half.
    if (kind == "triangle")
        return 4.0f * std::fabs(t - 0.5f) - 1.0f;
    if (kind == "square")
        return t < 0.5f ? 0.6f : -0.6f;
    if (kind == "noise")
        return random.noise();
    throw BundleError("unknown wave \"" + kind + "\"");
}

// A buffer that adds samples at a frame index modulo its length when looping.
struct Mix
{
    // Both channels have the same length; add and finish rely on it.
    std::vector<float> left, right;
    bool loop = false;

    explicit Mix(std::size_t frames, bool looping) : left(frames, 0.0f), right(frames, 0.0f), loop(looping) {}

    // With 100 frames, a sample for frame 130 lands on frame 30 when looping and is dropped
    // otherwise. Instruments can therefore write past the end without checking.
    void add(std::size_t frame, float value, float pan)
    {
        if (frame >= left.size())
        {
            if (!loop || left.empty())
                return;
            frame %= left.size();
        }
        // Pan runs from -1 (left) to 1 (right). In the middle each side gets half the value, and
        // the two shares add up to the value at any position.
        left[frame] += value * (1.0f - pan) * 0.5f;
        right[frame] += value * (1.0f + pan) * 0.5f;
    }

    // Scales the mix so that its loudest sample equals the gain. The levels given to the
    // instruments therefore matter only relative to each other, and sums above 1 while mixing do
    // no harm.
    Audio finish(float gain) const
    {
        float peak = 0;
        for (std::size_t i = 0; i < left.size(); ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        // One factor for both channels keeps the balance between them; a silent mix stays silent
        // instead of dividing by zero.
        const float scale = peak > 0 ? gain / peak : 0.0f;
        Audio audio;
        audio.rate = kRate;
        audio.channels = 2;
        audio.samples.reserve(left.size() * 2);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            // Left and right alternate, the layout the writers expect.
            audio.samples.push_back(left[i] * scale);
            audio.samples.push_back(right[i] * scale);
        }
        return audio;
    }
};

// ---- Instruments ----------------------------------------------------------------------------------------

// A plucked tone: sine with a little of its octave, a fast attack and an exponential decay.
void pluck(Mix& mix, double start, float hz, float seconds, float level, float pan, float brightness = 0.3f)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    // Tied to the length: whatever the duration, the tone has fallen to exp(-4), about 2 percent,
    // when it ends.
    const float decay = 4.0f / seconds;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.004f);
        // The last 20 ms go down to zero, since even that small rest would click if cut off. The
        // attack does the same for the start.
        const float release = std::min(1.0f, (seconds - t) / 0.02f);
        const float envelope = attack * release * std::exp(-decay * t);
        // The octave has a decay of its own, so the tone begins bright and turns into a plain
        // sine.
        const float tone =
            std::sin(2 * kPi * hz * t) + brightness * std::sin(4 * kPi * hz * t) * std::exp(-6 * t);
        mix.add(first + i, level * envelope * tone, pan);
    }
}

// A soft pad: three slightly detuned triangles with slow attack and release.
void pad(Mix& mix, double start, float hz, float seconds, float level, float pan)
{
    // wave asks for a generator, but a triangle draws nothing from it.
    Random unused(1);
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    // At most 0.4 s, and 30 percent of a short note, so rise and fall never overlap: 1 s fades
    // over 0.3 s, 2 s over 0.4 s.
    const float fade = std::min(0.4f, seconds * 0.3f);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float envelope = std::min({1.0f, t / fade, (seconds - t) / fade});
        float tone = 0;
        // The copies lie 0.3 percent apart and drift slowly against each other. A third of each
        // keeps the sum within -1 to 1.
        for (float detune : {0.997f, 1.0f, 1.003f})
            tone += wave("triangle", hz * detune * t, unused) / 3.0f;
        mix.add(first + i, level * envelope * tone, pan);
    }
}

// A bell: a sine with two inharmonic partials that die away faster.
void bell(Mix& mix, double start, float hz, float seconds, float level, float pan)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.003f);
        const float release = std::min(1.0f, (seconds - t) / 0.03f);
        // These decay rates are per second and not tied to the length, unlike in pluck: a longer
        // bell rings out further, a shorter one is only cut earlier by its release.
        const float tone = std::sin(2 * kPi * hz * t) * std::exp(-3.0f * t) +
                           0.4f * std::sin(2 * kPi * hz * 2.76f * t) * std::exp(-7.0f * t) +
                           0.2f * std::sin(2 * kPi * hz * 5.4f * t) * std::exp(-12.0f * t);
        mix.add(first + i, level * attack * release * tone, pan);
    }
}

// A sine that falls quickly in pitch, from 135 Hz towards 45 Hz; after 0.1 s it is near 49.5 Hz.
void kick(Mix& mix, double start, float level)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(0.3 * kRate);
    float phase = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float hz = 45.0f + 90.0f * std::exp(-t * 30.0f);
        // The phase is summed up step by step because the pitch moves. Multiplying the current
        // frequency by the time would bend the pitch further than intended.
        phase += hz / kRate;
        // The 0.3 here is the length that count is computed from; the two have to change together,
        // or the fade no longer ends with the sound.
        const float envelope =
            std::min(1.0f, t / 0.002f) * std::exp(-t * 9.0f) * std::min(1.0f, (0.3f - t) / 0.02f);
        mix.add(first + i, level * envelope * std::sin(2 * kPi * phase), 0.0f);
    }
}

// Each hit draws 2205 numbers from the caller's generator, so it also moves on the sequence for
// whatever is drawn afterwards.
void hat(Mix& mix, double start, float level, Random& random)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(0.05 * kRate);
    float previous = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        const float noise = random.noise();
        const float high = noise - previous; // a first difference keeps the hiss
        previous = noise;
        mix.add(first + i, level * std::exp(-t * 80.0f) * std::min(1.0f, (0.05f - t) / 0.005f) * high, 0.2f);
    }
}

// ---- Music ----------------------------------------------------------------------------------------------

Audio music(const JsonTable& table, const rapidjson::Value& spec, const std::string& where)
{
    table.allowOnly(spec, {"tempo", "bars", "key", "mode", "chords", "seed", "drums", "lead", "gain"}, where);
    const double tempo = table.number(spec, "tempo", where);
    const int bars = table.integer(spec, "bars", where);
    const int tonic = noteNumber(table.string(spec, "key", where));
    const std::string mode = table.string(spec, "mode", where);
    const bool drums = table.boolean(spec, "drums", where, true);
    const std::string lead = table.string(spec, "lead", where, "bell");
    const float gain = static_cast<float>(table.number(spec, "gain", where, 0.8));
    Random random(static_cast<std::uint32_t>(table.integer(spec, "seed", where, 1)));
    // The limits also bound the work: the longest loop, 32 bars at tempo 40, lasts 192 seconds.
    // They stand before the tempo is used as a divisor.
    if (tempo < 40 || tempo > 200 || bars < 1 || bars > 32)
        table.fail(where, "tempo 40 to 200 and 1 to 32 bars");
    if (mode != "major" && mode != "minor")
        table.fail(where, "\"mode\" is \"major\" or \"minor\"");
    if (lead != "bell" && lead != "pluck")
        table.fail(where, "\"lead\" is \"bell\" or \"pluck\"");
    const rapidjson::Value& chordList = table.member(spec, "chords", where);
    // Only valid degrees are collected, so a count that differs from the list's size shows that an
    // entry was wrong. An empty list must not pass, as its size is a divisor in the loop over the
    // bars.
    std::vector<int> chords;
    if (chordList.IsArray())
        for (const rapidjson::Value& chord : chordList.GetArray())
            if (chord.IsInt() && chord.GetInt() >= 1 && chord.GetInt() <= 7)
                chords.push_back(chord.GetInt());
    if (chords.empty() || !chordList.IsArray() || chords.size() != chordList.Size())
        table.fail(where, "\"chords\" is a list of scale degrees 1 to 7");

    // Semitones of the seven degrees above the tonic.
    const std::array<int, 7> major{0, 2, 4, 5, 7, 9, 11}, minor{0, 2, 3, 5, 7, 8, 10};
    const std::array<int, 7>& scale = mode == "major" ? major : minor;
    // The note of a scale degree (0-based, may run past an octave) above the tonic.
    const auto degree = [&](int step)
    {
        // Rounds down for negative steps too, so the index stays within 0 to 6. In major, step -1
        // is octave -1, index 6: 11 - 12, one semitone below the tonic. Step 8 is octave 1, index
        // 1: 2 + 12 = 14.
        const int octave = step >= 0 ? step / 7 : -((6 - step) / 7);
        return tonic + scale[static_cast<std::size_t>(step - octave * 7)] + 12 * octave;
    };

    // Four beats to the bar. At tempo 120 a beat is 0.5 s and a bar 2 s, which is 88200 frames.
    const double beat = 60.0 / tempo;
    const double bar = 4 * beat;
    const auto frames = static_cast<std::size_t>(std::llround(bar * bars * kRate));
    // Looping, so the tails of the last bar are added to the first.
    Mix mix(frames, true);
    // Carried from bar to bar, so the line goes on across chord changes.
    int melody = 7; // the melody's scale step, an octave above the tonic
    for (int b = 0; b < bars; ++b)
    {
        // The chords start over when there are more bars than chords. Degrees are 1-based in the
        // table and 0-based from here on.
        const int root = chords[static_cast<std::size_t>(b) % chords.size()] - 1;
        const double at = b * bar;
        // Every second step of the scale, so the scale itself decides whether a chord is major or
        // minor. Degree 5 in C major has the steps 4, 6 and 8: G, B, D.
        const std::array<int, 3> triad{root, root + 2, root + 4};
        // The chord lies one octave down for the whole bar, its root to the left and the other two
        // tones to the right.
        for (int step : triad)
            pad(mix, at, frequency(degree(step) - 12), static_cast<float>(bar), 0.10f,
                step == root ? -0.3f : 0.3f);
        // The bass plays the root two octaves down on the first and third beat, each note a little
        // short of the two beats until the next.
        pluck(mix, at, frequency(degree(root) - 24), static_cast<float>(beat * 1.8), 0.5f, 0.0f, 0.5f);
        pluck(mix, at + 2 * beat, frequency(degree(root) - 24), static_cast<float>(beat * 1.8), 0.45f, 0.0f,
              0.5f);
        // Eighth notes run through the triad as 0, 1, 2, 0, 1, 2, 0, 1 and change sides with every
        // note.
        for (int e = 0; e < 8; ++e)
            pluck(mix, at + e * beat / 2, frequency(degree(triad[static_cast<std::size_t>(e % 3)])),
                  static_cast<float>(beat * 0.9), 0.12f, e % 2 == 0 ? -0.4f : 0.4f, 0.2f);
        for (int q = 0; q < 4; ++q)
        {
            // The first beat of a bar never rests, and no number is drawn for it. Draws must keep
            // their order: one more or one fewer changes the rest of the melody.
            if (q != 0 && random.unit() < 0.3f)
                continue; // a rest
            // Strong beats land on a chord tone; the others step by one or two.
            if (q % 2 == 0)
            {
                // Takes the chord tone nearest to the last melody step, from the two octaves above
                // the tonic. On a tie the first one found stays: from step 8 over the steps 0, 2
                // and 4, both 7 and 9 are one away, and 7 is taken.
                int best = melody;
                int distance = 100;
                for (int tone : triad)
                    for (int octave : {7, 14})
                        if (std::abs(tone + octave - melody) < distance)
                            distance = std::abs(tone + octave - melody), best = tone + octave;
                melody = best;
            }
            else
                melody += static_cast<int>(random.next() % 5) - 2;
            // The random step is -2 to 2, so a note may also repeat. The limits keep the line
            // between two steps below the upper tonic and two steps above the one after it.
            melody = std::clamp(melody, 5, 16);
            const double start = at + q * beat;
            // Both lengths exceed one beat, so notes overlap the next; about three in ten ring for
            // two beats.
            const float length = static_cast<float>(beat * (random.unit() < 0.3f ? 2.0 : 1.2));
            if (lead == "bell")
                bell(mix, start, frequency(degree(melody)), length, 0.22f, 0.1f);
            else
                pluck(mix, start, frequency(degree(melody)), length, 0.25f, 0.1f, 0.6f);
        }
        // The hats draw from the melody's generator after the bar's melody is done. Switching the
        // drums off therefore leaves the first bar's melody alone but changes those that follow.
        if (drums)
            for (int q = 0; q < 4; ++q)
            {
                // Kicks fall on the first and third beat, hats halfway between beats.
                if (q % 2 == 0)
                    kick(mix, at + q * beat, 0.45f);
                hat(mix, at + q * beat + beat / 2, 0.08f, random);
            }
    }
    return mix.finish(gain);
}

// ---- Effects --------------------------------------------------------------------------------------------

Audio tones(const JsonTable& table, const rapidjson::Value& spec, const std::string& where, double seconds)
{
    table.allowOnly(spec, {"wave", "notes", "gain"}, where);
    const std::string kind = table.string(spec, "wave", where, "triangle");
    const float gain = static_cast<float>(table.number(spec, "gain", where, 0.7));
    // A fixed seed, so noise is the same in every run. The trial call to wave below rejects an
    // unknown kind before any note is read.
    Random random(3);
    (void)wave(kind, 0, random);
    // Does not loop: the sound is exactly this long, and what a note has beyond it is dropped.
    Mix mix(static_cast<std::size_t>(seconds * kRate), false);
    const rapidjson::Value& notes = table.member(spec, "notes", where);
    if (!notes.IsArray() || notes.Empty())
        table.fail(where, "\"notes\" is a list of [note, start, length]");
    for (const rapidjson::Value& note : notes.GetArray())
    {
        if (!note.IsArray() || note.Size() != 3 || !note[0].IsString() || !note[1].IsNumber() ||
            !note[2].IsNumber())
            table.fail(where, "a note is [name, start seconds, length seconds]");
        const float hz = frequency(noteNumber(note[0].GetString()));
        const auto first = static_cast<std::size_t>(note[1].GetDouble() * kRate);
        const auto length = static_cast<float>(note[2].GetDouble());
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i)
        {
            const float t = static_cast<float>(i) / kRate;
            // The decay follows the note's length and reaches exp(-6), about 0.25 percent, at its
            // end; 3 ms of attack and 10 ms of release take both ends to zero.
            const float envelope = std::min(1.0f, t / 0.003f) * std::exp(-t * 6.0f / length) *
                                   std::min(1.0f, (length - t) / 0.01f);
            mix.add(first + i, envelope * wave(kind, hz * t, random), 0.0f);
        }
    }
    return mix.finish(gain);
}

// Band-passed noise whose centre sweeps from one frequency to another: a whoosh.
Audio sweep(const JsonTable& table, const rapidjson::Value& spec, const std::string& where, double seconds)
{
    table.allowOnly(spec, {"from", "to", "gain"}, where);
    // Both frequencies have to be above zero, because the sweep is computed from their ratio.
    const float from = static_cast<float>(table.number(spec, "from", where));
    const float to = static_cast<float>(table.number(spec, "to", where));
    const float gain = static_cast<float>(table.number(spec, "gain", where, 0.5));
    Random random(5);
    const auto count = static_cast<std::size_t>(seconds * kRate);
    Mix mix(count, false);
    // The filter's memory, carried from sample to sample, so these start outside the loop.
    float low = 0, band = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Progress from 0 towards 1, not seconds.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // Moves by equal ratios in equal times, as pitch is heard: from 200 to 3200 Hz the middle
        // of the sound is at 800 Hz.
        const float centre = from * std::pow(to / from, t);
        const float f = 2.0f * std::sin(kPi * centre / kRate);
        const float high = random.noise() - low - 0.5f * band; // a state-variable filter, resonance 2
        // The order matters: band uses the high just computed, and low the new band. The next
        // sample builds on both.
        band += f * high;
        low += f * band;
        // Squared below, so the noise swells from silence to its peak in the middle and back,
        // while the pan moves from left to right.
        const float envelope = std::sin(kPi * t);
        mix.add(i, envelope * envelope * band, (t - 0.5f) * 0.8f);
    }
    return mix.finish(gain);
}

Audio theme(const JsonTable& table, const rapidjson::Value& spec, const std::string& where,
            const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / (table.string(spec, "theme", where) + ".oga");
    // Zeroed, as libsndfile wants the format to be 0 when it opens a file for reading.
    SF_INFO info{};
    // The deleter closes the file on every way out, exceptions included, and is not called for a
    // null pointer.
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_READ, &info), &sf_close);
    if (file == nullptr)
        throw BundleError("cannot read the theme sound " + path.string() +
                          " (Debian package sound-theme-freedesktop): " + sf_strerror(nullptr));
    Audio audio;
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file.get(), audio.samples.data(), info.frames);
    // Cut to the frames really decoded, which may be fewer than the header announced.
    audio.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) *
                         static_cast<std::size_t>(info.channels));

    // Without "seconds", or with 0, the sound keeps its full length.
    const double seconds = table.number(spec, "seconds", where, 0);
    if (seconds > 0)
    {
        // Cut to the length with a fade over its last 30 ms.
        const std::size_t keep = std::min(audio.frames(), static_cast<std::size_t>(seconds * audio.rate));
        // A length beyond the file's end keeps what there is; no silence is added.
        audio.samples.resize(keep * static_cast<std::size_t>(audio.channels));
        // At 44100 Hz this is 1323 frames, or the whole sound if it is shorter. The factor reaches
        // exactly 0 on the last frame.
        const std::size_t fade = std::min(keep, static_cast<std::size_t>(0.03 * audio.rate));
        for (std::size_t i = 0; i < fade; ++i)
            for (int c = 0; c < audio.channels; ++c)
                audio.samples[(keep - fade + i) * static_cast<std::size_t>(audio.channels) +
                              static_cast<std::size_t>(c)] *=
                    1.0f - static_cast<float>(i + 1) / static_cast<float>(fade);
    }
    // A plain factor here, while for synthesized sounds the gain is the resulting peak. A factor
    // above 1 can push samples past full scale, hence the clamp.
    const float gain = static_cast<float>(table.number(spec, "gain", where, 1.0));
    for (float& sample : audio.samples)
        sample = std::clamp(sample * gain, -1.0f, 1.0f);
    return audio;
}

} // namespace

// ---- The table ------------------------------------------------------------------------------------------

std::vector<SoundRow> readSoundRows(const JsonTable& table)
{
    const rapidjson::Value& list = table.rootList("sounds");
    std::vector<SoundRow> rows;
    std::set<std::string> names;
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
    {
        SoundRow row;
        row.where = "sounds[" + std::to_string(i) + "]";
        // Points into the table's document, so the table must outlive the rows.
        row.spec = &list[i];
        table.allowOnly(*row.spec, {"name", "theme", "seconds", "gain", "tones", "sweep", "music"},
                        row.where);
        row.name = table.string(*row.spec, "name", row.where);
        const std::string extension = extensionOf(row.name);
        if (extension != ".wav" && extension != ".mp3" && extension != ".ogg")
            table.fail(row.where, "\"" + row.name + "\" is not a .wav, .mp3 or .ogg file");
        // Counts the sources present; exactly one is accepted, so makeSound may test them in any
        // order.
        int sources = 0;
        for (const char* source : {"theme", "tones", "sweep", "music"})
            sources += table.optionalMember(*row.spec, source, row.where) != nullptr ? 1 : 0;
        if (sources != 1)
            table.fail(row.where, "names one source: \"theme\", \"tones\", \"sweep\" or \"music\"");
        // Two rows of one name would mean two sounds for the same file.
        if (!names.insert(row.name).second)
            table.fail(row.where, "a second row for \"" + row.name + "\"");
        rows.push_back(std::move(row));
    }
    return rows;
}

// Takes the table the row was read from, as the row only points to its values. Sources are tried
// in turn, with "sweep" as what remains.
Audio makeSound(const JsonTable& table, const SoundRow& row, const std::filesystem::path& themeFolder)
{
    const rapidjson::Value& spec = *row.spec;
    if (table.optionalMember(spec, "theme", row.where) != nullptr)
        return theme(table, spec, row.where, themeFolder);
    // A loop's length follows from its tempo and bars, so "seconds" is not asked for. The call is
    // qualified because the local variable hides the function of the same name.
    if (const rapidjson::Value* music = table.optionalMember(spec, "music", row.where))
        return ::Velmora::Bundle::music(table, *music, row.where + ".music");
    // Required from here on: tones and sweeps have no length of their own.
    const double seconds = table.number(spec, "seconds", row.where);
    if (seconds <= 0 || seconds > 10)
        table.fail(row.where, "\"seconds\" is above 0 and at most 10");
    if (const rapidjson::Value* notes = table.optionalMember(spec, "tones", row.where))
        return tones(table, *notes, row.where + ".tones", seconds);
    return sweep(table, table.member(spec, "sweep", row.where), row.where + ".sweep", seconds);
}

// ---- Writers --------------------------------------------------------------------------------------------

namespace
{

void writeWithSndfile(const std::filesystem::path& path, const Audio& audio, int format)
{
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = audio.channels;
    info.format = format;
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open(path.c_str(), SFM_WRITE, &info), &sf_close);
    if (file == nullptr)
        throw BundleError("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    // Vorbis takes its quality, on a scale from 0 to 1, only before the first samples are written.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG)
    {
        double quality = 0.5;
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    }
    // Counted in frames, so a stereo sound has twice as many samples; writing fewer than asked is
    // a failure.
    const auto frames = static_cast<sf_count_t>(audio.frames());
    if (sf_writef_float(file.get(), audio.samples.data(), frames) != frames)
        throw BundleError("cannot write " + path.string() + ": " + sf_strerror(file.get()));
}

void writeMp3(const std::filesystem::path& path, const Audio& audio)
{
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), &lame_close);
    if (lame == nullptr)
        throw BundleError("LAME cannot start");
    lame_set_in_samplerate(lame.get(), audio.rate);
    // The same rate in and out; left to itself, LAME may choose another one and resample.
    lame_set_out_samplerate(lame.get(), audio.rate);
    lame_set_num_channels(lame.get(), audio.channels);
    lame_set_mode(lame.get(), audio.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), 128);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1); // the tag with the encoder delay and padding: gapless loops
    // Has to follow all the settings above and precede the first encoding call.
    if (lame_init_params(lame.get()) < 0)
        throw BundleError("LAME refuses the sound's parameters: " + path.string());

    std::vector<unsigned char> bytes;
    // The worst case LAME documents for 8192 samples per channel: 1.25 times the samples plus
    // 7200, which is 17440 bytes.
    std::vector<unsigned char> chunk(static_cast<std::size_t>(1.25 * 8192 + 7200));
    const std::size_t frames = audio.frames();
    for (std::size_t at = 0; at < frames; at += 8192)
    {
        const int count = static_cast<int>(std::min<std::size_t>(8192, frames - at));
        // One channel goes in as a plain array. Two are interleaved, so the start of the block is
        // at twice the frame index.
        const int written =
            audio.channels == 1
                ? lame_encode_buffer_ieee_float(lame.get(), audio.samples.data() + at, nullptr, count,
                                                chunk.data(), static_cast<int>(chunk.size()))
                : lame_encode_buffer_interleaved_ieee_float(lame.get(), audio.samples.data() + at * 2, count,
                                                            chunk.data(), static_cast<int>(chunk.size()));
        if (written < 0)
            throw BundleError("LAME cannot encode " + path.string());
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + written);
    }
    // LAME holds samples back between calls; without the flush the end of the sound would be
    // missing.
    const int flushed = lame_encode_flush(lame.get(), chunk.data(), static_cast<int>(chunk.size()));
    if (flushed < 0)
        throw BundleError("LAME cannot finish " + path.string());
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + flushed);
    // The first frame was kept free for the tag, which knows the stream only now.
    std::vector<unsigned char> tag(8192);
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // A size above the buffer's would mean the tag did not fit. Comparing with the stream also
    // ensures that the copy below stays within it.
    if (tagSize == 0 || tagSize > bytes.size())
        throw BundleError("LAME gives no gapless tag for " + path.string());
    std::copy(tag.begin(), tag.begin() + static_cast<std::ptrdiff_t>(tagSize), bytes.begin());

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, so that a failure while the last bytes are flushed is noticed too.
    out.close();
    if (!out)
        throw BundleError("cannot write " + path.string());
}

} // namespace

void writeSound(const std::filesystem::path& path, const Audio& audio)
{
    std::filesystem::create_directories(path.parent_path());
    const std::string extension = extensionOf(path.string());
    // "a.wav" is first written as "a.wav.part.wav" beside its target, so a failure midway leaves
    // an earlier "a.wav" untouched.
    const std::filesystem::path partial = path.string() + ".part" + extension;
    if (extension == ".wav")
        writeWithSndfile(partial, audio, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    else if (extension == ".ogg")
        writeWithSndfile(partial, audio, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    else if (extension == ".mp3")
        writeMp3(partial, audio);
    else
        throw BundleError("no writer for " + path.string());
    // Reached only when the writer has returned and closed its file.
    std::filesystem::rename(partial, path);
}

// Compares the jump from the last frame back to the first with the largest jump between
// neighbouring frames. A seam of 0.05 against 0.1 inside gives 0.5; up to 1, the seam is no
// rougher than the sound itself.
float loopSeamRatio(const Audio& audio)
{
    const std::size_t frames = audio.frames();
    const auto channels = static_cast<std::size_t>(audio.channels);
    // A single frame has no neighbour to compare with.
    if (frames < 2)
        return 0;
    float inside = 0, seam = 0;
    for (std::size_t c = 0; c < channels; ++c)
    {
        for (std::size_t i = 1; i < frames; ++i)
            inside = std::max(
                inside, std::fabs(audio.samples[i * channels + c] - audio.samples[(i - 1) * channels + c]));
        seam = std::max(seam, std::fabs(audio.samples[c] - audio.samples[(frames - 1) * channels + c]));
    }
    // A constant signal has no jumps at all, neither inside nor at the seam, and counts as 0.
    return inside > 0 ? seam / inside : 0;
}

} // namespace Velmora::Bundle
