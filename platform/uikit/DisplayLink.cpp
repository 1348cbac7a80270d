#include "platform/uikit/DisplayLink.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform::uikit
{

namespace
{

std::function<double()>& hostClock()
{
    static std::function<double()> clock;
    return clock;
}

double steadySeconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

const std::thread::id s_mainThread = std::this_thread::get_id();

} // namespace

double hostTimeSeconds()
{
    const auto& clock = hostClock();
    return clock ? clock() : steadySeconds();
}

void setHostClock(std::function<double()> clock)
{
    hostClock() = std::move(clock);
}

void ManualClock::install()
{
    setHostClock([this] { return _now; });
}

bool isMainThread()
{
    return std::this_thread::get_id() == s_mainThread;
}

// ---- Display link -------------------------------------------------------------------------------------

std::shared_ptr<CADisplayLink> CADisplayLink::displayLinkWithTarget(Callback callback)
{
    return std::shared_ptr<CADisplayLink>(new CADisplayLink(std::move(callback)));
}

void CADisplayLink::addToRunLoop(RunLoop& runLoop)
{
    if (!_valid || _runLoop != nullptr)
        return;
    _runLoop = &runLoop;
    _refreshesSinceFire = 0;
    runLoop.add(shared_from_this());
}

void CADisplayLink::invalidate()
{
    _valid = false;
    if (_runLoop != nullptr)
    {
        RunLoop* runLoop = _runLoop;
        _runLoop = nullptr;
        runLoop->remove(this);
    }
}

void CADisplayLink::refresh(double timestamp)
{
    if (++_refreshesSinceFire < std::max(_frameInterval, 1))
        return;
    _refreshesSinceFire = 0;
    _timestamp = timestamp;
    if (_callback)
        _callback(*this);
}

// ---- Run loop -----------------------------------------------------------------------------------------

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::add(const std::shared_ptr<CADisplayLink>& link)
{
    _links.push_back(link);
}

void RunLoop::remove(const CADisplayLink* link)
{
    std::erase_if(_links, [link](const std::shared_ptr<CADisplayLink>& held) { return held.get() == link; });
}

void RunLoop::refresh()
{
    const double timestamp = hostTimeSeconds();
    // A callback may invalidate links or schedule new ones: walk a copy, skipping links gone meanwhile.
    const std::vector<std::shared_ptr<CADisplayLink>> links = _links;
    for (const auto& link : links)
    {
        if (link->_runLoop == this)
            link->refresh(timestamp);
    }
}

void RunLoop::addSource(const void* owner, std::function<void()> pump)
{
    _sources.push_back({owner, std::move(pump)});
}

void RunLoop::removeSource(const void* owner)
{
    std::erase_if(_sources, [owner](const Source& source) { return source.owner == owner; });
}

void RunLoop::pumpSources()
{
    const std::vector<Source> sources = _sources;
    for (const Source& source : sources)
    {
        const bool present = std::any_of(_sources.begin(), _sources.end(),
                                         [&](const Source& held) { return held.owner == source.owner; });
        if (present && source.pump)
            source.pump();
    }
}

void RunLoop::run()
{
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kRefreshRate));
    _stopped = false;
    _running = true;
    auto next = Clock::now();
    while (!_stopped)
    {
        pumpSources();
        if (_stopped)
            break;
        const auto now = Clock::now();
        if (now < next)
        {
            std::this_thread::sleep_for(std::min<Clock::duration>(next - now, std::chrono::milliseconds(2)));
            continue;
        }
        refresh();
        next += period;
        // Fell behind by more than a refresh (a slow frame): the next refresh is one period from now.
        if (next < now)
            next = now + period;
    }
    _running = false;
}

} // namespace platform::uikit
