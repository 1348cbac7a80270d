#pragma once

#include <string_view>

namespace kiln
{

// Keeps OpenAL usable across audio-session interruptions (a call, an alarm, another application taking
// the audio) and route changes (headphones plugged or unplugged): sets the session's ambient category,
// detaches the OpenAL context while the session is interrupted and makes it current again when the
// application can play. Observes the four notifications from construction to destruction, on the thread
// that posts them (the main thread).
class AudioEngineSessionHandler
{
public:
    AudioEngineSessionHandler();
    ~AudioEngineSessionHandler();
    AudioEngineSessionHandler(const AudioEngineSessionHandler&) = delete;
    AudioEngineSessionHandler& operator=(const AudioEngineSessionHandler&) = delete;

    // The one observer of the interruption, route-change, did-become-active and will-resign-active
    // notifications.
    void handleInterruption(std::string_view notificationName);

    static bool isSessionInterrupted();
    static bool isResumeOnBecomingActive();
};

// Detaches the OpenAL context when one is current.
void klALPauseDevice();
// Detaches any current context, then makes the engine's context current.
void klALResumeDevice();

} // namespace kiln
