/*
 * Couples a media engine to application and audio-session notifications and to the events of its
 * player item. Life-cycle callbacks pause or resume the player only while the engine's state is
 * PLAYING, and they leave that state alone, which is how a later callback knows to resume. When
 * the item becomes ready, the observer records the video's size and format, attaches an output for
 * its frames and may start playback. The end of the item moves the engine to COMPLETED, or round
 * again when it loops.
 */
#include "engine/platform/MediaSessionHandler.h"

#include "platform/foundation/NotificationCenter.h"

#include <cmath>
#include <limits>
#include <string>

namespace kiln
{

namespace av = platform::avfoundation;

namespace
{
// Converting a NaN or out-of-range double to int is undefined behaviour, so non-finite values
// become 0 and large ones saturate; 1919.8 becomes 1919.
int truncateToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
} // namespace

AVMediaSessionHandler::~AVMediaSessionHandler() = default;

// The callbacks capture a raw this, so the handler has to stay alive until
// deregisterUINotifications has run.
void AVMediaSessionHandler::registerUINotifications()
{
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, std::string(av::AVAudioSessionRouteChangeNotification),
                       [this] { handleAudioRouteChange(); });
    center.addObserver(this, std::string(av::UIApplicationDidBecomeActiveNotification),
                       [this] { handleActive(); });
    center.addObserver(this, std::string(av::UIApplicationWillResignActiveNotification),
                       [this] { handleDeactive(); });
    center.addObserver(this, std::string(av::UIApplicationDidEnterBackgroundNotification),
                       [this] { handleEnterBackround(); });
    center.addObserver(this, std::string(av::UIApplicationWillEnterForegroundNotification),
                       [this] { handleEnterForground(); });
}

void AVMediaSessionHandler::deregisterUINotifications()
{
    // The observer pointer is the key, so this one call matches all five registrations.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

// After COMPLETED this is false, so returning to the foreground does not restart a finished item.
bool AVMediaSessionHandler::playing() const
{
    return _me != nullptr && _me->state == AVMediaEngine::PLAYING && _me->player != nullptr;
}

void AVMediaSessionHandler::handleAudioRouteChange()
{
    if (!playing())
        return;
    // The pause comes first so that play is a fresh request even if the player still counts as
    // playing.
    _me->player->pause();
    _me->player->play();
}

void AVMediaSessionHandler::handleActive()
{
    if (playing())
        _me->player->play();
}

void AVMediaSessionHandler::handleDeactive()
{
    // The engine's state stays PLAYING, which lets handleActive resume.
    if (playing())
        _me->player->pause();
}

void AVMediaSessionHandler::handleEnterBackround()
{
    if (playing())
        _me->player->pause();
}

void AVMediaSessionHandler::handleEnterForground()
{
    if (playing())
        _me->player->play();
}

void AVMediaSessionHandler::playerItemDidPlayToEndTime()
{
    if (_me == nullptr)
        return;
    // Set before the callback, so the listener already sees the completed state.
    _me->state = AVMediaEngine::COMPLETED;
    if (_me->eventCallback)
        _me->eventCallback(AVMediaEngine::PLAYBACK_ENDED);
    if (_me->loop)
    {
        // Rewinds before playing, since the item stands at its end. The listener gets
        // PLAYBACK_ENDED on each pass of a loop.
        _me->seekTo(0.0);
        _me->play();
    }
}

void AVMediaSessionHandler::observeValueForKeyPath(std::string_view keyPath, const av::PlayerItem* object,
                                                   const void* context)
{
    // Comparing with the engine's current item drops late notices from an item that has since been
    // replaced.
    if (_me == nullptr || object == nullptr || context != object || keyPath != "status" ||
        object != _me->playerItem.get())
        return;
    if (object->status == av::PlayerItemStatus::Failed)
    {
        if (_me->eventCallback)
            _me->eventCallback(AVMediaEngine::ERROR_OCCURRED);
        return;
    }
    if (object->status != av::PlayerItemStatus::ReadyToPlay)
        return;
    for (const av::AssetTrack& track : object->tracks)
    {
        if (track.mediaType != "vide")
            continue;
        _me->videoWidth = truncateToInt(track.naturalWidth);
        _me->videoHeight = truncateToInt(track.naturalHeight);
        // BGRA is the default; H.264 and HEVC tracks, tagged avc1 and hvc1, switch to two-plane
        // NV12 below. The output's pixel format and videoSampleFormat must change together, as one
        // describes the frames the other requests.
        std::uint32_t pixelFormat = av::kCVPixelFormatType_32BGRA;
        _me->videoSampleFormat = AVMediaEngine::BGR32;
        _me->fullRange = false;
        if (!track.formatDescriptions.empty())
        {
            const av::FormatDescription& description = track.formatDescriptions.front();
            if (description.mediaSubType == av::fourCC("hvc1") ||
                description.mediaSubType == av::fourCC("avc1"))
            {
                _me->videoSampleFormat = AVMediaEngine::NV12;
                // A description that does not state its range counts as video range.
                _me->fullRange = description.fullRangeVideo.value_or(false);
                pixelFormat = _me->fullRange ? av::kCVPixelFormatType_420YpCbCr8BiPlanarFullRange
                                             : av::kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange;
            }
        }
        auto output =
            std::make_shared<av::PlayerItemVideoOutput>(av::PixelBufferAttributes{pixelFormat, 1, true});
        output->setSuppressesPlayerRendering(true);
        _me->playerItem->addOutput(output);
        _me->videoOutput = output;
        // Only the first video track is used, so one output is attached per ready notice.
        break;
    }
    // Comes after the loop so that the output is in place before playback; an item without a video
    // track starts too.
    if (_me->autoplay)
        _me->play();
}

} // namespace kiln
