// The animation of an XML scene into the ".ksb" timeline tables: the "Animation" element's duration and
// speed, one timeline per "Timeline" element with its key frames, and the named clips. Every value is read
// strictly; the first fault refuses the scene with the file name and line. Refusals travel as an exception
// that never leaves `read`. Main thread only, as the converter.
#include "extensions/kilnstudio/XmlAnimation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "extensions/kilnstudio/XmlValues.h"

namespace
{
// Used in one place, the catch block of `read`, so a refused scene gives one warning line however
// deep in the elements the fault was found.
constexpr kiln::Logger logger{"STUDIO"};
} // namespace

namespace kilnstudio
{

namespace
{

// What a key frame of each property carries. "Rotation" is the one-value form of "RotationSkew".
enum class Kind
{
    Visible,
    Position,
    // Two plain numbers from "X" and "Y". "Position" has two as well but keeps its own kind,
    // because it goes into a different key table.
    Pair,
    Rotation,
    Color,
    Texture,
    Event,
    // Written into the same integer key table as `Integer`, but limited to 0 to 255 and without
    // easing.
    Alpha,
    Integer,
    InnerAction,
    Blend,
};

// One row of `kProperties`. It drives both the attribute check and, through `kind`, the branch
// taken in `keyFrame`.
struct Property
{
    std::string_view name;     // the "Property" text of the XML form
    std::string_view property; // the timeline property of the document
    Kind kind;
    // Entries a row leaves out are empty views, and `keyFrame` skips those when it builds its list
    // of known attributes.
    std::array<std::string_view, 3> values; // the frame's value attributes, all required
};

// The size must match the number of rows: a missing row would become one with an empty name, which
// `propertyNamed` would then find for an empty "Property" text. A row with a new kind also needs a
// case in `keyFrame`.
constexpr std::array<Property, 13> kProperties{{
    {"VisibleForFrame", "VisibleForFrame", Kind::Visible, {"Value"}},
    {"Position", "Position", Kind::Position, {"X", "Y"}},
    {"Scale", "Scale", Kind::Pair, {"X", "Y"}},
    {"Rotation", "RotationSkew", Kind::Rotation, {"Value"}},
    {"RotationSkew", "RotationSkew", Kind::Pair, {"X", "Y"}},
    {"AnchorPoint", "AnchorPoint", Kind::Pair, {"X", "Y"}},
    {"CColor", "CColor", Kind::Color, {"R", "G", "B"}},
    {"Alpha", "Alpha", Kind::Alpha, {"Value"}},
    {"FileData", "FileData", Kind::Texture, {"Path"}},
    {"FrameEvent", "FrameEvent", Kind::Event, {"Value"}},
    {"ZOrder", "ZOrder", Kind::Integer, {"Value"}},
    {"ActionValue", "ActionValue", Kind::InnerAction, {}},
    {"BlendFunc", "BlendFunc", Kind::Blend, {"Src", "Dst"}},
}};

// Optional attributes beyond Index, Tween and Easing (and Period for the elastic curves).
std::array<std::string_view, 3> optionalValues(Kind kind)
{
    // Unused places stay empty, as in `Property::values`, and the caller skips them. A name listed
    // here is merely allowed; its default is chosen in the matching case of `keyFrame`.
    switch (kind)
    {
    case Kind::Texture:
        return {"Plist", "Type"};
    case Kind::InnerAction:
        return {"Clip", "PlayMode", "SingleFrame"};
    default:
        return {};
    }
}

// Alpha and blend key frames carry no easing in the document.
bool takesEasing(Kind kind)
{
    // For the two kinds excluded here `keyFrame` does not call `easing`, so it must turn away
    // child elements itself and does not list "Easing" and "Period" as known.
    return kind != Kind::Alpha && kind != Kind::Blend;
}

// The pointer leads into the constant table and so stays valid for the whole run; null means the
// name is unknown. The match is exact, including upper and lower case.
const Property* propertyNamed(std::string_view name)
{
    const auto found = std::find_if(kProperties.begin(), kProperties.end(),
                                    [&](const Property& p) { return p.name == name; });
    return found == kProperties.end() ? nullptr : &*found;
}

// The easing curves by name, with their codes in the document.
constexpr std::array<std::pair<std::string_view, int>, 32> kEasings{{
    {"Custom", -1},       {"Linear", 0},       {"SineIn", 1},     {"SineOut", 2},     {"SineInOut", 3},
    {"QuadIn", 4},        {"QuadOut", 5},      {"QuadInOut", 6},  {"CubicIn", 7},     {"CubicOut", 8},
    {"CubicInOut", 9},    {"QuartIn", 10},     {"QuartOut", 11},  {"QuartInOut", 12}, {"QuintIn", 13},
    {"QuintOut", 14},     {"QuintInOut", 15},  {"ExpoIn", 16},    {"ExpoOut", 17},    {"ExpoInOut", 18},
    {"CircIn", 19},       {"CircOut", 20},     {"CircInOut", 21}, {"ElasticIn", 22},  {"ElasticOut", 23},
    {"ElasticInOut", 24}, {"BackIn", 25},      {"BackOut", 26},   {"BackInOut", 27},  {"BounceIn", 28},
    {"BounceOut", 29},    {"BounceInOut", 30},
}};

// `keyFrame` tests for "HoldFrame" by its number 2, so a change of codes here must be made there
// too.
constexpr std::array<std::pair<std::string_view, int>, 3> kPlayModes{
    {{"Loop", 0}, {"Once", 1}, {"HoldFrame", 2}}};

// The bounds are the codes of "ElasticIn", "ElasticOut" and "ElasticInOut" in `kEasings` and must
// follow that table.
bool isElastic(int easing)
{
    return easing >= 22 && easing <= 24;
}

std::string inQuotes(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

} // namespace

// ---- Refusals -------------------------------------------------------------------------------------------

class XmlAnimationReader::Refusal
{
public:
    // Carries the line already worked out, so the handler needs neither the node nor the scene
    // text.
    Refusal(int line, std::string message) : _line(line), _message(std::move(message)) {}
    int line() const { return _line; }
    const std::string& message() const { return _message; }

private:
    int _line;
    std::string _message;
};

XmlAnimationReader::XmlAnimationReader(std::string_view sceneText, std::string_view fileName,
                                       const std::vector<NodeTag>& tags, XmlResources& resources)
    : _text(sceneText), _fileName(fileName), _tags(tags), _resources(resources)
{
}

int XmlAnimationReader::lineOf(std::string_view text, std::ptrdiff_t offset)
{
    if (offset < 0 || static_cast<std::size_t>(offset) > text.size())
        return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
}

// Never returns, and callers count on that: `timeline`, for example, uses its property pointer
// right after the null check without an else branch.
void XmlAnimationReader::refuse(const pugi::xml_node& where, std::string_view message) const
{
    throw Refusal(lineOf(_text, where.offset_debug()), std::string(message));
}

// ---- Strict values --------------------------------------------------------------------------------------

namespace
{

// Reads the attributes of one element: each one once, every one known, numbers whole and in range.
class Attributes
{
public:
    // `refuse` must throw rather than return, since `fail` aborts the process if it comes back.
    // The element is a light pugixml handle, so the parsed document has to outlive this object.
    template <typename Refuse> Attributes(const pugi::xml_node& element, Refuse refuse) : _element(element)
    {
        _refuse = [refuse](const pugi::xml_node& where, const std::string& message)
        { refuse(where, message); };
    }

