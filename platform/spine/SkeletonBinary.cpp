/*
 * Decodes the binary skeleton format into skeleton data, in one forward pass over the bytes. A
 * cursor hands out numbers, texts and counts and remembers when the data ran short, while the
 * reader on top of it builds bones, slots, skins, events and animations in that order, because
 * later sections refer to earlier ones by index. Attachments are only described here and are made
 * and checked by `reading::addAttachment`. The first error stops the reading, discards the partly
 * built data and ends up in `_error`.
 */
#include "platform/spine/SkeletonBinary.h"

#include <cmath>
#include <cstring>

#include "platform/spine/ReaderSupport.h"

namespace spine
{

namespace
{
using reading::AttachmentKind;
using reading::AttachmentSpec;

constexpr unsigned char kMagic[4] = {'K', 'S', 'K', 'L'};

// The byte cursor: every read past the end sets the failure and yields zeros.
class Input
{
public:
    // The bytes are not copied, so the buffer must outlive the cursor.
    Input(const unsigned char* bytes, std::size_t length) : _bytes(bytes), _length(length) {}

    bool failed() const { return _failed; }
    // Does not wrap below zero: the position moves only after a check that the bytes are there.
    std::size_t left() const { return _length - _position; }

    // The failure flag stays set once raised. Callers can therefore read a whole record and test
    // `failed()` once at its end, as long as they do not use the zeros before that.
    unsigned char byte()
    {
        if (_position >= _length)
        {
            _failed = true;
            return 0;
        }
        return _bytes[_position++];
    }
    // Unsigned LEB128 of at most 32 bits.
    std::uint32_t varint()
    {
        std::uint32_t value = 0;
        // Seven bits per byte, lowest group first, in at most five bytes; a set top bit means more
        // follow. The bytes AC 02 give 44 + (2 << 7) = 300. Past the end, `byte` returns 0, whose
        // clear top bit ends the loop.
        for (int shift = 0; shift < 35; shift += 7)
        {
            const unsigned char b = byte();
            value |= static_cast<std::uint32_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0)
                return value;
        }
        // The fifth byte still announced another one.
        _failed = true;
        return 0;
    }
    // Small numbers of either sign stay short: 0, 1, 2, 3 stand for 0, -1, 1, -2. The complement
    // plus one is a mask, all ones when the low bit is set: 3 gives 1 ^ 0xFFFFFFFF, which is -2.
    std::int32_t zigzag()
    {
        const std::uint32_t value = varint();
        return static_cast<std::int32_t>((value >> 1) ^ (~(value & 1) + 1));
    }
    float number()
    {
        unsigned char raw[4];
        for (unsigned char& b : raw)
            b = byte();
        // Assembled lowest byte first by shifting, so the result does not depend on the machine's
        // byte order. The bytes 00 00 80 3F give 0x3F800000, which is 1.0.
        const std::uint32_t bits =
            static_cast<std::uint32_t>(raw[0]) | static_cast<std::uint32_t>(raw[1]) << 8 |
            static_cast<std::uint32_t>(raw[2]) << 16 | static_cast<std::uint32_t>(raw[3]) << 24;
        float value;
        // Copying the bits avoids the undefined behaviour of reading an integer through a float
        // pointer.
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs read as 0.
        return std::isfinite(value) ? value : 0.0f;
    }
    // The first byte ends up highest, the opposite order to `number`: FF 80 00 FF gives
    // 0xFF8000FF, red on top and alpha at the bottom.
    std::uint32_t rgba()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return value;
    }
    std::string text()
    {
        const std::uint32_t size = varint();
        // Checked before the string is built, so a corrupt size can neither read past the buffer
        // nor ask for a huge allocation.
        if (size > left())
        {
            _failed = true;
            return {};
        }
        std::string value(reinterpret_cast<const char*>(_bytes + _position), size);
        _position += size;
        return value;
    }
    // A count of items each at least `minimumBytes` long: more than the bytes left is a failure.
    std::uint32_t count(std::size_t minimumBytes = 1)
    {
        const std::uint32_t value = varint();
        // Dividing cannot overflow as multiplying the count could. With 100 bytes left and items
        // of at least 34, two are accepted and three refused. A failed count returns 0, so loops
        // driven by it do not run.
        if (minimumBytes > 0 && value > left() / minimumBytes)
        {
            _failed = true;
            return 0;
        }
        return value;
    }

private:
    const unsigned char* _bytes;
    std::size_t _length;
    std::size_t _position = 0;
    bool _failed = false;
};

