/*
 * Keeps the audio session's state in one shared object and announces interruptions and route
 * changes by name through the default notification centre.
 */
#include "platform/avfoundation/AudioSession.h"

#include "platform/avfoundation/MediaPlayer.h"
#include "platform/foundation/NotificationCenter.h"

namespace platform::avfoundation
{

AudioSession& AudioSession::sharedInstance()
{
    // Never deleted, so the session stays usable while other static objects are destroyed at exit.
    static AudioSession* session = new AudioSession(); // program lifetime
    return *session;
}

bool AudioSession::setCategory(std::string_view category)
{
    if (_categoryFails)
        return false;
    _category = category;
    return true;
}

bool AudioSession::setActive(bool active)
{
    _active = active;
    // Counts calls, not changes: activating twice adds two, and deactivating takes nothing off.
    if (active)
        ++_activations;
    return true;
}

void AudioSession::beginInterruption()
{
    postInterruption(AVAudioSessionInterruptionTypeBegan);
}

void AudioSession::endInterruption()
{
    postInterruption(AVAudioSessionInterruptionTypeEnded);
}

void AudioSession::changeRoute()
{
    foundation::NotificationCenter::defaultCenter().postNotification(AVAudioSessionRouteChangeNotification);
}

// Assigns over the shared object instead of replacing it, so references to it stay valid; the
// activation count returns to 0 too.
void AudioSession::reset()
{
    *this = AudioSession();
}

void AudioSession::postInterruption(long type)
{
    // Stored before posting, because the post carries only the name and observers read the type
    // from the session.
    _interruptionType = type;
    foundation::NotificationCenter::defaultCenter().postNotification(AVAudioSessionInterruptionNotification);
}

} // namespace platform::avfoundation
