#pragma once

// What a feature's installer is given and where it puts what it adds. Each feature folder has one
// `Install(const Services&, Registrar&)`: its `Services` hold the services it requires as references,
// taken from the composition's pointers through `Require`, so a missing one stops the composition by name
// instead of turning a handler into a silent no-op later; optional services (ads, statistics) are
// `std::optional` or null objects and say so. The installer binds its handler names, registers its
// screens and dialogs and adds its context members, and leaves in the registrar what undoes that; the
// composition undoes every installer in reverse order when the play-through ends.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora::FullVersion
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

// Collects what the installers undo. Undone in reverse order of installing, once.
class Registrar
{
public:
    Registrar() = default;
    Registrar(const Registrar&) = delete;
    Registrar& operator=(const Registrar&) = delete;
    ~Registrar() { UninstallAll(); }

    void OnUninstall(std::function<void()> undo)
    {
        if (undo)
            undo_.push_back(std::move(undo));
    }

    void UninstallAll()
    {
        while (!undo_.empty())
        {
            std::function<void()> undo = std::move(undo_.back());
            undo_.pop_back();
            undo();
        }
    }

private:
    std::vector<std::function<void()>> undo_;
};

} // namespace Velmora::FullVersion
