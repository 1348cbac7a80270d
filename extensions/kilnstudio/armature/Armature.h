#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "extensions/kilnstudio/armature/ArmatureAnimation.h"
#include "extensions/kilnstudio/armature/Bone.h"
#include "extensions/kilnstudio/armature/Datas.h"

namespace kilnstudio
{

// The scene-graph node of one studio armature: a skeleton of named bones built from the armature record
// the data manager holds under the armature's name, animated by one ArmatureAnimation over the animation
// record of the same name. The armature draws every bone's current display itself, in z order, under one
// model-view matrix; bones are node children only so that the armature holds and sorts them. A nested
// armature (a bone's display) is never in the scene graph: its bone updates it and this armature draws it.
//
// The node's anchor sits at the armature's origin while its content size covers the bones: the bounds
// offset moves the anchor in points by the bones' bounding box. The armature owns its animation and its
// bones; the armature record belongs to the data manager, the parent bone to the enclosing armature.
// Main thread only.
class Armature : public kiln::Node, public kiln::BlendProtocol
{
public:
    // Autoreleased; null (logged) when the data manager lacks the armature's record, or its animation
    // record or a movement while the armature has bones. An empty name gives an empty armature
    // registered as "new_armature".
    [[nodiscard]] static Armature* create(std::string_view name);
    [[nodiscard]] static Armature* create(std::string_view name, Bone* parentBone);
    [[nodiscard]] static Armature* create() { return create(""); }

    bool init() override { return init(""); }
    // Rebuilds everything: children, animation and bones.
    virtual bool init(std::string_view name);
    virtual bool init(std::string_view name, Bone* parentBone);

    // The bone of that name, made with its missing ancestors from the armature record; null when the
    // record has no such bone.
    Bone* createBone(std::string_view boneName);
    // Under the named parent bone, or a top bone when there is none; a bone stored under the same name
    // before leaves the armature.
    virtual void addBone(Bone* bone, std::string_view parentName);
    virtual Bone* getBone(std::string_view name) const { return _boneDic.find(name); }
    // Moves the bone under another parent (an empty name detaches it; an unknown one makes it a top bone).
    virtual void reparentBone(Bone* bone, std::string_view parentName);
    void reparentBone(std::string_view boneName, std::string_view parentName);
    virtual void removeBone(Bone* bone, bool recursive);
    const RetainingMap<Bone>& getBoneDic() const { return _boneDic; }
    const std::vector<kiln::RefPtr<Bone>>& getTopBones() const { return _topBoneList; }

    void setBlendFunc(const kiln::BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const kiln::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    virtual void updateBoundsOffset();
    virtual const kiln::Vec2& getBoundsOffset() const { return _boundsOffset; }
    virtual void setAnimation(ArmatureAnimation* animation) { _animation.reset(animation); }
    virtual ArmatureAnimation* getAnimation() const { return _animation.get(); }
    virtual bool isArmatureTransformDirty() const { return _armatureTransformDirty; }
    // Logs one line per collider body (nothing is drawn).
    virtual void drawContour();
    virtual void setArmatureData(ArmatureData* data) { _armatureData = data; }
    virtual ArmatureData* getArmatureData() const { return _armatureData; }
    // Every bone reads the parent bone, animation and data version again.
    virtual void setParentBone(Bone* parentBone);
    virtual Bone* getParentBone() const { return _parentBone; }
    virtual void setVersion(float version) { _version = version; }
    virtual float getVersion() const { return _version; }
    virtual void setAuxNode(void* auxNode) { _auxNode = auxNode; }
    virtual void* getAuxNode() const { return _auxNode; }

    // ---- Node -------------------------------------------------------------------------------------------
    void setAnchorPoint(const kiln::Vec2& point) override;
    const kiln::Vec2& getAnchorPointInPoints() const override { return _realAnchorPointInPoints; }
    void onEnter() override;
    void onExit() override;
    // Advances the animation, then the bones from the top ones down.
    void update(float delta) override;
    void visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
               std::uint32_t parentFlags) override;
    using kiln::Node::visit;
    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;
    using kiln::Node::draw;
    // The union of the bones' display boxes, in the parent's coordinates.
    kiln::Rect getBoundingBox() const override;
    const kiln::Mat4& getNodeToParentTransform() const override;
    using kiln::Node::getNodeToParentTransform;

protected:
    Armature() = default;
    ~Armature() override = default;

private:
    // createBone with the names being made, so that a cycle of parents ends at a top bone.
    Bone* createBone(std::string_view boneName, std::vector<std::string>& making);

    ArmatureData* _armatureData = nullptr;
    void* _auxNode = nullptr;
    Bone* _parentBone = nullptr;
    float _version = 0.0f;
    mutable bool _armatureTransformDirty = true;
    RetainingMap<Bone> _boneDic;
    std::vector<kiln::RefPtr<Bone>> _topBoneList;
    kiln::BlendFunc _blendFunc{kiln::backend::BlendFactor::ONE,
                               kiln::backend::BlendFactor::ONE_MINUS_SRC_ALPHA};
    kiln::Vec2 _boundsOffset;
    kiln::Vec2 _realAnchorPointInPoints;
    kiln::RefPtr<ArmatureAnimation> _animation;
};

} // namespace kilnstudio
