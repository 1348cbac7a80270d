#pragma once

// The services of one composition by type: what the composition was given, and what each installer
// provides for the installers after it. A type holds one service; providing it again replaces it.
// Provided services are owned (shared) and released in the reverse order of providing; borrowed ones
// belong to someone else (the application) and are held weakly. A lookup fills one installer's services
// from it and names the first one missing. Main thread only.

#include <cxxabi.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/Required.h"
#include "engine/base/Data.h"

namespace Velmora
{

class ServiceRegistry
{
public:
    // An owned service as a release check sees it: its type's name and whether it is still alive.
    struct Held
    {
        std::string type;
        std::weak_ptr<const void> service;
    };

    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { Clear(); }

    // Owned from now on; an empty one takes the type's entry away.
    template <typename T> void Provide(std::shared_ptr<T> service)
    {
        Entry& entry = EntryOf<T>();
        entry.owned = std::const_pointer_cast<std::remove_const_t<T>>(std::move(service));
        entry.borrowed.reset();
    }
    // Held weakly: its owner decides how long it lives.
    template <typename T> void Borrow(const std::shared_ptr<T>& service)
    {
        Entry& entry = EntryOf<T>();
        entry.owned.reset();
        entry.borrowed = std::const_pointer_cast<std::remove_const_t<T>>(service);
    }

    // The service of the type; empty when none was provided or a borrowed one is gone.
    template <typename T> std::shared_ptr<T> Find() const
    {
        for (const Entry& entry : entries_)
            if (entry.key == KeyOf<T>())
                return std::static_pointer_cast<std::remove_const_t<T>>(entry.owned ? entry.owned
                                                                                    : entry.borrowed.lock());
        return nullptr;
    }

    // The owned services, in the order they were first provided.
    std::vector<Held> GetOwned() const
    {
        std::vector<Held> owned;
        for (const Entry& entry : entries_)
            if (entry.owned)
                owned.push_back({entry.type, entry.owned});
        return owned;
    }

    // Releases every service, the last provided first.
    void Clear()
    {
        while (!entries_.empty())
        {
            std::shared_ptr<void> last = std::move(entries_.back().owned);
            entries_.pop_back();
            last.reset();
        }
    }

private:
    struct Entry
    {
        const void* key = nullptr;
        std::string type;
        std::shared_ptr<void> owned;
        std::weak_ptr<void> borrowed;
    };

    template <typename T> struct Key
    {
        static constexpr char id = 0;
    };
    template <typename T> static const void* KeyOf() { return &Key<std::remove_cv_t<T>>::id; }

    template <typename T> static std::string NameOf()
    {
        const char* mangled = typeid(std::remove_cv_t<T>).name();
        int status = 0;
        // The demangler's text is a block of the C allocator.
        const kiln::MallocPtr<char> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status));
        return status == 0 && readable != nullptr ? std::string(readable.get()) : std::string(mangled);
    }

    template <typename T> Entry& EntryOf()
    {
        for (Entry& entry : entries_)
            if (entry.key == KeyOf<T>())
                return entry;
        entries_.push_back({KeyOf<T>(), NameOf<T>(), nullptr, {}});
        return entries_.back();
    }

    std::vector<Entry> entries_;
};

// Fills one installer's services from the registry: each required one by its type, or from a part of
// another; the first one missing is the refusal, and the installer is not run.
class ServiceLookup
{
public:
    ServiceLookup(const ServiceRegistry& registry, std::string_view feature)
        : registry_(registry), feature_(feature)
    {
    }

    // The registry's service of the type; refused under the name when there is none.
    template <typename T> Required<T> Need(std::string_view name) { return Need(Find<T>(), name); }
    // A service taken from another one (a part of the game model, say); refused when it is empty.
    template <typename T> Required<T> Need(std::shared_ptr<T> service, std::string_view name)
    {
        if (service == nullptr && !refusal_)
            refusal_ = Refusal(feature_, name);
        return Required<T>(std::move(service));
    }
    // An optional service: empty when there is none.
    template <typename T> std::shared_ptr<T> Find() const { return registry_.Find<T>(); }

    const std::string& GetFeature() const { return feature_; }
    // The first service missing; empty when every one was there.
    const Refusal& GetRefusal() const { return refusal_; }

private:
    const ServiceRegistry& registry_;
    std::string feature_;
    Refusal refusal_;
};

} // namespace Velmora
