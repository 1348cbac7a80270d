/*
 * Registrations sit in one vector in the order they were added, each with its own id. Posting
 * first collects the ids of the matching ones, then finds each again before calling it, so
 * callbacks may add or remove observers meanwhile.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace platform::foundation
{

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter(); // program lifetime
    return *center;
}

void NotificationCenter::addObserver(const void* observer, std::string name, std::function<void()> callback)
{
    if (observer == nullptr || !callback)
        return;
    // Ids are not reused, and one observer may register several times, even under the same name.
    registrations.push_back(Registration{nextId++, observer, std::move(name), std::move(callback)});
}

void NotificationCenter::removeObserver(const void* observer)
{
    std::erase_if(registrations, [observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::postNotification(std::string_view name)
{
    // Observers added by a callback are not in this list and wait for the next post.
    std::vector<std::uint64_t> ids;
    for (const Registration& registration : registrations)
        if (registration.name == name)
            ids.push_back(registration.id);
    for (const std::uint64_t id : ids)
    {
        // Looked up again: a callback may have removed (and destroyed) later observers.
        const auto found = std::find_if(registrations.begin(), registrations.end(),
                                        [id](const Registration& r) { return r.id == id; });
        if (found == registrations.end())
            continue;
        // A copy, because the callback may remove its own registration or make the vector
        // reallocate, destroying the stored function while it runs.
        const std::function<void()> callback = found->callback;
        callback();
    }
}

std::size_t NotificationCenter::observerCount(std::string_view name) const
{
    return static_cast<std::size_t>(std::count_if(registrations.begin(), registrations.end(),
                                                  [name](const Registration& r) { return r.name == name; }));
}

} // namespace platform::foundation
