#pragma once

#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "extensions/kilnstudio/armature/DecorativeDisplay.h"

namespace kilnstudio
{

class Bone;

// A bone's displays, one per description of its record, and which of them is current. Display nodes are
// never in the scene graph: the manager retains the current one and the armature draws it. A display
// index outside the list shows nothing (the call is ignored). Owned by its bone; main thread only.
class DisplayManager : public kiln::Ref
{
public:
    // Autoreleased; never null.
    [[nodiscard]] static DisplayManager* create(Bone* bone);

    virtual bool init(Bone* bone);

    // Makes one display per description of the record (none for null), all at once.
    virtual void buildDisplays(BoneData* boneData);
    // -1 shows nothing; the force flag is stored whatever happens (key frames leave a forced display).
    void changeDisplayByIndex(int index, bool force);
    virtual void setCurrentDisplay(DecorativeDisplay* display);
    virtual DecorativeDisplay* getCurrentDisplay() const { return _currentDecoDisplay; }
    // Null when the index lies outside the list.
    virtual DecorativeDisplay* getDisplayAt(int index) const;
    const std::vector<kiln::RefPtr<DecorativeDisplay>>& getDecorativeDisplays() const
    {
        return _decoDisplayList;
    }

    kiln::Node* getDisplayRenderNode() const { return _displayRenderNode.get(); }
    int getDisplayRenderNodeType() const { return _displayType; }
    int getCurrentDisplayIndex() const { return _displayIndex; }
    // The current node's bounding box, or the zero rectangle.
    kiln::Rect getBoundingBox() const;

    // Ignored without a display node (the flag then keeps its value).
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }
    // Whether the world point hits the current skin (its child tagged 0 when it has one).
    virtual bool containsPoint(const kiln::Vec2& point) const;
    virtual bool containsPoint(float x, float y) const { return containsPoint(kiln::Vec2(x, y)); }
    virtual void setForceDisplayChange(bool force) { _forceChangeDisplay = force; }
    virtual bool isForceDisplayChange() const { return _forceChangeDisplay; }

protected:
    DisplayManager() = default;
    ~DisplayManager() override;

private:
    std::vector<kiln::RefPtr<DecorativeDisplay>> _decoDisplayList;
    kiln::RefPtr<kiln::Node> _displayRenderNode;
    int _displayType = DisplayType::Unset;
    DecorativeDisplay* _currentDecoDisplay = nullptr;
    int _displayIndex = -1;
    bool _forceChangeDisplay = false;
    bool _visible = true;
    Bone* _bone = nullptr;
};

} // namespace kilnstudio
