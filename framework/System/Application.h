#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QethGamesSystemApplicationHelper;

namespace QethGames::System
{
// Life-cycle events of the application. Every operation has an empty default.
class IApplicationHandler
{
public:
    virtual ~IApplicationHandler() = default;
    virtual void OnBackAction() {}
    virtual void OnResumeApplication() {}
    virtual void OnPauseApplication() {}
    virtual void OnMemoryWarning() {}
};

// The application: the bundle's identifier and version, the device's language and country, the
// preferred language among the supported ones, and the registered life-cycle handlers.
class IApplication
{
public:
    virtual ~IApplication() = default;
    IApplication(const IApplication&) = delete;
    IApplication& operator=(const IApplication&) = delete;

    // One of the supported codes: the one the device prefers, else the first. An empty list gives an
    // empty view.
    virtual std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) = 0;
    // Called when a system back request was handled by no screen.
    virtual void HandleBackAction() = 0;

    // Lower priorities are called first, equal ones in registration order. Handlers may register and
    // remove handlers, themselves included, while an event is dispatched.
    void AddHandler(IApplicationHandler* handler, int priority = 0) { handlers.Add(handler, priority); }
    void RemoveHandler(IApplicationHandler* handler) { handlers.Remove(handler); }

    // Walk the handlers with one event.
    void DispatchResume() { handlers.Notify(&IApplicationHandler::OnResumeApplication); }
    void DispatchPause() { handlers.Notify(&IApplicationHandler::OnPauseApplication); }
    void DispatchMemoryWarning() { handlers.Notify(&IApplicationHandler::OnMemoryWarning); }
    void DispatchBackAction() { handlers.Notify(&IApplicationHandler::OnBackAction); }

    const std::string& GetBundleIdentifier() const { return bundleIdentifier; }
    const std::string& GetVersion() const { return version; }
    const std::string& GetLanguage() const { return language; }
    const std::string& GetCountry() const { return country; }

protected:
    IApplication(std::string bundleIdentifier, std::string version, std::string language,
                 std::string country);

private:
    Velmora::HandlerList<IApplicationHandler> handlers;
    std::string bundleIdentifier;
    std::string version;
    std::string language;
    std::string country;
};

// Holds a handler's registration with the application (priority 0) for as long as it lives.
using ApplicationSubscription = Velmora::HandlerRegistration<IApplication, IApplicationHandler>;

namespace iOS
{
// The application of the device: bundle and locale values from the platform, life-cycle events and
// the back requests of a platform's back key from the platform's notifications.
class Application : public IApplication
{
public:
    Application();
    ~Application() override;

    std::string_view GetPreferredLanguage(const std::vector<std::string_view>& supported) override;
    // A back request no screen took does nothing, as on the device.
    void HandleBackAction() override {}

private:
    std::unique_ptr<QethGamesSystemApplicationHelper> observer;
};
} // namespace iOS
} // namespace QethGames::System
