/*
 * Joins two values from the main bundle's information dictionary into one version text, reading
 * them afresh on each call.
 */
#include "game/Game/BundleVersion.h"

#include "platform/foundation/Bundle.h"

namespace Velmora
{
std::string GetBundleVersion()
{
    return platform::foundation::mainBundleInfoValue("CFBundleShortVersionString") + " (" +
           platform::foundation::mainBundleInfoValue("CFBundleVersion") + ")";
}
} // namespace Velmora
