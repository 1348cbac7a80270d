/*
 * Turns four platform notifications into calls of replaceable blocks. The constructor subscribes,
 * each notification runs its method, and the method hands its block to Call; the destructor ends
 * the subscriptions.
 */
#include "framework/System/ApplicationHelper.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/ApplicationNotifications.h"

#include <string>

namespace
{
// Copied before the call: a block may replace itself or destroy the helper.
void Call(const QethGamesSystemApplicationHelper::Block& block)
{
    // Calling an empty std::function throws std::bad_function_call, so a notification without a
    // block is dropped here.
    if (block)
    {
        const QethGamesSystemApplicationHelper::Block copy = block;
        copy();
    }
}
} // namespace

QethGamesSystemApplicationHelper::QethGamesSystemApplicationHelper()
{
    // All four registrations use this object as their key, which lets the destructor remove them
    // with one call.
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    center.addObserver(this, std::string(platform::uikit::UIApplicationDidEnterBackgroundNotification),
                       [this] { applicationDidEnterBackground(); });
    center.addObserver(this, std::string(platform::uikit::UIApplicationWillEnterForegroundNotification),
                       [this] { applicationWillEnterForeground(); });
    center.addObserver(this, std::string(platform::uikit::UIApplicationDidReceiveMemoryWarningNotification),
                       [this] { applicationDidReceiveMemoryWarning(); });
    center.addObserver(this, std::string(platform::uikit::UIApplicationBackRequestNotification),
                       [this] { applicationBackRequest(); });
}

QethGamesSystemApplicationHelper::~QethGamesSystemApplicationHelper()
{
    // The registered lambdas hold a raw pointer to this object, so they must not outlive it.
    platform::foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void QethGamesSystemApplicationHelper::applicationDidEnterBackground()
{
    // Call stays the last statement here and in the three methods below: the block may have
    // destroyed the helper by the time it returns.
    Call(pauseBlock);
}

void QethGamesSystemApplicationHelper::applicationWillEnterForeground()
{
    Call(resumeBlock);
}

void QethGamesSystemApplicationHelper::applicationDidReceiveMemoryWarning()
{
    Call(memoryWarningBlock);
}

void QethGamesSystemApplicationHelper::applicationBackRequest()
{
    Call(backBlock);
}