    // Refuses any attribute not among `known`.
    template <typename List> void allowOnly(const List& known) const
    {
        // Checks names, not values, and does not notice a missing attribute; that shows up when
        // the attribute is read through `text` or a reader built on it.
        for (const pugi::xml_attribute& attribute : _element.attributes())
        {
            const std::string_view name = attribute.name();
            if (std::find(std::begin(known), std::end(known), name) == std::end(known))
                fail("unknown attribute " + inQuotes(name) + " of " + inQuotes(_element.name()));
        }
    }

    // An attribute that is present with an empty value counts as there, so its value is then
    // checked instead of replaced by a fallback.
    bool has(std::string_view name) const { return static_cast<bool>(attribute(name)); }

    // The view points into the document's own memory and lasts as long as the document. A missing
    // attribute is refused, while an empty value is returned as it is.
    std::string_view text(std::string_view name) const
    {
        const pugi::xml_attribute found = attribute(name);
        if (!found)
            fail(inQuotes(_element.name()) + " lacks the attribute " + inQuotes(name));
        return found.value();
    }

    // Both bounds are included. Callers that cast the result to int pass bounds within the range
    // of int, so the cast loses nothing.
    long long integer(std::string_view name, long long low, long long high) const
    {
        const std::string value(text(name));
        // strtoll sets errno on overflow but does not clear it on success, so a value left by an
        // earlier call would look like a failure.
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(value.c_str(), &end, 10);
        // The test for empty text is needed because strtoll reads "" as 0 and stops at the
        // terminator, which looks like success. For "12px" it stops at the "p", and for "12.5" at
        // the point, so both are refused.
        if (value.empty() || end == nullptr || *end != '\0' || errno == ERANGE || parsed < low ||
            parsed > high)
            fail("attribute " + inQuotes(name) + " of " + inQuotes(_element.name()) +
                 " is not a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ": " +
                 inQuotes(value));
        return parsed;
    }

