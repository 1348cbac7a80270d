/*
 * Builds a tree of bones from the records ArmatureDataManager holds under a name, then animates,
 * measures and draws it. init makes the bones parents first, puts each on the first frame of the
 * first movement and measures that pose for the content size and anchor. Bones are found by name
 * in _boneDic, while _topBoneList holds those without a parent bone. In a frame, update advances
 * the animation before the top bones, and visit prepares the matrix and child order for draw. Both
 * draw and getBoundingBox reach the bones through the node's children, so a bone has to be kept
 * consistent in all these places.
 */
#include "extensions/kilnstudio/armature/Armature.h"

#include <algorithm>
#include <cfloat>

#include "engine/2d/Camera.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/math/AffineTransform.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/ColliderDetector.h"
#include "extensions/kilnstudio/armature/DisplayManager.h"
#include "extensions/kilnstudio/armature/Skin.h"

namespace kilnstudio
{

namespace
{
constexpr kiln::Logger logger{"ARMATURE"};
using kiln::backend::BlendFactor;

// Fits colours already multiplied by their alpha. draw also takes this value as the sign that a
// bone or armature has no blend of its own.
constexpr kiln::BlendFunc kDefaultBlend{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
constexpr kiln::BlendFunc kStraightBlend{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};

// Position and size both have to be zero, so an empty box away from the origin still counts in the
// union.
bool isZero(const kiln::Rect& rect)
{
    return rect.equals(kiln::Rect(0, 0, 0, 0));
}
} // namespace

// ---- Creation -------------------------------------------------------------------------------------------

Armature* Armature::create(std::string_view name)
{
    // The RefPtr holds the only reference, so a refused init destroys the armature on return.
    // After success the autorelease pool owns it, and a caller who wants to keep it has to retain
    // it.
    auto armature = kiln::RefPtr<Armature>::adopt(new Armature());
    if (!armature->init(name))
        return nullptr;
    armature->autorelease();
    return armature.release();
}

Armature* Armature::create(std::string_view name, Bone* parentBone)
{
    auto armature = kiln::RefPtr<Armature>::adopt(new Armature());
    if (!armature->init(name, parentBone))
        return nullptr;
    armature->autorelease();
    return armature.release();
}

bool Armature::init(std::string_view name, Bone* parentBone)
{
    // Stored before the bones are made, so it is already in place when addBone hands them this
    // armature.
    _parentBone = parentBone;
    return init(name);
}

bool Armature::init(std::string_view name)
{
    removeAllChildren();
    _animation = ArmatureAnimation::create(this);
    _boneDic.clear();
    _topBoneList.clear();
    _blendFunc = kDefaultBlend;
    setName(name);

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (name.empty())
    {
        // An unnamed armature gets empty records registered under this fixed name. It has no
        // bones, so the first pose and the measuring are left out.
        setName("new_armature");
        auto armatureData = makeRecord<ArmatureData>();
        (void)armatureData->init();
        auto animationData = makeRecord<AnimationData>();
        armatureData->name = getName();
        animationData->name = getName();
        manager->addArmatureData(getName(), armatureData.get(), "");
        manager->addAnimationData(getName(), animationData.get(), "");
        _armatureData = armatureData.get();
        _animation->setAnimationData(animationData.get());
    }
    else
    {
        AnimationData* animationData = manager->getAnimationData(name);
        ArmatureData* armatureData = manager->getArmatureData(name);
        KILN_CHECK_RETURN(armatureData != nullptr, false, logger,
                          "armature \"{}\" refused: no armature record", name);
        // A record without bones may come without an animation. With bones both checks are needed,
        // because the loop below dereferences animationData and takes the front of movementNames.
        if (!armatureData->bones.empty())
        {
            KILN_CHECK_RETURN(animationData != nullptr, false, logger,
                              "armature \"{}\" refused: no animation record", name);
            KILN_CHECK_RETURN(!animationData->movementNames.empty() &&
                                  animationData->getMovement(animationData->movementNames.front()) != nullptr,
                              false, logger, "armature \"{}\" refused: its animation has no movement", name);
        }
        _animation->setAnimationData(animationData);
        _armatureData = armatureData;

        // The bones of the record may change while they are made (a nested armature of the same name).
        const kiln::RefPtr<ArmatureData> keep(armatureData);
        // May hold null, for a record without bones.
        const kiln::RefPtr<AnimationData> keepAnimation(animationData);
        for (const auto& [boneName, boneData] : armatureData->bones)
        {
            // The bone may exist already, made as the parent of an earlier one; createBone then
            // returns it and it still gets its first frame here.
            Bone* bone = createBone(boneName);
            if (bone == nullptr)
                continue;
            const MovementData* movement = animationData->getMovement(animationData->movementNames.front());
            const MovementBoneData* track =
                movement != nullptr ? movement->getMovementBoneData(boneName) : nullptr;
            // A bone without a track in the first movement keeps the display index -1 that
            // createBone gave it.
            if (track != nullptr && !track->frames.empty())
            {
                const FrameData* frame = track->frames.front().get();
                bone->getTweenData()->copy(frame);
                bone->changeDisplayByIndex(frame->displayIndex, false);
            }
        }
        // Poses the bones without advancing time, and has to come before the measuring, which
        // reads their boxes. The regular update does not measure again, so the content size stays
        // that of this first pose.
        update(0.0f);
        updateBoundsOffset();
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// ---- Bones ----------------------------------------------------------------------------------------------

Bone* Armature::createBone(std::string_view boneName)
{
    // Holds the names on the current path of parents, which is what stops a circle in the record.
    std::vector<std::string> making;
    return createBone(boneName, making);
}

Bone* Armature::createBone(std::string_view boneName, std::vector<std::string>& making)
{
    if (Bone* existing = getBone(boneName))
        return existing;
    BoneData* boneData = _armatureData != nullptr ? _armatureData->getBoneData(boneName) : nullptr;
    if (boneData == nullptr)
        return nullptr;
    const kiln::RefPtr<BoneData> keep(boneData);
    making.emplace_back(boneName);
    // A copy, because it may be cleared below while the record keeps its own text.
    std::string parentName = boneData->parentName;
    // A parent the record lacks, or one that is this bone's own descendant, makes this a top bone.
    if (!parentName.empty() && std::find(making.begin(), making.end(), parentName) == making.end())
    {
        // The parent is made first so that addBone can find it by name. If A names B and B names
        // A, making A starts B, B finds A on the path and becomes a top bone, and A is then added
        // below B.
        if (createBone(parentName, making) == nullptr)
            parentName.clear();
    }
    else
    {
        parentName.clear();
    }
    // Taken off once the parent is settled, so the list never holds more than the bones still
    // waiting for one.
    making.pop_back();

    Bone* bone = Bone::create(boneName);
    addBone(bone, parentName);
    bone->setBoneData(boneData);
    bone->getDisplayManager()->changeDisplayByIndex(-1, false);
    return bone;
}

void Armature::addBone(Bone* bone, std::string_view parentName)
{
    if (bone == nullptr)
        return;
    const kiln::RefPtr<Bone> keep(bone);
    // Another bone of the same name is removed first, together with the bones below it. Adding the
    // same bone again does not remove it.
    if (Bone* replaced = getBone(bone->getName()); replaced != nullptr && replaced != bone)
        removeBone(replaced, true);

    // An unknown parent name makes the bone a top bone. The search keeps a repeated call from
    // listing it twice, which would update it twice in a frame.
    if (Bone* parent = parentName.empty() ? nullptr : getBone(parentName))
        parent->addChildBone(bone);
    else if (std::find(_topBoneList.begin(), _topBoneList.end(), bone) == _topBoneList.end())
        _topBoneList.emplace_back(bone);
    bone->setArmature(this);
    _boneDic.insert(bone->getName(), bone);
    // getParent is the node parent, not the parent bone. A bone that already has one is not added
    // again.
    if (bone->getParent() == nullptr)
        addChild(bone, bone->getLocalZOrder(), bone->getName());
}

void Armature::reparentBone(std::string_view boneName, std::string_view parentName)
{
    reparentBone(getBone(boneName), parentName);
}

void Armature::reparentBone(Bone* bone, std::string_view parentName)
{
    if (bone == nullptr)
        return;
    const kiln::RefPtr<Bone> keep(bone);
    // Not recursive: the bones below move along with this one.
    if (Bone* parent = bone->getParentBone())
        parent->removeChildBone(bone, false);
    if (parentName.empty())
        return;
    const auto listed = std::find(_topBoneList.begin(), _topBoneList.end(), bone);
    // A name that is unknown or the bone's own leaves it a top bone.
    if (Bone* parent = getBone(parentName); parent != nullptr && parent != bone)
    {
        parent->addChildBone(bone);
        // Left in the list, the bone would still be updated as a top bone besides having a parent.
        if (listed != _topBoneList.end())
            _topBoneList.erase(listed);
    }
    else if (listed == _topBoneList.end())
    {
        _topBoneList.emplace_back(bone);
    }
}

void Armature::removeBone(Bone* bone, bool recursive)
{
    if (bone == nullptr)
        return;
    // The lists and the node may hold the last references, and the bone is still used after
    // leaving each of them.
    const kiln::RefPtr<Bone> keep(bone);
    bone->setArmature(nullptr);
    bone->removeFromParentBone(recursive);
    if (const auto listed = std::find(_topBoneList.begin(), _topBoneList.end(), bone);
        listed != _topBoneList.end())
        _topBoneList.erase(listed);
    // The name may by now belong to another bone, whose entry has to stay.
    if (_boneDic.find(bone->getName()) == bone)
        _boneDic.erase(bone->getName());
    removeChild(bone, true);
}

void Armature::setParentBone(Bone* parentBone)
{
    _parentBone = parentBone;
    // The armature is the same as before; the call is repeated so that existing bones meet the new
    // parent bone as new ones do in addBone.
    for (const auto& [name, bone] : _boneDic)
        bone->setArmature(this);
}

// ---- Bounds and anchor ----------------------------------------------------------------------------------

void Armature::setAnchorPoint(const kiln::Vec2& point)
{
    if (point.equals(_anchorPoint))
        return;
    _anchorPoint = point;
    // The first value is measured from the armature's own origin, the second from the corner of
    // its box. With a box from (-20, -10) of size 100 by 50 the offset is (20, 10), and the anchor
    // (0.2, 0.2) gives (0, 0) here and (20, 10) below.
    _anchorPointInPoints = kiln::Vec2(_contentSize.width * point.x - _boundsOffset.x,
                                      _contentSize.height * point.y - _boundsOffset.y);
    _realAnchorPointInPoints = kiln::Vec2(_contentSize.width * point.x, _contentSize.height * point.y);
    markTransformDirty();
}

kiln::Rect Armature::getBoundingBox() const
{
    kiln::Rect box(0, 0, 0, 0);
    // Without this flag the zero start box would pull the union to the origin. Boxes (10, 10, 20,
    // 20) and (40, 0, 10, 50) give (10, 0, 40, 50).
    bool first = true;
    for (const kiln::Node* child : _children)
    {
        // Other nodes added as children do not count towards the box.
        const auto* bone = dynamic_cast<const Bone*>(child);
        if (bone == nullptr)
            continue;
        const kiln::Rect r = bone->getDisplayManager()->getBoundingBox();
        if (isZero(r))
            continue;
        if (first)
        {
            box = r;
            first = false;
            continue;
        }
        const float minX = std::min(box.getMinX(), r.getMinX());
        const float minY = std::min(box.getMinY(), r.getMinY());
        const float maxX = std::max(box.getMaxX(), r.getMaxX());
        const float maxY = std::max(box.getMaxY(), r.getMaxY());
        box = kiln::Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // The union is in the armature's own space; the result is in its parent's.
    return kiln::RectApplyTransform(box, getNodeToParentTransform());
}

void Armature::updateBoundsOffset()
{
    const kiln::Rect r = getBoundingBox();
    setContentSize(r.size);
    // Set before setAnchorPoint, which subtracts it. The anchor chosen below then falls on the
    // armature's own origin, not on the middle of the box.
    _boundsOffset = kiln::Vec2(-r.origin.x, -r.origin.y);
    // Keeps a flat or empty box from dividing by zero; the anchor then stays as it was.
    if (r.size.width != 0.0f && r.size.height != 0.0f)
        setAnchorPoint(kiln::Vec2(_boundsOffset.x / r.size.width, _boundsOffset.y / r.size.height));
}

const kiln::Mat4& Armature::getNodeToParentTransform() const
{
    // Noted before the base call, which brings the transform up to date. The mark stays until the
    // end of the next update.
    if (_transformDirty)
        _armatureTransformDirty = true;
    return kiln::Node::getNodeToParentTransform();
}

// ---- The frame ------------------------------------------------------------------------------------------

void Armature::onEnter()
{
    kiln::Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit()
{
    kiln::Node::onExit();
    unscheduleUpdate();
}

void Armature::update(float delta)
{
    // Keeps the animation alive through its own update, even if a listener replaces it.
    const kiln::RefPtr<ArmatureAnimation> animation = _animation;
    // Runs before the bones, so they work with this frame's values.
    animation->update(delta);
    // Listeners may change the list: each bone is kept alive while it updates, and the list walked by index.
    for (std::size_t i = 0; i < _topBoneList.size(); ++i)
    {
        const kiln::RefPtr<Bone> bone = _topBoneList[i];
        bone->update(delta);
    }
    // Cleared last, so the bones can still see the mark while they update.
    _armatureTransformDirty = false;
}

void Armature::visit(kiln::Renderer* renderer, const kiln::Mat4& parentTransform, std::uint32_t parentFlags)
{
    if (!_visible)
        return;
    // Also refreshes _modelViewTransform, which is loaded and handed to draw below.
    const std::uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisitableByVisitingCamera())
        return;
    kiln::Director* director = kiln::Director::getInstance();
    director->pushMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // draw walks the children in list order, so sorting here is what makes the bones' z-orders
    // count.
    sortAllChildren();
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(kiln::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Armature::draw(kiln::Renderer* renderer, const kiln::Mat4& transform, std::uint32_t flags)
{
    // Children are kept while a particle display or a caller's node draws.
    for (kiln::Node* child : _children)
    {
        auto* bone = dynamic_cast<Bone*>(child);
        if (bone == nullptr)
        {
            child->visit(renderer, transform, flags);
            continue;
        }
        kiln::Node* node = bone->getDisplayRenderNode();
        if (node == nullptr)
            continue;
        switch (bone->getDisplayRenderNodeType())
        {
        case DisplayType::Sprite:
            if (auto* skin = dynamic_cast<Skin*>(node))
            {
                // Brings the skin to the bone's current pose; drawn before this, it would show the
                // previous one.
                skin->updateTransform();
                const kiln::BlendFunc& boneBlend = bone->getBlendFunc();
                // The bone's blend goes before the armature's, and only without either does the
                // texture decide, by whether its alpha is premultiplied. It is set on each draw,
                // so a change to the bone, armature or texture shows in the next frame.
                if (boneBlend != kDefaultBlend)
                    skin->setBlendFunc(boneBlend);
                else if (_blendFunc != kDefaultBlend)
                    skin->setBlendFunc(_blendFunc);
                else if (skin->getTexture() != nullptr && skin->getTexture()->hasPremultipliedAlpha())
                    skin->setBlendFunc(kDefaultBlend);
                else
                    skin->setBlendFunc(kStraightBlend);
                skin->draw(renderer, transform, flags);
            }
            break;
        case DisplayType::Armature:
            // Calls draw and not visit, so the nested armature gets this one's transform, and its
            // own visibility and child sorting are not consulted.
            if (auto* nested = dynamic_cast<Armature*>(node))
                nested->draw(renderer, transform, flags);
            break;
        default:
            node->visit(renderer, transform, flags);
            break;
        }
    }
}

void Armature::drawContour()
{
    for (const auto& [name, bone] : _boneDic)
    {
        const ColliderDetector* detector = bone->getColliderDetector();
        if (detector == nullptr)
            continue;
        for (const auto& body : detector->getBodies())
        {
            (void)body->getWorldVertices();
            kiln::log(kiln::LogLevel::warning, "TODO in {} {} {}", "extensions/kilnstudio/KLArmature",
                      "drawContour", 590);
        }
    }
}

} // namespace kilnstudio
