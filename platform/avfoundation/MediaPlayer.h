/*
 * Holds the video state that callers set and read directly, with the notification names and
 * pixel-format codes that go with it. An item owns its tracks by value but shares its outputs, so
 * a change made through another pointer to an output shows in the item too. Nothing here advances
 * an item's status or ties a player to an item; that is left to the code that uses them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A media player with no real decoding: items, tracks and format descriptions are plain records that
// tests fill in, and the player records what it is asked to do.
namespace platform::avfoundation
{

inline constexpr std::string_view AVAudioSessionRouteChangeNotification =
    "AVAudioSessionRouteChangeNotification";
inline constexpr std::string_view UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr std::string_view UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr std::string_view UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr std::string_view UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";

// Four-character codes.
constexpr std::uint32_t fourCC(const char (&code)[5])
{
    // The first character lands in the highest byte: "avc1" gives 0x61766331. The cast to unsigned
    // char keeps a character above 0x7F from being sign-extended over the other bytes, and the
    // array type accepts only four characters and the terminator.
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// These are the values fourCC gives for "420f", "420v" and "BGRA"; the two 420 codes differ only
// in the last byte, 0x66 against 0x76.
inline constexpr std::uint32_t kCVPixelFormatType_420YpCbCr8BiPlanarFullRange = 0x34323066;
inline constexpr std::uint32_t kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange = 0x34323076;
inline constexpr std::uint32_t kCVPixelFormatType_32BGRA = 0x42475241;

struct FormatDescription
{
    // A code in the form that fourCC produces, so it can be compared with fourCC("avc1") directly.
    std::uint32_t mediaSubType = 0;
    // The full-range-video extension; absent when the description has no extensions.
    std::optional<bool> fullRangeVideo;
};

struct AssetTrack
{
    std::string mediaType; // "vide", "soun", ...
    double naturalWidth = 0.0;
    double naturalHeight = 0.0;
    std::vector<FormatDescription> formatDescriptions;
};

struct PixelBufferAttributes
{
    std::uint32_t pixelFormatType = 0;
    int bytesPerRowAlignment = 0;
    bool metalCompatibility = false;
};

class PlayerItemVideoOutput
{
public:
    // The attributes are copied and have no setter, so another pixel format needs a new output;
    // only the suppression flag can change later.
    explicit PlayerItemVideoOutput(PixelBufferAttributes attributes) : _attributes(attributes) {}
    const PixelBufferAttributes& attributes() const { return _attributes; }
    void setSuppressesPlayerRendering(bool suppress) { _suppresses = suppress; }
    bool suppressesPlayerRendering() const { return _suppresses; }

private:
    PixelBufferAttributes _attributes;
    bool _suppresses = false;
};

enum class PlayerItemStatus : int
{
    Unknown = 0,
    ReadyToPlay = 1,
    Failed = 2,
};

class PlayerItem
{
public:
    PlayerItemStatus status = PlayerItemStatus::Unknown;
    std::vector<AssetTrack> tracks;
    std::vector<std::shared_ptr<PlayerItemVideoOutput>> outputs;

    // Outputs keep the order they were added in, and adding the same one twice lists it twice.
    void addOutput(std::shared_ptr<PlayerItemVideoOutput> output) { outputs.push_back(std::move(output)); }
};

class Player
{
public:
    // Each call is logged even when the rate does not change: two plays leave two entries and a
    // rate of 1.0. Setting the public rate directly leaves no entry.
    void play() { log.emplace_back("play"), rate = 1.0; }
    void pause() { log.emplace_back("pause"), rate = 0.0; }
    double rate = 0.0;
    std::vector<std::string> log;
};

} // namespace platform::avfoundation
