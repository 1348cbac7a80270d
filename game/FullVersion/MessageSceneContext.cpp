/*
 * Answers the message screen from the play-through's parts, with a neutral result when a part is
 * missing: a default portrait, no category, or no change to the life span.
 */
#include "game/FullVersion/MessageSceneContext.h"

#include <utility>

#include "game/FullVersion/PortraitValue.h"
#include "game/Game/LifeTime.h"
#include "game/Settings/Library.h"

namespace Velmora::FullVersion
{

MessageSceneContext::MessageSceneContext(std::shared_ptr<PortraitValue> portrait,
                                         std::shared_ptr<const Settings::Library> library,
                                         std::shared_ptr<SharedResources> resources,
                                         std::shared_ptr<Game::LifeTime> lifeTime)
    : portrait_(std::move(portrait)), library_(std::move(library)), resources_(std::move(resources)),
      lifeTime_(std::move(lifeTime))
{
}

QethGames::Utils::Value<Portrait> MessageSceneContext::GetPortrait()
{
    if (!portrait_)
        return Portrait{};
    return QethGames::Utils::Value<Portrait>(portrait_);
}

std::optional<ItemCategory> MessageSceneContext::GetCategory(std::string_view item)
{
    // The ids "Job1" to "Job9" count as jobs without asking the library, so they work even when it
    // is null. "Job0" and "Job10" fail the test and go to the library like other items.
    if (item.size() == 4 && item.substr(0, 3) == "Job" && item[3] >= '1' && item[3] <= '9')
        return ItemCategory::Job;
    return library_ ? library_->GetCategory(item) : std::nullopt;
}

void MessageSceneContext::AddLifeMonths(int months)
{
    if (lifeTime_)
        lifeTime_->AddLifeMonth(months);
}

} // namespace Velmora::FullVersion
