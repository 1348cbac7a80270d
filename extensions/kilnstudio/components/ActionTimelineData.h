#pragma once

#include "engine/base/Ref.h"

namespace kilnstudio::timeline
{

// One node's action tag: what links the node to the timelines of its layout.
class ActionTimelineData : public kiln::Ref
{
public:
    // Autoreleased; null only when init fails (it does not).
    [[nodiscard]] static ActionTimelineData* create(int actionTag);

    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual bool init(int actionTag);

protected:
    ActionTimelineData() = default;

    int _actionTag = 0;
};

} // namespace kilnstudio::timeline
