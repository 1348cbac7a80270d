#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/backend/Types.h"

namespace kilnstudio::timeline
{

class SkeletonNode;

// One bone of a skeleton made in the scene editor. Its children are further bones or skins (any other
// node, as a rule a sprite, shown and hidden by the animation); the bone keeps each kind in a list of
// its own (retained), hands its blend function and cascaded colour and opacity to its skins and can draw
// a marker: a diamond from the anchor point along the bone's x axis, markerLength long and markerWidth
// wide at a tenth of its length.
//
// Below a skeleton the bone draws neither skins nor marker itself: the skeleton draws the skins in bone
// order and batches the markers. The root skeleton is not retained; it is cleared when the bone leaves
// the skeleton's tree and when the skeleton goes, so a bone that outlives its skeleton holds none.
// Children added and removed through addChild, removeChild and the removal of all children keep both
// lists and the skeleton's registry in step. Main thread only.
class BoneNode : public kiln::Node, public kiln::BlendProtocol
{
public:
    // A marker vertex in the layout of the built-in position-and-colour program.
    struct MarkerVertex
    {
        kiln::Vec3 position;
        kiln::Color4F color;
    };
    static_assert(sizeof(MarkerVertex) == 28, "position (3 floats) and colour (4 floats)");

    // Autoreleased; null when init fails.
    [[nodiscard]] static BoneNode* create();

    // ---- Node ---------------------------------------------------------------------------------------------

    // Each also marks the root skeleton's draw order (and, for visibility, its bones) as dirty.
    void setLocalZOrder(int localZOrder) override;
    void setVisible(bool visible) override;
    void setAnchorPoint(const kiln::Vec2& anchorPoint) override;
    void setContentSize(const kiln::Size& contentSize) override;

    // A bone child joins the child bones (and the skeleton), any other the skins; refused children join
    // nothing.
    void addChild(kiln::Node* child) override;
    void addChild(kiln::Node* child, int localZOrder) override;
    void addChild(kiln::Node* child, int localZOrder, int tag) override;
    void addChild(kiln::Node* child, int localZOrder, std::string_view name) override;
    // Only a child of this bone is taken out of its list (and the skeleton) and removed.
    void removeChild(kiln::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    using kiln::Node::removeAllChildren;
    void sortAllChildren() override;
    // Moves the bone's registry entry to the new name when that name is free.
    void setName(std::string_view name) override;

    void draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags) override;
    void visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform,
               std::uint32_t parentFlags) override;
    using kiln::Node::draw;
    using kiln::Node::visit;
    // The shown skins' bounds in the parent's space.
    kiln::Rect getBoundingBox() const override;

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(const kiln::Color3B& parentColor) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;
    void updateColor() override;
    bool init() override;

    // ---- Bones and skins ----------------------------------------------------------------------------------

    kiln::Vector<BoneNode*>& getChildBones() { return _childBones; }
    const kiln::Vector<BoneNode*>& getChildBones() const { return _childBones; }
    // Borrowed; null while the bone is under no skeleton.
    SkeletonNode* getSkeleton() const { return _rootSkeleton; }

    virtual void addSkin(kiln::Node* skin, bool display);
    // Hides every earlier skin first when hideOthers; the skin joins as a child, then shows or hides.
    virtual void addSkin(kiln::Node* skin, bool display, bool hideOthers);
    // Shows the skin; the others are hidden when hideOthers, else left as they are.
    virtual void showSkin(kiln::Node* skin, bool hideOthers);
    // The same for every skin of the name.
    virtual void showSkin(std::string_view name, bool hideOthers);
    // The visible skins, in skin order.
    virtual kiln::Vector<kiln::Node*> getShownSkins() const;
    kiln::Vector<kiln::Node*>& getSkins() { return _skins; }
    const kiln::Vector<kiln::Node*>& getSkins() const { return _skins; }

    // Passed on to every skin that blends.
    void setBlendFunc(const kiln::BlendFunc& blendFunc) override;
    const kiln::BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // ---- Marker -------------------------------------------------------------------------------------------

    virtual void setMarkerShown(bool shown) { _markerShown = shown; }
    virtual bool isMarkerShown() const { return _markerShown; }
    virtual void setMarkerLength(float length);
    virtual float getMarkerLength() const { return _markerLength; }
    virtual void setMarkerWidth(float width);
    virtual float getMarkerWidth() const { return _markerWidth; }
    virtual void setMarkerColor(const kiln::Color4F& color);
    virtual const kiln::Color4F& getMarkerColor() const { return _markerColor; }
    // The four marker vertices as last drawn: positions in view space, colours from updateColor.
    const std::array<MarkerVertex, 4>& getMarkerVertices() const { return _markerVertexData; }
    kiln::CustomCommand& getMarkerCommand() { return _markerCommand; }

    // The bounds of the visible skins in the bone's own space (with the marker's rectangle when both this
    // bone and its skeleton show their markers); the zero rectangle when no skin counts.
    virtual kiln::Rect getShownSkinsBounds() const;

protected:
    BoneNode();
    ~BoneNode() override;

    // A bone child (a skeleton included) goes to the child bones, any other node to the skins.
    virtual void registerChild(kiln::Node* child);
    virtual void unregisterChild(kiln::Node* child);
    virtual void addChildBone(BoneNode* bone);
    virtual void removeChildBone(BoneNode* bone);
    virtual void addSkinToList(kiln::Node* skin);
    virtual void removeSkinFromList(kiln::Node* skin);
    virtual void updateMarkerVertices();
    // Writes the bone's marker into its skeleton's batch (skeleton use).
    virtual void batchBoneMarker(BoneNode* bone);
    // Visits the bone's skins with the bone's transform (skeleton use).
    virtual void visitBoneSkins(kiln::Renderer* renderer, BoneNode* bone);

    bool isSkeleton() const;
    // The bones below the bone, each retained while the list lives: a stack walk from the child bones in
    // list order, so the last child bone and its bones come first. Skeletons below are their own roots:
    // they and their bones are left out, and with visibleOnly so are invisible bones and their bones.
    static std::vector<kiln::RefPtr<BoneNode>> subtreeBones(const BoneNode* bone, bool visibleOnly = false);
    // Queues the marker command: the corners in view space, the projection as the matrix.
    void queueMarker(kiln::Renderer* renderer, const kiln::Vec2* corners, MarkerVertex* vertices,
                     std::size_t count);
    // The new program state over the position-and-colour program, on the node and the marker command.
    void prepareMarkerProgram();
    // The smallest rectangle holding both.
    static kiln::Rect unionOf(const kiln::Rect& a, const kiln::Rect& b);
    // Both dirty flags of the root skeleton, when there is one.
    void markSkeletonDirty();

    kiln::CustomCommand _markerCommand;
    kiln::backend::UniformLocation _mvpLocation;
    kiln::BlendFunc _blendFunc = kiln::BLEND_STRAIGHT;
    bool _markerShown = false;
    kiln::Color4F _markerColor = kiln::Color4F::WHITE;
    float _markerLength = 50.0f;
    float _markerWidth = 20.0f;
    kiln::Vector<BoneNode*> _childBones;
    kiln::Vector<kiln::Node*> _skins;
    SkeletonNode* _rootSkeleton = nullptr;
    std::array<kiln::Vec2, 4> _markerCorners;
    std::array<MarkerVertex, 4> _markerVertexData{};

    friend class SkeletonNode;
};

} // namespace kilnstudio::timeline
