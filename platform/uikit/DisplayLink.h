#pragma once

// The host clock and the display link.
//
// The host clock answers seconds on a monotonic time line: the steady clock by default; tests install a
// manual clock. A display link calls its target once every `frameInterval` display refreshes while it is
// scheduled on a run loop; its timestamp is the host time of the refresh that fired it.
//
// The main run loop has two drivers:
//   - headless, the caller announces each refresh: `RunLoop::main().refresh()` (timestamp: the host
//     clock, manual in tests);
//   - in a window, `run()` refreshes at the display rate by the steady clock, pumping the event sources
//     between refreshes, until `stop()`.
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace platform::uikit
{

double hostTimeSeconds();
// Replaces the host clock (null: back to the steady clock).
void setHostClock(std::function<double()> clock);

// A clock that moves only when told; install it with `install()`.
class ManualClock
{
public:
    explicit ManualClock(double start = 1000.0) : _now(start) {}
    void install();
    void advance(double seconds) { _now += seconds; }
    double now() const { return _now; }

private:
    double _now;
};

class RunLoop;

class CADisplayLink : public std::enable_shared_from_this<CADisplayLink>
{
public:
    using Callback = std::function<void(CADisplayLink& link)>;

    static std::shared_ptr<CADisplayLink> displayLinkWithTarget(Callback callback);

    // Refreshes per callback; values below 1 fire on every refresh.
    void setFrameInterval(int interval) { _frameInterval = interval; }
    int frameInterval() const { return _frameInterval; }

    // Schedules the link; a link is on one run loop at most.
    void addToRunLoop(RunLoop& runLoop);
    // Unschedules the link for good.
    void invalidate();
    bool isValid() const { return _valid; }
    bool isScheduled() const { return _runLoop != nullptr; }

    double timestamp() const { return _timestamp; }

private:
    friend class RunLoop;
    explicit CADisplayLink(Callback callback) : _callback(std::move(callback)) {}
    void refresh(double timestamp);

    Callback _callback;
    RunLoop* _runLoop = nullptr;
    int _frameInterval = 1;
    int _refreshesSinceFire = 0;
    double _timestamp = 0;
    bool _valid = true;
};

class RunLoop
{
public:
    static constexpr double kRefreshRate = 60.0;

    static RunLoop& main();
    static RunLoop& current() { return main(); }

    // One display refresh at the host clock's time: every scheduled link whose interval is due fires.
    void refresh();
    std::size_t displayLinkCount() const { return _links.size(); }

    // Sources pumped by `run` before every refresh (window events); removed by their owner.
    void addSource(const void* owner, std::function<void()> pump);
    void removeSource(const void* owner);
    void pumpSources();

    // Refreshes at kRefreshRate by the steady clock until `stop()` (also from a source or a link).
    void run();
    void stop() { _stopped = true; }
    bool isRunning() const { return _running; }

private:
    friend class CADisplayLink;
    RunLoop() = default;
    void add(const std::shared_ptr<CADisplayLink>& link);
    void remove(const CADisplayLink* link);

    struct Source
    {
        const void* owner;
        std::function<void()> pump;
    };
    std::vector<std::shared_ptr<CADisplayLink>> _links;
    std::vector<Source> _sources;
    bool _stopped = false;
    bool _running = false;
};

// True on the thread that started the process.
bool isMainThread();

} // namespace platform::uikit
