/*
 * Looks up the named parts of shared skeleton data and stores the attachments of a skin. The
 * finders share one linear search, which returns a borrowed pointer or null.
 */
#include "platform/spine/SkeletonData.h"

#include "platform/spine/Animation.h"

namespace spine
{

namespace
{
// Returns the first match, so a later item with the same name could not be reached; the JSON
// reader refuses duplicates for that reason's sake.
template <typename T> T* findByName(const std::vector<Owned<T>>& list, const String& name)
{
    for (const auto& item : list)
    {
        if (item->getName() == name)
            return item.get();
    }
    return nullptr;
}
} // namespace

// Overwriting an entry destroys the attachment it held, so pointers obtained earlier from
// getAttachment for that key become invalid.
void Skin::setAttachment(std::size_t slotIndex, const String& name, Owned<Attachment> attachment)
{
    _attachments[{slotIndex, name.str()}] = std::move(attachment);
}

Attachment* Skin::getAttachment(std::size_t slotIndex, const String& name) const
{
    const auto found = _attachments.find({slotIndex, name.str()});
    return found == _attachments.end() ? nullptr : found->second.get();
}

// Defined here because the header only declares Animation, and destroying the owned animations
// needs the complete type.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

BoneData* SkeletonData::findBone(const String& boneName) const
{
    return findByName(_bones, boneName);
}

SlotData* SkeletonData::findSlot(const String& slotName) const
{
    return findByName(_slots, slotName);
}

Skin* SkeletonData::findSkin(const String& skinName) const
{
    return findByName(_skins, skinName);
}

EventData* SkeletonData::findEvent(const String& eventName) const
{
    return findByName(_events, eventName);
}

Animation* SkeletonData::findAnimation(const String& animationName) const
{
    return findByName(_animations, animationName);
}

} // namespace spine
