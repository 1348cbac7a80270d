/*
 * Poses a live copy of skeleton data: local bone values are turned into world transforms, and
 * slots are pointed at attachments found through the skin. The constructor makes bones and slots
 * in data order, so an index from the data also finds its live counterpart. Resetting or editing a
 * pose changes local values only, and `updateWorldTransform` must run afterwards to bring the
 * world values up to date. Attachment lookups try the current skin first and then the data's
 * default skin.
 */
#include "platform/spine/Skeleton.h"

#include <cmath>

namespace spine
{

namespace
{
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

// ---- Bones ------------------------------------------------------------------------------------------------

void Bone::setToSetupPose()
{
    // Only the local pose is reset; the world matrix and position keep their old values until the
    // next update.
    x = _data.x;
    y = _data.y;
    rotation = _data.rotation;
    scaleX = _data.scaleX;
    scaleY = _data.scaleY;
    shearX = _data.shearX;
    shearY = _data.shearY;
}

void Bone::updateWorldTransform()
{
    // The two axes get their own angles, the y axis a quarter turn ahead. With no rotation or
    // shear and scales of 1, the angles are 0 and 90 degrees and the local matrix is the identity.
    const float angleX = (rotation + shearX) * kDegreesToRadians;
    const float angleY = (rotation + 90.0f + shearY) * kDegreesToRadians;
    const float la = std::cos(angleX) * scaleX;
    const float lb = std::cos(angleY) * scaleY;
    const float lc = std::sin(angleX) * scaleX;
    const float ld = std::sin(angleY) * scaleY;
    // The skeleton's own scale and position enter here only and reach the other bones through
    // their parents. A scaleX of -1 negates the first row and so mirrors the whole figure.
    if (_parent == nullptr)
    {
        const float sx = _skeleton.scaleX;
        const float sy = _skeleton.scaleY;
        _a = la * sx;
        _b = lb * sx;
        _c = lc * sy;
        _d = ld * sy;
        _worldX = x * sx + _skeleton.x;
        _worldY = y * sy + _skeleton.y;
        return;
    }
    // Reads the parent's world values, which must already be updated in this pass. Under a parent
    // at (10, 0) turned by 90 degrees, a child at local (5, 0) lands at (10, 5).
    const Bone& p = *_parent;
    _worldX = p._a * x + p._b * y + p._worldX;
    _worldY = p._c * x + p._d * y + p._worldY;
    _a = p._a * la + p._b * lc;
    _b = p._a * lb + p._b * ld;
    _c = p._c * la + p._d * lc;
    _d = p._c * lb + p._d * ld;
}

// ---- Slots ------------------------------------------------------------------------------------------------

Slot::Slot(SlotData& data, Bone& bone) : _data(data), _bone(bone)
{
    // Looks the setup attachment up through the bone's skeleton. While that skeleton is being
    // constructed it has no skin yet, so only the default skin can answer.
    setToSetupPose();
}

void Slot::setToSetupPose()
{
    _color = _data.getColor();
    _darkColor = _data.getDarkColor();
    const String& name = _data.getAttachmentName();
    _attachment = name.isEmpty()
                      ? nullptr
                      : getSkeleton().getAttachment(static_cast<std::size_t>(_data.getIndex()), name);
}

// ---- The skeleton -----------------------------------------------------------------------------------------

Skeleton::Skeleton(SkeletonData* data) : _data(data)
{
    _bones.reserve(data->getBones().size());
    for (const auto& boneData : data->getBones())
    {
        // The parent is picked from the bones made so far, so the data must list parents before
        // their children.
        Bone* parent = boneData->getParent() != nullptr
                           ? _bones[static_cast<std::size_t>(boneData->getParent()->getIndex())].get()
                           : nullptr;
        _bones.push_back(makeOwned<Bone>(__FILE__, __LINE__, *boneData, *this, parent));
    }
    _slots.reserve(data->getSlots().size());
    _drawOrder.ensureCapacity(data->getSlots().size());
    for (const auto& slotData : data->getSlots())
    {
        Bone& bone = *_bones[static_cast<std::size_t>(slotData->getBoneData().getIndex())];
        _slots.push_back(makeOwned<Slot>(__FILE__, __LINE__, *slotData, bone));
        _drawOrder.add(_slots.back().get());
    }
}

Skeleton::~Skeleton() = default;

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (const auto& bone : _bones)
        bone->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose()
{
    // Rebuilt from the slot list, which undoes any reordering of the draw order.
    _drawOrder.clear();
    for (const auto& slot : _slots)
    {
        _drawOrder.add(slot.get());
        slot->setToSetupPose();
    }
}

void Skeleton::updateWorldTransform()
{
    for (const auto& bone : _bones)
        bone->updateWorldTransform();
}

void Skeleton::setSkin(Skin* skin)
{
    // Setting the same skin again changes nothing, even if slots have since been given other
    // attachments.
    if (skin == _skin)
        return;
    // Removing the skin leaves the slots showing what they showed. With a new skin, a slot changes
    // only if that skin has its setup attachment's name, whatever it shows at the moment.
    if (skin != nullptr)
    {
        for (const auto& slot : _slots)
        {
            const String& name = slot->getData().getAttachmentName();
            if (name.isEmpty())
                continue;
            if (Attachment* attachment =
                    skin->getAttachment(static_cast<std::size_t>(slot->getData().getIndex()), name))
                slot->setAttachment(attachment);
        }
    }
    _skin = skin;
}

void Skeleton::setSkin(const String& skinName)
{
    // A null from `findSkin` also clears the skin.
    setSkin(skinName.isEmpty() ? nullptr : _data->findSkin(skinName));
}

Attachment* Skeleton::getAttachment(std::size_t slotIndex, const String& attachmentName) const
{
    if (attachmentName.isEmpty())
        return nullptr;
    if (_skin != nullptr)
    {
        if (Attachment* attachment = _skin->getAttachment(slotIndex, attachmentName))
            return attachment;
    }
    return _data->getDefaultSkin() != nullptr
               ? _data->getDefaultSkin()->getAttachment(slotIndex, attachmentName)
               : nullptr;
}

bool Skeleton::setAttachment(const String& slotName, const String& attachmentName)
{
    Slot* slot = findSlot(slotName);
    if (slot == nullptr)
        return false;
    // Tested before the lookup, which returns null for an empty name and would turn clearing into
    // a failure.
    if (attachmentName.isEmpty())
    {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* attachment =
        getAttachment(static_cast<std::size_t>(slot->getData().getIndex()), attachmentName);
    // On failure the slot keeps its current attachment.
    if (attachment == nullptr)
        return false;
    slot->setAttachment(attachment);
    return true;
}

Bone* Skeleton::findBone(const String& name) const
{
    // A linear search that compares names from the first bone on, so its cost grows with the
    // skeleton.
    for (const auto& bone : _bones)
    {
        if (bone->getData().getName() == name)
            return bone.get();
    }
    return nullptr;
}

Slot* Skeleton::findSlot(const String& name) const
{
    for (const auto& slot : _slots)
    {
        if (slot->getData().getName() == name)
            return slot.get();
    }
    return nullptr;
}

} // namespace spine
