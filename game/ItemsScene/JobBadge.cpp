/*
 * Builds the job badge, copying the detector into its field before moving it into the registration
 * through which next-job changes reach the badge.
 */
#include "game/ItemsScene/JobBadge.h"

#include "game/Kiln/Creation.h"

#include <new>

namespace Velmora::FullVersion
{

JobBadge* JobBadge::Create(std::shared_ptr<NextJobDetector> detector)
{
    return Kiln::Initialized(new (std::nothrow) JobBadge(std::move(detector)));
}

JobBadge::JobBadge(std::shared_ptr<NextJobDetector> detector)
    : detector_(detector), registration_(std::move(detector), static_cast<INextJobHandler*>(this))
{
}

} // namespace Velmora::FullVersion
