/*
 * Creates an autoreleased object holding an action tag, which a caller must retain to keep; a
 * failed init deletes it and gives null.
 */
#include "extensions/kilnstudio/components/ActionTimelineData.h"

namespace kilnstudio::timeline
{

ActionTimelineData* ActionTimelineData::create(int actionTag)
{
    auto* data = new ActionTimelineData();
    if (!data->init(actionTag))
    {
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool ActionTimelineData::init(int actionTag)
{
    _actionTag = actionTag;
    return true;
}

} // namespace kilnstudio::timeline
