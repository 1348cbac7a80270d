#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/View.h"

// The video player and its controller without decoding: a player of one item that keeps its rate and
// time, an item that tests play to its end, and a controller with the view the wrapper places. Tests
// drive playback and read what the wrapper asked. Main thread only.
namespace platform::avkit
{

struct NSURL
{
    std::string absoluteString;
    bool isFileURL = false;

    // A network URL (text kept as given).
    static NSURL URLWithString(const std::string& text) { return {text, false}; }
    // A local file path as a "file://" URL.
    static NSURL fileURLWithPath(const std::string& path) { return {"file://" + path, true}; }
};

class AVPlayerItem
{
public:
    explicit AVPlayerItem(NSURL url) : _url(std::move(url)) {}
    const NSURL& url() const { return _url; }

    // The item-did-play-to-end notification of this item.
    void addDidPlayToEndObserver(const void* observer, std::function<void()> callback);
    void removeDidPlayToEndObserver(const void* observer);
    std::size_t observerCount() const { return _observers.size(); }
    // Tests: playback reached the end; observers are called in registration order.
    void playToEnd();

private:
    struct Observer
    {
        const void* owner;
        std::function<void()> callback;
    };
    NSURL _url;
    std::vector<Observer> _observers;
};

enum class AVPlayerActionAtItemEnd : int
{
    Advance = 0,
    Pause = 1,
    None = 2,
};

class AVPlayer
{
public:
    explicit AVPlayer(const NSURL& url) : _item(std::make_shared<AVPlayerItem>(url)) {}

    void play() { _rate = 1.f; }
    void pause() { _rate = 0.f; }
    float rate() const { return _rate; }
    // Whole seconds at timescale 1, as the wrapper seeks.
    void seekToTime(long long value, int timescale)
    {
        _seconds = timescale > 0 ? double(value) / timescale : 0.0;
    }
    double currentTimeSeconds() const { return _seconds; }
    void setActionAtItemEnd(AVPlayerActionAtItemEnd action) { _actionAtItemEnd = action; }
    AVPlayerActionAtItemEnd actionAtItemEnd() const { return _actionAtItemEnd; }
    const std::shared_ptr<AVPlayerItem>& currentItem() const { return _item; }

    // Tests: time passes during playback.
    void advance(double seconds) { _seconds += seconds; }

private:
    std::shared_ptr<AVPlayerItem> _item;
    float _rate = 0.f;
    double _seconds = 0.0;
    AVPlayerActionAtItemEnd _actionAtItemEnd = AVPlayerActionAtItemEnd::Pause;
};

enum class AVLayerVideoGravity : int
{
    ResizeAspect = 0,
    ResizeAspectFill = 1,
    Resize = 2,
};

class AVPlayerViewController
{
public:
    AVPlayerViewController() : _view(std::make_shared<uikit::UIView>()) {}

    void setPlayer(std::shared_ptr<AVPlayer> player) { _player = std::move(player); }
    const std::shared_ptr<AVPlayer>& player() const { return _player; }
    const std::shared_ptr<uikit::UIView>& view() const { return _view; }
    void setShowsPlaybackControls(bool shows) { _showsPlaybackControls = shows; }
    bool showsPlaybackControls() const { return _showsPlaybackControls; }
    void setVideoGravity(AVLayerVideoGravity gravity) { _videoGravity = gravity; }
    AVLayerVideoGravity videoGravity() const { return _videoGravity; }

private:
    std::shared_ptr<AVPlayer> _player;
    std::shared_ptr<uikit::UIView> _view;
    bool _showsPlaybackControls = true;
    AVLayerVideoGravity _videoGravity = AVLayerVideoGravity::ResizeAspect;
};

} // namespace platform::avkit
