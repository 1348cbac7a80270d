#pragma once

#include <memory>
#include <string>

namespace platform::avkit
{
class AVPlayerViewController;
}

namespace kiln::ui
{

// Told of playback: 0 playing, 1 paused, 2 stopped, 3 completed.
class VideoPlayerOwner
{
public:
    virtual ~VideoPlayerOwner() = default;
    virtual void onPlayEvent(int event) = 0;
};

// Plays a video file or stream in the platform's player controller over the engine view and reports
// playback to its owner (not owned; events only while one is set). States: 0 new, 1 paused, 2 stopped,
// 3 playing, 4 completed. Main thread only.
class UIVideoViewWrapperIos
{
public:
    explicit UIVideoViewWrapperIos(VideoPlayerOwner* owner);
    // Forgets the owner first, so no event is sent, then cleans up.
    ~UIVideoViewWrapperIos();
    UIVideoViewWrapperIos(const UIVideoViewWrapperIos&) = delete;
    UIVideoViewWrapperIos& operator=(const UIVideoViewWrapperIos&) = delete;

    // Source 1 is a network URL, any other a local file path. Starts from `clean`.
    void setURL(int source, const std::string& url);
    void setFrame(int left, int top, int width, int height);
    void setRepeatEnabled(bool enabled);
    void setKeepRatioEnabled(bool enabled);
    void showPlaybackControls(bool show);
    void setUserInteractionEnabled(bool enabled);
    void setVisible(bool visible);
    void setFullScreenEnabled(bool) {}
    bool isFullScreenEnabled() const { return false; }

    void play();
    void pause();
    void resume();
    void stop();
    // Whole seconds.
    void seekTo(float seconds);

    // The player reached the end of its item.
    void videoFinished();
    // Stops, stops observing and takes the player's view off the engine view.
    void clean();

    int getState() const { return _state; }
    platform::avkit::AVPlayerViewController* getPlayerController() const { return _playerController.get(); }

private:
    void send(int event);
    void registerPlayerEventListener();
    void removePlayerEventListener();
    void applySettings();

    int _left = 0;
    int _top = 0;
    int _width = 0;
    int _height = 0;
    bool _keepRatioEnabled = false;
    bool _repeatEnabled = false;
    bool _showPlaybackControls = true;
    bool _userInteractionEnabled = true;
    int _state = 0;
    VideoPlayerOwner* _videoPlayer = nullptr;
    std::unique_ptr<platform::avkit::AVPlayerViewController> _playerController;
};

} // namespace kiln::ui
