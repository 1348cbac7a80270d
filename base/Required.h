#pragma once

// What a feature requires of the composition, and what the composition says when it lacks it. An
// installer's services are filled from the composition's registry (base/Registry.h): a missing one is a
// `Refusal` naming the feature and the service, returned by value, and the composition stops without
// opening what it was building. Inside a feature, a service it keeps is a `Required`: never null.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora
{

// A feature that could not be installed: the feature and the service it lacks. Empty when nothing was
// refused.
class Refusal
{
public:
    Refusal() = default;
    Refusal(std::string_view feature, std::string_view service) : feature_(feature), service_(service) {}

    // True when something was refused.
    explicit operator bool() const { return !feature_.empty(); }

    const std::string& GetFeature() const { return feature_; }
    const std::string& GetService() const { return service_; }
    // "feature <feature> requires the service <service>, which the composition does not have".
    std::string GetMessage() const
    {
        return "feature " + feature_ + " requires the service " + service_ +
               ", which the composition does not have";
    }

private:
    std::string feature_;
    std::string service_;
};

// A feature built by hand (a test, a tool) without a service it requires. The composition never meets
// it: it fills an installer's services first and refuses a missing one by value.
class MissingService : public std::runtime_error
{
public:
    MissingService(std::string_view feature, std::string_view service)
        : std::runtime_error(Refusal(feature, service).GetMessage()), refusal_(feature, service)
    {
    }

    // The same as a refusal, for a composition that hands it on by value.
    const Refusal& GetRefusal() const { return refusal_; }

private:
    Refusal refusal_;
};

// The service behind a pointer, or MissingService naming it.
template <typename T> T& Require(T* service, std::string_view feature, std::string_view name)
{
    if (service == nullptr)
        throw MissingService(feature, name);
    return *service;
}

template <typename T>
T& Require(const std::shared_ptr<T>& service, std::string_view feature, std::string_view name)
{
    return Require(service.get(), feature, name);
}

class ServiceLookup;

// A required service the feature keeps: never null once its installer runs, shared with the composition.
// Built from the registry by an installer's lookup, or by hand from a pointer (MissingService naming it
// when that is null).
template <typename T> class Required
{
public:
    Required(std::shared_ptr<T> service, std::string_view feature, std::string_view name)
        : service_(std::move(service))
    {
        if (service_ == nullptr)
            throw MissingService(feature, name);
    }

    T& operator*() const { return *service_; }
    T* operator->() const { return service_.get(); }
    const std::shared_ptr<T>& Get() const { return service_; }
    operator const std::shared_ptr<T>&() const { return service_; }

private:
    friend class ServiceLookup;
    // The lookup's: empty only in services it refused, which no installer is handed.
    explicit Required(std::shared_ptr<T> service) : service_(std::move(service)) {}

    std::shared_ptr<T> service_;
};

} // namespace Velmora
