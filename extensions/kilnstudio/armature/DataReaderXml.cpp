// The XML form of armature files: the exporting tool's coordinates, skews in degrees, colours as offsets
// and percentages, and key frames that carry durations from which their start frames follow. Frames of a
// child bone's track are re-expressed relative to the parent track's frame playing at the same time.

#include <cstring>

#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "extensions/kilnstudio/armature/ReadValues.h"
#include "extensions/kilnstudio/armature/TransformHelp.h"

namespace kilnstudio
{

namespace
{
using kiln::backend::BlendFactor;
namespace values = armature_values;

// Slightly below pi / 180: 180 degrees become 3.14159256, just under pi, so a half turn measured
// from zero does not pass the kPi test in BaseData::subtract.
constexpr double kDegreesToRadians = 0.017453292;
// The format version from which positions and pivots use the engine's own keys.
constexpr float kEngineKeysVersion = 2.0f;

// The fallback covers an absent attribute only. One that is present but empty or not numeric goes
// through strtod, which yields 0, so the fallback is not used for it.
float number(const pugi::xml_attribute& attribute, float fallback = 0.0f)
{
    return attribute ? values::toFloat(std::strtod(attribute.value(), nullptr)) : fallback;
}

std::int32_t integer(const pugi::xml_attribute& attribute, std::int32_t fallback = 0)
{
    return attribute ? values::parseInt(attribute.value()) : fallback;
}

// "NaN" is linear; 2 (sine out in the tool) is stored as 3.
std::int32_t easingOf(const char* text)
{
    if (std::strcmp(text, "NaN") == 0)
        return 0;
    const std::int32_t code = values::parseInt(text);
    // Codes other than 2 are stored as read, with no range test, so a record can hold an integer
    // that names no known easing.
    return code == 2 ? 3 : code;
}

// Code 3 multiplies source and destination colours, 5 screens them, and 8 adds the source weighted
// by its alpha. Every other code, 0 included, gets the same premultiplied-alpha pair that
// FrameData starts with.
kiln::BlendFunc blendOf(std::int32_t code)
{
    switch (code)
    {
    case 3:
        return {BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA};
    case 5:
        return {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_COLOR};
    case 8:
        return {BlendFactor::SRC_ALPHA, BlendFactor::ONE};
    default:
        return {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
    }
}

const char* xKey(const DataReaderHelper::DataInfo& dataInfo)
{
    // The threshold itself counts as new: version 2.0 reads "kiln_x", 1.6 reads "x". A root
    // without a version attribute has version 0 and so takes the old keys.
    return dataInfo.formatVersion >= kEngineKeysVersion ? "kiln_x" : "x";
}

const char* yKey(const DataReaderHelper::DataInfo& dataInfo)
{
    return dataInfo.formatVersion >= kEngineKeysVersion ? "kiln_y" : "y";
}

// offset + percentage x 2.55, truncated.
std::int32_t colourChannel(const pugi::xml_node& transform, const char* offsetKey, const char* percentKey,
                           double offsetFallback, double percentFallback)
{
    const pugi::xml_attribute offset = transform.attribute(offsetKey);
    const pugi::xml_attribute percent = transform.attribute(percentKey);
    // Offset and percentage fall back separately, so an element that names only one of them still
    // combines it with the default of the other.
    const double o = offset ? number(offset) : offsetFallback;
    const double p = percent ? number(percent) : percentFallback;
    // For example, offset 10 with 50 percent gives 10 + 127.5 = 137.5, stored as 137. The sum is
    // not clamped to 0..255 here, which the integer channels of BaseData allow.
    return values::toInt(o + p * 2.55);
}
} // namespace

// ---- The document ---------------------------------------------------------------------------------------

void DataReaderHelper::decodeXml(std::string_view text, DataInfo& dataInfo)
{
    // Nodes and attributes are light handles into this document, so it must outlive every decoder
    // call below. The records keep their own std::string copies and do not depend on it
    // afterwards.
    pugi::xml_document document;
    // Text that does not parse leaves the manager and dataInfo untouched.
    if (!document.load_buffer(text.data(), text.size()))
        return;
    pugi::xml_node root = document.first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    if (!root)
        return;
    // Must be set before any element is decoded: the key names for positions and pivots are chosen
    // from it.
    dataInfo.formatVersion = number(root.attribute("version"));

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // Armatures go first because decodeAnimation asks the manager for the armature of the same
    // name to learn each bone's parent. With the two loops swapped, tracks of a newly loaded
    // armature would be decoded without parents.
    for (const pugi::xml_node& element : root.child("armatures").children("armature"))
    {
        // The local handle gives up its reference at the end of each pass, so the record lives on
        // only through the reference the manager holds.
        const auto armature = decodeArmature(element, dataInfo);
        manager->addArmatureData(armature->name, armature.get(), dataInfo.fileName);
    }
    for (const pugi::xml_node& element : root.child("animations").children("animation"))
    {
        const auto animation = decodeAnimation(element, dataInfo);
        manager->addAnimationData(animation->name, animation.get(), dataInfo.fileName);
    }
    for (const pugi::xml_node& element : root.child("TextureAtlas").children("SubTexture"))
    {
        const auto texture = decodeTexture(element, dataInfo);
        manager->addTextureData(texture->name, texture.get(), dataInfo.fileName);
    }
}

// ---- Armatures ------------------------------------------------------------------------------------------

kiln::RefPtr<ArmatureData> DataReaderHelper::decodeArmature(const pugi::xml_node& element, DataInfo& dataInfo)
{
    // dataVersion keeps its default of 0.1, as the XML form records its version in dataInfo alone.
    auto armature = makeRecord<ArmatureData>();
    (void)armature->init();
    armature->name = element.attribute("name").value();
    // A second bone of the same name replaces the first but keeps the first one's place in the
    // order.
    for (const pugi::xml_node& boneElement : element.children("b"))
        armature->addBoneData(decodeBone(boneElement, dataInfo).get());
    return armature;
}

// Reads no pose: the inherited fields stay at their defaults, position 0 and scale 1. A bone
// without a "parent" attribute keeps an empty parentName, which decodeMovement takes as the mark
// of a root.
kiln::RefPtr<BoneData> DataReaderHelper::decodeBone(const pugi::xml_node& element, DataInfo& dataInfo)
{
    auto bone = makeRecord<BoneData>();
    (void)bone->init();
    bone->name = element.attribute("name").value();
    if (const pugi::xml_attribute parent = element.attribute("parent"))
        bone->parentName = parent.value();
    bone->zOrder = integer(element.attribute("z"));
    // File order matters, since getDisplayData addresses the displays by position.
    for (const pugi::xml_node& displayElement : element.children("d"))
        bone->addDisplayData(decodeBoneDisplay(displayElement, dataInfo).get());
    return bone;
}

kiln::RefPtr<DisplayData> DataReaderHelper::decodeBoneDisplay(const pugi::xml_node& element, DataInfo&)
{
    const pugi::xml_attribute isArmature = element.attribute("isArmature");
    kiln::RefPtr<DisplayData> display;
    // The class chosen also sets displayType in its constructor. A missing or zero "isArmature"
    // means a sprite, whose skin pose stays at the default.
    if (isArmature && integer(isArmature) != 0)
        display = makeRecord<ArmatureDisplayData>();
    else
        display = makeRecord<SpriteDisplayData>();
    if (const pugi::xml_attribute name = element.attribute("name"))
        display->displayName = name.value();
    return display;
}

// ---- Animations -----------------------------------------------------------------------------------------

kiln::RefPtr<AnimationData> DataReaderHelper::decodeAnimation(const pugi::xml_node& element,
                                                              DataInfo& dataInfo)
{
    auto animation = makeRecord<AnimationData>();
    animation->name = element.attribute("name").value();
    // An animation belongs to the armature that shares its name. The result may be null, and
    // decodeMovement then decodes the tracks without parents.
    ArmatureData* armature = ArmatureDataManager::getInstance()->getArmatureData(animation->name);
    // Two movements of one name leave a single record, the later one, but two entries in
    // movementNames.
    for (const pugi::xml_node& movementElement : element.children("mov"))
        animation->addMovement(decodeMovement(movementElement, armature, dataInfo).get());
    return animation;
}

kiln::RefPtr<MovementData> DataReaderHelper::decodeMovement(const pugi::xml_node& element,
                                                            ArmatureData* armature, DataInfo& dataInfo)
{
    auto movement = makeRecord<MovementData>();
    movement->name = element.attribute("name").value();
    // Passing the field as its own fallback keeps the record's default when the attribute is
    // absent.
    movement->duration = integer(element.attribute("dr"), movement->duration);
    movement->transitionDuration = integer(element.attribute("to"), movement->transitionDuration);
    movement->tweenDuration = integer(element.attribute("drTW"), movement->tweenDuration);
    if (const pugi::xml_attribute loop = element.attribute("lp"))
        movement->loop = loop.as_bool();
    // An empty value counts as absent, so the easing stays 0 (linear).
    if (const pugi::xml_attribute easing = element.attribute("twE"); easing && *easing.value() != '\0')
        movement->easingType = easingOf(easing.value());

    for (const pugi::xml_node& trackElement : element.children("b"))
    {
        const char* boneName = trackElement.attribute("name").value();
        // The first track of a bone wins here, whereas addMovementBoneData on its own would let a
        // later one replace it.
        if (movement->getMovementBoneData(boneName) != nullptr)
            continue;
        // A track of a bone the armature lacks, or of an animation without its armature, is decoded
        // without a parent track.
        pugi::xml_node parentElement;
        if (const BoneData* bone = armature != nullptr ? armature->getBoneData(boneName) : nullptr;
            bone != nullptr && !bone->parentName.empty())
        {
            for (const pugi::xml_node& candidate : element.children("b"))
            {
                if (bone->parentName == candidate.attribute("name").value())
                {
                    parentElement = candidate;
                    // Stopping at the first match picks the same element that the duplicate test
                    // above lets into the movement.
                    break;
                }
            }
        }
        movement->addMovementBoneData(decodeMovementBone(trackElement, parentElement, dataInfo).get());
    }
    return movement;
}

kiln::RefPtr<MovementBoneData> DataReaderHelper::decodeMovementBone(const pugi::xml_node& element,
                                                                    const pugi::xml_node& parentElement,
                                                                    DataInfo& dataInfo)
{
    auto track = makeRecord<MovementBoneData>();
    (void)track->init();
    track->scale = number(element.attribute("sc"), track->scale);
    if (const pugi::xml_attribute delay = element.attribute("dl"))
    {
        const float value = number(delay);
        // Positive delays move down by one, so 0.25 is stored as -0.75 and 1 as 0; zero and
        // negative values stay as they are.
        track->delay = value > 0.0f ? value - 1.0f : value;
    }
    std::vector<pugi::xml_node> parentFrames;
    if (parentElement)
    {
        for (const pugi::xml_node& frame : parentElement.children("f"))
            parentFrames.push_back(frame);
    }
    track->name = element.attribute("name").value();

    // Frame starts are summed in 64 bits: durations come from the file.
    long long start = 0;
    // A cursor over the parent's frames that never moves back, so one pass serves the whole track.
    // With parent lengths 10, 5, 5 and child starts 0, 8, 12, the first two child frames use
    // parent frame 0 and the third uses frame 1, which covers 10 to 14.
    std::size_t parentIndex = 0;
    pugi::xml_node parentFrame;
    long long parentStart = 0;
    long long parentLength = 0;
    for (const pugi::xml_node& frameElement : element.children("f"))
    {
        if (parentElement)
        {
            // Once the parent's frames run out, the last one stays in force for the remaining
            // child frames. A parent track with no frames leaves parentFrame null, and the child
            // keeps its own coordinates.
            while (parentIndex < parentFrames.size())
            {
                if (parentFrame && parentStart <= start && start < parentStart + parentLength)
                    break;
                // Added before parentLength is replaced: at this point it is still the length of
                // the frame being left.
                parentStart += parentLength;
                parentFrame = parentFrames[parentIndex];
                if (const pugi::xml_attribute length = parentFrame.attribute("dr"))
                    parentLength = integer(length);
                ++parentIndex;
            }
        }
        const auto frame = decodeFrame(frameElement, parentFrame, dataInfo);
        track->addFrameData(frame.get());
        // Taken before the duration is added: durations 5, 10, 5 give start frames 0, 5, 15 and a
        // track duration of 20. The track already holds this same record, so the later write
        // reaches it.
        frame->frameIndex = values::toInt(start);
        start += frame->duration;
        track->duration = static_cast<float>(start);
    }
    // Runs for every track whatever the format version, unlike the JSON and binary forms with
    // their threshold. Both closing steps wait until the track has all its frames.
    unwrapSkews(*track);
    addClosingFrame(*track);
    return track;
}

kiln::RefPtr<FrameData> DataReaderHelper::decodeFrame(const pugi::xml_node& element,
                                                      const pugi::xml_node& parentFrame, DataInfo& dataInfo)
{
    auto frame = makeRecord<FrameData>();
    if (const pugi::xml_attribute value = element.attribute("mov"))
        frame->movementName = value.value();
    if (const pugi::xml_attribute value = element.attribute("sd"))
        frame->soundName = value.value();
    if (const pugi::xml_attribute value = element.attribute("sdE"))
        frame->soundEffectName = value.value();
    // as_bool looks at the first character only: 1, t, T, y or Y mean true.
    if (const pugi::xml_attribute value = element.attribute("tweenFrame"))
        frame->tweenEnabled = value.as_bool();
    frame->x = number(element.attribute(xKey(dataInfo)), frame->x);
    frame->y = number(element.attribute(yKey(dataInfo)), frame->y);
    frame->scaleX = number(element.attribute("cX"), frame->scaleX);
    frame->scaleY = number(element.attribute("cY"), frame->scaleY);
    if (const pugi::xml_attribute value = element.attribute("kX"))
        frame->skewX = values::toFloat(number(value) * kDegreesToRadians);
    if (const pugi::xml_attribute value = element.attribute("kY"))
        frame->skewY = values::toFloat(number(value) * kDegreesToRadians);
    // A frame without "dr" lasts one frame, which also moves the start of the next one by one.
    frame->duration = integer(element.attribute("dr"), frame->duration);
    frame->displayIndex = integer(element.attribute("dI"), frame->displayIndex);
    frame->zOrder = integer(element.attribute("z"), frame->zOrder);
    frame->tweenRotation = number(element.attribute("twR"), frame->tweenRotation);
    if (const pugi::xml_attribute value = element.attribute("bd"))
        frame->blendFunc = blendOf(integer(value));
    // Without this element the channels stay at 255 and hasColor stays false, so the frame counts
    // as uncoloured.
    if (const pugi::xml_node transform = element.child("colorTransform"))
    {
        frame->a = colourChannel(transform, "a", "aM", 0.0, 100.0);
        frame->r = colourChannel(transform, "r", "rM", 0.0, 100.0);
        frame->g = colourChannel(transform, "g", "gM", 0.0, 100.0);
        frame->b = colourChannel(transform, "b", "bM", 100.0, 0.0);
        frame->hasColor = true;
    }
    if (const pugi::xml_attribute value = element.attribute("twE"))
        frame->easingType = easingOf(value.value());

    // Comes last because it rewrites the pose read above in place. The parent's pose is that of
    // its key frame, not one interpolated to the child's start, and its scale is not read, so it
    // stays 1.
    if (parentFrame)
    {
        BaseData parent;
        parent.x = number(parentFrame.attribute(xKey(dataInfo)));
        parent.y = -number(parentFrame.attribute(yKey(dataInfo)));
        const float parentSkewX = number(parentFrame.attribute("kX"));
        const float parentSkewY = number(parentFrame.attribute("kY"));
        parent.skewX = values::toFloat(parentSkewX * kDegreesToRadians);
        parent.skewY = values::toFloat(parentSkewY * -kDegreesToRadians);
        ArmatureTransform::relativeToParent(*frame, parent);
    }
    return frame;
}

// ---- Textures -------------------------------------------------------------------------------------------

kiln::RefPtr<TextureData> DataReaderHelper::decodeTexture(const pugi::xml_node& element, DataInfo& dataInfo)
{
    auto texture = makeRecord<TextureData>();
    (void)texture->init();
    if (const pugi::xml_attribute name = element.attribute("name"))
        texture->name = name.value();
    const bool engineKeys = dataInfo.formatVersion >= kEngineKeysVersion;
    const float pivotX = number(element.attribute(engineKeys ? "kiln_pX" : "pX"));
    const float pivotY = number(element.attribute(engineKeys ? "kiln_pY" : "pY"));
    const float width = number(element.attribute("width"));
    const float height = number(element.attribute("height"));
    // A region without a size keeps the centred pivot.
    if (width != 0.0f)
        texture->pivotX = pivotX / width;
    // Turns a pivot measured from the top into a fraction from the bottom: height 40 and pivot 10
    // give 30 / 40 = 0.75.
    if (height != 0.0f)
        texture->pivotY = (height - pivotY) / height;
    for (const pugi::xml_node& contourElement : element.children("con"))
        texture->addContourData(decodeContour(contourElement, dataInfo).get());
    return texture;
}

kiln::RefPtr<ContourData> DataReaderHelper::decodeContour(const pugi::xml_node& element, DataInfo&)
{
    auto contour = makeRecord<ContourData>();
    (void)contour->init();
    // The y axis is flipped, so a vertex at (3, 5) is stored as (3, -5). Vertices keep file order,
    // which defines the polygon's edges.
    for (const pugi::xml_node& vertex : element.children("con_vt"))
        contour->addVertex(kiln::Vec2(number(vertex.attribute("x")), -number(vertex.attribute("y"))));
    return contour;
}

} // namespace kilnstudio
