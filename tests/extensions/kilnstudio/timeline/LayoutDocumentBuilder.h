/*
 * Builds binary layout documents in memory for tests that read timelines from them. Key-frame
 * helpers write one table each into a shared FlatBufferBuilder and return its offset; timeline()
 * and clip() collect such offsets, and finish() ties them into a root and copies out the bytes.
 * Offsets mean something only within the builder that made them, so a document has to come from
 * one instance. FlatBuffers cannot start a table while another is open, so nested tables, strings
 * and vectors are always completed first. Optional parts can be left out, to produce documents
 * with absent fields.
 */
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Data.h"
#include "extensions/kilnstudio/schema/Layout_generated.h"

namespace kilnstudio::timeline::testing
{

// Assembles ".ksb" documents with timelines through the generated builders.
class LayoutDocumentBuilder
{
public:
    using Builder = flatbuffers::FlatBufferBuilder;
    using KeyFrame = flatbuffers::Offset<schema::KeyFrameOption>;

    // Public, so a test can write tables that have no helper here, as long as it does so before
    // finish().
    Builder fbb;

    flatbuffers::Offset<schema::EasingOption> easing(int type,
                                                     const std::vector<schema::Vec2Value>& points = {})
    {
        // A null pointer leaves the points field out, whereas an empty vector would be stored as
        // present with length 0.
        return schema::CreateEasingOptionDirect(fbb, type, points.empty() ? nullptr : &points);
    }
    // An easing table without its type field.
    flatbuffers::Offset<schema::EasingOption> untypedEasing(const std::vector<schema::Vec2Value>& points)
    {
        // Has to be complete before the table builder below is opened.
        auto vector = fbb.CreateVectorOfStructs(points);
        schema::EasingOptionBuilder easing(fbb);
        easing.add_points(vector);
        return easing.Finish();
    }

    // Writes the kind table first and then wraps it in a key frame that has just this one field
    // set. The other key-frame helpers follow the same pattern. An ease of 0 is a null offset and
    // leaves that field out.
    KeyFrame position(int frame, float x, float y, flatbuffers::Offset<schema::EasingOption> ease = 0,
                      bool tween = true)
    {
        // A struct is copied inline into the table, so pointing at a local is fine.
        const schema::Vec2Value value(x, y);
        auto table = schema::CreatePositionKeyOption(fbb, frame, tween, &value, ease);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_positionKey(table);
        return key.Finish();
    }
    KeyFrame pair(int frame, float x, float y)
    {
        const schema::Vec2Value value(x, y);
        auto table = schema::CreatePairKeyOption(fbb, frame, true, &value);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_pairKey(table);
        return key.Finish();
    }
    KeyFrame color(int frame, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // The leading 255 is fixed; callers choose the other three components.
        const schema::ColorValue value(255, r, g, b);
        auto table = schema::CreateColorKeyOption(fbb, frame, true, &value);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_colorKey(table);
        return key.Finish();
    }
    KeyFrame integer(int frame, int value, flatbuffers::Offset<schema::EasingOption> ease = 0)
    {
        auto table = schema::CreateIntegerKeyOption(fbb, frame, true, value, ease);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_integerKey(table);
        return key.Finish();
    }
    KeyFrame boolean(int frame, bool value)
    {
        // Passes false where position() passes its tween flag.
        auto table = schema::CreateBooleanKeyOption(fbb, frame, false, value);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_booleanKey(table);
        return key.Finish();
    }
    // A null name leaves the string out of the table. The same goes for the strings of texture(),
    // inner() and clip().
    KeyFrame event(int frame, const char* name)
    {
        auto table = schema::CreateEventKeyOptionDirect(fbb, frame, true, name);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_eventKey(table);
        return key.Finish();
    }
    KeyFrame texture(int frame, const char* path, const char* plist, int resourceType)
    {
        auto ref = schema::CreateResourceRefDirect(fbb, path, plist, resourceType);
        auto table = schema::CreateTextureKeyOption(fbb, frame, true, ref);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_textureKey(table);
        return key.Finish();
    }
    KeyFrame inner(int frame, int playMode, const char* clip, int singleFrame)
    {
        auto table = schema::CreateInnerActionKeyOptionDirect(fbb, frame, true, playMode, clip, singleFrame);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_innerActionKey(table);
        return key.Finish();
    }
    // A null value leaves the struct out, which gives a blend key without a blend function.
    KeyFrame blend(int frame, const schema::BlendValue* value)
    {
        auto table = schema::CreateBlendKeyOption(fbb, frame, true, value);
        schema::KeyFrameOptionBuilder key(fbb);
        key.add_blendKey(table);
        return key.Finish();
    }
    // A key frame with no kind table at all.
    KeyFrame emptyKey()
    {
        schema::KeyFrameOptionBuilder key(fbb);
        return key.Finish();
    }

    // The offsets are copied into the buffer at once, so the vector may be a temporary. An empty
    // one is stored as a list of length 0. Timelines appear in the document in the order of these
    // calls.
    void timeline(const char* property, int actionTag, const std::vector<KeyFrame>& frames)
    {
        timelines.push_back(schema::CreateTimelineOptionDirect(fbb, property, actionTag, &frames));
    }
    void clip(const char* name, int start, int end)
    {
        clips.push_back(schema::CreateAnimationClipOptionDirect(fbb, name, start, end));
    }

    // The finished document; without an action table when `withAction` is false.
    kiln::Data finish(int duration, float speed, bool withSpeed = true, bool withAction = true)
    {
        flatbuffers::Offset<schema::TimelineActionOption> action = 0;
        if (withAction)
        {
            // Created before the options table is opened, for the nesting rule.
            auto list = fbb.CreateVector(timelines);
            schema::TimelineActionOptionBuilder options(fbb);
            options.add_duration(duration);
            // When skipped, the field is absent and a reader gets the schema's default speed.
            if (withSpeed)
                options.add_speed(speed);
            options.add_timelines(list);
            action = options.Finish();
        }
        auto clipList = fbb.CreateVector(clips);
        // The string is an argument, so it is complete before the root table is started.
        auto root = schema::CreateLayoutRoot(fbb, fbb.CreateString("2.1.0.0"), 0, 0, action, clipList);
        fbb.Finish(root);
        // The bytes belong to fbb and go with it, hence the copy.
        return dataOf(fbb.GetBufferPointer(), fbb.GetSize());
    }

    // Also serves tests that want arbitrary bytes as a document.
    static kiln::Data dataOf(const void* bytes, std::size_t size)
    {
        kiln::Data data;
        // Empty input gives a default Data and never reaches memcpy.
        if (size == 0)
            return data;
        data.resize(static_cast<long long>(size));
        std::memcpy(data.getBytes(), bytes, size);
        return data;
    }

    std::vector<flatbuffers::Offset<schema::TimelineOption>> timelines;
    std::vector<flatbuffers::Offset<schema::AnimationClipOption>> clips;
};

} // namespace kilnstudio::timeline::testing
