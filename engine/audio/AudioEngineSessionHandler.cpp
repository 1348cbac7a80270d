/*
 * Turns audio-session and application notifications into two actions on the OpenAL context: detach
 * it, or attach it again. The constructor registers handleInterruption under four names and the
 * destructor takes it off. An interruption detaches the context at once. Its end attaches the
 * context again right away if the application is active, and otherwise sets a flag that the next
 * did-become-active notification uses up. Both flags live at file level, so the static queries
 * answer without a handler object.
 */
#include "engine/audio/AudioEngineSessionHandler.h"

#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "platform/avfoundation/AudioSession.h"
#include "platform/avfoundation/MediaPlayer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/openal/OpenAL.h"
#include "platform/uikit/ApplicationNotifications.h"
#include "platform/uiscreen/Screen.h"

#include <atomic>
#include <string>

namespace kiln
{

namespace av = platform::avfoundation;
using platform::openal::al;

namespace
{
// True from a began notification to the ended one; neither the constructor nor the destructor
// resets it.
std::atomic<bool> s_isAudioSessionInterrupted{false};
// Set when an interruption ends while the application is not active; the next activation clears
// it.
std::atomic<bool> s_resumeOnBecomingActive{false};

bool applicationIsActive()
{
    return platform::uikit::applicationState() == platform::uikit::UIApplicationState::Active;
}
} // namespace

void klALPauseDevice()
{
    log(LogLevel::info, "D/AudioEngineImpl (56): ===> klALPauseDevice");
    if (al().alcGetCurrentContext() != nullptr)
        al().alcMakeContextCurrent(nullptr);
}

void klALResumeDevice()
{
    log(LogLevel::info, "D/AudioEngineImpl (67): ===> klALResumeDevice");
    if (al().alcGetCurrentContext() != nullptr)
        al().alcMakeContextCurrent(nullptr);
    // With s_ALContext null, while audio is not running, this is just another detach.
    al().alcMakeContextCurrent(AudioEngineImpl::s_ALContext);
}

AudioEngineSessionHandler::AudioEngineSessionHandler()
{
    log(LogLevel::info, "D/AudioEngineImpl (119): ===> The device version: {}",
        platform::uiscreen::currentDeviceSystemVersion());
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // Each lambda keeps a view of the name, not its characters, so the constants must outlive the
    // registration.
    for (const std::string_view name :
         {av::AVAudioSessionInterruptionNotification, av::AVAudioSessionRouteChangeNotification,
          platform::uikit::UIApplicationDidBecomeActiveNotification,
          platform::uikit::UIApplicationWillResignActiveNotification})
    {
        center.addObserver(this, std::string(name), [this, name] { handleInterruption(name); });
    }
    // A refusal is only logged: the observers stay registered and construction completes.
    if (!av::AudioSession::sharedInstance().setCategory(av::AVAudioSessionCategoryAmbient))
        log(LogLevel::error, "E/AudioEngineImpl (140): Fail to set audio session.");
}

AudioEngineSessionHandler::~AudioEngineSessionHandler()
{
    // The registered lambdas hold this; one left behind would call into a destroyed object.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

bool AudioEngineSessionHandler::isSessionInterrupted()
{
    return s_isAudioSessionInterrupted.load();
}

bool AudioEngineSessionHandler::isResumeOnBecomingActive()
{
    return s_resumeOnBecomingActive.load();
}

// Compares names by their text. An unknown name, or an interruption type other than began and
// ended, changes nothing.
void AudioEngineSessionHandler::handleInterruption(std::string_view notificationName)
{
    auto& session = av::AudioSession::sharedInstance();
    if (notificationName == av::AVAudioSessionInterruptionNotification)
    {
        const long type = session.interruptionType();
        if (type == av::AVAudioSessionInterruptionTypeBegan)
        {
            s_isAudioSessionInterrupted.store(true);
            if (applicationIsActive())
                log(LogLevel::info,
                    "D/AudioEngineImpl (166): AVAudioSessionInterruptionTypeBegan, application == "
                    "UIApplicationStateActive, pauseOnResignActive = true");
            else
                log(LogLevel::info,
                    "D/AudioEngineImpl (161): AVAudioSessionInterruptionTypeBegan, application != "
                    "UIApplicationStateActive, alcMakeContextCurrent(nullptr)");
            // Runs in both cases: the application state above picks the log message and nothing
            // else.
            klALPauseDevice();
        }
        else if (type == av::AVAudioSessionInterruptionTypeEnded)
        {
            // Tells of the session, not of the context: it is cleared even when the resume is put
            // off below, so isSessionInterrupted can be false before the context is attached
            // again.
            s_isAudioSessionInterrupted.store(false);
            if (!applicationIsActive())
            {
                log(LogLevel::info,
                    "D/AudioEngineImpl (192): AVAudioSessionInterruptionTypeEnded, application != "
                    "UIApplicationStateActive, resumeOnBecomingActive = true");
                s_resumeOnBecomingActive.store(true);
                return;
            }
            log(LogLevel::info,
                "D/AudioEngineImpl (179): AVAudioSessionInterruptionTypeEnded, application == "
                "UIApplicationStateActive, alcMakeContextCurrent(s_ALContext)");
            (void)session.setActive(true);
            klALResumeDevice();
            if (Director::hasInstance() && Director::getInstance()->isPaused())
            {
                log(LogLevel::info,
                    "D/AudioEngineImpl (185): AVAudioSessionInterruptionTypeEnded, director was paused, try "
                    "to "
                    "resume it.");
                Director::getInstance()->resume();
            }
        }
    }
    else if (notificationName == platform::uikit::UIApplicationWillResignActiveNotification)
    {
        log(LogLevel::info, "D/AudioEngineImpl (199): UIApplicationWillResignActiveNotification");
    }
    else if (notificationName == platform::uikit::UIApplicationDidBecomeActiveNotification)
    {
        log(LogLevel::info, "D/AudioEngineImpl (209): UIApplicationDidBecomeActiveNotification");
        // The exchange reads and clears in one step, so a resume that was put off is carried out
        // once. Without one, activation leaves the context alone.
        if (s_resumeOnBecomingActive.exchange(false))
        {
            log(LogLevel::info, "D/AudioEngineImpl (213): UIApplicationDidBecomeActiveNotification, "
                                "alcMakeContextCurrent(s_ALContext)");
            // Unlike the resume straight after an interruption, this one sets the category again
            // and attaches the context only if the session accepts it.
            if (session.setCategory(av::AVAudioSessionCategoryAmbient))
            {
                (void)session.setActive(true);
                klALResumeDevice();
            }
            else
            {
                log(LogLevel::error, "E/AudioEngineImpl (218): Fail to set audio session.");
            }
        }
        else if (s_isAudioSessionInterrupted.load())
        {
            log(LogLevel::info, "D/AudioEngineImpl (227): Audio session is still interrupted!");
        }
    }
    else if (notificationName == av::AVAudioSessionRouteChangeNotification)
    {
        // The first call has detached the context, so klALResumeDevice finds none current and goes
        // straight to attaching.
        klALPauseDevice();
        klALResumeDevice();
    }
}

} // namespace kiln
