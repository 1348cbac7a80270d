#pragma once

#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/RenderTypes.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

class Armature;
class ColliderDetector;
class DisplayManager;
class Tween;

// One joint of an armature: its setup record, the pose its tween writes each frame (the tween data), its
// pose and matrix in armature space, its displays, its child bones and, when its display is another
// armature, that nested armature.
//
// Bones are node children of their armature (which holds and sorts them); the scene graph never visits
// them. A bone keeps its child bones in a list of its own (retained), for its update. It owns its tween,
// tween data, display manager and world pose; the armature and the parent bones are borrowed. Main
// thread only.
class Bone : public kiln::Node
{
public:
    // Autoreleased; never null.
    [[nodiscard]] static Bone* create(std::string_view name);
    [[nodiscard]] static Bone* create() { return create(""); }

    bool init() override { return init(""); }
    // Fresh tween data, tween, display manager, world pose and bone record.
    virtual bool init(std::string_view name);

    // Takes the record (retained): its name, its z order (stored without a reorder) and one display per
    // description.
    virtual void setBoneData(BoneData* boneData);
    virtual BoneData* getBoneData() const { return _boneData.get(); }
    // With an armature the tween plays for its animation and the bone reads its data version and parent
    // bone; with null only the enclosing bone is forgotten.
    virtual void setArmature(Armature* armature);
    virtual Armature* getArmature() const { return _armature; }
    // The nested armature shown (retained); clearing it clears that armature's parent bone first.
    virtual void setChildArmature(Armature* armature);
    virtual Armature* getChildArmature() const { return _childArmature.get(); }
    virtual DisplayManager* getDisplayManager() const { return _displayManager.get(); }
    Tween* getTween() const { return _tween.get(); }
    virtual FrameData* getTweenData() const { return _tweenData.get(); }
    virtual BaseData* getWorldInfo() const { return _worldInfo.get(); }

    // ---- Child bones --------------------------------------------------------------------------------
    // Appends the bone (retained) and becomes its parent bone; nothing when it is a child already.
    void addChildBone(Bone* child);
    // Detaches the child (and, with the flag, its own children from it first, recursively): its parent
    // bone is cleared and its display dropped. Nothing for a bone that is no child.
    void removeChildBone(Bone* child, bool recursive);
    void removeFromParentBone(bool recursive);
    void setParentBone(Bone* parent) { _parentBone = parent; }
    Bone* getParentBone() const { return _parentBone; }
    const std::vector<kiln::RefPtr<Bone>>& getChildBones() const { return _childBones; }

    // ---- Displays -----------------------------------------------------------------------------------
    void changeDisplayByIndex(int index, bool force);
    // The current display's node (borrowed) and its description's type; null and Unset without one.
    kiln::Node* getDisplayRenderNode() const;
    int getDisplayRenderNodeType() const;
    // The detector of the current display, or null.
    virtual ColliderDetector* getColliderDetector() const;

    // ---- State --------------------------------------------------------------------------------------
    virtual void setBlendFunc(const kiln::BlendFunc& blendFunc);
    virtual const kiln::BlendFunc& getBlendFunc() const { return _blendFunc; }
    virtual void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    virtual bool isBlendDirty() const { return _blendDirty; }
    virtual void setTransformDirty(bool dirty) { _boneTransformDirty = dirty; }
    virtual bool isTransformDirty() const { return _boneTransformDirty; }
    virtual void setIgnoreMissingTrack(bool ignore) { _ignoreMissingTrack = ignore; }
    virtual bool isIgnoreMissingTrack() const { return _ignoreMissingTrack; }
    virtual bool getIgnoreMissingTrack() const { return _ignoreMissingTrack; }
    Bone* getArmatureParentBone() const { return _armatureParentBone; }
    float getDataVersion() const { return _dataVersion; }

    // The tween data's z order (plus the record's from data version 0.3) as the local z order.
    void updateZOrder();
    // The current display's colour and opacity: the displayed ones times the tween data's colour.
    void updateColor() override;
    // Recomputes the world pose when dirty, refreshes the display, then updates the child bones.
    void update(float delta) override;
    // Only when the value changes (so a frame that keeps it asks the armature for no reorder).
    void setLocalZOrder(int localZOrder) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const kiln::Color3B& parentColor) override;

    // The matrix in armature space (a copy).
    virtual kiln::Mat4 getArmatureSpaceTransform() const { return _worldTransform; }
    // The armature-space matrix times the armature's node-to-world matrix.
    kiln::Mat4 getNodeToWorldTransform() const override;

protected:
    Bone();
    ~Bone() override;

private:
    kiln::RefPtr<BoneData> _boneData;
    Armature* _armature = nullptr;
    kiln::RefPtr<Armature> _childArmature;
    kiln::RefPtr<DisplayManager> _displayManager;
    bool _ignoreMissingTrack = false;
    kiln::BlendFunc _blendFunc{kiln::backend::BlendFactor::ONE,
                               kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    bool _blendDirty = false;
    // The tween writes into the tween data, so it is declared (and destroyed) after it.
    kiln::RefPtr<FrameData> _tweenData;
    kiln::RefPtr<Tween> _tween;
    Bone* _parentBone = nullptr;
    bool _boneTransformDirty = true;
    kiln::Mat4 _worldTransform;
    kiln::RefPtr<BaseData> _worldInfo;
    Bone* _armatureParentBone = nullptr;
    float _dataVersion = 0.0f;
    std::vector<kiln::RefPtr<Bone>> _childBones;
};

} // namespace kilnstudio
