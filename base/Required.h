#pragma once

// A service a feature requires: the feature keeps it as a reference or a `Required`, checked once where the
// feature is built, so a missing one stops the composition by name instead of turning a handler into a
// silent no-op later.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Velmora
{

// A required service the composition did not have. The program's entry point logs the message and
// exits 1; tests see the exception.
class MissingService : public std::runtime_error
{
public:
    MissingService(std::string_view feature, std::string_view service)
        : std::runtime_error("feature " + std::string(feature) + " requires the service " +
                             std::string(service) + ", which the composition does not have")
    {
    }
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

// A required service the feature keeps: never null, shared with the composition. Built from the
// composition's pointer, or MissingService naming it.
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
    std::shared_ptr<T> service_;
};

} // namespace Velmora