    // The fallback replaces a missing attribute only; a value that is present but bad is still
    // refused. The fallback itself is not checked against the bounds.
    long long integer(std::string_view name, long long low, long long high, long long fallback) const
    {
        return has(name) ? integer(name, low, high) : fallback;
    }

    float number(std::string_view name) const
    {
        const std::string value(text(name));
        errno = 0;
        char* end = nullptr;
        const double parsed = std::strtod(value.c_str(), &end);
        // strtod also accepts "inf" and "nan", which the finite test turns away. A value such as
        // 1e300 fits a double but not a float, so it is refused here before the cast below could
        // overflow.
        if (value.empty() || end == nullptr || *end != '\0' || errno == ERANGE || !std::isfinite(parsed) ||
            std::fabs(parsed) > static_cast<double>(FLT_MAX))
            fail("attribute " + inQuotes(name) + " of " + inQuotes(_element.name()) +
                 " is not a number: " + inQuotes(value));
        return static_cast<float>(parsed);
    }

    float number(std::string_view name, float fallback) const { return has(name) ? number(name) : fallback; }

    // Just the two spellings "True" and "False" are accepted; "true" or "1" is refused, not taken
    // as the fallback.
    bool flag(std::string_view name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        const std::string_view value = text(name);
        if (value != "True" && value != "False")
            fail("attribute " + inQuotes(name) + " of " + inQuotes(_element.name()) +
                 " is neither \"True\" nor " + "\"False\": " + inQuotes(value));
        return value == "True";
    }

    // `table` is a list of name and code pairs. The fallback is for a missing attribute; an
    // unknown name is refused, so a misspelled easing does not quietly become linear.
    template <typename Table> int choice(std::string_view name, const Table& table, int fallback) const
    {
        if (!has(name))
            return fallback;
        const std::string_view value = text(name);
        for (const auto& [choiceName, code] : table)
            if (choiceName == value)
                return code;
        fail("attribute " + inQuotes(name) + " of " + inQuotes(_element.name()) + " has an unknown value " +
             inQuotes(value));
    }

    [[noreturn]] void fail(const std::string& message) const
    {
        _refuse(_element, message);
        // Keeps the promise of `[[noreturn]]`, which the compiler cannot derive from a call
        // through std::function.
        std::abort(); // not reached: the refusal throws
    }

private:
    // Gives a null handle when there is no such attribute; it tests as false, which `has` and
    // `text` rely on.
    pugi::xml_attribute attribute(std::string_view name) const
    {
        for (const pugi::xml_attribute& attribute : _element.attributes())
            if (name == attribute.name())
                return attribute;
        return {};
    }