// Expects red in the highest byte, as `Input::rgba` delivers it: 0xFF8000FF becomes 1, about
// 0.502, 0 and 1.
Color colorOf(std::uint32_t rgba)
{
    return Color(static_cast<float>(rgba >> 24 & 0xff) / 255.0f,
                 static_cast<float>(rgba >> 16 & 0xff) / 255.0f,
                 static_cast<float>(rgba >> 8 & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f);
}

// Serves one read: the cursor only moves forward and the error is not reset. The section readers
// append to the data they are given and return false once an error has been recorded.
class BinaryReader
{
public:
    BinaryReader(const unsigned char* bytes, std::size_t length, AttachmentLoader& loader, float scale)
        : _in(bytes, length), _loader(loader), _scale(scale)
    {
    }

    Owned<SkeletonData> read();
    const std::string& error() const { return _error; }

private:
    // Keeps the first message, since later ones tend to be consequences of it. Returning false
    // lets callers write `return fail(...)`.
    bool fail(std::string message)
    {
        if (_error.empty())
            _error = std::move(message);
        return false;
    }
    bool truncated() { return fail("the data ends early or a count exceeds it"); }
    // An index below `limit`, else a failure.
    bool index(std::uint32_t value, std::size_t limit, const char* what)
    {
        // Values arrive unsigned, so one comparison covers the range, and with a limit of 0 no
        // index passes.
        if (value < limit)
            return true;
        return fail(std::string(what) + " index " + std::to_string(value) + " out of range");
    }

    bool readBones(SkeletonData& data);
    bool readSlots(SkeletonData& data);
    bool readSkins(SkeletonData& data);
    bool readVertices(AttachmentSpec& spec, std::uint32_t vertexCount);
    bool readEvents(SkeletonData& data);
    bool readAnimations(SkeletonData& data);
    bool readTimeline(SkeletonData& data, std::vector<Owned<Timeline>>& timelines);

    Input _in;
    AttachmentLoader& _loader;
    float _scale;
    std::string _error;
};

Owned<SkeletonData> BinaryReader::read()
{
    unsigned char magic[4];
    for (unsigned char& b : magic)
        b = _in.byte();
    // The failure is tested as well, because a file shorter than four bytes fills the rest with
    // zeros.
    if (_in.failed() || std::memcmp(magic, kMagic, 4) != 0)
    {
        fail("not a skeleton file (the bytes do not start with KSKL)");
        return nullptr;
    }
    const int major = _in.byte();
    const int minor = _in.byte();
    if (major != 4 || minor != 1)
    {
        fail("unsupported version " + std::to_string(major) + "." + std::to_string(minor) +
             " (4.1 expected)");
        return nullptr;
    }
    auto data = makeOwned<SkeletonData>(__FILE__, __LINE__);
    data->version = String("4.1");
    // Running out of data in the header is not tested here; the flag stays set and the section
    // readers report it.
    data->name = String(_in.text());
    data->width = _in.number() * _scale;
    data->height = _in.number() * _scale;
    // The order is that of the file and of the references: slots name bones, skins name slots and
    // bones, and timelines name bones, slots and events. The chain stops at the first section that
    // fails.
    if (!readBones(*data) || !readSlots(*data) || !readSkins(*data) || !readEvents(*data) ||
        !readAnimations(*data))
        return nullptr;
    if (_in.failed())
    {
        truncated();
        return nullptr;
    }
    return data;
}

bool BinaryReader::readBones(SkeletonData& data)
{
    // The smallest bone takes 34 bytes: one for the name's length, one for the parent and eight
    // floats.
    const std::uint32_t count = _in.count(34);
    for (std::uint32_t i = 0; i < count && !_in.failed(); ++i)
    {
        const String name(_in.text());
        const std::uint32_t parent = _in.varint();
        BoneData* parentData = nullptr;
        // Stored one higher than the index, with 0 for no parent. The limit is `i`, so bone 3 may
        // name only bones 0 to 2; this is what lets `Skeleton` build and update its bones in a
        // single forward pass.
        if (parent > 0)
        {
            // Parents come first.
            if (!index(parent - 1, i, "parent bone"))
                return false;
            parentData = data.getBones()[parent - 1].get();
        }
        auto bone = makeOwned<BoneData>(__FILE__, __LINE__, static_cast<int>(i), name, parentData);
        // Lengths and positions take the scale; angles, scale factors and shear do not.
        bone->length = _in.number() * _scale;
        bone->x = _in.number() * _scale;
        bone->y = _in.number() * _scale;
        bone->rotation = _in.number();
        bone->scaleX = _in.number();
        bone->scaleY = _in.number();
        bone->shearX = _in.number();
        bone->shearY = _in.number();
        data.getBones().push_back(std::move(bone));
    }
    // A bone cut short was still added with zeros in it, but the false returned here makes `read`
    // discard everything.
    return !_in.failed() || truncated();
}

bool BinaryReader::readSlots(SkeletonData& data)
{
    const std::uint32_t count = _in.count(8);
    for (std::uint32_t i = 0; i < count && !_in.failed(); ++i)
    {
        const String name(_in.text());
        const std::uint32_t bone = _in.varint();
        if (!index(bone, data.getBones().size(), "slot bone"))
            return false;
        auto slot =
            makeOwned<SlotData>(__FILE__, __LINE__, static_cast<int>(i), name, *data.getBones()[bone]);
        slot->getColor() = colorOf(_in.rgba());
        // The four bytes of the dark colour are present only when this flag is not 0.
        if (_in.byte() != 0)
        {
            slot->setHasDarkColor(true);
            slot->getDarkColor() = colorOf(_in.rgba());
        }
        slot->setAttachmentName(String(_in.text()));
        const unsigned char blend = _in.byte();
        // The stored number becomes the enumerator directly, so the order of `BlendMode` is part
        // of the file format. The test comes before the cast to keep other numbers out.
        if (blend > 3)
            return fail("slot \"" + name.str() + "\": unknown blend mode " + std::to_string(blend));
        slot->setBlendMode(static_cast<BlendMode>(blend));
        data.getSlots().push_back(std::move(slot));
    }
    return !_in.failed() || truncated();
}

bool BinaryReader::readVertices(AttachmentSpec& spec, std::uint32_t vertexCount)
{
    spec.weighted = _in.byte() != 0;
    if (!spec.weighted)
    {
        // An unweighted vertex is two floats, 8 bytes. The limit also keeps `vertexCount * 2`
        // below from overflowing.
        if (vertexCount > _in.left() / 8)
            return truncated();
        // Coordinates stay unscaled here, because `addAttachment` applies the scale.
        for (std::uint32_t v = 0; v < vertexCount * 2; ++v)
            spec.vertices.push_back(_in.number());
        return !_in.failed() || truncated();
    }
    for (std::uint32_t v = 0; v < vertexCount && !_in.failed(); ++v)
    {
        // A weight takes at least 13 bytes: one for the bone index and three floats.
        const std::uint32_t bones = _in.count(13);
        std::vector<reading::Weight>& list = spec.weights.emplace_back();
        for (std::uint32_t k = 0; k < bones && !_in.failed(); ++k)
        {
            reading::Weight weight;
            // Dropping the top bit keeps the index from turning negative. Whether the bone exists
            // is checked later, when the attachment's vertices are set.
            weight.bone = static_cast<int>(_in.varint() & 0x7fffffff);
            weight.x = _in.number();
            weight.y = _in.number();
            weight.weight = _in.number();
            list.push_back(weight);
        }
    }
    return !_in.failed() || truncated();
}

bool BinaryReader::readSkins(SkeletonData& data)
{
    const std::uint32_t count = _in.count(2);
    for (std::uint32_t i = 0; i < count && !_in.failed(); ++i)
    {
        const String name(_in.text());
        // Skins are looked up by name, so a second one with the same name could not be told apart.
        if (data.findSkin(name) != nullptr)
            return fail("a second skin named \"" + name.str() + "\"");
        data.getSkins().push_back(makeOwned<Skin>(__FILE__, __LINE__, name));
        // The reference stays valid while the list grows, since the list holds handles and the
        // skin itself does not move.
        Skin& skin = *data.getSkins().back();
        // This skin becomes the fallback that `Skeleton::getAttachment` consults after the current
        // one.
        if (name == String("default"))
            data.setDefaultSkin(&skin);
        // An entry has at least a slot, a name length and a type, one byte each.
        const std::uint32_t entries = _in.count(3);
        for (std::uint32_t e = 0; e < entries && !_in.failed(); ++e)
        {
            const std::uint32_t slot = _in.varint();
            if (!index(slot, data.getSlots().size(), "skin slot"))
                return false;
            AttachmentSpec spec;
            spec.name = String(_in.text());
            const unsigned char kind = _in.byte();
            if (kind > 2)
                return fail("attachment \"" + spec.name.str() + "\": unknown type " + std::to_string(kind));
            // The cast ties the file's numbers to the order of `AttachmentKind`: 0 region, 1 mesh,
            // 2 clipping.
            spec.kind = static_cast<AttachmentKind>(kind);
            if (spec.kind == AttachmentKind::Region)
            {
                // The fields must be read in exactly this order. Values go into the description
                // unscaled; scaling them here too would apply the scale twice.
                spec.path = String(_in.text());
                spec.x = _in.number();
                spec.y = _in.number();
                spec.rotation = _in.number();
                spec.scaleX = _in.number();
                spec.scaleY = _in.number();
                spec.width = _in.number();
                spec.height = _in.number();
                spec.color = colorOf(_in.rgba());
            }
            else if (spec.kind == AttachmentKind::Mesh)
            {
                spec.path = String(_in.text());
                spec.color = colorOf(_in.rgba());
                spec.width = _in.number();
                spec.height = _in.number();
                spec.hull = static_cast<int>(_in.varint() & 0xffff);
                // Each vertex has two texture floats, hence 8 bytes. The same count then governs
                // the positions, which follow the triangles.
                const std::uint32_t vertexCount = _in.count(8);
                for (std::uint32_t v = 0; v < vertexCount * 2; ++v)
                    spec.uvs.push_back(_in.number());
                // Counts indices, not triangles: two triangles are stored as 6. `addAttachment`
                // refuses a number that is not a multiple of 3.
                const std::uint32_t triangles = _in.count(2);
                for (std::uint32_t t = 0; t < triangles; ++t)
                    spec.triangles.push_back(static_cast<int>(_in.byte()) | static_cast<int>(_in.byte())
                                                                                << 8);
                if (!readVertices(spec, vertexCount))
                    return false;
            }
            else
            {
                const std::uint32_t end = _in.varint();
                // Stored one higher than the slot index, so 0 becomes -1, no end slot, and 1 means
                // slot 0.
                spec.endSlot = static_cast<int>(end) - 1;
                if (end > 0 && !index(end - 1, data.getSlots().size(), "clipping end slot"))
                    return false;
                const std::uint32_t vertexCount = _in.count(8);
                if (!readVertices(spec, vertexCount))
                    return false;
            }
            // Tested before the attachment is made, so zeros read past the end are reported as
            // missing data and not as some fault of the attachment.
            if (_in.failed())
                return truncated();
            const std::string error = reading::addAttachment(_loader, data, skin, slot, spec, _scale);
            if (!error.empty())
                return fail(error);
        }
    }
    return !_in.failed() || truncated();
}

bool BinaryReader::readEvents(SkeletonData& data)
{
    // The smallest event takes 7 bytes: name length, integer, a four-byte float and text length.
    const std::uint32_t count = _in.count(7);
    for (std::uint32_t i = 0; i < count && !_in.failed(); ++i)
    {
        auto event = makeOwned<EventData>(__FILE__, __LINE__, String(_in.text()));
        event->intValue = _in.zigzag();
        event->floatValue = _in.number();
        event->stringValue = String(_in.text());
        data.getEvents().push_back(std::move(event));
    }
    return !_in.failed() || truncated();
}

bool BinaryReader::readAnimations(SkeletonData& data)
{
    const std::uint32_t count = _in.count(2);
    for (std::uint32_t i = 0; i < count && !_in.failed(); ++i)
    {
        const String name(_in.text());
        // As with skins, the name is the key and must be unique.
        if (data.findAnimation(name) != nullptr)
            return fail("a second animation named \"" + name.str() + "\"");
        const std::uint32_t timelines = _in.count(3);
        std::vector<Owned<Timeline>> made;
        for (std::uint32_t t = 0; t < timelines && !_in.failed(); ++t)
        {
            if (!readTimeline(data, made))
            {
                // Assigned directly, because `fail` would keep the message already there and lose
                // the animation's name.
                _error = "animation \"" + name.str() + "\": " + _error;
                return false;
            }
        }
        // Taken while `made` still holds the timelines; the next statement moves them into the
        // animation.
        const float duration = reading::durationOf(made);
        data.getAnimations().push_back(
            makeOwned<Animation>(__FILE__, __LINE__, name, std::move(made), duration));
    }
    return !_in.failed() || truncated();
}

bool BinaryReader::readTimeline(SkeletonData& data, std::vector<Owned<Timeline>>& timelines)
{
    // The values are the type numbers in the file, and their order matters below: the first three
    // animate bones, the next two slots, and the last has no target.
    enum Kind : unsigned char
    {
        Rotate,
        Translate,
        Scale,
        Rgba,
        AttachmentKey,
        EventKey,
    };
    const unsigned char kind = _in.byte();
    if (kind > EventKey)
        return fail("unknown timeline type " + std::to_string(kind));
    std::uint32_t target = 0;
    if (kind != EventKey)
    {
        target = _in.varint();
        const bool ofBone = kind <= Scale;
        if (!index(target, ofBone ? data.getBones().size() : data.getSlots().size(),
                   ofBone ? "timeline bone" : "timeline slot"))
            return false;
    }
    // The shortest key is an attachment key with an empty name: a four-byte time and a one-byte
    // length. With 100 bytes left, at most 20 keys are accepted, which bounds the timeline
    // allocated from this count.
    const std::uint32_t count = _in.count(5);
    // Kept beside the timeline so that one check at the end covers the key times of all types.
    std::vector<float> times;
    auto curve = [&] { return _in.byte() != 0 ? CurveType::Stepped : CurveType::Linear; };
    const int targetIndex = static_cast<int>(target);
    Owned<Timeline> made;
    // Translation and scale keys: time, x, y, curve.
    auto readPairs = [&](auto timeline, float factor)
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            times.push_back(_in.number());
            // Read into locals because C++ does not fix the order in which arguments are
            // evaluated. Only the curve may be read inside the call.
            const float x = _in.number() * factor;
            const float y = _in.number() * factor;
            timeline->setFrame(i, times.back(), x, y, curve());
        }
        made = std::move(timeline);
    };
    switch (kind)
    {
    case Rotate:
    {
        auto timeline = makeOwned<RotateTimeline>(__FILE__, __LINE__, count, targetIndex);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            times.push_back(_in.number());
            const float value = _in.number();
            timeline->setFrame(i, times.back(), value, curve());
        }
        made = std::move(timeline);
        break;
    }
    case Translate:
        // Translations are lengths and take the skeleton's scale, while scale keys are plain
        // factors and pass through with 1.
        readPairs(makeOwned<TranslateTimeline>(__FILE__, __LINE__, count, targetIndex), _scale);
        break;
    case Scale:
        readPairs(makeOwned<ScaleTimeline>(__FILE__, __LINE__, count, targetIndex), 1.0f);
        break;
    case Rgba:
    {
        auto timeline = makeOwned<RGBATimeline>(__FILE__, __LINE__, count, targetIndex);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            times.push_back(_in.number());
            const Color color = colorOf(_in.rgba());
            timeline->setFrame(i, times.back(), color, curve());
        }
        made = std::move(timeline);
        break;
    }
    case AttachmentKey:
    {
        auto timeline = makeOwned<AttachmentTimeline>(__FILE__, __LINE__, count, targetIndex);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            times.push_back(_in.number());
            timeline->setFrame(i, times.back(), String(_in.text()));
        }
        made = std::move(timeline);
        break;
    }
    default:
    {
        auto timeline = makeOwned<EventTimeline>(__FILE__, __LINE__, count);
        // Stops at the first failure, so an event index of 0 read past the end is not looked up on
        // the next round.
        for (std::uint32_t i = 0; i < count && !_in.failed(); ++i)
        {
            times.push_back(_in.number());
            const std::uint32_t which = _in.varint();
            if (!index(which, data.getEvents().size(), "event"))
                return false;
            // The data supplies the event's definition; the integer, float and text that follow
            // belong to this key alone.
            const EventData& eventData = *data.getEvents()[which];
            auto event = makeOwned<Event>(__FILE__, __LINE__, times.back(), eventData);
            event->intValue = _in.zigzag();
            event->floatValue = _in.number();
            event->stringValue = String(_in.text());
            timeline->setFrame(i, std::move(event));
        }
        made = std::move(timeline);
        break;
    }
    }
    // Comes before the time check: zeros read past the end would look like decreasing times and
    // give a misleading message.
    if (_in.failed())
        return truncated();
    if (std::string error = reading::checkKeyTimes(times, "timeline"); !error.empty())
        return fail(error);
    timelines.push_back(std::move(made));
    return true;
}
} // namespace

