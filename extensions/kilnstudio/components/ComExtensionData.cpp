/*
 * Makes the component that carries a node's action tag and custom property text. The tag itself
 * lives in a separate timeline object made by init, and the tag accessors forward to it.
 */
#include "extensions/kilnstudio/components/ComExtensionData.h"

#include "engine/base/ObjectFactory.h"

namespace kilnstudio
{

namespace
{
kiln::Ref* createByName()
{
    return ComExtensionData::create();
}

const kiln::ObjectFactory::TypeRecord registration{ComExtensionData::Name.data(),
                                                   ComExtensionData::Name.size(), createByName};
} // namespace

ComExtensionData::ComExtensionData()
{
    _name = Name;
}

ComExtensionData* ComExtensionData::create()
{
    auto* component = new ComExtensionData();
    static_assert(keepsBaseUpdate<ComExtensionData>());
    component->setTakesUpdates(false);
    if (!component->init())
    {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

// A second call swaps in new timeline data, so the tag goes back to 0 and pointers from
// getTimelineData no longer lead to the current data.
bool ComExtensionData::init()
{
    // Succeeds even when the data could not be made: the tag then reads 0.
    _timelineData = kiln::RefPtr<timeline::ActionTimelineData>(timeline::ActionTimelineData::create(0));
    return true;
}

// Without timeline data the tag is dropped silently, so it has to be set after init.
void ComExtensionData::setActionTag(int actionTag)
{
    if (_timelineData)
        _timelineData->setActionTag(actionTag);
}

int ComExtensionData::getActionTag() const
{
    return _timelineData ? _timelineData->getActionTag() : 0;
}

} // namespace kilnstudio
