/*
 * Sends a time request and passes its answer through the main queue to the callback stored at that
 * moment.
 */
#include "game/Remote/RemoteTimerTask.h"

#include "platform/foundation/Bundle.h"
#include "platform/http/RemoteTimerImplementation.h"

#include <utility>

namespace Velmora
{
RemoteTimerTask::RemoteTimerTask(MainQueue mainQueue) : mainQueue_(std::move(mainQueue)) {}

// The callback is replaced inside the shared slot, so an earlier request still under way also
// calls the newest one.
void RemoteTimerTask::Load(Callback callback)
{
    *callback_ = std::move(callback);
    RemoteTimerImplementation::loadWithURL(
        platform::foundation::mainBundleInfoValue("RemoteTimerURL"),
        [mainQueue = mainQueue_, current = std::weak_ptr<Callback>(callback_)](double seconds)
        {
            if (!mainQueue)
                return;
            mainQueue(
                [current, seconds]
                {
                    // Locked on the main thread, just before use; holding it keeps the slot alive
                    // during the call.
                    const std::shared_ptr<Callback> stored = current.lock();
                    if (stored == nullptr || !*stored)
                        return;
                    // A copy: the callback may store another one.
                    const Callback latest = *stored;
                    latest(seconds);
                });
        });
}
} // namespace Velmora
