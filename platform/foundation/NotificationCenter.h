#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The process's notification centre: observers register a callback under a notification name and
// posting the name calls them, in registration order, on the posting (main) thread. An observer removed
// while a notification is being posted is not called any more.
namespace platform::foundation
{

class NotificationCenter
{
public:
    static NotificationCenter& defaultCenter();

    void addObserver(const void* observer, std::string name, std::function<void()> callback);
    // Removes every registration of the observer.
    void removeObserver(const void* observer);
    void postNotification(std::string_view name);

    std::size_t observerCount(std::string_view name) const;

private:
    struct Registration
    {
        std::uint64_t id;
        const void* observer;
        std::string name;
        std::function<void()> callback;
    };

    std::vector<Registration> registrations;
    std::uint64_t nextId = 1;
};

} // namespace platform::foundation
