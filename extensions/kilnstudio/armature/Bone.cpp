/*
 * Works out where one joint of an animated figure stands and shows its display there. An update
 * builds the pose from the key-frame values, the setup record and the node's own offsets, joins it
 * to the parent's pose and turns the result into a matrix, then refreshes the display and runs the
 * child bones. The transform dirty flag ties this together: it spreads from parent to child within
 * a pass and is lowered at the end. Initialisation must come first, because later calls use the
 * tween, records and display manager without checking for null.
 */
#include "extensions/kilnstudio/armature/Bone.h"

#include <algorithm>

#include "extensions/kilnstudio/armature/Armature.h"
#include "extensions/kilnstudio/armature/ColliderDetector.h"
#include "extensions/kilnstudio/armature/DisplayFactory.h"
#include "extensions/kilnstudio/armature/DisplayManager.h"
#include "extensions/kilnstudio/armature/TransformHelp.h"
#include "extensions/kilnstudio/armature/Tween.h"

namespace kilnstudio
{

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// From this data version key frames are relative to the setup pose.
constexpr float kVersionCombined = 0.3f;

// displayed x tint / 255, kept to a byte (the tint comes from key frames and may leave 0..255).
std::uint8_t channel(int displayed, std::int32_t tint)
{
    // The product is taken in 64 bits so that a large tint cannot overflow before the clamp.
    // Displayed 200 with tint 128 gives 25600 / 255 = 100; a tint of -10 gives 0, and 255 with
    // tint 300 stops at 255.
    return static_cast<std::uint8_t>(
        std::clamp<long long>(static_cast<long long>(displayed) * tint / 255, 0, 255));
}
} // namespace

Bone* Bone::create(std::string_view name)
{
    auto bone = kiln::RefPtr<Bone>::adopt(new Bone());
    (void)bone->init(name); // never fails
    bone->autorelease();
    return bone.release();
}

Bone::Bone() = default;

Bone::~Bone() = default;

bool Bone::init(std::string_view name)
{
    setName(name);
    // The tween writes into this record, so the record is made before the tween.
    _tweenData = makeRecord<FrameData>();
    _tween = kiln::RefPtr<Tween>(Tween::create(this));
    _displayManager = kiln::RefPtr<DisplayManager>(DisplayManager::create(this));
    _worldInfo = makeRecord<BaseData>();
    _boneData = makeRecord<BoneData>();
    return true;
}

void Bone::setBoneData(BoneData* boneData)
{
    if (boneData == nullptr)
        return;
    // Passing the record already held skips the reset but still applies its name, z order and
    // displays again, so edits to it take effect.
    if (boneData != _boneData.get())
        _boneData.reset(boneData);
    setName(_boneData->name);
    setLocalZOrderRaw(_boneData->zOrder);
    _displayManager->buildDisplays(_boneData.get());
}

void Bone::setArmature(Armature* armature)
{
    _armature = armature;
    if (armature != nullptr)
    {
        _tween->setAnimation(armature->getAnimation());
        // An armature without data leaves the version as it was; the version decides how update()
        // and updateZOrder() combine key frames with the setup record.
        if (const ArmatureData* data = armature->getArmatureData())
            _dataVersion = data->dataVersion;
        _armatureParentBone = armature->getParentBone();
    }
    else
    {
        _armatureParentBone = nullptr;
    }
}

void Bone::setChildArmature(Armature* armature)
{
    if (_childArmature.get() == armature)
        return;
    // The parent link is cut while the armature is still held, since the reset below may drop its
    // last reference.
    if (armature == nullptr && _childArmature)
        _childArmature->setParentBone(nullptr);
    _childArmature.reset(armature);
}

// ---- Child bones ----------------------------------------------------------------------------------------

void Bone::addChildBone(Bone* child)
{
    if (child == nullptr)
        return;
    if (std::find(_childBones.begin(), _childBones.end(), child) != _childBones.end())
        return;
    if (_childBones.empty())
        _childBones.reserve(4);
    _childBones.emplace_back(child);
    child->setParentBone(this);
}

void Bone::removeChildBone(Bone* child, bool recursive)
{
    const auto found = std::find(_childBones.begin(), _childBones.end(), child);
    if (found == _childBones.end())
        return;
    // The list may hold the last reference to the child, which is still used until the erase.
    const kiln::RefPtr<Bone> keep(child);
    if (recursive)
    {
        // Walks a copy, because each recursive call erases from the child's own list.
        const std::vector<kiln::RefPtr<Bone>> grandChildren = child->_childBones;
        for (const auto& grandChild : grandChildren)
            child->removeChildBone(grandChild.get(), recursive);
    }
    child->setParentBone(nullptr);
    child->getDisplayManager()->setCurrentDisplay(nullptr);
    _childBones.erase(std::find(_childBones.begin(), _childBones.end(), child));
}

void Bone::removeFromParentBone(bool recursive)
{
    if (_parentBone != nullptr)
        _parentBone->removeChildBone(this, recursive);
}

// ---- Displays -------------------------------------------------------------------------------------------

void Bone::changeDisplayByIndex(int index, bool force)
{
    _displayManager->changeDisplayByIndex(index, force);
}

kiln::Node* Bone::getDisplayRenderNode() const
{
    return _displayManager->getDisplayRenderNode();
}

int Bone::getDisplayRenderNodeType() const
{
    return _displayManager->getDisplayRenderNodeType();
}

