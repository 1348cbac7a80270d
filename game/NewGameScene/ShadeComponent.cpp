/*
 * Puts the shade image that belongs to a portrait's model on the owning sprite, looking up the
 * frame in the shared cache by name.
 */
#include "game/NewGameScene/ShadeComponent.h"

#include <new>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "game/Kiln/Creation.h"

namespace Velmora::NewGameScene
{

namespace
{
constexpr kiln::Logger logger{"NEWGAME"};
}

ShadeComponent* ShadeComponent::Create()
{
    return Kiln::Initialized(new (std::nothrow) ShadeComponent());
}

void ShadeComponent::SetPortrait(const Portrait& portrait)
{
    // The cast gives null for a missing owner as well as for a node of another type, and both stop
    // here.
    auto* sprite = dynamic_cast<kiln::Sprite*>(getOwner());
    KILN_CHECK_RETURN(sprite != nullptr, , logger, "shade refused: its node is not a sprite");
    const char* name = CharacterShadeImages.Name(portrait.model);
    kiln::SpriteFrame* frame = kiln::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    KILN_CHECK_RETURN(frame != nullptr, , logger, "shade refused: no sprite frame \"{}\"", name);
    sprite->setSpriteFrame(frame);
}

} // namespace Velmora::NewGameScene
