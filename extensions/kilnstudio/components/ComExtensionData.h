#pragma once

#include <string>
#include <string_view>

#include "engine/2d/Component.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/components/ActionTimelineData.h"

namespace kilnstudio
{

// What the node readers leave on every node they build: the node's action tag (through its timeline
// data) and the custom property text, which the game framework reads once and clears. Does nothing per
// frame.
class ComExtensionData : public kiln::Component
{
public:
    // The component's name, and the name it is found by on a node.
    static constexpr std::string_view Name = "ComExtensionData";

    // Autoreleased, or null when init fails.
    [[nodiscard]] static ComExtensionData* create();

    bool init() override;
    void onEnter() override {}
    void onExit() override { onRemove(); }
    void onAdd() override {}
    void onRemove() override {}

    virtual void setCustomProperty(std::string_view text) { _customProperty = text; }
    virtual std::string getCustomProperty() const { return _customProperty; }
    // Both go through the timeline data; 0 while it is missing.
    virtual void setActionTag(int actionTag);
    virtual int getActionTag() const;

    // Held from init to destruction; null only if its creation gave nothing.
    timeline::ActionTimelineData* getTimelineData() const { return _timelineData.get(); }

protected:
    ComExtensionData();

private:
    std::string _customProperty;
    kiln::RefPtr<timeline::ActionTimelineData> _timelineData;
};

} // namespace kilnstudio
