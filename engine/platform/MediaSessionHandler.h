#pragma once

#include "platform/avfoundation/MediaPlayer.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kiln
{

// What the media session handler needs of the media engine that plays an item.
class AVMediaEngine
{
public:
    enum State : int
    {
        PLAYING = 4,
        COMPLETED = 7,
    };
    enum EventCode : int
    {
        PLAYBACK_ENDED = 3,
        ERROR_OCCURRED = 4,
    };
    enum SampleFormat : int
    {
        NV12 = 2,
        BGR32 = 4,
    };

    virtual ~AVMediaEngine() = default;
    virtual void seekTo(double seconds) = 0;
    virtual void play() = 0;

    int state = 0;
    std::function<void(int)> eventCallback;
    std::shared_ptr<platform::avfoundation::Player> player;
    std::shared_ptr<platform::avfoundation::PlayerItem> playerItem;
    std::shared_ptr<platform::avfoundation::PlayerItemVideoOutput> videoOutput;
    int videoWidth = 0;
    int videoHeight = 0;
    int videoSampleFormat = 0;
    bool fullRange = false;
    bool loop = false;
    bool autoplay = false;
};

// Keeps playback in step with the application's life cycle and the audio route, handles the end of the
// item and the item's status changes. It does not own the engine.
class AVMediaSessionHandler
{
public:
    explicit AVMediaSessionHandler(AVMediaEngine* engine) : _me(engine) {}
    ~AVMediaSessionHandler();

    void registerUINotifications();
    void deregisterUINotifications();

    void handleAudioRouteChange();
    void handleActive();
    void handleDeactive();
    void handleEnterBackround();
    void handleEnterForground();
    void playerItemDidPlayToEndTime();
    // Key-value observation of the item: acts only on "status" of the engine's current item when the
    // context is the observed object.
    void observeValueForKeyPath(std::string_view keyPath, const platform::avfoundation::PlayerItem* object,
                                const void* context);

    AVMediaEngine* me() const { return _me; }
    void setMe(AVMediaEngine* engine) { _me = engine; }

private:
    bool playing() const;

    AVMediaEngine* _me;
};

} // namespace kiln
