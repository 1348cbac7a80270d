#pragma once

// What the tutorial's overlays read of the running tutorial: its texts, the player's character and the
// start panel's skip. The tutorial context fills it when it builds the overlays' vocabulary.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Required.h"
#include "framework/Utils/Value.h"
#include "game/Game/Portrait.h"
#include "game/Text/ILocalization.h"
#include "game/Text/Localization.h"

namespace Velmora::TutorialV3
{

struct OverlayContext
{
    // The "TutorialV3Details" section; its views point into the localization, which it keeps alive. Both
    // are null for a tutorial without texts.
    std::shared_ptr<const Text::TextDictionary> details;
    // The whole localization ("Tutorial.Go").
    std::shared_ptr<const QethGames::Text::ILocalization> localization;
    // The character's name on the start panel.
    std::string characterName;
    // The player's portrait; empty when the play-through has none.
    std::optional<QethGames::Utils::Value<Portrait>> portrait;
    // The start panel's skip: finishes the Start stage while it runs and gives every layer the next script.
    std::function<void()> skipStart;

    // The entry of "TutorialV3Details", empty when missing.
    std::string Detail(std::string_view key) const;
    // The localized text, the key itself when missing.
    std::string Localized(std::string_view key) const;
    std::optional<Portrait> CurrentPortrait() const;
};

// The overlays that read the context take it checked once, where their vocabulary is bound.
using RequiredOverlayContext = Required<const OverlayContext>;

} // namespace Velmora::TutorialV3
