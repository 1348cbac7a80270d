/*
 * Passes a portrait to the drawer found on the same node, once on load and again when another
 * happiness is to be shown. Without a drawer there, both do nothing.
 */
#include "game/FullVersion/CurrentCharacterComponent.h"

#include <new>

#include "game/Character/CharacterComponent.h"
#include "game/FullVersion/PortraitValue.h"
#include "game/Kiln/Creation.h"

namespace Velmora::FullVersion
{

CurrentCharacterComponent* CurrentCharacterComponent::Create(std::shared_ptr<PortraitValue> portrait)
{
    return Kiln::Initialized(new (std::nothrow) CurrentCharacterComponent(std::move(portrait)));
}

CurrentCharacterComponent::CurrentCharacterComponent(std::shared_ptr<PortraitValue> portrait)
    : portrait_(std::move(portrait))
{
}

void CurrentCharacterComponent::OnLoad()
{
    if (auto* drawer = QethGames::Kiln::GetComponent<CharacterComponent>(getOwner()))
        drawer->SetPortrait(portrait_->Get());
}

void CurrentCharacterComponent::SetHappiness(double happiness)
{
    // This is a copy, so the change stays out of the shared value. Each call starts again from
    // that value, and happiness set earlier does not accumulate.
    Portrait portrait = portrait_->Get();
    portrait.happiness = happiness;
    if (auto* drawer = QethGames::Kiln::GetComponent<CharacterComponent>(getOwner()))
        drawer->SetPortrait(portrait);
}

} // namespace Velmora::FullVersion
