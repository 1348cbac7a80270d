#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

// The tone the audio fixtures hold: 440 Hz, the left (or only) channel at 0.3 of full scale and the
// right at half of that. The committed files were written from it by audio_fixture_generator.
namespace kiln::testing::tone
{

inline constexpr double kFrequency = 440.0;
inline constexpr double kAmplitude = 0.3;

// The value in -1..1 of a channel at a frame.
inline double value(std::uint64_t frame, int channel, std::uint32_t sampleRate)
{
    const double level = channel == 0 ? kAmplitude : kAmplitude / 2;
    return level * std::sin(2.0 * std::numbers::pi * kFrequency * static_cast<double>(frame) / sampleRate);
}

// As a 16-bit sample, rounded.
inline std::int16_t sample16(std::uint64_t frame, int channel, std::uint32_t sampleRate)
{
    return static_cast<std::int16_t>(std::lround(value(frame, channel, sampleRate) * 32767.0));
}

// The committed fixtures.
inline constexpr const char* kWavFile = "tone_mono16_22050.wav"; // 16-bit mono, 22,050 Hz, 2,205 frames
inline constexpr std::uint32_t kWavRate = 22050;
inline constexpr std::uint64_t kWavFrames = 2205;
inline constexpr const char* kMp3File = "tone_stereo_44100.mp3"; // stereo, 44,100 Hz, 8,820 frames
inline constexpr const char* kOggFile = "tone_stereo_44100.ogg"; // stereo, 44,100 Hz, 8,820 frames
inline constexpr std::uint32_t kLossyRate = 44100;
inline constexpr std::uint64_t kLossyFrames = 8820;
inline constexpr const char* kSixChannelOggFile = "tone_6ch_22050.ogg"; // six channels, 1,102 frames

} // namespace kiln::testing::tone