Owned<SkeletonData> SkeletonBinary::readSkeletonDataFile(const String& path)
{
    int length = 0;
    // The handle gives the block back to the extension on every return. The decoded data does not
    // point into it, since texts are copied out.
    const OwnedBlock bytes(SpineExtension::readFile(path, &length));
    // `length` is written only when the file was read, so it starts at 0; an empty file is refused
    // here as well.
    if (!bytes || length <= 0)
    {
        _error = String("cannot read " + path.str());
        return nullptr;
    }
    return readSkeletonData(reinterpret_cast<const unsigned char*>(bytes.get()),
                            static_cast<std::size_t>(length));
}

Owned<SkeletonData> SkeletonBinary::readSkeletonData(const unsigned char* bytes, std::size_t length)
{
    // Clears the message of an earlier call, so after a success the error is empty.
    _error = String();
    if (_attachmentLoader == nullptr || bytes == nullptr)
    {
        _error = String(_attachmentLoader == nullptr ? "no attachment loader" : "no data");
        return nullptr;
    }
    BinaryReader reader(bytes, length, *_attachmentLoader, _scale);
    Owned<SkeletonData> data = reader.read();
    // The reader and its message end with this call, so the text is taken over here.
    if (!data)
        _error = String(reader.error());
    return data;
}

} // namespace spine
