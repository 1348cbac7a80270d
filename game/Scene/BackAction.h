#pragma once

// The back action (the screens' back buttons, the platform's back request) offered to a chain of handlers
// until one takes it. A dispatcher is a handler itself, so dispatchers nest; in each one the handler added
// last is asked first. Handlers are not owned: each keeps its registration for as long as it lives.
// Main thread only.

#include "framework/System/Application.h"

#include <memory>
#include <vector>

namespace Velmora::Scene
{

class IBackActionHandler
{
public:
    virtual ~IBackActionHandler() = default;
    // True when the handler took the back action (also when it chose to swallow it), false to let the
    // next handler try.
    virtual bool HandleBackAction() = 0;
};

class BackActionDispatcher;

// A handler's place in a dispatcher for as long as the registration lives; keeps the dispatcher alive.
// A null dispatcher or handler registers nothing.
class BackActionRegistration
{
public:
    BackActionRegistration() = default;
    BackActionRegistration(std::shared_ptr<BackActionDispatcher> dispatcher, IBackActionHandler* handler);
    ~BackActionRegistration();
    BackActionRegistration(const BackActionRegistration&) = delete;
    BackActionRegistration& operator=(const BackActionRegistration&) = delete;

    bool IsRegistered() const { return registered_; }
    const std::shared_ptr<BackActionDispatcher>& GetDispatcher() const { return dispatcher_; }

private:
    std::shared_ptr<BackActionDispatcher> dispatcher_;
    IBackActionHandler* handler_ = nullptr;
    bool registered_ = false;
};

// Asks its handlers, the last added first, until one takes the action. Handlers may add and remove
// handlers (themselves included) and dispatch again while they are asked: a dispatch asks every handler
// that was registered when it began and is still registered, at most once, in list order, and none that
// was added during it.
class BackActionDispatcher : public IBackActionHandler
{
public:
    // With a parent, the dispatcher registers itself there for as long as it lives.
    explicit BackActionDispatcher(std::shared_ptr<BackActionDispatcher> parent = nullptr);
    ~BackActionDispatcher() override;
    BackActionDispatcher(const BackActionDispatcher&) = delete;
    BackActionDispatcher& operator=(const BackActionDispatcher&) = delete;

    // Puts the handler at the front, so that it is asked first; null is ignored.
    void Add(IBackActionHandler* handler);
    // Removes the first entry of the handler; nothing when absent.
    void Remove(IBackActionHandler* handler);

    bool HandleBackAction() override;

    // The handlers in asking order.
    const std::vector<IBackActionHandler*>& GetHandlers() const { return handlers_; }

private:
    // One dispatch in progress: the handler being asked and the number of entries it asks. `stay` is set
    // when the handler at the cursor left the list, so that the next one, which moved into its place, is
    // asked next.
    struct Dispatch
    {
        int cursor = 0;
        int end = 0;
        bool stay = false;
    };

    std::vector<IBackActionHandler*> handlers_;
    // Innermost last; a handler may dispatch again while it is asked.
    std::vector<Dispatch> dispatches_;
    BackActionRegistration parent_;
};

// Connects the chain to the platform's back request: the root dispatcher is asked first, and the
// platform's own back action runs when no handler takes it. Registered with the application's life-cycle
// handlers (priority 0) for as long as it lives.
class SystemBackActionPerformer : public QethGames::System::IApplicationHandler
{
public:
    SystemBackActionPerformer(std::shared_ptr<QethGames::System::IApplication> application,
                              std::shared_ptr<BackActionDispatcher> dispatcher);
    SystemBackActionPerformer(const SystemBackActionPerformer&) = delete;
    SystemBackActionPerformer& operator=(const SystemBackActionPerformer&) = delete;

    void OnBackAction() override;

private:
    std::shared_ptr<QethGames::System::IApplication> application_;
    std::shared_ptr<BackActionDispatcher> dispatcher_;
    QethGames::System::ApplicationSubscription connection_;
};

} // namespace Velmora::Scene
