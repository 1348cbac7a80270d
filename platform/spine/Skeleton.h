#pragma once

// One posed instance of skeleton data: bones with their local and world transforms, slots with their
// colours and current attachments, the draw order and the skin.

#include <vector>

#include "platform/spine/SkeletonData.h"

namespace spine
{

class Skeleton;

class Bone : public SpineObject
{
public:
    Bone(BoneData& data, Skeleton& skeleton, Bone* parent) : _data(data), _skeleton(skeleton), _parent(parent)
    {
        setToSetupPose();
    }

    void setToSetupPose();
    // The world transform from the local pose and the parent's world transform (the parent first).
    void updateWorldTransform();

    BoneData& getData() const { return _data; }
    Skeleton& getSkeleton() const { return _skeleton; }
    Bone* getParent() const { return _parent; }
    bool isActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    float getA() const { return _a; }
    float getB() const { return _b; }
    float getC() const { return _c; }
    float getD() const { return _d; }
    float getWorldX() const { return _worldX; }
    float getWorldY() const { return _worldY; }

    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;

private:
    BoneData& _data;
    Skeleton& _skeleton;
    Bone* _parent;
    bool _active = true;
    float _a = 1.0f;
    float _b = 0.0f;
    float _c = 0.0f;
    float _d = 1.0f;
    float _worldX = 0.0f;
    float _worldY = 0.0f;
};

class Slot : public SpineObject
{
public:
    Slot(SlotData& data, Bone& bone);

    void setToSetupPose();

    SlotData& getData() const { return _data; }
    Bone& getBone() const { return _bone; }
    Skeleton& getSkeleton() const { return _bone.getSkeleton(); }
    Color& getColor() { return _color; }
    Color& getDarkColor() { return _darkColor; }
    bool hasDarkColor() const { return _data.hasDarkColor(); }
    Attachment* getAttachment() const { return _attachment; }
    void setAttachment(Attachment* attachment) { _attachment = attachment; }

private:
    SlotData& _data;
    Bone& _bone;
    Color _color;
    Color _darkColor{0, 0, 0, 1};
    Attachment* _attachment = nullptr;
};

class Skeleton : public SpineObject
{
public:
    explicit Skeleton(SkeletonData* data);
    ~Skeleton() override;

    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    void setToSetupPose();
    void setBonesToSetupPose();
    // Colours and setup attachments (through the skin, then the default skin).
    void setSlotsToSetupPose();
    // Bones in data order: every parent comes before its children.
    void updateWorldTransform();

    // Null for no skin. Slots showing a setup attachment take the new skin's attachment of that name.
    void setSkin(Skin* skin);
    void setSkin(const String& skinName);
    Skin* getSkin() const { return _skin; }
    // The attachment of the slot under the name in the skin, else in the default skin; null for "".
    Attachment* getAttachment(std::size_t slotIndex, const String& attachmentName) const;
    // False when the slot or the attachment does not exist ("" clears the slot).
    bool setAttachment(const String& slotName, const String& attachmentName);

    Bone* findBone(const String& name) const;
    Slot* findSlot(const String& name) const;
    Bone* getRootBone() const { return _bones.empty() ? nullptr : _bones.front().get(); }

    SkeletonData* getData() const { return _data; }
    const std::vector<Owned<Bone>>& getBones() const { return _bones; }
    const std::vector<Owned<Slot>>& getSlots() const { return _slots; }
    Vector<Slot*>& getDrawOrder() { return _drawOrder; }
    Color& getColor() { return _color; }

    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;

private:
    SkeletonData* _data;
    std::vector<Owned<Bone>> _bones;
    std::vector<Owned<Slot>> _slots;
    Vector<Slot*> _drawOrder;
    Skin* _skin = nullptr;
    Color _color;
};

} // namespace spine
