#pragma once

// Armatures built from skeleton data: bones with world transforms, slots that keep a host display in step
// through the hooks a host overrides, and the armature that advances its animation, bones, slots and child
// armatures. Main thread only.

#include <string>
#include <utility>
#include <vector>

#include "platform/dragonbones/Data.h"
#include "platform/dragonbones/Events.h"

namespace dragonBones
{

class Animation;
class Armature;
class DragonBones;
class Slot;

class Bone : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(Bone)

public:
    void init(BoneData* boneData, Armature* armature, Bone* parent);

    // Offsets from the setup pose the animation writes: added, except the scales, which multiply.
    Transform animationPose;
    // In the host's space: y-up when DragonBones::yDown is off.
    Matrix globalTransformMatrix;

    const std::string& getName() const;
    BoneData* getBoneData() const { return _boneData; }
    Armature* getArmature() const { return _armature; }
    Bone* getParent() const { return _parent; }
    bool getVisible() const { return _visible; }
    // Marks the slots on this bone for a visibility update.
    void setVisible(bool visible);

    // The world transform from the pose and the parent's (parents update first); whether it moved.
    void update();
    bool hasMoved() const { return _moved; }

protected:
    void _onClear() override;

private:
    BoneData* _boneData = nullptr;
    Armature* _armature = nullptr;
    Bone* _parent = nullptr;
    bool _visible = true;
    bool _moved = true;
    // The world transform in the data's y-down space.
    Matrix _world;
};

// The deformation of a mesh slot: its vertices data, the bones of a weighted mesh and offsets added to the
// vertices (x, y pairs; empty when none).
struct DeformVertices
{
    const VerticesData* verticesData = nullptr;
    std::vector<Bone*> bones;
    std::vector<float> vertices;
    bool verticesDirty = false;

    void clear() { *this = {}; }
};

// A slot's list entry: the display (a host object, or an Armature* for a child armature) and its kind.
using DisplayEntry = std::pair<void*, DisplayType>;

class Slot : public BaseObject
{
public:
    // The raw display shows images; the mesh display shows meshes (it may be the same object).
    void init(SlotData* slotData, Armature* armature, void* rawDisplay, void* meshDisplay);

    // The displays this slot can show, by display index, with the display data they come from. Child
    // armatures in the list are owned by the slot.
    void setDisplayList(const std::vector<DisplayEntry>& displays,
                        const std::vector<DisplayData*>& displayData);

    int getDisplayIndex() const { return _displayIndex; }
    // -1 shows nothing.
    void setDisplayIndex(int index);
    void setColor(const ColorTransform& color);
    void setBlendMode(BlendMode mode);
    void setZOrder(int zOrder);
    // Applied on the next update.
    void invalidUpdate();

    const std::string& getName() const;
    SlotData* getSlotData() const { return _slotData; }
    Bone* getParent() const { return _parent; }
    Armature* getArmature() const { return _armature; }
    Armature* getChildArmature() const { return _childArmature; }
    void* getDisplay() const { return _display; }
    void* getRawDisplay() const { return _rawDisplay; }
    void* getMeshDisplay() const { return _meshDisplay; }
    TextureData* getTextureData() const { return _textureData; }
    const ColorTransform& getColor() const { return _colorTransform; }
    BlendMode getBlendMode() const { return _blendMode; }
    int getZOrder() const { return _zOrder; }
    DeformVertices& getDeformVertices() { return _deformVertices; }

    // Runs the hooks for what changed since the last update.
    void update();

    // In the host's space: the bone's transform with the display's.
    Matrix globalTransformMatrix;

protected:
    void _onClear() override;

    // ---- The host's hooks -------------------------------------------------------------------------------
    virtual void initDisplay(void* display, bool isRetain) = 0;
    virtual void disposeDisplay(void* display, bool isRelease) = 0;
    virtual void onUpdateDisplay() = 0;
    virtual void addDisplay() = 0;
    virtual void replaceDisplay(void* previousDisplay) = 0;
    virtual void removeDisplay() = 0;
    virtual void updateZOrder() = 0;
    virtual void updateFrame() = 0;
    virtual void updateMesh() = 0;
    virtual void updateTransform() = 0;
    virtual void identityTransform() = 0;
    virtual void updateVisible() = 0;
    virtual void updateBlendMode() = 0;
    virtual void updateColor() = 0;

    // What the hooks read.
    int _displayIndex = -1;
    int _zOrder = 0;
    BlendMode _blendMode = BlendMode::Normal;
    // In display units from the image's bottom left (y up), where the bone's origin sits.
    float _pivotX = 0.0f;
    float _pivotY = 0.0f;
    ColorTransform _colorTransform;
    SlotData* _slotData = nullptr;
    DisplayData* _displayData = nullptr;
    TextureData* _textureData = nullptr;
    void* _display = nullptr;
    void* _rawDisplay = nullptr;
    void* _meshDisplay = nullptr;
    Armature* _childArmature = nullptr;
    Bone* _parent = nullptr;
    Armature* _armature = nullptr;
    DeformVertices _deformVertices;
    std::vector<DisplayEntry> _displayList;
    std::vector<DisplayData*> _displayDataList;

    bool _displayDirty = false;
    bool _zOrderDirty = false;
    bool _visibleDirty = false;
    bool _blendModeDirty = false;
    bool _colorDirty = false;
    bool _transformDirty = false;

private:
    friend class Bone; // marks its slots for a visibility update

    void updateDisplay();
    void updateTextureAndPivot();
    bool isWeightedMeshShown() const;
};

class Armature : public BaseObject, public IAnimatable
{
    DRAGONBONES_CLASS_TYPE(Armature)

public:
    void init(ArmatureData* armatureData, IArmatureProxy* proxy, void* display, DragonBones* dragonBones);
    // Leaves the clock now and goes back to the pool at the instance's next advance.
    void dispose();
    // Animation, bones, slots, child armatures; then the proxy's update and the events built on the way.
    void advanceTime(float passedTime) override;
    // Every slot runs all its hooks on the next advance.
    void invalidUpdate();

    const std::string& getName() const;
    ArmatureData* getArmatureData() const { return _armatureData; }
    IArmatureProxy* getProxy() const { return _proxy; }
    void* getDisplay() const { return _display; }
    Animation* getAnimation() const { return _animation; }
    DragonBones* getDragonBones() const { return _dragonBones; }
    const std::vector<Bone*>& getBones() const { return _bones; }
    const std::vector<Slot*>& getSlots() const { return _slots; }
    Bone* getBone(const std::string& name) const;
    Slot* getSlot(const std::string& name) const;
    // The slot showing this armature, when it is a child armature.
    Slot* getParent() const { return _parent; }
    bool isDisposed() const { return _disposed; }

    // While building: bones in data order, slots in draw order (the armature owns them).
    void addBone(Bone* bone);
    void addSlot(Slot* slot);
    void setParent(Slot* slot) { _parent = slot; }

    // An event of the animation: built and queued only when the proxy has a listener for its type.
    void queueEvent(const char* type, const std::string& name, float time, AnimationState* state);

protected:
    void _onClear() override;

private:
    ArmatureData* _armatureData = nullptr;
    IArmatureProxy* _proxy = nullptr;
    void* _display = nullptr;
    DragonBones* _dragonBones = nullptr;
    Animation* _animation = nullptr;
    Slot* _parent = nullptr;
    std::vector<Bone*> _bones;
    std::vector<Slot*> _slots;
    std::vector<EventObject*> _events;
    bool _disposed = false;
};

} // namespace dragonBones