ColliderDetector* Bone::getColliderDetector() const
{
    const DecorativeDisplay* display = _displayManager->getCurrentDisplay();
    return display != nullptr ? display->getColliderDetector() : nullptr;
}

// ---- State ----------------------------------------------------------------------------------------------

void Bone::setBlendFunc(const kiln::BlendFunc& blendFunc)
{
    if (_blendFunc == blendFunc)
        return;
    _blendFunc = blendFunc;
    _blendDirty = true;
}

void Bone::updateZOrder()
{
    // With tween z 2 and record z 5, version 0.3 gives 7 and an older version gives 2.
    int zOrder = _tweenData->zOrder;
    if (_dataVersion >= kVersionCombined)
        zOrder = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(zOrder) + _boneData->zOrder, INT32_MIN, INT32_MAX));
    setLocalZOrder(zOrder);
}

void Bone::setLocalZOrder(int localZOrder)
{
    if (_localZOrder != localZOrder)
        kiln::Node::setLocalZOrder(localZOrder);
}

void Bone::updateColor()
{
    kiln::Node* display = _displayManager->getDisplayRenderNode();
    if (display == nullptr)
        return;
    // The product goes to the display and the bone's own colour is only read, so repeated calls do
    // not darken the result further.
    const kiln::Color3B& colour = getDisplayedColor();
    display->setColor(kiln::Color3B(channel(colour.r, _tweenData->r), channel(colour.g, _tweenData->g),
                                    channel(colour.b, _tweenData->b)));
    display->setOpacity(channel(getDisplayedOpacity(), _tweenData->a));
}

void Bone::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    kiln::Node::updateDisplayedOpacity(parentOpacity);
}

void Bone::updateDisplayedColor(const kiln::Color3B& parentColor)
{
    kiln::Node::updateDisplayedColor(parentColor);
}

// ---- The frame ------------------------------------------------------------------------------------------

void Bone::update(float delta)
{
    // A parent lowers its flag only after updating its children, so a parent that moved in this
    // pass makes them recompute too.
    if (_parentBone != nullptr)
        _boneTransformDirty = _boneTransformDirty || _parentBone->isTransformDirty();
    if (_armatureParentBone != nullptr && !_boneTransformDirty)
        _boneTransformDirty = _armatureParentBone->isTransformDirty();

    if (_boneTransformDirty)
    {
        BaseData& world = *_worldInfo;
        // Starting again from the key-frame pose keeps the offsets below from piling up from frame
        // to frame.
        world.copy(_tweenData.get());
        if (_dataVersion >= kVersionCombined)
        {
            ArmatureTransform::addTransform(world, *_boneData);
            // Adding two scales counts the neutral 1 twice: a setup scale of 1.2 and a key-frame
            // scale of 1 sum to 2.2, and this brings back 1.2.
            world.scaleX -= 1.0f;
            world.scaleY -= 1.0f;
        }
        world.x += _position.x;
        world.y += _position.y;
        world.scaleX *= _scaleX;
        world.scaleY *= _scaleY;
        // Node angles are in degrees, the pose's skews in radians. A rotation of 90 adds about
        // 1.5708 to skewX and takes the same from skewY.
        world.skewX += (_skewX + _rotationZ_X) * kDegreesToRadians;
        world.skewY += (_skewY - _rotationZ_Y) * kDegreesToRadians;

        // The enclosing armature's bone stands in only for a bone that has no parent bone of its
        // own.
        const Bone* parent = _parentBone != nullptr ? _parentBone : _armatureParentBone;
        if (parent != nullptr)
        {
            const float* m = parent->_worldTransform.m;
            const BaseData& parentWorld = *parent->_worldInfo;
            // Both coordinates are saved first, because world.x is overwritten before y is
            // computed. With the parent at (100, 50) and m0 = 0, m1 = 1, m4 = -1, m5 = 0, a child
            // at (10, 0) lands on (100, 60).
            const float x = world.x;
            const float y = world.y;
            world.x = x * m[0] + y * m[4] + parentWorld.x;
            world.y = x * m[1] + y * m[5] + parentWorld.y;
            world.scaleX *= parentWorld.scaleX;
            world.scaleY *= parentWorld.scaleY;
            world.skewX += parentWorld.skewX;
            world.skewY += parentWorld.skewY;
        }
        ArmatureTransform::toMatrix(world, _worldTransform);
        // Inside a nested armature the matrix also takes in that armature's own node transform;
        // the pose record does not.
        if (_armatureParentBone != nullptr && _armature != nullptr)
            _worldTransform = _worldTransform * _armature->getNodeToParentTransform();
    }

    // The display must also be refreshed when the armature moved while the bone kept its pose.
    const bool displayDirty =
        _boneTransformDirty || (_armature != nullptr && _armature->isArmatureTransformDirty());
    DisplayBuilder::updateDisplay(this, delta, displayDirty);

    // A display refresh may run listeners of a nested armature that change the list: each child is kept
    // alive while it updates, and the list is walked by index.
    for (std::size_t i = 0; i < _childBones.size(); ++i)
    {
        const kiln::RefPtr<Bone> child = _childBones[i];
        child->update(delta);
    }
    // Lowered last, since the children read this flag during their own update.
    _boneTransformDirty = false;
}

kiln::Mat4 Bone::getNodeToWorldTransform() const
{
    if (_armature == nullptr)
        return _worldTransform;
    return _worldTransform * _armature->getNodeToWorldTransform();
}

} // namespace kilnstudio
