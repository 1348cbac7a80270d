/*
 * Offers a back action to registered handlers from the front of a list until one returns true,
 * falling back to the platform's own action at the root. Handlers may change the list while they
 * are asked, so the running dispatches are kept in dispatches_, and Add and Remove correct their
 * positions.
 */
#include "game/Scene/BackAction.h"

#include <algorithm>

namespace Velmora::Scene
{

// ---- Registration ---------------------------------------------------------------------------------------

BackActionRegistration::BackActionRegistration(std::shared_ptr<BackActionDispatcher> dispatcher,
                                               IBackActionHandler* handler)
    : dispatcher_(std::move(dispatcher)), handler_(handler)
{
    if (dispatcher_ == nullptr || handler_ == nullptr)
        return;
    dispatcher_->Add(handler_);
    registered_ = true;
}

BackActionRegistration::~BackActionRegistration()
{
    // registered_ is set only after both pointers proved non-null, so the dispatcher needs no
    // check here.
    if (registered_)
        dispatcher_->Remove(handler_);
}

// ---- Dispatcher -----------------------------------------------------------------------------------------

BackActionDispatcher::BackActionDispatcher(std::shared_ptr<BackActionDispatcher> parent)
    : parent_(std::move(parent), this)
{
}

// parent_ is the last member and is destroyed first, so the parent drops its pointer to this
// dispatcher before the handler list goes.
BackActionDispatcher::~BackActionDispatcher() = default;

void BackActionDispatcher::Add(IBackActionHandler* handler)
{
    if (handler == nullptr)
        return;
    handlers_.insert(handlers_.begin(), handler);
    // Every dispatch in progress goes on with the same handler and still ends after the ones it began with.
    for (Dispatch& dispatch : dispatches_)
    {
        ++dispatch.cursor;
        ++dispatch.end;
    }
}

// With A, B, C listed and B being asked, cursor is 1 and end is 3. Removing A gives 0 and 2, still
// B. Removing B instead gives end 2 and sets stay, since C now sits at 1.
void BackActionDispatcher::Remove(IBackActionHandler* handler)
{
    const auto found = std::find(handlers_.begin(), handlers_.end(), handler);
    if (found == handlers_.end())
        return;
    const int position = static_cast<int>(found - handlers_.begin());
    handlers_.erase(found);
    for (Dispatch& dispatch : dispatches_)
    {
        if (position < dispatch.end)
            --dispatch.end;
        if (position < dispatch.cursor)
            --dispatch.cursor;
        else if (position == dispatch.cursor)
            dispatch.stay = true;
    }
}

bool BackActionDispatcher::HandleBackAction()
{
    const std::size_t index = dispatches_.size();
    dispatches_.push_back({0, static_cast<int>(handlers_.size()), false});
    struct Finish
    {
        // The guard pops this dispatch on every way out, an exception included. Nested dispatches
        // have popped theirs by then, so the last entry is this one.
        std::vector<Dispatch>& dispatches;
        ~Finish() { dispatches.pop_back(); }
    } finish{dispatches_};

    // A nested dispatch may grow the list of dispatches: read this one by its index every time.
    while (dispatches_[index].cursor < dispatches_[index].end)
    {
        dispatches_[index].stay = false;
        if (handlers_[static_cast<std::size_t>(dispatches_[index].cursor)]->HandleBackAction())
            return true;
        Dispatch& dispatch = dispatches_[index];
        if (!dispatch.stay)
            ++dispatch.cursor;
    }
    return false;
}

// ---- System back request --------------------------------------------------------------------------------

SystemBackActionPerformer::SystemBackActionPerformer(
    std::shared_ptr<QethGames::System::IApplication> application,
    std::shared_ptr<BackActionDispatcher> dispatcher)
    : application_(std::move(application)), dispatcher_(std::move(dispatcher)),
      connection_(application_, this, 0)
{
}

void SystemBackActionPerformer::OnBackAction()
{
    // A null dispatcher counts as nobody taking the action, so the platform's own runs.
    if (dispatcher_ != nullptr && dispatcher_->HandleBackAction())
        return;
    if (application_ != nullptr)
        application_->HandleBackAction();
}

} // namespace Velmora::Scene
