/*
 * Counts idle days up to a limit and tells the handlers when it is reached and when activity ends
 * the stretch.
 */
#include "game/FullVersion/IdlePointerContext.h"

namespace Velmora::FullVersion
{

IdlePointerContext::IdlePointerContext(int idleLimit) : limit_(idleLimit) {}

IdlePointerContext::~IdlePointerContext() = default;

void IdlePointerContext::Tick()
{
    // The count stops at the limit, so with 20 the twentieth Tick notifies and later ones do
    // nothing.
    if (counter_ >= limit_)
        return;
    ++counter_;
    if (counter_ == limit_)
        handlers_.Notify(&IIdleHandler::OnIdle);
}

void IdlePointerContext::Reset()
{
    counter_ = 0;
    // Sent even when the limit was not reached, so handlers must accept OnActive without an
    // earlier OnIdle.
    handlers_.Notify(&IIdleHandler::OnActive);
}

} // namespace Velmora::FullVersion
