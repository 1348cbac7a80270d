#pragma once

#include <string>
#include <string_view>

// The process's audio session: its category and activation, and the interruption and route-change
// notifications it posts on the default notification centre (platform/foundation). On a device the
// system drives the three entries below; here tests do. Main thread only.
namespace platform::avfoundation
{

inline constexpr std::string_view AVAudioSessionInterruptionNotification =
    "AVAudioSessionInterruptionNotification";
inline constexpr std::string_view AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";

// The user-info entry AVAudioSessionInterruptionTypeKey of an interruption notification.
enum AVAudioSessionInterruptionType : long
{
    AVAudioSessionInterruptionTypeEnded = 0,
    AVAudioSessionInterruptionTypeBegan = 1,
};

class AudioSession
{
public:
    static AudioSession& sharedInstance();

    // False, leaving the category as it was, while category changes are made to fail.
    bool setCategory(std::string_view category);
    bool setActive(bool active);
    const std::string& category() const { return _category; }
    bool isActive() const { return _active; }
    // Calls that made the session active.
    int activationCount() const { return _activations; }

    // The interruption type carried by the interruption notification being posted.
    long interruptionType() const { return _interruptionType; }

    // The system's entries: each posts its notification.
    void beginInterruption();
    void endInterruption();
    void changeRoute();

    // Makes later category changes fail (true) or succeed.
    void setCategoryFails(bool fails) { _categoryFails = fails; }
    // Back to the state at start: no category, inactive, nothing failing.
    void reset();

private:
    void postInterruption(long type);

    std::string _category;
    bool _active = false;
    int _activations = 0;
    long _interruptionType = AVAudioSessionInterruptionTypeEnded;
    bool _categoryFails = false;
};

} // namespace platform::avfoundation
