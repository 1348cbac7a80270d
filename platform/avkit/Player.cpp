#include "platform/avkit/Player.h"

#include <algorithm>

namespace platform::avkit
{

void AVPlayerItem::addDidPlayToEndObserver(const void* observer, std::function<void()> callback)
{
    _observers.push_back({observer, std::move(callback)});
}

void AVPlayerItem::removeDidPlayToEndObserver(const void* observer)
{
    _observers.erase(std::remove_if(_observers.begin(), _observers.end(),
                                    [observer](const Observer& o) { return o.owner == observer; }),
                     _observers.end());
}

void AVPlayerItem::playToEnd()
{
    // A copy: an observer may remove itself (or others) while it is called.
    const std::vector<Observer> observers = _observers;
    for (const Observer& o : observers)
        o.callback();
}

} // namespace platform::avkit
