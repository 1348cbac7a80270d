/*
 * Turns a JSON document into SkeletonData in two stages: RapidJSON parses the text into a tree,
 * then JsonReader walks the tree and builds the objects. The sections are read in dependency order
 * (bones, slots, skins, events, animations), because later ones look up names in the lists that
 * earlier ones filled. Helper methods give fallbacks for optional values, while faults in
 * structure or names go through fail, whose false travels up to read. The unfinished data is then
 * destroyed and the text of the first fault reaches the caller through _error.
 */
#include "platform/spine/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "platform/spine/ReaderSupport.h"

namespace spine
{

namespace
{
using reading::AttachmentKind;
using reading::AttachmentSpec;
using Value = rapidjson::Value;

// Reads one document; the first fault is kept in `error` and everything after it is skipped.
class JsonReader
{
public:
    // One reader serves one document: the error is never cleared, so a second read would start
    // with the old one.
    JsonReader(AttachmentLoader& loader, float scale) : _loader(loader), _scale(scale) {}

    Owned<SkeletonData> read(const Value& root);
    const std::string& error() const { return _error; }

private:
    // Always returns false, so a caller can record the fault and leave in one statement. The first
    // message wins because it is closest to the cause.
    bool fail(std::string message)
    {
        if (_error.empty())
            _error = std::move(message);
        return false;
    }

    // Null when the key is absent and also when the value is not an object. List entries of the
    // wrong type therefore read as if they had no members, and usually fail on their missing name.
    static const Value* member(const Value& object, const char* key)
    {
        if (!object.IsObject())
            return nullptr;
        const auto found = object.FindMember(key);
        return found == object.MemberEnd() ? nullptr : &found->value;
    }
    // A value of the wrong type gives the fallback without an error, just like a missing one.
    static float number(const Value& object, const char* key, float fallback)
    {
        const Value* value = member(object, key);
        return value != nullptr && value->IsNumber() ? reading::toFloat(value->GetDouble()) : fallback;
    }
    // Accepts only numbers that RapidJSON holds as a 32-bit int: 3 is taken, while 3.0 or
    // 3000000000 gives the fallback.
    static int integer(const Value& object, const char* key, int fallback)
    {
        const Value* value = member(object, key);
        return value != nullptr && value->IsInt() ? value->GetInt() : fallback;
    }
    // Empty for a missing key and for a value that is not a string, so callers that require a name
    // test for empty. The stored length is used, which keeps any NUL characters inside the string.
    static std::string text(const Value& object, const char* key)
    {
        const Value* value = member(object, key);
        return value != nullptr && value->IsString()
                   ? std::string(value->GetString(), value->GetStringLength())
                   : std::string();
    }
    // The array under the key; an empty one when absent, null (with the error) when not an array.
    const Value* array(const Value& object, const char* key);
    bool colorOf(const Value& object, const char* key, Color& color);
    bool floats(const Value& object, const char* key, std::vector<float>& out);

    bool readBones(const Value& root, SkeletonData& data);
    bool readSlots(const Value& root, SkeletonData& data);
    bool readSkins(const Value& root, SkeletonData& data);
    bool readAttachment(const Value& value, SkeletonData& data, Skin& skin);
    bool readEvents(const Value& root, SkeletonData& data);
    bool readAnimations(const Value& root, SkeletonData& data);
    bool readTimeline(const Value& value, SkeletonData& data, std::vector<Owned<Timeline>>& timelines);

