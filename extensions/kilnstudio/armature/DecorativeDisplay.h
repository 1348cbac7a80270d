#pragma once

#include "engine/2d/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/armature/ColliderDetector.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

// One display of a bone: its description, the node made for it (none when it could not be made) and
// the collider detector of its contours. Each setter retains the new object and releases the old one.
class DecorativeDisplay : public kiln::Ref
{
public:
    // Autoreleased; never null.
    [[nodiscard]] static DecorativeDisplay* create();

    virtual bool init() { return true; }
    virtual void setDisplay(kiln::Node* display) { _display.reset(display); }
    virtual kiln::Node* getDisplay() const { return _display.get(); }
    virtual void setDisplayData(DisplayData* data) { _displayData.reset(data); }
    virtual DisplayData* getDisplayData() const { return _displayData.get(); }
    virtual void setColliderDetector(ColliderDetector* detector) { _colliderDetector.reset(detector); }
    virtual ColliderDetector* getColliderDetector() const { return _colliderDetector.get(); }

private:
    DecorativeDisplay() = default;

    kiln::RefPtr<kiln::Node> _display;
    kiln::RefPtr<DisplayData> _displayData;
    kiln::RefPtr<ColliderDetector> _colliderDetector;
};

} // namespace kilnstudio
