/*
 * Gives the skeleton and atlas objects their lookups by name and the clearing that runs as they go
 * back to their pools. Returning one root is enough: returnToPool calls _onClear, which returns
 * the objects owned below it, so a DragonBonesData takes its armatures along, these their skins
 * and bones, and a mesh display its weight. Pointers to things not owned, such as parents or a
 * display's texture, are only set to null.
 */
#include "platform/dragonbones/Data.h"

namespace dragonBones
{

namespace
{
// For maps that hold pointers: a missing key gives null, and unlike operator[] the search adds no
// entry.
template <typename Map> typename Map::mapped_type findIn(const Map& map, const std::string& key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : found->second;
}

template <typename Object> void returnAll(std::vector<Object*>& objects)
{
    for (Object* object : objects)
        object->returnToPool();
    objects.clear();
}
} // namespace

// ---- Texture atlases ----------------------------------------------------------------------------------

void TextureData::_onClear()
{
    rotated = false;
    name.clear();
    region = {};
    frame.reset();
    parent = nullptr;
}

// Takes ownership and files the texture under its name, which must be set before the call. An
// earlier texture of that name goes back to its pool; adding the same object twice must not do
// that, or the atlas would keep a pooled texture.
void TextureAtlasData::addTexture(TextureData* texture)
{
    if (texture == nullptr)
        return;
    if (TextureData* previous = findIn(textures, texture->name); previous != nullptr && previous != texture)
        previous->returnToPool();
    texture->parent = this;
    textures[texture->name] = texture;
}

TextureData* TextureAtlasData::getTexture(const std::string& textureName) const
{
    return findIn(textures, textureName);
}

void TextureAtlasData::_onClear()
{
    for (auto& [key, texture] : textures)
        texture->returnToPool();
    textures.clear();
    format = 0;
    width = 0;
    height = 0;
    scale = 1.0f;
    name.clear();
    imagePath.clear();
}

// ---- Skeletons ----------------------------------------------------------------------------------------

void BoneData::_onClear()
{
    name.clear();
    parent = nullptr;
    index = 0;
    length = 0.0f;
    transform = {};
}

void SlotData::_onClear()
{
    name.clear();
    parent = nullptr;
    zOrder = 0;
    displayIndex = 0;
    blendMode = BlendMode::Normal;
    color = {};
}

void WeightData::_onClear()
{
    count = 0;
    offset = 0;
    bones.clear();
}

// Resetting the struct alone would lose the owned weight, so that is returned first. The data
// pointer is borrowed and just forgotten.
void VerticesData::clear()
{
    if (weight != nullptr)
        weight->returnToPool();
    *this = {};
}

void DisplayData::_onClear()
{
    type = DisplayType::Image;
    name.clear();
    path.clear();
    transform = {};
    parent = nullptr;
}

void ImageDisplayData::_onClear()
{
    DisplayData::_onClear();
    pivot = {0.5f, 0.5f};
    texture = nullptr;
}

void MeshDisplayData::_onClear()
{
    DisplayData::_onClear();
    // The base clear has just set the type to Image, so the class's own type is put back after it.
    type = DisplayType::Mesh;
    vertices.clear();
    texture = nullptr;
}

void ArmatureDisplayData::_onClear()
{
    DisplayData::_onClear();
    type = DisplayType::Armature;
    armature = nullptr;
}

// Appends, so the order of the calls sets the display index: the first display added for a slot is
// index 0.
void SkinData::addDisplay(const std::string& slotName, DisplayData* display)
{
    display->parent = this;
    displays[slotName].push_back(display);
}

// The pointer leads into the map and is dead once the skin is cleared.
const std::vector<DisplayData*>* SkinData::getDisplays(const std::string& slotName) const
{
    const auto found = displays.find(slotName);
    return found == displays.end() ? nullptr : &found->second;
}

void SkinData::_onClear()
{
    for (auto& [slot, list] : displays)
        returnAll(list);
    displays.clear();
    name.clear();
    parent = nullptr;
}

// ---- Animations and armatures -------------------------------------------------------------------------

void AnimationData::_onClear()
{
    name.clear();
    duration = 0.0f;
    playTimes = 1;
    boneTimelines.clear();
    slotTimelines.clear();
    frameEvents.clear();
}

// Searches front to back. The parser relies on it seeing only the bones added so far, which is how
// it refuses a parent that comes later.
BoneData* ArmatureData::getBone(const std::string& boneName) const
{
    for (BoneData* bone : bones)
    {
        if (bone->name == boneName)
            return bone;
    }
    return nullptr;
}

SlotData* ArmatureData::getSlot(const std::string& slotName) const
{
    for (SlotData* slot : slots)
    {
        if (slot->name == slotName)
            return slot;
    }
    return nullptr;
}

SkinData* ArmatureData::getSkin(const std::string& skinName) const
{
    return findIn(skins, skinName);
}

AnimationData* ArmatureData::getAnimation(const std::string& animationName) const
{
    return findIn(animations, animationName);
}

void ArmatureData::_onClear()
{
    // Skins first: their displays refer to bones and textures only by pointer.
    for (auto& [key, skin] : skins)
        skin->returnToPool();
    skins.clear();
    // Timelines point at bones and slots, so animations go before both.
    for (auto& [key, animation] : animations)
        animation->returnToPool();
    animations.clear();
    returnAll(slots);
    returnAll(bones);
    name.clear();
    frameRate = 24;
    scale = 1.0f;
    defaultSkin = nullptr;
    animationNames.clear();
    defaultAnimation = nullptr;
    defaultActionAnimation.clear();
    parent = nullptr;
}

ArmatureData* DragonBonesData::getArmature(const std::string& armatureName) const
{
    return findIn(armatures, armatureName);
}

void DragonBonesData::_onClear()
{
    for (auto& [key, armature] : armatures)
        armature->returnToPool();
    armatures.clear();
    name.clear();
    version.clear();
    frameRate = 24;
    armatureNames.clear();
    intArray.clear();
    floatArray.clear();
}

} // namespace dragonBones
