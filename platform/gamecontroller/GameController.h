#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Controller connect and disconnect notifications of this platform: an input backend posts them with
// the controller object; observers are called in registration order on the posting thread.
namespace platform::gamecontroller
{

inline constexpr const char* GCControllerDidConnectNotification = "GCControllerDidConnectNotification";
inline constexpr const char* GCControllerDidDisconnectNotification = "GCControllerDidDisconnectNotification";

class NotificationCenter
{
public:
    using Callback = std::function<void(void* object)>;

    static NotificationCenter& defaultCenter();

    void addObserver(const void* observer, std::string name, Callback callback);
    // Removes every registration of the observer.
    void removeObserver(const void* observer);
    void postNotification(std::string_view name, void* object);
    std::size_t observerCount(std::string_view name) const;

private:
    struct Registration
    {
        const void* observer;
        std::string name;
        Callback callback;
    };

    mutable std::mutex _mutex;
    std::vector<Registration> _registrations;
};

} // namespace platform::gamecontroller

// Turns controller connect and disconnect notifications into the two callbacks of its user. Nothing in
// the game registers callbacks: the hook is complete but idle.
class GCControllerConnectionEventHandler
{
public:
    using ControllerBlock = std::function<void(void* controller)>;

    static GCControllerConnectionEventHandler* getInstance();
    static void destroyInstance();

    // Stores both callbacks and starts observing both notifications from any sender.
    void observerConnection(ControllerBlock connection, ControllerBlock disconnection);

    void onControllerConnected(void* controller);
    void onControllerDisconnected(void* controller);

    // Atomic accessors of the two callbacks.
    ControllerBlock connectionBlock() const;
    ControllerBlock disconnectionBlock() const;

    ~GCControllerConnectionEventHandler();

private:
    GCControllerConnectionEventHandler() = default;

    mutable std::mutex _blocksMutex;
    ControllerBlock _connectionBlock;
    ControllerBlock _disconnectionBlock;

    static GCControllerConnectionEventHandler* s_instance;
};
