#pragma once

// Skeleton data and texture-atlas data as the parsers build them. A DragonBonesData owns its armatures,
// an armature its bones, slots, skins and animations, a skin its displays, an atlas its textures; each
// gives what it owns back to the pools when cleared. Mesh vertices live in the skeleton data's integer and
// float arrays, laid out as README.md says.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dragonbones/BaseObject.h"
#include "platform/dragonbones/Geometry.h"

namespace dragonBones
{

class ArmatureData;
class DragonBonesData;
class SkinData;
class TextureAtlasData;

enum class BlendMode
{
    Normal = 0,
    Add = 1,
};

enum class DisplayType
{
    Image = 0,
    Armature = 1,
    Mesh = 2,
};

// ---- Texture atlases ----------------------------------------------------------------------------------

// One image of an atlas: its rectangle on the page (rotated: packed a quarter turn, so the rectangle is
// as wide as the image is high) and, when trimmed, the untrimmed image (its x and y place the rectangle:
// zero or negative).
class TextureData : public BaseObject
{
public:
    bool rotated = false;
    std::string name;
    Rectangle region;
    std::optional<Rectangle> frame;
    TextureAtlasData* parent = nullptr;

protected:
    void _onClear() override;
};

class TextureAtlasData : public BaseObject
{
public:
    // 0 the default pixel format; 1 RGBA8, 2 BGRA8, 3 RGBA4, 4 RGB8, 5 R5G6B5, 6 RGB5A1.
    int format = 0;
    unsigned width = 0;
    unsigned height = 0;
    float scale = 1.0f;
    std::string name;
    std::string imagePath;
    // By name, owned.
    std::map<std::string, TextureData*> textures;

    // A new texture of the host's class (from its pool).
    virtual TextureData* createTexture() const = 0;
    void addTexture(TextureData* texture);
    TextureData* getTexture(const std::string& textureName) const;

protected:
    void _onClear() override;
};

// ---- Skeletons ----------------------------------------------------------------------------------------

class BoneData : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(BoneData)

public:
    std::string name;
    BoneData* parent = nullptr;
    // Its index in the armature's bones (parents come first).
    int index = 0;
    float length = 0.0f;
    Transform transform;

protected:
    void _onClear() override;
};

class SlotData : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(SlotData)

public:
    std::string name;
    BoneData* parent = nullptr;
    // The draw order: the slot's index in the armature's slots.
    int zOrder = 0;
    // -1 shows nothing.
    int displayIndex = 0;
    BlendMode blendMode = BlendMode::Normal;
    ColorTransform color;

protected:
    void _onClear() override;
};

// The bones of a weighted mesh: `offset` is where its entries start in the integer array.
class WeightData : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(WeightData)

public:
    // Bone-weight pairs over all vertices.
    int count = 0;
    int offset = 0;
    std::vector<BoneData*> bones;

protected:
    void _onClear() override;
};

// Where a mesh's entries start in its data's integer array; the weight is owned.
struct VerticesData
{
    int offset = 0;
    DragonBonesData* data = nullptr;
    WeightData* weight = nullptr;

    void clear();
};

class DisplayData : public BaseObject
{
public:
    DisplayType type = DisplayType::Image;
    std::string name;
    std::string path;
    // Relative to the slot's bone.
    Transform transform;
    SkinData* parent = nullptr;

protected:
    void _onClear() override;
};

class ImageDisplayData : public DisplayData
{
    DRAGONBONES_CLASS_TYPE(ImageDisplayData)

public:
    // The image's pivot as a fraction of its size, from its top left.
    Point pivot{0.5f, 0.5f};
    TextureData* texture = nullptr;

protected:
    void _onClear() override;
};

class MeshDisplayData : public DisplayData
{
    DRAGONBONES_CLASS_TYPE(MeshDisplayData)

public:
    VerticesData vertices;
    TextureData* texture = nullptr;

protected:
    void _onClear() override;
};

