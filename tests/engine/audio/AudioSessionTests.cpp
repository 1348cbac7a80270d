/*
 * Drives simulated audio session and application events into a running audio engine and checks how
 * it detaches its OpenAL context and makes it current again. Each test starts the engine, posts
 * interruptions, route changes or activity notifications, and then looks at the context, the
 * session's state and the captured log. The session and the application state are shared by the
 * whole process, so the fixture puts them back around every test. The expected log lines are
 * compared as whole text, including the number in parentheses, so a change to the engine's
 * messages has to be matched here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/audio/AudioEngineSessionHandler.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "platform/avfoundation/AudioSession.h"
#include "platform/openal/OpenAL.h"
#include "platform/uikit/ApplicationNotifications.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/audio/RecordingAL.h"

namespace kiln::testing
{
namespace
{

namespace av = platform::avfoundation;
namespace uikit = platform::uikit;
using ::testing::ElementsAre;

class AudioSessionTest : public AudioEngineTest
{
protected:
    void SetUp() override
    {
        AudioEngineTest::SetUp();
        av::AudioSession::sharedInstance().reset();
        uikit::setApplicationState(uikit::UIApplicationState::Active);
    }
    void TearDown() override
    {
        // The engine ends first, so its session handler has stopped observing by the time the
        // shared session and application state are reset.
        AudioEngineTest::TearDown();
        av::AudioSession::sharedInstance().reset();
        uikit::setApplicationState(uikit::UIApplicationState::Active);
    }

    static bool contextIsCurrent()
    {
        // The null check matters because before the engine starts, or after it ends, two null
        // contexts would compare equal and pass as current.
        return platform::openal::al().alcGetCurrentContext() == AudioEngineImpl::s_ALContext &&
               AudioEngineImpl::s_ALContext != nullptr;
    }
    static av::AudioSession& session() { return av::AudioSession::sharedInstance(); }
};

TEST_F(AudioSessionTest, StartingAudioSetsTheAmbientCategoryWithoutActivatingTheSession)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    EXPECT_EQ(session().category(), av::AVAudioSessionCategoryAmbient);
    EXPECT_EQ(session().activationCount(), 0);
    AudioEngine::end();

    // The second half needs a fresh start, since the category is set while the engine starts. The
    // failure is switched on after the reset so that the reset cannot undo it.
    session().reset();
    session().setCategoryFails(true);
    ScopedLogCapture capture;
    ASSERT_TRUE(AudioEngine::lazyInit()) << "audio plays without a category";
    EXPECT_TRUE(capture.contains("E/AudioEngineImpl (140): Fail to set audio session."));
}

TEST_F(AudioSessionTest, AnInterruptionWhileActiveDetachesTheContextAndItsEndResumesAPausedDirector)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    // Paused before the interruption, so that the running director at the end can only come from
    // the resume path.
    Director::getInstance()->pause();
    // The capture begins after startup, which keeps the engine's own starting messages out of the
    // exact list below.
    ScopedLogCapture capture;
    session().beginInterruption();
    EXPECT_TRUE(AudioEngineSessionHandler::isSessionInterrupted());
    EXPECT_EQ(platform::openal::al().alcGetCurrentContext(), nullptr);

    session().endInterruption();
    EXPECT_FALSE(AudioEngineSessionHandler::isSessionInterrupted());
    EXPECT_TRUE(contextIsCurrent());
    // Starting the engine does not activate the session, so this one activation belongs to the end
    // of the interruption.
    EXPECT_EQ(session().activationCount(), 1);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_THAT(
        capture.lines(),
        ElementsAre("D/AudioEngineImpl (166): AVAudioSessionInterruptionTypeBegan, application == "
                    "UIApplicationStateActive, pauseOnResignActive = true",
                    "D/AudioEngineImpl (56): ===> klALPauseDevice",
                    "D/AudioEngineImpl (179): AVAudioSessionInterruptionTypeEnded, application == "
                    "UIApplicationStateActive, alcMakeContextCurrent(s_ALContext)",
                    "D/AudioEngineImpl (67): ===> klALResumeDevice",
                    "D/AudioEngineImpl (185): AVAudioSessionInterruptionTypeEnded, director was paused, try "
                    "to resume it."));
}

TEST_F(AudioSessionTest, AnInterruptionEndingInTheBackgroundWaitsForTheApplicationToBecomeActive)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    const int id = playStarted(audioFixture(tone::kWavFile), true);
    // The application leaves the active state before the interruption begins, which takes the
    // handler down its other branch: the end of the interruption only notes that a resume is due.
    uikit::postApplicationWillResignActive();
    uikit::setApplicationState(uikit::UIApplicationState::Background);
    ScopedLogCapture capture;
    session().beginInterruption();
    EXPECT_TRUE(
        capture.contains("D/AudioEngineImpl (161): AVAudioSessionInterruptionTypeBegan, application != "
                         "UIApplicationStateActive, alcMakeContextCurrent(nullptr)"));
    session().endInterruption();
    EXPECT_TRUE(
        capture.contains("D/AudioEngineImpl (192): AVAudioSessionInterruptionTypeEnded, application != "
                         "UIApplicationStateActive, resumeOnBecomingActive = true"));
    EXPECT_TRUE(AudioEngineSessionHandler::isResumeOnBecomingActive());
    EXPECT_EQ(platform::openal::al().alcGetCurrentContext(), nullptr) << "still detached";
    EXPECT_EQ(session().activationCount(), 0);
    // Frames have to run here, because the engine looks at its sources during scheduler updates.
    // The looping sound must still be reported as playing (1) with no context current.
    pumpFor(150ms);
    EXPECT_EQ(AudioEngine::getState(id), 1) << "a detached source is not taken for a finished one";

    // A different category is put in place so that finding Ambient afterwards proves that becoming
    // active sets it again.
    session().setCategory("AVAudioSessionCategorySoloAmbient");
    // Drops the interruption messages, so that the exact list below holds only what becoming
    // active logs.
    capture.clear();
    uikit::postApplicationDidBecomeActive();
    EXPECT_FALSE(AudioEngineSessionHandler::isResumeOnBecomingActive());
    EXPECT_EQ(session().category(), av::AVAudioSessionCategoryAmbient);
    EXPECT_EQ(session().activationCount(), 1);
    EXPECT_TRUE(contextIsCurrent());
    EXPECT_THAT(capture.lines(),
                ElementsAre("D/AudioEngineImpl (209): UIApplicationDidBecomeActiveNotification",
                            "D/AudioEngineImpl (213): UIApplicationDidBecomeActiveNotification, "
                            "alcMakeContextCurrent(s_ALContext)",
                            "D/AudioEngineImpl (67): ===> klALResumeDevice"));
}

TEST_F(AudioSessionTest, BecomingActiveWhileStillInterruptedOnlySaysSo)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    // Begun before the capture, so its messages are not among the three expected lines. The
    // application is still active at this point, so this interruption detaches the context.
    session().beginInterruption();
    ScopedLogCapture capture;
    uikit::postApplicationWillResignActive();
    uikit::postApplicationDidBecomeActive();
    EXPECT_THAT(capture.lines(),
                ElementsAre("D/AudioEngineImpl (199): UIApplicationWillResignActiveNotification",
                            "D/AudioEngineImpl (209): UIApplicationDidBecomeActiveNotification",
                            "D/AudioEngineImpl (227): Audio session is still interrupted!"));
    EXPECT_EQ(platform::openal::al().alcGetCurrentContext(), nullptr);
    // The notification left the context detached, and only the end of the interruption brings it
    // back.
    session().endInterruption();
    EXPECT_TRUE(contextIsCurrent());
}

TEST_F(AudioSessionTest, ARouteChangeDetachesTheContextAndMakesItCurrentAgainAtOnce)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    // Installed after the engine started, so the context call made at startup is not recorded and
    // the list holds just the pair from the route change. When it goes out of scope it ends the
    // engine, before TearDown does so again.
    RecordingAL al;
    session().changeRoute();
    EXPECT_THAT(al.callsStartingWith("alcMakeContextCurrent"),
                ElementsAre("alcMakeContextCurrent null", "alcMakeContextCurrent context"));
    EXPECT_TRUE(contextIsCurrent());
}

TEST_F(AudioSessionTest, TheHandlerStopsObservingWhenAudioEnds)
{
    ASSERT_TRUE(AudioEngine::lazyInit());
    AudioEngine::end();
    // Ending the engine may log too, so the capture starts after it and an empty list speaks for
    // the two events alone.
    ScopedLogCapture capture;
    session().changeRoute();
    uikit::postApplicationDidBecomeActive();
    EXPECT_TRUE(capture.lines().empty());
}

} // namespace
} // namespace kiln::testing
