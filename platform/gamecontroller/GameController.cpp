/*
 * Delivers controller connect and disconnect notifications to two replaceable callbacks.
 * observerConnection stores the pair and registers the handler with the process-wide center under
 * both notification names; a post then reaches onControllerConnected or onControllerDisconnected,
 * which fetches its block and calls it with the controller. One mutex guards the registrations and
 * another the blocks, and neither is held while a block runs. The handler is registered by
 * address, so its destructor withdraws it from the center before the blocks go.
 */
#include "platform/gamecontroller/GameController.h"

#include <algorithm>

namespace platform::gamecontroller
{

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, std::string name, Callback callback)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _registrations.push_back({observer, std::move(name), std::move(callback)});
}

// The address is only compared, never dereferenced; an unknown observer removes nothing, and the
// remaining registrations keep their order.
void NotificationCenter::removeObserver(const void* observer)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _registrations.erase(std::remove_if(_registrations.begin(), _registrations.end(),
                                        [observer](const Registration& r) { return r.observer == observer; }),
                         _registrations.end());
}

void NotificationCenter::postNotification(std::string_view name, void* object)
{
    // Callbacks are copied under the lock and called after its release, so a callback may itself
    // add, remove or post; the mutex is not recursive and would deadlock otherwise. A callback
    // already copied still runs in this round if its observer is removed meanwhile.
    std::vector<Callback> callbacks;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const Registration& registration : _registrations)
        {
            if (registration.name == name)
            {
                callbacks.push_back(registration.callback);
            }
        }
    }
    for (const Callback& callback : callbacks)
    {
        if (callback)
        {
            callback(object);
        }
    }
}

std::size_t NotificationCenter::observerCount(std::string_view name) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<std::size_t>(std::count_if(_registrations.begin(), _registrations.end(),
                                                  [name](const Registration& r) { return r.name == name; }));
}

} // namespace platform::gamecontroller

GCControllerConnectionEventHandler* GCControllerConnectionEventHandler::s_instance = nullptr;

GCControllerConnectionEventHandler* GCControllerConnectionEventHandler::getInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new GCControllerConnectionEventHandler();
    }
    return s_instance;
}

void GCControllerConnectionEventHandler::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void GCControllerConnectionEventHandler::observerConnection(ControllerBlock connection,
                                                            ControllerBlock disconnection)
{
    {
        // The blocks are in place before registration, so the first notification already finds
        // them.
        std::lock_guard<std::mutex> lock(_blocksMutex);
        _connectionBlock = std::move(connection);
        _disconnectionBlock = std::move(disconnection);
    }
    auto& center = platform::gamecontroller::NotificationCenter::defaultCenter();
    // A later call replaces the blocks; the observation itself is made once.
    center.removeObserver(this);
    // Both registrations share one observer key, so the single removal above drops both; without
    // it, a second call would make each notification run its block twice.
    center.addObserver(this, platform::gamecontroller::GCControllerDidConnectNotification,
                       [this](void* controller) { onControllerConnected(controller); });
    center.addObserver(this, platform::gamecontroller::GCControllerDidDisconnectNotification,
                       [this](void* controller) { onControllerDisconnected(controller); });
}

GCControllerConnectionEventHandler::ControllerBlock
GCControllerConnectionEventHandler::connectionBlock() const
{
    std::lock_guard<std::mutex> lock(_blocksMutex);
    return _connectionBlock;
}

GCControllerConnectionEventHandler::ControllerBlock
GCControllerConnectionEventHandler::disconnectionBlock() const
{
    std::lock_guard<std::mutex> lock(_blocksMutex);
    return _disconnectionBlock;
}

void GCControllerConnectionEventHandler::onControllerConnected(void* controller)
{
    // An empty block is skipped. The local copy is called without the lock, so a block may call
    // observerConnection and replace itself while it runs.
    if (ControllerBlock block = connectionBlock())
    {
        block(controller);
    }
}

void GCControllerConnectionEventHandler::onControllerDisconnected(void* controller)
{
    if (ControllerBlock block = disconnectionBlock())
    {
        block(controller);
    }
}

GCControllerConnectionEventHandler::~GCControllerConnectionEventHandler()
{
    platform::gamecontroller::NotificationCenter::defaultCenter().removeObserver(this);
    std::lock_guard<std::mutex> lock(_blocksMutex);
    _connectionBlock = nullptr;
    _disconnectionBlock = nullptr;
}
