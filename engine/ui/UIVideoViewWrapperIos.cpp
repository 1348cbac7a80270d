/*
 * Plays a video in a native player view laid over the engine view and reports playback events to a
 * borrowed owner. Loading a source tears down the previous player, installs a new one in the same
 * controller, reapplies the stored settings, attaches the view and starts listening for the end of
 * the item. The playback calls check a shared state before touching the player, so they do nothing
 * until a source has been loaded.
 */
#include "engine/ui/UIVideoViewWrapperIos.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "platform/avkit/Player.h"
#include "platform/uikit/EAGLView.h"

namespace kiln::ui
{

namespace
{
// Separate numbering from the events sent to the owner: playing is 3 as a state but 0 as an event.
enum State : int
{
    NEW = 0,
    PAUSED = 1,
    STOPPED = 2,
    PLAYING = 3,
    COMPLETED = 4,
};
enum Event : int
{
    EVENT_PLAYING = 0,
    EVENT_PAUSED = 1,
    EVENT_STOPPED = 2,
    EVENT_COMPLETED = 3,
};

// Null while the director has no GL view; setURL then loads the player without attaching its view.
platform::uikit::KLEAGLView* engineView()
{
    GLView* view = Director::getInstance()->getOpenGLView();
    return view != nullptr ? static_cast<platform::uikit::KLEAGLView*>(view->getEAGLView()) : nullptr;
}
} // namespace

UIVideoViewWrapperIos::UIVideoViewWrapperIos(VideoPlayerOwner* owner)
    : _playerController(std::make_unique<platform::avkit::AVPlayerViewController>())
{
    setRepeatEnabled(false);
    showPlaybackControls(true);
    setUserInteractionEnabled(true);
    setKeepRatioEnabled(false);
    _state = NEW;
    _videoPlayer = owner;
}

UIVideoViewWrapperIos::~UIVideoViewWrapperIos()
{
    // Cleared before clean(), whose stop() would otherwise call back into the owner during
    // destruction.
    _videoPlayer = nullptr;
    clean();
}

void UIVideoViewWrapperIos::send(int event)
{
    if (_videoPlayer != nullptr)
        _videoPlayer->onPlayEvent(event);
}

void UIVideoViewWrapperIos::setURL(int source, const std::string& url)
{
    // Must run before the player is replaced, since stopping and unregistering reach the old
    // player through the controller.
    clean();
    const platform::avkit::NSURL location = source == 1 ? platform::avkit::NSURL::URLWithString(url)
                                                        : platform::avkit::NSURL::fileURLWithPath(url);
    _playerController->setPlayer(std::make_shared<platform::avkit::AVPlayer>(location));
    // The end-of-item action belongs to the player, so a repeat choice made earlier has to be
    // applied to the new one.
    applySettings();
    if (platform::uikit::KLEAGLView* view = engineView())
        view->addSubview(_playerController->view());
    registerPlayerEventListener();
}

void UIVideoViewWrapperIos::applySettings()
{
    setRepeatEnabled(_repeatEnabled);
    setKeepRatioEnabled(_keepRatioEnabled);
    setUserInteractionEnabled(_userInteractionEnabled);
    showPlaybackControls(_showPlaybackControls);
}

void UIVideoViewWrapperIos::setFrame(int left, int top, int width, int height)
{
    _left = left;
    _top = top;
    _width = width;
    _height = height;
    _playerController->view()->setFrame(platform::uikit::makeRect(left, top, width, height));
}

void UIVideoViewWrapperIos::setRepeatEnabled(bool enabled)
{
    _repeatEnabled = enabled;
    // With None the player does not pause itself at the end, and videoFinished rewinds it for the
    // next round.
    if (const auto& player = _playerController->player())
        player->setActionAtItemEnd(enabled ? platform::avkit::AVPlayerActionAtItemEnd::None
                                           : platform::avkit::AVPlayerActionAtItemEnd::Pause);
}

void UIVideoViewWrapperIos::setKeepRatioEnabled(bool enabled)
{
    _keepRatioEnabled = enabled;
    _playerController->setVideoGravity(enabled ? platform::avkit::AVLayerVideoGravity::ResizeAspect
                                               : platform::avkit::AVLayerVideoGravity::ResizeAspectFill);
}

void UIVideoViewWrapperIos::showPlaybackControls(bool show)
{
    _showPlaybackControls = show;
    _playerController->setShowsPlaybackControls(show);
}

void UIVideoViewWrapperIos::setUserInteractionEnabled(bool enabled)
{
    _userInteractionEnabled = enabled;
    _playerController->view()->setUserInteractionEnabled(enabled);
}

void UIVideoViewWrapperIos::setVisible(bool visible)
{
    _playerController->view()->setHidden(!visible);
}

void UIVideoViewWrapperIos::play()
{
    const auto& player = _playerController->player();
    if (!player || _state == PLAYING)
        return;
    player->play();
    _state = PLAYING;
    send(EVENT_PLAYING);
}

void UIVideoViewWrapperIos::pause()
{
    const auto& player = _playerController->player();
    if (!player || _state != PLAYING)
        return;
    player->pause();
    _state = PAUSED;
    send(EVENT_PAUSED);
}

void UIVideoViewWrapperIos::resume()
{
    // Accepts only a paused video, whereas play() also starts one that is new, stopped or
    // completed.
    if (_playerController->player() && _state == PAUSED)
        play();
}

void UIVideoViewWrapperIos::stop()
{
    const auto& player = _playerController->player();
    if (!player || _state == STOPPED)
        return;
    // Rewinds, so a later play() starts from the beginning, unlike after pause().
    seekTo(0);
    player->pause();
    _state = STOPPED;
    send(EVENT_STOPPED);
}

void UIVideoViewWrapperIos::seekTo(float seconds)
{
    if (const auto& player = _playerController->player())
    {
        // Saturating, NaN as 0: any time converts to a defined whole number of seconds.
        constexpr float LIMIT = 9.2e18f;
        // The limit lies just below 2^63, so the cast cannot overflow. Fractions are dropped: 2.9
        // seeks to second 2.
        const float bounded = std::isnan(seconds) ? 0.f : std::clamp(seconds, -LIMIT, LIMIT);
        player->seekToTime(static_cast<long long>(bounded), 1);
    }
}

void UIVideoViewWrapperIos::registerPlayerEventListener()
{
    // The callback captures this, so clean() must remove the observer before the wrapper goes
    // away.
    if (const auto& player = _playerController->player())
        player->currentItem()->addDidPlayToEndObserver(this, [this] { videoFinished(); });
}

void UIVideoViewWrapperIos::removePlayerEventListener()
{
    if (const auto& player = _playerController->player())
        player->currentItem()->removeDidPlayToEndObserver(this);
}

void UIVideoViewWrapperIos::videoFinished()
{
    if (_videoPlayer == nullptr)
        return;
    send(EVENT_COMPLETED);
    // Leaves PLAYING, or the play() below would return early. Each repeat thus sends completed,
    // then playing.
    _state = COMPLETED;
    if (_repeatEnabled)
    {
        seekTo(0);
        play();
    }
}

void UIVideoViewWrapperIos::clean()
{
    stop();
    removePlayerEventListener();
    _playerController->view()->removeFromSuperview();
}

} // namespace kiln::ui
