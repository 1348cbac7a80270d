#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include <tsl/robin_map.h>

#include "engine/base/Data.h"
#include "engine/base/RefPtr.h"
#include "extensions/kilnstudio/timeline/ActionTimeline.h"

namespace kilnstudio::schema
{
struct TimelineOption;
struct EasingOption;
struct KeyFrameOption;
} // namespace kilnstudio::schema

namespace kilnstudio::timeline
{

// Builds the timeline action of a layout document (".ksb" or JSON) and keeps one per file name, so that
// later requests for the same file get a copy without reading it again. The cache owns the built
// actions for the life of the process; callers own (through the autorelease pool) the copies they get.
// Main thread only.
class TimelineCache
{
public:
    // Makes a frame from a JSON frame object.
    using JsonFrameCreator = std::function<Frame*(const rapidjson::Value&)>;

    // Created on first use, never destroyed.
    static TimelineCache* getInstance();

    // An autoreleased copy of the file's action, built first when the file is not cached; null when the
    // bytes are no valid layout document (nothing is cached then).
    [[nodiscard]] ActionTimeline* createActionFromBuffer(const kiln::Data& bytes,
                                                         const std::string& fileName);
    // The cached action itself (borrowed), built and cached when missing; null for invalid bytes.
    [[nodiscard]] ActionTimeline* loadActionFromBuffer(const kiln::Data& bytes, const std::string& fileName);
    // The same two steps for the JSON form; unreadable text gives an empty action.
    [[nodiscard]] ActionTimeline* createActionFromJsonContent(const std::string& fileName,
                                                              std::string_view content);
    ActionTimeline* loadActionFromJsonContent(const std::string& fileName, std::string_view content);

    // A new, autoreleased action from the document; null (logged) when the document fails verification.
    [[nodiscard]] ActionTimeline* buildAction(const kiln::Data& bytes);
    // A new, autoreleased timeline; null for an empty or absent property.
    [[nodiscard]] Timeline* loadTimeline(const schema::TimelineOption* options);
    // A new, autoreleased timeline; null without a frame type or without a creator for it.
    [[nodiscard]] Timeline* loadJsonTimeline(const rapidjson::Value& json);

    // The frame readers make autoreleased frames; null when the key frame lacks its kind table.
    [[nodiscard]] Frame* readVisibleFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readPositionFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readScaleFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readRotationSkewFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readColorFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readEventFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readTextureFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readAlphaFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readAnchorPointFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readZOrderFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readInnerActionFrame(const schema::KeyFrameOption* options);
    [[nodiscard]] Frame* readBlendFuncFrame(const schema::KeyFrameOption* options);
    void readEasing(Frame* frame, const schema::EasingOption* options);

    // Whether the file has a cached action.
    bool hasAction(const std::string& fileName) const { return _actions.contains(fileName); }

private:
    TimelineCache();

    tsl::robin_map<std::string, JsonFrameCreator> _jsonFrameCreators;
    tsl::robin_map<std::string, kiln::RefPtr<ActionTimeline>> _actions;
};

} // namespace kilnstudio::timeline