    AttachmentLoader& _loader;
    float _scale;
    std::string _error;
    // Stands in for absent lists so that callers can loop without a special case. It is a member
    // because array returns its address, which must stay valid after the call.
    Value _empty{rapidjson::kArrayType};
};

const Value* JsonReader::array(const Value& object, const char* key)
{
    const Value* value = member(object, key);
    // Absent and null are different here: a missing key gives the empty list, while an explicit
    // JSON null is present, is not an array and fails below.
    if (value == nullptr)
        return &_empty;
    if (!value->IsArray())
    {
        fail(std::string("\"") + key + "\" is not a list");
        return nullptr;
    }
    return value;
}

bool JsonReader::colorOf(const Value& object, const char* key, Color& color)
{
    const Value* value = member(object, key);
    // Absence is not a fault: the caller's colour is left as it was, so whatever it held before
    // the call is the default.
    if (value == nullptr)
        return true;
    if (!value->IsString() || !reading::parseColor(value->GetString(), color))
        return fail(std::string("\"") + key + "\" is not a colour (rrggbb or rrggbbaa)");
    return true;
}

// Appends to `out` without clearing it, so callers pass a fresh vector. An absent key adds nothing
// and succeeds; on a bad entry the numbers before it stay in `out`.
bool JsonReader::floats(const Value& object, const char* key, std::vector<float>& out)
{
    const Value* list = array(object, key);
    if (list == nullptr)
        return false;
    out.reserve(list->Size());
    for (const Value& item : list->GetArray())
    {
        if (!item.IsNumber())
            return fail(std::string("\"") + key + "\" holds something other than numbers");
        out.push_back(reading::toFloat(item.GetDouble()));
    }
    return true;
}

Owned<SkeletonData> JsonReader::read(const Value& root)
{
    if (!root.IsObject())
    {
        fail("the document is not an object");
        return nullptr;
    }
    auto data = makeOwned<SkeletonData>(__FILE__, __LINE__);
    if (const Value* skeleton = member(root, "skeleton"))
    {
        data->name = String(text(*skeleton, "name"));
        data->version = String(text(*skeleton, "spine"));
        // The size is a length in skeleton units, so it is scaled like the bone positions.
        data->width = number(*skeleton, "width", 0.0f) * _scale;
        data->height = number(*skeleton, "height", 0.0f) * _scale;
        // rfind with position 0 tests only the start of the text: "4.1.20" passes and "4.2.0"
        // fails. A document without a version is accepted.
        if (!data->version.isEmpty() && data->version.str().rfind("4.1", 0) != 0)
        {
            fail("unsupported version " + data->version.str() + " (4.1 expected)");
            return nullptr;
        }
    }
    // The order is required: slots name bones, skins name slots, and timelines name bones, slots
    // and events. The || chain stops at the first section that fails, and returning null destroys
    // what was built so far.
    if (!readBones(root, *data) || !readSlots(root, *data) || !readSkins(root, *data) ||
        !readEvents(root, *data) || !readAnimations(root, *data))
        return nullptr;
    return data;
}

bool JsonReader::readBones(const Value& root, SkeletonData& data)
{
    const Value* bones = array(root, "bones");
    if (bones == nullptr)
        return false;
    for (const Value& value : bones->GetArray())
    {
        const String name(text(value, "name"));
        // The empty test also catches entries that are not objects, since text gives an empty
        // string for them. Names must be unique because lookups return the first match.
        if (name.isEmpty() || data.findBone(name) != nullptr)
            return fail("a bone without a name, or a second bone named \"" + name.str() + "\"");
        BoneData* parent = nullptr;
        if (const std::string parentName = text(value, "parent"); !parentName.empty())
        {
            // The bone being read is not in the list yet, so naming itself or a later bone as its
            // parent fails here. This rules out cycles in the hierarchy.
            parent = data.findBone(String(parentName));
            if (parent == nullptr)
                return fail("bone \"" + name.str() + "\": parent \"" + parentName +
                            "\" not found (parents come first)");
        }
        // The index is the list size before the bone is added, which makes it equal to the bone's
        // position: the third bone gets 2.
        auto bone =
            makeOwned<BoneData>(__FILE__, __LINE__, static_cast<int>(data.getBones().size()), name, parent);
        // Only lengths and positions are scaled. With a scale of 0.5 an x of 100 becomes 50, while
        // rotation, scale and shear are angles or ratios and stay as written.
        bone->length = number(value, "length", 0.0f) * _scale;
        bone->x = number(value, "x", 0.0f) * _scale;
        bone->y = number(value, "y", 0.0f) * _scale;
        bone->rotation = number(value, "rotation", 0.0f);
        bone->scaleX = number(value, "scaleX", 1.0f);
        bone->scaleY = number(value, "scaleY", 1.0f);
        bone->shearX = number(value, "shearX", 0.0f);
        bone->shearY = number(value, "shearY", 0.0f);
        data.getBones().push_back(std::move(bone));
    }
    return true;
}

bool JsonReader::readSlots(const Value& root, SkeletonData& data)
{
    const Value* slots = array(root, "slots");
    if (slots == nullptr)
        return false;
    for (const Value& value : slots->GetArray())
    {
        const String name(text(value, "name"));
        if (name.isEmpty() || data.findSlot(name) != nullptr)
            return fail("a slot without a name, or a second slot named \"" + name.str() + "\"");
        const std::string boneName = text(value, "bone");
        // A slot without a "bone" fails too: the name is then empty, and readBones let no bone
        // with an empty name into the list.
        BoneData* bone = data.findBone(String(boneName));
        if (bone == nullptr)
            return fail("slot \"" + name.str() + "\": bone \"" + boneName + "\" not found");
        auto slot =
            makeOwned<SlotData>(__FILE__, __LINE__, static_cast<int>(data.getSlots().size()), name, *bone);
        if (!colorOf(value, "color", slot->getColor()))
            return false;
        // colorOf also succeeds when the key is absent, so presence is tested first; otherwise
        // slots without a dark colour would be flagged as having one.
        if (member(value, "dark") != nullptr)
        {
            if (!colorOf(value, "dark", slot->getDarkColor()))
                return false;
            slot->setHasDarkColor(true);
        }
        // Stored without a check, because the skins that hold the attachments are read after the
        // slots.
        slot->setAttachmentName(String(text(value, "attachment")));
        bool known = false;
        const std::string blend = text(value, "blend");
        slot->setBlendMode(reading::blendModeOf(blend, known));
        // The slot has not been added to the list yet, so it is destroyed on this return.
        if (!known)
            return fail("slot \"" + name.str() + "\": unknown blend mode \"" + blend + "\"");
        data.getSlots().push_back(std::move(slot));
    }
    return true;
}

bool JsonReader::readSkins(const Value& root, SkeletonData& data)
{
    const Value* skins = array(root, "skins");
    if (skins == nullptr)
        return false;
    for (const Value& value : skins->GetArray())
    {
        const String name(text(value, "name"));
        if (name.isEmpty() || data.findSkin(name) != nullptr)
            return fail("a skin without a name, or a second skin named \"" + name.str() + "\"");
        // The skin is added before its attachments are read. The reference stays valid because the
        // list holds an owning handle, not the skin itself.
        data.getSkins().push_back(makeOwned<Skin>(__FILE__, __LINE__, name));
        Skin& skin = *data.getSkins().back();
        // Only this exact name sets the default skin; without such a skin the pointer stays null.
        if (name == String("default"))
            data.setDefaultSkin(&skin);
        const Value* attachments = array(value, "attachments");
        if (attachments == nullptr)
            return false;
        for (const Value& attachment : attachments->GetArray())
        {
            if (!readAttachment(attachment, data, skin))
                return false;
        }
    }
    return true;
}

// Gathers the fields into a spec and leaves the building to reading::addAttachment. The checks
// here cover names, types and the shape of the lists.
bool JsonReader::readAttachment(const Value& value, SkeletonData& data, Skin& skin)
{
    const std::string slotName = text(value, "slot");
    const SlotData* slot = data.findSlot(String(slotName));
    if (slot == nullptr)
        return fail("skin \"" + skin.getName().str() + "\": slot \"" + slotName + "\" not found");
    AttachmentSpec spec;
    spec.name = String(text(value, "name"));
    spec.path = String(text(value, "path"));
    if (spec.name.isEmpty())
        return fail("skin \"" + skin.getName().str() + "\": an attachment without a name");
    const std::string type = text(value, "type");
    // A region is the default kind, so plain images can omit the type.
    if (type.empty() || type == "region")
        spec.kind = AttachmentKind::Region;
    else if (type == "mesh")
        spec.kind = AttachmentKind::Mesh;
    else if (type == "clipping")
        spec.kind = AttachmentKind::Clipping;
    else
        return fail("attachment \"" + spec.name.str() + "\": unknown type \"" + type + "\"");
    // Taken as written, without _scale: the scale is handed to addAttachment below together with
    // the spec, and multiplying here as well would apply it twice.
    spec.x = number(value, "x", 0.0f);
    spec.y = number(value, "y", 0.0f);
    spec.rotation = number(value, "rotation", 0.0f);
    spec.scaleX = number(value, "scaleX", 1.0f);
    spec.scaleY = number(value, "scaleY", 1.0f);
    spec.width = number(value, "width", 0.0f);
    spec.height = number(value, "height", 0.0f);
    spec.hull = integer(value, "hull", 0);
    if (!colorOf(value, "color", spec.color))
        return false;
    if (spec.kind == AttachmentKind::Clipping)
    {
        const std::string end = text(value, "end");
        // The end slot is optional. A name that is given must exist, and it is stored as an index;
        // without one spec.endSlot keeps its initial value.
        if (!end.empty())
        {
            const SlotData* endSlot = data.findSlot(String(end));
            if (endSlot == nullptr)
                return fail("attachment \"" + spec.name.str() + "\": end slot \"" + end + "\" not found");
            spec.endSlot = endSlot->getIndex();
        }
    }
    // Regions skip this part, so any uvs, vertices or weights given for one are ignored.
    if (spec.kind != AttachmentKind::Region)
    {
        if (!floats(value, "uvs", spec.uvs) || !floats(value, "vertices", spec.vertices))
            return false;
        std::vector<float> triangles;
        if (!floats(value, "triangles", triangles))
            return false;
        // The range is tested before the cast because converting an out-of-range float to int is
        // undefined. An index of 70000 or -3 becomes -1, and 2.7 is cut to 2. A float holds whole
        // numbers up to 65535 exactly, so reading the indices as floats loses nothing.
        for (float index : triangles)
            spec.triangles.push_back(index >= 0.0f && index < 65536.0f ? static_cast<int>(index) : -1);
        if (const Value* weights = member(value, "weights"))
        {
            if (!weights->IsArray())
                return fail("attachment \"" + spec.name.str() + "\": \"weights\" is not a list");
            // Set by the presence of the key, so an empty "weights" list still marks the
            // attachment as weighted.
            spec.weighted = true;
            for (const Value& vertex : weights->GetArray())
            {
                if (!vertex.IsArray())
                    return fail("attachment \"" + spec.name.str() + "\": a vertex's weights are not a list");
                // One list is added for each vertex, even when it is empty, so that positions in
                // spec.weights match vertex numbers. The reference is used only until the next
                // emplace_back, which may move the lists.
                std::vector<reading::Weight>& list = spec.weights.emplace_back();
                for (const Value& entry : vertex.GetArray())
                {
                    // The size is tested before the entries are indexed, as RapidJSON requires an
                    // index within the array. The bone is a number here, not a name, and must be
                    // written as an integer: [2, 10, 5, 0.75] is bone 2 at (10, 5) with weight
                    // 0.75.
                    if (!entry.IsArray() || entry.Size() != 4 || !entry[0].IsInt() || !entry[1].IsNumber() ||
                        !entry[2].IsNumber() || !entry[3].IsNumber())
                        return fail("attachment \"" + spec.name.str() +
                                    "\": a weight is not [bone, x, y, weight]");
                    list.push_back({entry[0].GetInt(), reading::toFloat(entry[1].GetDouble()),
                                    reading::toFloat(entry[2].GetDouble()),
                                    reading::toFloat(entry[3].GetDouble())});
                }
            }
        }
    }
    const std::string error =
        reading::addAttachment(_loader, data, skin, static_cast<std::size_t>(slot->getIndex()), spec, _scale);
    // An empty text means success; otherwise fail records the text and supplies the false result.
    return error.empty() || fail(error);
}

bool JsonReader::readEvents(const Value& root, SkeletonData& data)
{
    const Value* events = array(root, "events");
    if (events == nullptr)
        return false;
    for (const Value& value : events->GetArray())
    {
        const String name(text(value, "name"));
        if (name.isEmpty() || data.findEvent(name) != nullptr)
            return fail("an event without a name, or a second event named \"" + name.str() + "\"");
        auto event = makeOwned<EventData>(__FILE__, __LINE__, name);
        // These become the defaults for keys of this event: readTimeline uses them where a key
        // gives no value of its own.
        event->intValue = integer(value, "int", 0);
        event->floatValue = number(value, "float", 0.0f);
        event->stringValue = String(text(value, "string"));
        data.getEvents().push_back(std::move(event));
    }
    return true;
}

bool JsonReader::readAnimations(const Value& root, SkeletonData& data)
{
    const Value* animations = array(root, "animations");
    if (animations == nullptr)
        return false;
    for (const Value& value : animations->GetArray())
    {
        const String name(text(value, "name"));
        if (name.isEmpty() || data.findAnimation(name) != nullptr)
            return fail("an animation without a name, or a second animation named \"" + name.str() + "\"");
        const Value* timelines = array(value, "timelines");
        if (timelines == nullptr)
            return false;
        // Timelines gather here first, so an animation joins the data only once all of its
        // timelines have been read.
        std::vector<Owned<Timeline>> made;
        for (const Value& timeline : timelines->GetArray())
        {
            if (!readTimeline(timeline, data, made))
            {
                // Written to _error directly, because fail would keep the existing message and
                // drop the prefix. The result reads like: animation "walk": rotate timeline: bone
                // "arm" not found.
                _error = "animation \"" + name.str() + "\": " + _error;
                return false;
            }
        }
        // Worked out before the list is moved. Inside the makeOwned call the order in which
        // arguments are evaluated is not fixed, so the duration could be taken from an emptied
        // list.
        const float duration = reading::durationOf(made);
        data.getAnimations().push_back(
            makeOwned<Animation>(__FILE__, __LINE__, name, std::move(made), duration));
    }
    return true;
}

// Reads the key times first, as all timeline kinds share them, then builds the kind that the type
// names. The finished timeline is added at the end of its branch, so a fault in a key leaves
// `timelines` unchanged.
bool JsonReader::readTimeline(const Value& value, SkeletonData& data, std::vector<Owned<Timeline>>& timelines)
{
    const std::string type = text(value, "type");
    const Value* frames = array(value, "frames");
    if (frames == nullptr)
        return false;
    const std::size_t count = frames->Size();
    std::vector<float> times;
    // A key without a time counts as time 0. One entry is stored per frame, so times[i] belongs to
    // frame i in the loops below.
    for (const Value& frame : frames->GetArray())
        times.push_back(number(frame, "time", 0.0f));
    if (std::string error = reading::checkKeyTimes(times, type.c_str()); !error.empty())
        return fail(error);
    // Any curve other than the text "stepped" gives linear interpolation, including a missing one
    // and one that is not a string.
    auto curveOf = [](const Value& frame)
    { return text(frame, "curve") == "stepped" ? CurveType::Stepped : CurveType::Linear; };

    if (type == "rotate" || type == "translate" || type == "scale")
    {
        const BoneData* bone = data.findBone(String(text(value, "bone")));
        if (bone == nullptr)
            return fail(type + " timeline: bone \"" + text(value, "bone") + "\" not found");
        const int index = bone->getIndex();
        // The defaults are the values that change nothing: 0 for rotation and translation, 1 for
        // scale. Only translation is multiplied by _scale, as it alone is a distance.
        if (type == "rotate")
        {
            auto timeline = makeOwned<RotateTimeline>(__FILE__, __LINE__, count, index);
            for (std::size_t i = 0; i < count; ++i)
                timeline->setFrame(i, times[i], number((*frames)[i], "value", 0.0f), curveOf((*frames)[i]));
            timelines.push_back(std::move(timeline));
        }
        else if (type == "translate")
        {
            auto timeline = makeOwned<TranslateTimeline>(__FILE__, __LINE__, count, index);
            for (std::size_t i = 0; i < count; ++i)
                timeline->setFrame(i, times[i], number((*frames)[i], "x", 0.0f) * _scale,
                                   number((*frames)[i], "y", 0.0f) * _scale, curveOf((*frames)[i]));
            timelines.push_back(std::move(timeline));
        }
        else
        {
            auto timeline = makeOwned<ScaleTimeline>(__FILE__, __LINE__, count, index);
            for (std::size_t i = 0; i < count; ++i)
                timeline->setFrame(i, times[i], number((*frames)[i], "x", 1.0f),
                                   number((*frames)[i], "y", 1.0f), curveOf((*frames)[i]));
            timelines.push_back(std::move(timeline));
        }
        return true;
    }
    if (type == "rgba" || type == "attachment")
    {
        const SlotData* slot = data.findSlot(String(text(value, "slot")));
        if (slot == nullptr)
            return fail(type + " timeline: slot \"" + text(value, "slot") + "\" not found");
        if (type == "rgba")
        {
            auto timeline = makeOwned<RGBATimeline>(__FILE__, __LINE__, count, slot->getIndex());
            for (std::size_t i = 0; i < count; ++i)
            {
                // Made anew for each key, so a key without "color" gets the default colour and not
                // that of the key before it.
                Color color;
                if (!colorOf((*frames)[i], "color", color))
                    return false;
                timeline->setFrame(i, times[i], color, curveOf((*frames)[i]));
            }
            timelines.push_back(std::move(timeline));
        }
        else
        {
            auto timeline = makeOwned<AttachmentTimeline>(__FILE__, __LINE__, count, slot->getIndex());
            // Names are passed on without a lookup, and attachment keys have no curve. A key
            // without a name passes an empty one.
            for (std::size_t i = 0; i < count; ++i)
                timeline->setFrame(i, times[i], String(text((*frames)[i], "name")));
            timelines.push_back(std::move(timeline));
        }
        return true;
    }
    if (type == "event")
    {
        auto timeline = makeOwned<EventTimeline>(__FILE__, __LINE__, count);
        for (std::size_t i = 0; i < count; ++i)
        {
            const Value& frame = (*frames)[i];
            const EventData* eventData = data.findEvent(String(text(frame, "name")));
            if (eventData == nullptr)
                return fail("event timeline: event \"" + text(frame, "name") + "\" not found");
            // The event keeps a reference to its data, which is owned by the same SkeletonData
            // that will own this animation.
            auto event = makeOwned<Event>(__FILE__, __LINE__, times[i], *eventData);
            event->intValue = integer(frame, "int", eventData->intValue);
            event->floatValue = number(frame, "float", eventData->floatValue);
            // Presence is tested instead of emptiness, so a key can replace the event's text with
            // an empty one. If an event has "step" as its text, a key with "string": "" gets the
            // empty text and a key without it gets "step".
            event->stringValue =
                member(frame, "string") != nullptr ? String(text(frame, "string")) : eventData->stringValue;
            // No time is passed because the event carries its own.
            timeline->setFrame(i, std::move(event));
        }
        timelines.push_back(std::move(timeline));
        return true;
    }
    // Reached only when the frames were a list with accepted times; otherwise that fault is
    // reported and not the unknown type.
    return fail("unknown timeline type \"" + type + "\"");
}
} // namespace

Owned<SkeletonData> SkeletonJson::readSkeletonDataFile(const String& path)
{
    int length = 0;
    // Owns the file's bytes until the function returns, which covers the whole of the parsing
    // below.
    const OwnedBlock json(SpineExtension::readFile(path, &length));
    // An empty file is reported as unreadable too, so the parser does not see it.
    if (!json || length <= 0)
    {
        _error = String("cannot read " + path.str());
        return nullptr;
    }
    return readSkeletonData(json.get(), static_cast<std::size_t>(length));
}

Owned<SkeletonData> SkeletonJson::readSkeletonData(const char* json, std::size_t length)
{
    // Clears the error of an earlier call, so after a success getError gives an empty text.
    _error = String();
    // Tested before the reader is made, since it takes the loader by reference and a null pointer
    // must not be dereferenced.
    if (_attachmentLoader == nullptr)
    {
        _error = String("no attachment loader");
        return nullptr;
    }
    rapidjson::Document document;
    // The iterative parser keeps its own stack instead of recursing, so deeply nested input does
    // not use up the call stack. The length is passed, so the text need not end in a NUL.
    document.Parse<rapidjson::kParseIterativeFlag>(json, length);
    if (document.HasParseError())
    {
        _error = String("JSON error at offset " + std::to_string(document.GetErrorOffset()) + ": " +
                        rapidjson::GetParseError_En(document.GetParseError()));
        return nullptr;
    }
    JsonReader reader(*_attachmentLoader, _scale);
    Owned<SkeletonData> data = reader.read(document);
    // The reader and its message end with this function, so the text is copied into the member
    // that getError returns.
    if (!data)
        _error = String(reader.error());
    return data;
}

} // namespace spine
