/*
 * Connects two layout handler names to the components they attach to a node.
 */
#include "game/FullVersion/PlayThroughBindings.h"

#include "game/FullVersion/CurrentCharacterComponent.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GamePauseComponent.h"
#include "game/FullVersion/PortraitValue.h"

namespace Velmora::FullVersion
{
// AttachingHandler calls the component's Create, so both component headers must be included where
// the template is instantiated.
void BindPauseAndPortrait(QethGames::KilnStudio::NodeLoader& loader,
                          const std::shared_ptr<GameLoopExecutor>& executor,
                          const std::shared_ptr<PortraitValue>& portrait)
{
    loader.RegisterHandler("PauseGame", AttachingHandler<GamePauseComponent>(executor));
    loader.RegisterHandler("CurrentCharacterComponent",
                           AttachingHandler<CurrentCharacterComponent>(portrait));
}

} // namespace Velmora::FullVersion
