/*
 * Holds the setup pose and the named parts that a reader fills in once and skeletons then share.
 * SkeletonData owns the lists; bones, slots and events refer to one another by plain pointer or
 * reference into them, so those links last only as long as the data object. The lists hold owning
 * handles, so an item keeps its address while its list grows. Skins map a slot index and a name to
 * an attachment, which lets a slot store just a name.
 */
#pragma once

// Shared skeleton data: the setup pose of bones and slots, skins (attachments per slot), events and
// animations, as the readers build them. Many skeletons share one data object; it owns everything in it.

#include <map>
#include <utility>
#include <vector>

#include "platform/spine/Attachments.h"
#include "platform/spine/Containers.h"
#include "platform/spine/Extension.h"

namespace spine
{

// A forward declaration is enough for the lists below because the constructor and destructor of
// SkeletonData are defined in the .cpp file.
class Animation;

enum class BlendMode
{
    Normal = 0,
    Additive = 1,
    Multiply = 2,
    Screen = 3,
};

class BoneData : public SpineObject
{
public:
    // The index is the bone's position in SkeletonData's list, as the JSON reader assigns it;
    // timelines refer to bones by that number, so reordering the list would break them.
    BoneData(int index, const String& name, BoneData* parent) : _index(index), _name(name), _parent(parent) {}

    int getIndex() const { return _index; }
    const String& getName() const { return _name; }
    BoneData* getParent() const { return _parent; }

    float length = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // Degrees, counter-clockwise.
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;

private:
    int _index;
    String _name;
    // Borrowed, and null for a bone without a parent. The JSON reader accepts only parents already
    // in the list, so a parent's index is lower than its child's.
    BoneData* _parent;
};

class SlotData : public SpineObject
{
public:
    SlotData(int index, const String& name, BoneData& boneData)
        : _index(index), _name(name), _boneData(boneData)
    {
    }

    int getIndex() const { return _index; }
    const String& getName() const { return _name; }
    BoneData& getBoneData() const { return _boneData; }
    Color& getColor() { return _color; }
    Color& getDarkColor() { return _darkColor; }
    bool hasDarkColor() const { return _hasDarkColor; }
    void setHasDarkColor(bool has) { _hasDarkColor = has; }
    const String& getAttachmentName() const { return _attachmentName; }
    void setAttachmentName(const String& name) { _attachmentName = name; }
    BlendMode getBlendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode) { _blendMode = mode; }

private:
    int _index;
    String _name;
    // A reference, so a slot cannot exist without a bone and the bone data must outlive it.
    BoneData& _boneData;
    Color _color;
    Color _darkColor{0, 0, 0, 1};
    // Kept apart from the colour because black, the initial dark colour, is also a valid choice;
    // the flag tells whether one was given.
    bool _hasDarkColor = false;
    // A name and not a pointer, since the same name can lead to a different attachment in each
    // skin.
    String _attachmentName;
    BlendMode _blendMode = BlendMode::Normal;
};

class EventData : public SpineObject
{
public:
    explicit EventData(const String& name) : _name(name) {}
    const String& getName() const { return _name; }

    int intValue = 0;
    float floatValue = 0.0f;
    String stringValue;

private:
    String _name;
};

// One key of an event timeline, passed to listeners as it fires.
class Event : public SpineObject
{
public:
    // Takes only the time and the data reference. The three values below start at zero or empty
    // and are not copied from the data; the code that builds the event has to set them.
    Event(float time, const EventData& data) : _time(time), _data(data) {}

    float getTime() const { return _time; }
    const EventData& getData() const { return _data; }

    int intValue = 0;
    float floatValue = 0.0f;
    String stringValue;

private:
    float _time;
    // Points into SkeletonData's event list, so an event must not outlive that data.
    const EventData& _data;
};

// Attachments by slot index and name; the skin owns them.
class Skin : public SpineObject
{
public:
    explicit Skin(const String& name) : _name(name) {}

    const String& getName() const { return _name; }
    // Replaces an attachment stored under the same slot and name.
    void setAttachment(std::size_t slotIndex, const String& name, Owned<Attachment> attachment);
    // Null when the skin has nothing under that slot and name; it does not look in the default
    // skin. The pointer stays owned by the skin.
    Attachment* getAttachment(std::size_t slotIndex, const String& name) const;
    // Every attachment with its slot index, ordered by slot index then name.
    template <typename Visit> void forEach(Visit visit) const
    {
        for (const auto& [key, attachment] : _attachments)
            visit(key.first, attachment.get());
    }

private:
    String _name;
    // The pair sorts by slot index first, which gives forEach its order.
    std::map<std::pair<std::size_t, std::string>, Owned<Attachment>> _attachments;
};

class SkeletonData : public SpineObject
{
public:
    SkeletonData();
    ~SkeletonData() override;

    BoneData* findBone(const String& name) const;
    SlotData* findSlot(const String& name) const;
    Skin* findSkin(const String& name) const;
    EventData* findEvent(const String& name) const;
    Animation* findAnimation(const String& name) const;

    std::vector<Owned<BoneData>>& getBones() { return _bones; }
    std::vector<Owned<SlotData>>& getSlots() { return _slots; }
    std::vector<Owned<Skin>>& getSkins() { return _skins; }
    std::vector<Owned<EventData>>& getEvents() { return _events; }
    std::vector<Owned<Animation>>& getAnimations() { return _animations; }
    const std::vector<Owned<BoneData>>& getBones() const { return _bones; }
    const std::vector<Owned<SlotData>>& getSlots() const { return _slots; }
    const std::vector<Owned<Skin>>& getSkins() const { return _skins; }
    const std::vector<Owned<Animation>>& getAnimations() const { return _animations; }
    // The skin named "default", when there is one.
    Skin* getDefaultSkin() const { return _defaultSkin; }
    void setDefaultSkin(Skin* skin) { _defaultSkin = skin; }

    String name;
    String version;
    float width = 0.0f;
    float height = 0.0f;

private:
    // Members are destroyed in reverse order, so animations go before the event data their keys
    // refer to, and slots before the bones.
    std::vector<Owned<BoneData>> _bones;
    std::vector<Owned<SlotData>> _slots;
    std::vector<Owned<Skin>> _skins;
    std::vector<Owned<EventData>> _events;
    std::vector<Owned<Animation>> _animations;
    // Borrowed from _skins; it must be reset if that skin is removed from the list.
    Skin* _defaultSkin = nullptr;
};

} // namespace spine
