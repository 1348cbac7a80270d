/*
 * Plays one light tap through a generator made afresh for the call, or nothing while switched off.
 */
#include "game/Vibration/Vibration.h"

#include "platform/uikit/Haptics.h"

namespace Velmora::Vibration
{
void Vibration::Vibrate()
{
    if (!enabled_)
        return;
    platform::uikit::UIImpactFeedbackGenerator generator(platform::uikit::UIImpactFeedbackStyle::Light);
    generator.prepare();
    generator.impactOccurred();
}
} // namespace Velmora::Vibration
