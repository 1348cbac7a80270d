#pragma once

// The slot machine's share of the application: the application and scene contexts, the maximum-bet
// notice and the texts of times and coin amounts its screens write. Built once with the application
// composition; no per-game state. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "game/Quantities/Coins.h"

namespace Velmora
{
class AnimationContext;
class ApplicationContext;
class SceneContext;
namespace Text
{
class Localization;
}
} // namespace Velmora

namespace Velmora::OLSlots
{

class ApplicationContext
{
public:
    // Refuses (MissingService) without the services or their texts; the scene context may be absent
    // (no max-bet notice, no animation context).
    ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> applicationContext,
                       std::shared_ptr<SceneContext> sceneContext);

    // The scene's info dialog with "Slots.MaxBetHead" and "Slots.MaxBetText" (each empty when missing).
    void ShowMaxBetNotice() const;
    // Never null.
    std::shared_ptr<Text::Localization> GetLocalization() const;
    std::shared_ptr<AnimationContext> GetAnimationContext() const;

    std::shared_ptr<Velmora::ApplicationContext> applicationContext;
    std::shared_ptr<SceneContext> sceneContext;
    // Hours (not wrapped at 24), minutes and seconds of two digits each: 3661 gives "01:01:01".
    std::function<std::string(double seconds)> timeFormatter;
    std::function<std::string(Coins)> coinsFormatter;
    // At most one fraction digit, cut: 1999 gives "1.9K".
    std::function<std::string(Coins)> shortCoinsFormatter;
    // "+" before the coins text of 1 or more.
    std::function<std::string(Coins)> signedCoinsFormatter;
};

} // namespace Velmora::OLSlots