    pugi::xml_node _element;
    std::function<void(const pugi::xml_node&, const std::string&)> _refuse;
};

// The element children of a node; text other than white space is refused by the caller.
template <typename Visit> void forElements(const pugi::xml_node& parent, Visit visit)
{
    // Comments and other nodes that are not elements are passed over, so they do not reach the
    // "unknown element" refusals.
    for (const pugi::xml_node& child : parent.children())
        if (child.type() == pugi::node_element)
            visit(child);
}

} // namespace

// ---- The animation --------------------------------------------------------------------------------------

std::optional<XmlAnimationReader::Tables> XmlAnimationReader::read(const pugi::xml_node& animation,
                                                                   flatbuffers::FlatBufferBuilder& builder)
{
    // Refusals from all the nested calls end here. Another exception, such as std::bad_alloc from
    // a container, is not caught and goes on to the caller.
    try
    {
        const auto refuser = [this](const pugi::xml_node& where, const std::string& message)
        { refuse(where, message); };
        const Attributes attributes(animation, refuser);
        attributes.allowOnly(std::array<std::string_view, 2>{"Duration", "Speed"});
        // Required, and read before any child, because it is the upper limit for key frame indices
        // and clip bounds.
        const int duration = static_cast<int>(attributes.integer("Duration", 0, INT_MAX));
        const float speed = attributes.number("Speed", 1.0f);

        std::vector<flatbuffers::Offset<schema::TimelineOption>> timelines;
        std::vector<flatbuffers::Offset<schema::AnimationClipOption>> clips;
        // Keyed by the document's property, not the XML name: "Rotation" and "RotationSkew" on one
        // action tag both become "RotationSkew" and so count as a duplicate. The views point into
        // `kProperties`.
        std::set<std::pair<int, std::string_view>> animated;
        std::set<std::string, std::less<>> clipNames;
        // Timelines and clips may be mixed in any order; each vector keeps the order of the
        // document.
        forElements(animation,
                    [&](const pugi::xml_node& element)
                    {
                        const std::string_view name = element.name();
                        if (name == "Timeline")
                        {
                            const Attributes timelineAttributes(element, refuser);
                            const int tag =
                                static_cast<int>(timelineAttributes.integer("ActionTag", INT_MIN, INT_MAX));
                            const Property* property = propertyNamed(timelineAttributes.text("Property"));
                            // An unknown property is let through at this point, since `timeline`
                            // refuses it with a message of its own.
                            if (property != nullptr && !animated.emplace(tag, property->property).second)
                                refuse(element, "a second timeline of \"" + std::string(property->property) +
                                                    "\" for action tag " + std::to_string(tag));
                            timelines.push_back(timeline(element, duration, builder));
                        }
                        else if (name == "Clip")
                        {
                            const std::string_view clipName = Attributes(element, refuser).text("Name");
                            // An empty name passes this check and is refused by `clip`.
                            if (!clipNames.emplace(clipName).second)
                                refuse(element, "a second clip named " + inQuotes(clipName));
                            clips.push_back(clip(element, duration, builder));
                        }
                        else
                            refuse(element, "unknown element " + inQuotes(name) + " in \"Animation\"");
                    });
        // The editor writes an empty element into scenes that have no animation.
        if (duration == 0 && timelines.empty() && clips.empty())
            return Tables{};
        // FlatBuffers does not allow a vector to be created while a table is under construction,
        // so the timelines are written before the action table is started and the clips after it
        // is finished.
        const auto timelineVector = builder.CreateVector(timelines);
        schema::TimelineActionOptionBuilder action(builder);
        action.add_duration(duration);
        action.add_speed(speed);
        action.add_timelines(timelineVector);
        const auto actionTable = action.Finish();
        return Tables{actionTable, builder.CreateVector(clips)};
    }
    catch (const Refusal& refusal)
    {
        // By now the stack is unwound and the node is out of reach; the line comes from the
        // refusal itself.
        logger.warning("error: {}:{}: {}", _fileName, refusal.line(), refusal.message());
        return std::nullopt;
    }
}

flatbuffers::Offset<schema::TimelineOption>
XmlAnimationReader::timeline(const pugi::xml_node& element, int duration,
                             flatbuffers::FlatBufferBuilder& builder)
{
    const auto refuser = [this](const pugi::xml_node& where, const std::string& message)
    { refuse(where, message); };
    const Attributes attributes(element, refuser);
    attributes.allowOnly(std::array<std::string_view, 2>{"ActionTag", "Property"});
    const int tag = static_cast<int>(attributes.integer("ActionTag", INT_MIN, INT_MAX));
    const std::string_view propertyName = attributes.text("Property");
    const Property* property = propertyNamed(propertyName);
    if (property == nullptr)
        refuse(element, "unknown timeline property " + inQuotes(propertyName));
    const auto node = std::find_if(_tags.begin(), _tags.end(),
                                   [tag](const NodeTag& entry) { return entry.actionTag == tag; });
    // Tag 0 is refused even if an entry in `_tags` has it, as 0 is what a `NodeTag` holds when
    // nothing was set.
    if (tag == 0 || node == _tags.end())
        refuse(element, "the timeline names action tag " + std::to_string(tag) + ", which no node carries");
    // A shared tag would leave open which node is meant. It is a fault just for a timeline that
    // names it; repeated tags that no timeline uses are not refused here.
    if (std::count_if(_tags.begin(), _tags.end(), [tag](const NodeTag& n) { return n.actionTag == tag; }) > 1)
        refuse(element,
               "the timeline names action tag " + std::to_string(tag) + ", which several nodes carry");

    std::vector<flatbuffers::Offset<schema::KeyFrameOption>> frames;
    // Starts below the lowest index so that a first key frame at 0 passes. From then on the
    // indices must rise strictly: 0, 10, 10 is refused at the third frame.
    long long previous = -1;
    forElements(element,
                [&](const pugi::xml_node& frame)
                {
                    if (std::string_view(frame.name()) != "Frame")
                        refuse(frame, "unknown element " + inQuotes(frame.name()) + " in \"Timeline\"");
                    // The duration itself is a valid index, so with a duration of 60 the frames
                    // run from 0 to 60, and with a duration of 0 there is room for one frame.
                    const int index =
                        static_cast<int>(Attributes(frame, refuser).integer("Index", 0, duration));
                    if (index <= previous)
                        refuse(frame, "key frame " + std::to_string(index) + " does not follow key frame " +
                                          std::to_string(previous));
                    previous = index;
                    frames.push_back(keyFrame(frame, propertyName, index, builder));
                });
    if (frames.empty())
        refuse(element, "a timeline without key frames");
    // Writes the document's name for the property, so a "Rotation" timeline is stored as
    // "RotationSkew". The strings and frames must be complete before the timeline table is
    // created.
    const auto propertyText = builder.CreateString(property->property.data(), property->property.size());
    const auto frameVector = builder.CreateVector(frames);
    return schema::CreateTimelineOption(builder, propertyText, tag, frameVector);
}

// Reads the curve of one key frame, with the frame's child elements as its points. A zero offset
// stands for linear, and the key table then simply has no easing field.
flatbuffers::Offset<schema::EasingOption> XmlAnimationReader::easing(const pugi::xml_node& frame,
                                                                     flatbuffers::FlatBufferBuilder& builder)
{
    const auto refuser = [this](const pugi::xml_node& where, const std::string& message)
    { refuse(where, message); };
    const Attributes attributes(frame, refuser);
    // Without the attribute the easing is linear, code 0. "Period" and points are then refused
    // below, which is why the return for linear comes after those checks.
    const int type = attributes.choice("Easing", kEasings, 0);
    if (attributes.has("Period") && !isElastic(type))
        refuse(frame, "\"Period\" belongs to the elastic easings only");

    std::vector<schema::Vec2Value> points;
    forElements(frame,
                [&](const pugi::xml_node& point)
                {
                    if (std::string_view(point.name()) != "Point")
                        refuse(point, "unknown element " + inQuotes(point.name()) + " in \"Frame\"");
                    if (type != -1)
                        refuse(point, "curve points belong to the \"Custom\" easing only");
                    const Attributes pointAttributes(point, refuser);
                    pointAttributes.allowOnly(std::array<std::string_view, 2>{"X", "Y"});
                    points.emplace_back(pointAttributes.number("X"), pointAttributes.number("Y"));
                });
    if (type == -1 && points.size() != 4)
        refuse(frame, "a \"Custom\" easing takes four points, not " + std::to_string(points.size()));
    // The period travels as the X of a single point: Period="0.3" becomes (0.3, 0). Without it an
    // elastic curve is written with no points.
    if (isElastic(type) && attributes.has("Period"))
        points.emplace_back(attributes.number("Period"), 0.0f);
    if (type == 0)
        return {};
    // With no points the vector's offset is zero and FlatBuffers leaves the field out. "SineIn",
    // for instance, is stored as type 1 alone.
    return schema::CreateEasingOption(builder, type,
                                      points.empty() ? 0 : builder.CreateVectorOfStructs(points));
}

flatbuffers::Offset<schema::KeyFrameOption>
XmlAnimationReader::keyFrame(const pugi::xml_node& frame, std::string_view propertyName, int index,
                             flatbuffers::FlatBufferBuilder& builder)
{
    const auto refuser = [this](const pugi::xml_node& where, const std::string& message)
    { refuse(where, message); };
    // Dereferenced without a test: `timeline` has already refused names that are not in the table,
    // and any other caller must do the same.
    const Property& property = *propertyNamed(propertyName);
    const Attributes attributes(frame, refuser);

    // "Index" is listed although it is not read here; `timeline` has checked it and passes it in.
    // Leaving it out would refuse each frame.
    std::vector<std::string_view> known{"Index", "Tween"};
    if (takesEasing(property.kind))
        known.insert(known.end(), {"Easing", "Period"});
    for (std::string_view value : property.values)
        if (!value.empty())
            known.push_back(value);
    for (std::string_view value : optionalValues(property.kind))
        if (!value.empty())
            known.push_back(value);
    attributes.allowOnly(known);
    // For the other kinds `easing` visits the children and refuses what does not belong.
    if (!takesEasing(property.kind))
        forElements(frame, [&](const pugi::xml_node& child)
                    { refuse(child, "unknown element " + inQuotes(child.name()) + " in \"Frame\""); });

    const bool tween = attributes.flag("Tween", true);
    // Done before the switch because the easing is a table of its own and must be finished before
    // the key table that refers to it is started.
    const auto ease =
        takesEasing(property.kind) ? easing(frame, builder) : flatbuffers::Offset<schema::EasingOption>();
    const auto byte = [&](std::string_view name)
    { return static_cast<std::uint8_t>(attributes.integer(name, 0, 255)); };

    // Each case builds one key table and passes it in its own position to `CreateKeyFrameOption`,
    // with zero for the others. The position decides which field is filled, so the count of zeros
    // matters: a position is first, a pair second, a blend ninth.
    switch (property.kind)
    {
    case Kind::Visible:
    {
        (void)attributes.text("Value");
        // The fallback is not used, since the call to `text` above has already refused a missing
        // "Value".
        const bool visible = attributes.flag("Value", true);
        const auto key = schema::CreateBooleanKeyOption(builder, index, tween, visible, ease);
        return schema::CreateKeyFrameOption(builder, 0, 0, 0, 0, 0, 0, key);
    }
    case Kind::Position:
    {
        const schema::Vec2Value position(attributes.number("X"), attributes.number("Y"));
        const auto key = schema::CreatePositionKeyOption(builder, index, tween, &position, ease);
        return schema::CreateKeyFrameOption(builder, key);
    }
    case Kind::Pair:
    case Kind::Rotation:
    {
        // A single rotation fills both halves of the pair: Value="30" is stored as (30, 30), the
        // same as a "RotationSkew" frame with X and Y of 30.
        const float x = attributes.number(property.kind == Kind::Rotation ? "Value" : "X");
        const float y = property.kind == Kind::Rotation ? x : attributes.number("Y");
        const schema::Vec2Value pair(x, y);
        const auto key = schema::CreatePairKeyOption(builder, index, tween, &pair, ease);
        return schema::CreateKeyFrameOption(builder, 0, key);
    }
    case Kind::Color:
    {
        // The XML form gives just the three channels; the first component is fixed at 255.
        const schema::ColorValue color(255, byte("R"), byte("G"), byte("B"));
        const auto key = schema::CreateColorKeyOption(builder, index, tween, &color, ease);
        return schema::CreateKeyFrameOption(builder, 0, 0, key);
    }
    case Kind::Texture:
    {
        const std::string_view type = attributes.has("Type") ? attributes.text("Type") : "Normal";
        // Checked ahead of `textureResource`, so the refusal carries this frame's line. A missing
        // "Type" is judged as "Normal".
        if (_resources.isSheetFrame(type) && !attributes.has("Plist"))
            refuse(frame, "a sprite-sheet frame without its \"Plist\"");
        const auto texture = _resources.textureResource(frame, builder);
        const auto key = schema::CreateTextureKeyOption(builder, index, tween, texture, ease);
        return schema::CreateKeyFrameOption(builder, 0, 0, 0, key);
    }
    case Kind::Event:
    {
        const std::string_view value = attributes.text("Value");
        const auto text = builder.CreateString(value.data(), value.size());
        const auto key = schema::CreateEventKeyOption(builder, index, tween, text, ease);
        return schema::CreateKeyFrameOption(builder, 0, 0, 0, 0, key);
    }
    case Kind::Alpha:
    {
        // No easing argument is passed, in keeping with `takesEasing`.
        const auto key = schema::CreateIntegerKeyOption(builder, index, tween, byte("Value"));
        return schema::CreateKeyFrameOption(builder, 0, 0, 0, 0, 0, key);
    }
    case Kind::Integer:
    {
        const int value = static_cast<int>(attributes.integer("Value", INT_MIN, INT_MAX));
        const auto key = schema::CreateIntegerKeyOption(builder, index, tween, value, ease);
        // The same field as for alpha, so in the document it is the timeline's property text that
        // tells the two apart.
        return schema::CreateKeyFrameOption(builder, 0, 0, 0, 0, 0, key);
    }
    case Kind::InnerAction:
    {
        // A missing "PlayMode" means "Loop", which makes "Clip" required.
        const int playMode = attributes.choice("PlayMode", kPlayModes, 0);
        // Holding a frame needs no clip; playing one does.
        const std::string_view clipName =
            playMode == 2 && !attributes.has("Clip") ? "" : attributes.text("Clip");
        // Zero when absent. It is not held against this animation's duration, unlike "Index".
        const int single = static_cast<int>(attributes.integer("SingleFrame", 0, INT_MAX, 0));
        const auto clipText = builder.CreateString(clipName.data(), clipName.size());
        const auto key =
            schema::CreateInnerActionKeyOption(builder, index, tween, playMode, clipText, single, ease);
        return schema::CreateKeyFrameOption(builder, 0, 0, 0, 0, 0, 0, 0, key);
    }
    case Kind::Blend:
    {
        const schema::BlendValue blend(static_cast<int>(attributes.integer("Src", 0, INT_MAX)),
                                       static_cast<int>(attributes.integer("Dst", 0, INT_MAX)));
        const auto key = schema::CreateBlendKeyOption(builder, index, tween, &blend);
        return schema::CreateKeyFrameOption(builder, 0, 0, 0, 0, 0, 0, 0, 0, key);
    }
    }
    // Every kind above returns, so this is reached only if a kind is added without a case; the
    // scene is then refused instead of the function running off its end.
    refuse(frame, "unknown timeline property " + inQuotes(propertyName));
}

flatbuffers::Offset<schema::AnimationClipOption>
XmlAnimationReader::clip(const pugi::xml_node& element, int duration, flatbuffers::FlatBufferBuilder& builder)
{
    const auto refuser = [this](const pugi::xml_node& where, const std::string& message)
    { refuse(where, message); };
    const Attributes attributes(element, refuser);
    attributes.allowOnly(std::array<std::string_view, 3>{"Name", "Start", "End"});
    const std::string_view name = attributes.text("Name");
    if (name.empty())
        refuse(element, "a clip without a name");
    const int start = static_cast<int>(attributes.integer("Start", 0, duration));
    // The lower limit is the start just read, so a clip cannot run backwards. With a duration of
    // 60 and Start="20", "End" may be 20 to 60, and 20 gives a clip of one frame.
    const int end = static_cast<int>(attributes.integer("End", start, duration));
    forElements(element, [&](const pugi::xml_node& child)
                { refuse(child, "unknown element " + inQuotes(child.name()) + " in \"Clip\""); });
    const auto nameText = builder.CreateString(name.data(), name.size());
    return schema::CreateAnimationClipOption(builder, nameText, start, end);
}

} // namespace kilnstudio