// Shows another armature of the same data, named by the display's path (or name).
class ArmatureDisplayData : public DisplayData
{
    DRAGONBONES_CLASS_TYPE(ArmatureDisplayData)

public:
    ArmatureData* armature = nullptr;

protected:
    void _onClear() override;
};

class SkinData : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(SkinData)

public:
    std::string name;
    ArmatureData* parent = nullptr;
    // Per slot name, in display-index order; owned.
    std::map<std::string, std::vector<DisplayData*>> displays;

    void addDisplay(const std::string& slotName, DisplayData* display);
    const std::vector<DisplayData*>* getDisplays(const std::string& slotName) const;

protected:
    void _onClear() override;
};

// ---- Animations ---------------------------------------------------------------------------------------

// A key: its time in seconds, whether it tweens (linearly) to the next key, and up to three values.
struct TweenKey
{
    float time = 0.0f;
    bool tween = false;
    float values[3] = {};
};

struct DisplayKey
{
    float time = 0.0f;
    int displayIndex = 0;
};

struct ColorKey
{
    float time = 0.0f;
    bool tween = false;
    ColorTransform color;
};

struct FrameEventKey
{
    float time = 0.0f;
    std::string name;
};

// Offsets from the setup pose: translation (x, y), rotation (degrees), scale (multiplied).
struct BoneTimelineData
{
    BoneData* bone = nullptr;
    std::vector<TweenKey> translate;
    std::vector<TweenKey> rotate;
    std::vector<TweenKey> scale;
};

struct SlotTimelineData
{
    SlotData* slot = nullptr;
    std::vector<DisplayKey> display;
    std::vector<ColorKey> color;
};

class AnimationData : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(AnimationData)

public:
    std::string name;
    // Seconds.
    float duration = 0.0f;
    // 0 plays forever.
    unsigned playTimes = 1;
    std::vector<BoneTimelineData> boneTimelines;
    std::vector<SlotTimelineData> slotTimelines;
    std::vector<FrameEventKey> frameEvents;

protected:
    void _onClear() override;
};

class ArmatureData : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(ArmatureData)

public:
    std::string name;
    unsigned frameRate = 24;
    // The scale the data was parsed with: positions and lengths are multiplied by it.
    float scale = 1.0f;
    // Parents before children; owned.
    std::vector<BoneData*> bones;
    // In draw order; owned.
    std::vector<SlotData*> slots;
    std::map<std::string, SkinData*> skins;
    SkinData* defaultSkin = nullptr;
    std::map<std::string, AnimationData*> animations;
    std::vector<std::string> animationNames;
    AnimationData* defaultAnimation = nullptr;
    // The animation the armature plays once built ("" none).
    std::string defaultActionAnimation;
    DragonBonesData* parent = nullptr;

    BoneData* getBone(const std::string& boneName) const;
    SlotData* getSlot(const std::string& slotName) const;
    SkinData* getSkin(const std::string& skinName) const;
    AnimationData* getAnimation(const std::string& animationName) const;

protected:
    void _onClear() override;
};

class DragonBonesData : public BaseObject
{
    DRAGONBONES_CLASS_TYPE(DragonBonesData)

public:
    std::string name;
    std::string version;
    unsigned frameRate = 24;
    std::vector<std::string> armatureNames;
    // Owned.
    std::map<std::string, ArmatureData*> armatures;
    std::vector<std::int16_t> intArray;
    std::vector<float> floatArray;

    ArmatureData* getArmature(const std::string& armatureName) const;

protected:
    void _onClear() override;
};

// Reads an int16 array entry that holds an offset into the float array (negative entries wrap past 32767).
inline int floatOffsetAt(const std::vector<std::int16_t>& intArray, std::size_t index)
{
    const int value = intArray[index];
    return value < 0 ? value + 65536 : value;
}

} // namespace dragonBones
