/*
 * Gives the slot screens their text formatters, the localization and the maximum-bet notice. The
 * constructor checks the required services first and then fills the formatters, which the screens
 * call directly. The accessors rely on that check for the texts, while they test the scene context
 * on each use because it may be null.
 */
#include "game/Slots/ApplicationContext.h"

#include <string_view>
#include <utility>

#include "base/Required.h"
#include "framework/Text/Format.h"
#include "game/Animation/AnimationContext.h"
#include "game/Application/ApplicationContext.h"
#include "game/MiniGameInfoScene/ApplicationContext.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::OLSlots
{

namespace
{

std::string TimeText(const QethGames::Text::Format::Parsed& pattern, double seconds)
{
    // Each part is cut to a whole number, so fractions of a second are dropped: 3725.9 gives 1
    // hour, then 125.9 / 60 gives 2 minutes, and 3725 % 60 gives 5, printed as "01:02:05".
    const int hours = TruncateToInt32(seconds / 3600.0);
    const int minutes = TruncateToInt32((seconds - static_cast<double>(hours) * 3600.0) / 60.0);
    const int rest = TruncateToInt32(seconds) % 60;
    return pattern.Print(hours, minutes, rest);
}

} // namespace

ApplicationContext::ApplicationContext(std::shared_ptr<Velmora::ApplicationContext> applicationContext_,
                                       std::shared_ptr<SceneContext> sceneContext_)
    : applicationContext(std::move(applicationContext_)), sceneContext(std::move(sceneContext_))
{
    constexpr std::string_view kFeature = "Slots";
    // Reads the member, since the parameter has already been moved from. The services must be
    // checked before their texts are reached through them.
    const Velmora::ApplicationContext& services =
        Require(applicationContext, kFeature, "application services");
    const TextContext& text = Require(services.text, kFeature, "texts");
    // The pattern is parsed once and held by value in the formatter, so calls don't parse it again
    // or depend on this object.
    timeFormatter = [pattern = QethGames::Text::Format::Parsed("$(0:%02d):$(1:%02d):$(2:%02d)")](double s)
    { return TimeText(pattern, s); };
    CoinsTexts texts = MakeCoinsTexts(text);
    coinsFormatter = std::move(texts.coins);
    shortCoinsFormatter = std::move(texts.shortCoins);
    signedCoinsFormatter = std::move(texts.signedCoins);
}

std::shared_ptr<Text::Localization> ApplicationContext::GetLocalization() const
{
    return applicationContext->text->GetLocalization();
}

std::shared_ptr<AnimationContext> ApplicationContext::GetAnimationContext() const
{
    return sceneContext != nullptr ? sceneContext->animationContext : nullptr;
}

void ApplicationContext::ShowMaxBetNotice() const
{
    if (sceneContext == nullptr || !sceneContext->infoDialogFactory)
        return;
    const std::shared_ptr<Text::Localization> texts = GetLocalization();
    // A missing key yields an empty string, so the dialog is still requested.
    const auto text = [&texts](std::string_view key) { return std::string(texts->Find(key).value_or("")); };
    (void)sceneContext->infoDialogFactory(text("Slots.MaxBetHead"), text("Slots.MaxBetText"), {});
}

} // namespace Velmora::OLSlots
