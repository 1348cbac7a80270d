// The binary form of armature files: the JSON form's document compiled into the binary JSON document.
// Every value is a text (numbers through the engine's decimal reading, integers like atoi without its
// overflow); a missing member leaves the record's default. Armature, display and vertex objects are read
// by member position; a position the object does not have reads as missing.

#include <cstring>

#include "engine/base/BaseUtils.h"
#include "engine/base/StringUtils.h"
#include "extensions/kilnstudio/armature/ArmatureDataManager.h"
#include "extensions/kilnstudio/armature/DataReaderHelper.h"
#include "extensions/kilnstudio/armature/DataReaderSupport.h"
#include "extensions/kilnstudio/armature/ReadValues.h"
#include "extensions/kilnstudio/json/BinaryJsonDocument.h"

namespace kilnstudio
{

namespace
{
using data_reader::VersionColorKey;
using data_reader::VersionFrameIndex;
using data_reader::VersionUnwrappedSkews;
namespace values = armature_values;

// A node of the document with the document it lives in.
struct Element
{
    // Both members are references, so an element is cheap to pass by value but must not outlive
    // the document.
    BinaryJsonDocument& document;
    const BinaryJsonNode& node;

    int type() const { return node.getType(&document); }
    const char* key() const { return node.getName(&document); }
    const char* text() const { return node.getValue(&document); }
    // Compares the whole key and its case, so "kx" does not match "kX".
    bool is(const char* name) const { return std::strcmp(key(), name) == 0; }
    int count() const { return node.getChildCount(&document); }
    // Member or element `index`; null when there is none.
    const BinaryJsonNode* child(int index) const { return node.getChild(&document, index); }
    // The text is read as a double and then narrowed to float through the shared conversion.
    float number() const { return values::toFloat(kiln::utils::atof(text())); }
    std::int32_t integer() const { return values::parseInt(text()); }
    // True unless the text is there and is not "1".
    bool flag() const { return std::strcmp(text(), "1") == 0; }
};

// Every member or element, in document order.
template <typename Visit> void forEachChild(const Element& element, Visit visit)
{
    const int count = element.count();
    for (int i = 0; i < count; ++i)
    {
        const BinaryJsonNode* child = element.child(i);
        // A missing child ends the whole walk; nothing after it is visited.
        if (child == nullptr)
            return;
        visit(Element{element.document, *child});
    }
}

kiln::backend::BlendFactor blendFactor(std::int32_t glFactor)
{
    // The file holds OpenGL factor numbers, which are mapped to the backend's own factors before
    // the cast.
    return static_cast<kiln::backend::BlendFactor>(kiln::utils::toBackendBlendFactor(glFactor));
}

// The four members of an object read as a, r, g, b; false unless it has exactly four.
bool readColour(const Element& element, BaseData& node)
{
    // Any other shape is refused before a channel is read. The members' keys are not looked at, so
    // their order alone decides which channel a value belongs to.
    if (element.type() != BinaryJsonObject || element.count() != 4)
        return false;
    // Collected here first, so that a failure halfway leaves the node's channels as they were.
    std::int32_t channels[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const BinaryJsonNode* child = element.child(i);
        if (child == nullptr)
            return false;
        channels[i] = Element{element.document, *child}.integer();
    }
    node.a = channels[0];
    node.r = channels[1];
    node.g = channels[2];
    node.b = channels[3];
    return true;
}
} // namespace

// ---- The document ---------------------------------------------------------------------------------------

void DataReaderHelper::decodeBinary(const unsigned char* bytes, std::size_t size, DataInfo& dataInfo)
{
    // The nodes and elements below refer into this local document, so none of them may be kept
    // past the end of the call.
    BinaryJsonDocument document;
    // Bytes that do not load, or a root that is not an object, end the call before dataInfo or the
    // manager is touched.
    if (bytes == nullptr || !document.load(bytes, size))
        return;
    const BinaryJsonNode* rootNode = document.getRootNode();
    if (rootNode == nullptr || rootNode->getType(&document) != BinaryJsonObject)
        return;
    const Element root{document, *rootNode};

    // Stays 1 until a content_scale member is met, so a file without one keeps its coordinates
    // unchanged.
    dataInfo.contentScale = 1.0f;
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    forEachChild(
        root,
        [&](const Element& member)
        {
            // The members are handled in one pass in document order, and that order matters: this
            // scale reaches only what is decoded after it. With content_scale 0.5 placed first, a
            // bone's x of 20 becomes 10; placed after armature_data, it leaves that x at 20.
            if (member.is("content_scale"))
            {
                dataInfo.contentScale = member.number();
            }
            else if (member.is("armature_data"))
            {
                forEachChild(member,
                             [&](const Element& element)
                             {
                                 // The local reference keeps the record alive until the manager
                                 // has stored it. Decoding also leaves the armature's data version
                                 // in dataInfo for what follows.
                                 const auto armature = decodeArmature(document, element.node, dataInfo);
                                 manager->addArmatureData(armature->name, armature.get(), dataInfo.fileName);
                             });
            }
            else if (member.is("animation_data"))
            {
                forEachChild(member,
                             [&](const Element& element)
                             {
                                 // Decoded under the version left in dataInfo by the armature
                                 // decoded last, because an animation carries none of its own
                                 // here. Tracks and frames pick their layout by that version.
                                 const auto animation = decodeAnimation(document, element.node, dataInfo);
                                 manager->addAnimationData(animation->name, animation.get(),
                                                           dataInfo.fileName);
                             });
            }
            else if (member.is("texture_data"))
            {
                forEachChild(member,
                             [&](const Element& element)
                             {
                                 const auto texture = decodeTexture(document, element.node);
                                 manager->addTextureData(texture->name, texture.get(), dataInfo.fileName);
                             });
            }
        });

    // Sheets are loaded in a second walk, after the records of the whole file have been added, and
    // only while the manager's auto-load is on.
    if (!manager->isAutoLoadingSpriteSheets())
        return;
    forEachChild(root,
                 [&](const Element& member)
                 {
                     if (!member.is("config_file_path"))
                         return;
                     // The walk has no way to stop early, so this flag makes the remaining entries
                     // do nothing. A list of one path, a null and a second path loads the first
                     // path only.
                     bool ended = false;
                     forEachChild(member,
                                  [&](const Element& element)
                                  {
                                      // The type is tested before the text, so the text of a null
                                      // entry is not looked at.
                                      if (ended || element.type() == BinaryJsonNull ||
                                          *element.text() == '\0')
                                      {
                                          ended = true;
                                          return;
                                      }
                                      data_reader::loadSpriteSheet(element.text(), dataInfo, false);
                                  });
                 });
}

// ---- Armatures ------------------------------------------------------------------------------------------

kiln::RefPtr<ArmatureData> DataReaderHelper::decodeArmature(BinaryJsonDocument& document,
                                                            const BinaryJsonNode& node, DataInfo& dataInfo)
{
    // Read by position without checking keys: 1 is the data version, 2 the name and 3 the bones.
    // An object with its members in another order would be misread rather than refused.
    const Element element{document, node};
    auto armature = makeRecord<ArmatureData>();
    (void)armature->init();
    if (const BinaryJsonNode* name = element.child(2))
        armature->name = Element{document, *name}.text();
    if (const BinaryJsonNode* version = element.child(1))
        armature->dataVersion = Element{document, *version}.number();
    // Must be set before the bones are decoded, because decodeNode() picks the colour layout by
    // it. An armature without a version passes on its record's default, replacing the version of
    // the armature before it.
    dataInfo.dataVersion = armature->dataVersion;
    if (const BinaryJsonNode* bones = element.child(3))
        forEachChild(Element{document, *bones}, [&](const Element& bone)
                     { armature->addBoneData(decodeBone(document, bone.node, dataInfo).get()); });
    return armature;
}

// Reads the pose members that bones and key frames have in common. Both callers walk the same
// object again for their own members, so keys unknown here are passed over. Which colour layout
// applies depends on dataInfo.dataVersion, which must already be set.
void DataReaderHelper::decodeNode(BaseData& node, BinaryJsonDocument& document, const BinaryJsonNode& element,
                                  const DataInfo& dataInfo)
{
    const Element object{document, element};
    forEachChild(object,
                 [&](const Element& member)
                 {
                     // Positions are multiplied by the content scale in double precision and then
                     // narrowed: "12.5" at scale 0.5 gives 6.25. Scales and skews are taken as
                     // they stand.
                     if (member.is("x"))
                         node.x =
                             values::toFloat(static_cast<double>(member.number()) * dataInfo.contentScale);
                     else if (member.is("y"))
                         node.y =
                             values::toFloat(static_cast<double>(member.number()) * dataInfo.contentScale);
                     else if (member.is("z"))
                         node.zOrder = member.integer();
                     else if (member.is("kX"))
                         node.skewX = member.number();
                     else if (member.is("kY"))
                         node.skewY = member.number();
                     else if (member.is("cX"))
                         node.scaleX = member.number();
                     else if (member.is("cY"))
                         node.scaleY = member.number();
                     else if (member.is("color") && dataInfo.dataVersion >= VersionColorKey)
                     {
                         (void)readColour(member, node); // a malformed colour keeps the channels
                         // Set whenever the member is present, even if its channels could not be
                         // read; the older layout below sets it only after a successful read.
                         node.hasColor = true;
                     }
                 });
    // Before the colour key was introduced, the colour was found by place, as the object's first
    // member, whatever its key.
    if (dataInfo.dataVersion < VersionColorKey)
    {
        if (const BinaryJsonNode* first = object.child(0))
        {
            // A first member that is a plain value, such as a coordinate, has no four children and
            // so leaves the node without a colour.
            const Element colour{document, *first};
            if (colour.count() > 0 && readColour(colour, node))
                node.hasColor = true;
        }
    }
}

kiln::RefPtr<BoneData> DataReaderHelper::decodeBone(BinaryJsonDocument& document, const BinaryJsonNode& node,
                                                    DataInfo& dataInfo)
{
    auto bone = makeRecord<BoneData>();
    (void)bone->init();
    // The pose comes from the same object as the names below; the decoder is handed the bone
    // through its BaseData part.
    decodeNode(*bone, document, node, dataInfo);
    forEachChild(Element{document, node},
                 [&](const Element& member)
                 {
                     if (member.is("name"))
                         bone->name = member.text();
                     else if (member.is("parent"))
                         bone->parentName = member.text();
                     else if (member.is("display_data"))
                         forEachChild(member,
                                      [&](const Element& display)
                                      {
                                          // A description whose type cannot be found gives null
                                          // and is left out of the bone.
                                          if (auto data = decodeBoneDisplay(document, display.node, dataInfo))
                                              bone->addDisplayData(data.get());
                                      });
                 });
    return bone;
}

kiln::RefPtr<DisplayData> DataReaderHelper::decodeBoneDisplay(BinaryJsonDocument& document,
                                                              const BinaryJsonNode& node, DataInfo& dataInfo)
{
    const Element element{document, node};
    // The type must be the second member and must also carry the expected key. This is the one
    // place here where a member read by position has its key checked too.
    const BinaryJsonNode* typeNode = element.child(1);
    if (typeNode == nullptr)
        return nullptr;
    const Element typeMember{document, *typeNode};
    if (!typeMember.is("displayType"))
        return nullptr;
    const std::int32_t type = typeMember.integer();
    // A position the object lacks gives an empty name instead of a null text, which a string could
    // not be built from.
    auto nameAt = [&](int index) -> std::string
    {
        const BinaryJsonNode* name = element.child(index);
        return name != nullptr ? Element{document, *name}.text() : std::string();
    };

    kiln::RefPtr<DisplayData> display;
    switch (type)
    {
    case DisplayType::Sprite:
    {
        auto sprite = makeRecord<SpriteDisplayData>();
        sprite->displayName = nameAt(0);
        // The skin pose sits in a list at position 2, of which only the first entry is used.
        // Without it the record keeps its default skin pose.
        const BinaryJsonNode* skins = element.child(2);
        const BinaryJsonNode* skin = skins != nullptr ? Element{document, *skins}.child(0) : nullptr;
        if (skin != nullptr)
        {
            BaseData& data = sprite->skinData;
            forEachChild(Element{document, *skin},
                         [&](const Element& member)
                         {
                             if (member.is("x"))
                                 data.x = member.number();
                             else if (member.is("y"))
                                 data.y = member.number();
                             else if (member.is("cX"))
                                 data.scaleX = member.number();
                             else if (member.is("cY"))
                                 data.scaleY = member.number();
                             else if (member.is("kX"))
                                 data.skewX = member.number();
                             else if (member.is("kY"))
                                 data.skewY = member.number();
                         });
            // Scaled after the walk, so it applies once whatever the order of the members. A skin
            // x of 8 at content scale 0.5 becomes 4.
            data.x = values::toFloat(static_cast<double>(data.x) * dataInfo.contentScale);
            data.y = values::toFloat(static_cast<double>(data.y) * dataInfo.contentScale);
        }
        display = sprite;
        break;
    }
    case DisplayType::Armature:
        // A nested armature is recorded by name only; nothing here checks that an armature of that
        // name has been loaded.
        display = makeRecord<ArmatureDisplayData>();
        display->displayName = nameAt(0);
        break;
    case DisplayType::Particle:
        display = makeRecord<ParticleDisplayData>();
        forEachChild(element,
                     [&](const Element& member)
                     {
                         // The plist is found by key, not by position, and its path is resolved
                         // against the folder of the file being read. For particles the display
                         // name is therefore a path.
                         if (member.is("plist"))
                             display->displayName = data_reader::pathInFileFolder(member.text(), dataInfo);
                     });
        break;
    default:
        // An unknown type still yields a record, a sprite one whose name is not set, so the
        // description keeps its place among the bone's displays.
        display = makeRecord<SpriteDisplayData>();
        break;
    }
    // Stores the number from the file, also an unknown one: type 7 gives a sprite record whose
    // type reads 7.
    display->displayType = type;
    return display;
}

// ---- Animations -----------------------------------------------------------------------------------------

kiln::RefPtr<AnimationData> DataReaderHelper::decodeAnimation(BinaryJsonDocument& document,
                                                              const BinaryJsonNode& node, DataInfo& dataInfo)
{
    // An animation is a name and its movements; members with other keys are ignored, and a missing
    // name leaves the default.
    auto animation = makeRecord<AnimationData>();
    forEachChild(Element{document, node},
                 [&](const Element& member)
                 {
                     if (member.is("name"))
                         animation->name = member.text();
                     else if (member.is("mov_data"))
                         forEachChild(member,
                                      [&](const Element& movement) {
                                          // The temporary reference lasts until the end of this
                                          // statement, so the animation has to take its own hold
                                          // on the movement within the call.
                                          animation->addMovement(
                                              decodeMovement(document, movement.node, dataInfo).get());
                                      });
                 });
    return animation;
}

kiln::RefPtr<MovementData> DataReaderHelper::decodeMovement(BinaryJsonDocument& document,
                                                            const BinaryJsonNode& node, DataInfo& dataInfo)
{
    // Starts from the record's defaults, and only members that are present replace them. The three
    // durations and the easing type are whole numbers, so "12.7" is read as 12, while the scale
    // keeps its fraction.
    auto movement = makeRecord<MovementData>();
    forEachChild(Element{document, node},
                 [&](const Element& member)
                 {
                     if (member.is("name"))
                         movement->name = member.text();
                     else if (member.is("dr"))
                         movement->duration = member.integer();
                     else if (member.is("to"))
                         movement->transitionDuration = member.integer();
                     else if (member.is("drTW"))
                         movement->tweenDuration = member.integer();
                     else if (member.is("lp"))
                         movement->loop = member.flag();
                     else if (member.is("sc"))
                         movement->scale = member.number();
                     else if (member.is("twE"))
                         movement->easingType = member.integer();
                     else if (member.is("mov_bone_data"))
                         forEachChild(member,
                                      [&](const Element& track) {
                                          // Each track is decoded completely, including its index
                                          // and skew corrections, before the movement receives it.
                                          movement->addMovementBoneData(
                                              decodeMovementBone(document, track.node, dataInfo).get());
                                      });
                 });
    return movement;
}

kiln::RefPtr<MovementBoneData> DataReaderHelper::decodeMovementBone(BinaryJsonDocument& document,
                                                                    const BinaryJsonNode& node,
                                                                    DataInfo& dataInfo)
{
    auto track = makeRecord<MovementBoneData>();
    (void)track->init();
    // Older data gives each key frame a length, newer data gives it an index. With lengths, the
    // indices have to be worked out here while the frames are read.
    const bool durations = dataInfo.dataVersion < VersionFrameIndex;
    forEachChild(Element{document, node},
                 [&](const Element& member)
                 {
                     if (member.is("dl"))
                         track->delay = member.number();
                     else if (member.is("name"))
                         track->name = member.text();
                     else if (member.is("frame_data"))
                         forEachChild(member,
                                      [&](const Element& element)
                                      {
                                          const auto frame = decodeFrame(document, element.node, dataInfo);
                                          // The frame is added before its index is worked out;
                                          // track and local reference share one record, so the
                                          // later change reaches the track.
                                          track->addFrameData(frame.get());
                                          if (durations)
                                          {
                                              // The running total before this frame is its index,
                                              // so this line must come before the addition below.
                                              // Starting from 0, lengths of 5, 3 and 4 give
                                              // indices 0, 5 and 8 and a track duration of 12.
                                              frame->frameIndex =
                                                  values::toInt(static_cast<double>(track->duration));
                                              track->duration = values::toFloat(
                                                  static_cast<double>(track->duration) + frame->duration);
                                          }
                                      });
                 });
    // Needs the finished list of frames, so it waits until the walk is over. It also runs before
    // the closing frame is added and therefore does not see that one.
    if (dataInfo.dataVersion < VersionUnwrappedSkews)
        unwrapSkews(*track);
    // Only tracks built from lengths get a closing frame; with indices in the file, the frames are
    // taken as listed.
    if (durations)
        addClosingFrame(*track);
    return track;
}

kiln::RefPtr<FrameData> DataReaderHelper::decodeFrame(BinaryJsonDocument& document,
                                                      const BinaryJsonNode& node, DataInfo& dataInfo)
{
    auto frame = makeRecord<FrameData>();
    // Fills in the pose, z order and colour, using the same version and content scale as the
    // bones; the walk below adds what belongs to key frames alone.
    decodeNode(*frame, document, node, dataInfo);
    forEachChild(Element{document, node},
                 [&](const Element& member)
                 {
                     // The index and the length exclude each other by version: "fi" is ignored in
                     // older data and "dr" in newer, even when a frame has both. In older data the
                     // index is left for decodeMovementBone() to fill in.
                     if (member.is("twE"))
                         frame->easingType = member.integer();
                     else if (member.is("dI"))
                         frame->displayIndex = member.integer();
                     else if (member.is("bd_src"))
                         frame->blendFunc.src = blendFactor(member.integer());
                     else if (member.is("bd_dst"))
                         frame->blendFunc.dst = blendFactor(member.integer());
                     else if (member.is("tweenFrame"))
                         frame->tweenEnabled = member.flag();
                     else if (member.is("evt"))
                         frame->eventName = member.text();
                     else if (member.is("fi") && dataInfo.dataVersion >= VersionFrameIndex)
                         frame->frameIndex = member.integer();
                     else if (member.is("dr") && dataInfo.dataVersion < VersionFrameIndex)
                         frame->duration = member.integer();
                     else if (member.is("twEP"))
                     {
                         // Cleared first, so a member that occurs twice replaces the earlier
                         // parameters instead of adding to them.
                         frame->easingParams.clear();
                         forEachChild(member, [&](const Element& param)
                                      { frame->easingParams.push_back(param.number()); });
                         // Kept equal to the list's length, so whoever reads the parameters by
                         // count stays within the list. An empty list gives 0.
                         frame->easingParamCount = static_cast<std::int32_t>(frame->easingParams.size());
                     }
                 });
    return frame;
}

// ---- Textures -------------------------------------------------------------------------------------------

kiln::RefPtr<TextureData> DataReaderHelper::decodeTexture(BinaryJsonDocument& document,
                                                          const BinaryJsonNode& node)
{
    // No DataInfo is passed in, so neither the sizes nor the contour vertices are multiplied by
    // the content scale, unlike bone and skin positions.
    auto texture = makeRecord<TextureData>();
    (void)texture->init();
    forEachChild(Element{document, node},
                 [&](const Element& member)
                 {
                     if (member.is("name"))
                         texture->name = member.text();
                     else if (member.is("width"))
                         texture->width = member.number();
                     else if (member.is("height"))
                         texture->height = member.number();
                     else if (member.is("pX"))
                         texture->pivotX = member.number();
                     else if (member.is("pY"))
                         texture->pivotY = member.number();
                     else if (member.is("contour_data"))
                         forEachChild(
                             member, [&](const Element& contour)
                             { texture->addContourData(decodeContour(document, contour.node).get()); });
                 });
    return texture;
}

kiln::RefPtr<ContourData> DataReaderHelper::decodeContour(BinaryJsonDocument& document,
                                                          const BinaryJsonNode& node)
{
    auto contour = makeRecord<ContourData>();
    (void)contour->init();
    forEachChild(Element{document, node},
                 [&](const Element& member)
                 {
                     if (!member.is("vertex"))
                         return;
                     // Walks backwards, so vertices listed as A, B, C are stored as C, B, A and
                     // the outline runs the other way round. The test comes before the decrement
                     // takes effect in the body: a count of 3 visits 2, 1, 0, and a count of 0
                     // visits nothing.
                     for (int i = member.count(); i-- > 0;)
                     {
                         const BinaryJsonNode* vertexNode = member.child(i);
                         // A missing vertex is skipped and the remaining ones are still read,
                         // while forEachChild() would stop at it.
                         if (vertexNode == nullptr)
                             continue;
                         // The coordinates are taken by position, x first and then y, whatever
                         // their keys. One that is missing reads as 0, so a vertex holding just
                         // "4" becomes (4, 0).
                         const Element vertex{document, *vertexNode};
                         const BinaryJsonNode* x = vertex.child(0);
                         const BinaryJsonNode* y = vertex.child(1);
                         contour->addVertex(kiln::Vec2(x != nullptr ? Element{document, *x}.number() : 0.0f,
                                                       y != nullptr ? Element{document, *y}.number() : 0.0f));
                     }
                 });
    return contour;
}

} // namespace kilnstudio
