// The JSON form of armature files: engine coordinates scaled by "content_scale", skews in radians and
// colours as 0..255 components. The data version of each armature decides how the records after it are
// read (frame starts or durations, skew unwrapping, colours). Text nested too deeply is refused whole.

#include "engine/base/BaseUtils.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "extensions/kilnstudio/armature/DataReaderSupport.h"
#include "extensions/kilnstudio/armature/ReadValues.h"
#include "extensions/kilnstudio/json/JsonReadHelper.h"
#include "extensions/kilnstudio/timeline/JsonText.h"

namespace kilnstudio
{

namespace
{
using data_reader::VersionColorKey;
using data_reader::VersionFrameIndex;
using data_reader::VersionUnwrappedSkews;

const JsonReadHelper& json()
{
    return *JsonReadHelper::getInstance();
}

// The fallback must not be null, since callers build a std::string or a string_view from the
// result.
const char* stringOr(const rapidjson::Value& value, const char* key, const char* fallback)
{
    const char* text = json().getString(value, key, nullptr);
    return text != nullptr ? text : fallback;
}

// Files store blend factors as GL numbers, so they are converted to the backend's enum before they
// reach a frame.
kiln::backend::BlendFactor blendFactor(int glFactor)
{
    return static_cast<kiln::backend::BlendFactor>(kiln::utils::toBackendBlendFactor(glFactor));
}

// Every element of the member array, in order.
template <typename Visit> void forEachElement(const rapidjson::Value& value, const char* key, Visit visit)
{
    // A value that is not an array counts as an empty list, so callers need no check of their own.
    const rapidjson::Value& array = json().getObject(value, key);
    if (!array.IsArray())
        return;
    for (const rapidjson::Value& element : array.GetArray())
        visit(element);
}
} // namespace

// ---- The document ---------------------------------------------------------------------------------------

void DataReaderHelper::decodeJson(std::string_view text, DataInfo& dataInfo)
{
    // Drops a leading UTF-8 byte order mark so that the parser starts at the JSON itself. The size
    // test keeps the three index reads inside the text.
    if (text.size() > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    timeline::JsonDocument document;
    // Nothing has been written to dataInfo or the manager at this point, so a failed parse leaves
    // both as they were.
    if (!timeline::parseJsonText(document, text))
        return;
    const rapidjson::Value& root = document;

    // Has to be set before any record is decoded, because decodeNode and the sprite skins multiply
    // positions by it.
    dataInfo.contentScale = json().getFloat(root, "content_scale", 1.0f);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // Armatures must come before animations: decodeArmature leaves its version in dataInfo, and
    // the frames and tracks decoded below choose their format by it. With two armatures in the
    // file, all its animations are read by the version of the second.
    forEachElement(root, "armature_data",
                   [&](const rapidjson::Value& element)
                   {
                       const auto armature = decodeArmature(element, dataInfo);
                       manager->addArmatureData(armature->name, armature.get(), dataInfo.fileName);
                   });
    forEachElement(root, "animation_data",
                   [&](const rapidjson::Value& element)
                   {
                       const auto animation = decodeAnimation(element, dataInfo);
                       manager->addAnimationData(animation->name, animation.get(), dataInfo.fileName);
                   });
    // Textures get no DataInfo, so their sizes, pivots and contour points stay unscaled whatever
    // "content_scale" says.
    forEachElement(root, "texture_data",
                   [&](const rapidjson::Value& element)
                   {
                       const auto texture = decodeTexture(element);
                       manager->addTextureData(texture->name, texture.get(), dataInfo.fileName);
                   });

    // Only the sprite sheets depend on this setting; the records above have already been added.
    if (!manager->isAutoLoadingSpriteSheets())
        return;
    const rapidjson::Value& sheets = json().getObject(root, "config_file_path");
    if (!sheets.IsArray())
        return;
    for (const rapidjson::Value& sheet : sheets.GetArray())
    {
        // A null entry ends the list, while other entries that are not strings are just skipped.
        // From ["a.plist", 5, "b.plist", null, "c.plist"] the first two names are tried and
        // "c.plist" is not.
        if (sheet.IsNull())
            break;
        if (sheet.IsString())
            data_reader::loadSpriteSheet(std::string_view(sheet.GetString(), sheet.GetStringLength()),
                                         dataInfo, true);
    }
}

// ---- Armatures ------------------------------------------------------------------------------------------

kiln::RefPtr<ArmatureData> DataReaderHelper::decodeArmature(const rapidjson::Value& value, DataInfo& dataInfo)
{
    auto armature = makeRecord<ArmatureData>();
    (void)armature->init();
    armature->name = stringOr(value, "name", "");
    armature->dataVersion = json().getFloat(value, "version", 0.1f);
    // Stored before the bones are decoded, since decodeNode looks at it to decide whether a bone's
    // colour is read.
    dataInfo.dataVersion = armature->dataVersion;
    forEachElement(value, "bone_data",
                   [&](const rapidjson::Value& element)
                   { armature->addBoneData(decodeBone(element, dataInfo).get()); });
    return armature;
}

// Fills the transform and colour that bones and frames have in common. Every key is optional:
// positions, order and skews fall back to 0 and scales to 1, so an empty object gives an identity
// transform.
void DataReaderHelper::decodeNode(BaseData& node, const rapidjson::Value& value, const DataInfo& dataInfo)
{
    // Only positions are scaled. With a content scale of 0.5, an "x" of 200 becomes 100, while
    // "cX" and "kX" are taken as they stand.
    node.x = armature_values::toFloat(json().getFloat(value, "x", 0.0f) * dataInfo.contentScale);
    node.y = armature_values::toFloat(json().getFloat(value, "y", 0.0f) * dataInfo.contentScale);
    node.zOrder = json().getInt(value, "z", 0);
    node.skewX = json().getFloat(value, "kX", 0.0f);
    node.skewY = json().getFloat(value, "kY", 0.0f);
    node.scaleX = json().getFloat(value, "cX", 1.0f);
    node.scaleY = json().getFloat(value, "cY", 1.0f);
    // Below this version a "color" key is ignored, even if present, and the node keeps the colour
    // its record was created with.
    if (dataInfo.dataVersion >= VersionColorKey)
    {
        const rapidjson::Value& colour = json().getObject(value, "color");
        // hasColor is set only when the file gives a colour, which keeps an explicit 255, 255,
        // 255, 255 distinct from no colour at all.
        if (!colour.IsNull())
        {
            node.a = json().getInt(colour, "a", 255);
            node.r = json().getInt(colour, "r", 255);
            node.g = json().getInt(colour, "g", 255);
            node.b = json().getInt(colour, "b", 255);
            node.hasColor = true;
        }
    }
}

kiln::RefPtr<BoneData> DataReaderHelper::decodeBone(const rapidjson::Value& value, DataInfo& dataInfo)
{
    auto bone = makeRecord<BoneData>();
    (void)bone->init();
    decodeNode(*bone, value, dataInfo);
    bone->name = stringOr(value, "name", "");
    bone->parentName = stringOr(value, "parent", "");
    forEachElement(value, "display_data",
                   [&](const rapidjson::Value& element)
                   { bone->addDisplayData(decodeBoneDisplay(element, dataInfo).get()); });
    return bone;
}

kiln::RefPtr<DisplayData> DataReaderHelper::decodeBoneDisplay(const rapidjson::Value& value,
                                                              DataInfo& dataInfo)
{
    // A display without a type is read as a sprite.
    const int type = json().getInt(value, "displayType", DisplayType::Sprite);
    kiln::RefPtr<DisplayData> display;
    switch (type)
    {
    case DisplayType::Sprite:
    {
        auto sprite = makeRecord<SpriteDisplayData>();
        sprite->displayName = stringOr(value, "name", "");
        const rapidjson::Value& skins = json().getObject(value, "skin_data");
        // Only the first skin is used. With no skin, or an empty list, skinData keeps the defaults
        // of its record.
        if (skins.IsArray() && !skins.Empty())
        {
            const rapidjson::Value& skin = skins[0];
            BaseData& data = sprite->skinData;
            data.x = armature_values::toFloat(json().getFloat(skin, "x", 0.0f) * dataInfo.contentScale);
            data.y = armature_values::toFloat(json().getFloat(skin, "y", 0.0f) * dataInfo.contentScale);
            data.scaleX = json().getFloat(skin, "cX", 1.0f);
            data.scaleY = json().getFloat(skin, "cY", 1.0f);
            data.skewX = json().getFloat(skin, "kX", 0.0f);
            data.skewY = json().getFloat(skin, "kY", 0.0f);
        }
        display = sprite;
        break;
    }
    case DisplayType::Armature:
        display = makeRecord<ArmatureDisplayData>();
        display->displayName = stringOr(value, "name", "");
        break;
    case DisplayType::Particle:
        display = makeRecord<ParticleDisplayData>();
        // A particle is named by the path of its plist, joined to this file's folder. If the name
        // is refused, displayName is empty but the display is still returned.
        display->displayName = data_reader::pathInFileFolder(stringOr(value, "plist", ""), dataInfo);
        break;
    // An unknown type still gives a record, so the displays after it keep their positions in the
    // bone's list, which frames refer to by index. The record carries no name.
    default:
        display = makeRecord<SpriteDisplayData>();
        break;
    }
    // Set from the file's number for every case, so a display of unknown type keeps that number
    // although its record is a SpriteDisplayData.
    display->displayType = type;
    return display;
}

// ---- Animations -----------------------------------------------------------------------------------------

kiln::RefPtr<AnimationData> DataReaderHelper::decodeAnimation(const rapidjson::Value& value,
                                                              DataInfo& dataInfo)
{
    auto animation = makeRecord<AnimationData>();
    animation->name = stringOr(value, "name", "");
    forEachElement(value, "mov_data",
                   [&](const rapidjson::Value& element)
                   { animation->addMovement(decodeMovement(element, dataInfo).get()); });
    return animation;
}

kiln::RefPtr<MovementData> DataReaderHelper::decodeMovement(const rapidjson::Value& value, DataInfo& dataInfo)
{
    auto movement = makeRecord<MovementData>();
    movement->name = stringOr(value, "name", "");
    // Taken from the file as it stands; it is not worked out from the tracks read below.
    movement->duration = json().getInt(value, "dr", 0);
    movement->transitionDuration = json().getInt(value, "to", 0);
    movement->tweenDuration = json().getInt(value, "drTW", 0);
    movement->loop = json().getBool(value, "lp", true);
    movement->scale = json().getFloat(value, "sc", 1.0f);
    movement->easingType = json().getInt(value, "twE", 0);
    forEachElement(value, "mov_bone_data",
                   [&](const rapidjson::Value& element)
                   { movement->addMovementBoneData(decodeMovementBone(element, dataInfo).get()); });
    return movement;
}

kiln::RefPtr<MovementBoneData> DataReaderHelper::decodeMovementBone(const rapidjson::Value& value,
                                                                    DataInfo& dataInfo)
{
    auto track = makeRecord<MovementBoneData>();
    (void)track->init();
    track->delay = json().getFloat(value, "dl", 0.0f);
    track->name = stringOr(value, "name", "");
    // Older data gives each frame a length instead of a start, so starts and the track's length
    // have to be summed up here. Newer data states each start itself.
    const bool durations = dataInfo.dataVersion < VersionFrameIndex;
    forEachElement(value, "frame_data",
                   [&](const rapidjson::Value& element)
                   {
                       const auto frame = decodeFrame(element, dataInfo);
                       track->addFrameData(frame.get());
                       if (durations)
                       {
                           // The length so far is this frame's start, so it must be read before
                           // the frame's own length is added. Durations of 5 and 10 give starts of
                           // 0 and 5 and a track duration of 15. The frame is already in the track
                           // by now, so this relies on the track holding the same object.
                           frame->frameIndex = armature_values::toInt(static_cast<double>(track->duration));
                           track->duration = armature_values::toFloat(static_cast<double>(track->duration) +
                                                                      frame->duration);
                       }
                   });
    // Needs the complete list of frames, as each skew is corrected against the frame after it.
    // This has its own version limit, separate from the one for durations.
    if (dataInfo.dataVersion < VersionUnwrappedSkews)
        unwrapSkews(*track);
    // Runs after the loop because it uses the summed duration: in the example above, the copy of
    // the last frame lands at index 15, giving that frame an end to hold or tween to.
    if (durations)
        addClosingFrame(*track);
    return track;
}

// Reads one key frame. Depending on the data version, either frameIndex or duration is filled in;
// in the second case the index is completed by decodeMovementBone.
kiln::RefPtr<FrameData> DataReaderHelper::decodeFrame(const rapidjson::Value& value, DataInfo& dataInfo)
{
    auto frame = makeRecord<FrameData>();
    decodeNode(*frame, value, dataInfo);
    frame->easingType = json().getInt(value, "twE", 0);
    frame->displayIndex = json().getInt(value, "dI", 0);
    frame->blendFunc.src = blendFactor(json().getInt(value, "bd_src", 1));
    frame->blendFunc.dst = blendFactor(json().getInt(value, "bd_dst", 771));
    frame->tweenEnabled = json().getBool(value, "tweenFrame", true);
    // Asking for null as the fallback tells a missing event from an empty one; when it is missing,
    // eventName is left alone.
    if (const char* event = json().getString(value, "evt", nullptr))
        frame->eventName = event;
    // A frame of older data without "dr" lasts one frame, so it still moves the start of the next
    // one on.
    if (dataInfo.dataVersion >= VersionFrameIndex)
        frame->frameIndex = json().getInt(value, "fi", 0);
    else
        frame->duration = json().getInt(value, "dr", 1);
    const rapidjson::Value& params = json().getObject(value, "twEP");
    if (params.IsArray() && !params.Empty())
    {
        // An entry that is not a number becomes 0 rather than being dropped, so the parameters
        // after it keep their positions: [0.5, "x", 1] is stored as 0.5, 0, 1.
        for (const rapidjson::Value& param : params.GetArray())
            frame->easingParams.push_back(param.IsNumber() ? armature_values::toFloat(param.GetDouble())
                                                           : 0.0f);
        frame->easingParamCount = static_cast<std::int32_t>(frame->easingParams.size());
    }
    return frame;
}

// ---- Textures -------------------------------------------------------------------------------------------

kiln::RefPtr<TextureData> DataReaderHelper::decodeTexture(const rapidjson::Value& value)
{
    auto texture = makeRecord<TextureData>();
    (void)texture->init();
    texture->name = stringOr(value, "name", "");
    texture->width = json().getFloat(value, "width", 0.0f);
    texture->height = json().getFloat(value, "height", 0.0f);
    texture->pivotX = json().getFloat(value, "pX", 0.0f);
    texture->pivotY = json().getFloat(value, "pY", 0.0f);
    forEachElement(value, "contour_data",
                   [&](const rapidjson::Value& element)
                   { texture->addContourData(decodeContour(element).get()); });
    return texture;
}

kiln::RefPtr<ContourData> DataReaderHelper::decodeContour(const rapidjson::Value& value)
{
    auto contour = makeRecord<ContourData>();
    (void)contour->init();
    const rapidjson::Value& vertices = json().getObject(value, "vertex");
    if (vertices.IsArray())
    {
        // Vertices are added last to first, so A, B, C in the file becomes C, B, A in the contour,
        // which reverses its winding. The index is unsigned; testing it before the decrement ends
        // the loop after element 0 and skips an empty array.
        for (rapidjson::SizeType i = vertices.Size(); i-- > 0;)
            contour->addVertex(
                kiln::Vec2(json().getFloat(vertices[i], "x", 0.0f), json().getFloat(vertices[i], "y", 0.0f)));
    }
    return contour;
}

} // namespace kilnstudio
