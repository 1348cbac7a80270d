// The timeline cache: builds the action of a layout document once per file name and hands out copies.
// A ".ksb" document is verified before anything of it is read; fields the format requires but a document
// lacks read as empty, and key frames without the kind table of their timeline are skipped.

#include "extensions/kilnstudio/timeline/TimelineCache.h"

#include <map>

#include "engine/base/BaseUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "extensions/kilnstudio/schema/Layout_generated.h"
#include "extensions/kilnstudio/timeline/JsonText.h"

namespace
{
constexpr kiln::Logger logger{"TIMELINE"};
} // namespace

namespace kilnstudio::timeline
{

namespace fb = kilnstudio::schema;

namespace
{

// An absent string reads as empty. The view borrows the document's bytes, so whatever must outlive
// them has to copy it.
std::string_view text(const flatbuffers::String* string)
{
    return string != nullptr ? std::string_view(string->data(), string->size()) : std::string_view();
}

// Frame index and tween, common to every kind table.
template <class Key> void readCommon(Frame* frame, const Key* key)
{
    frame->setFrameIndex(static_cast<unsigned int>(key->frameIndex()));
    frame->setTween(key->tween());
}

// The common tail of most readers: index and tween, then the easing when the key has one. It is a
// template because the key tables are unrelated types that merely share accessor names.
template <class Key> Frame* finish(TimelineCache* cache, Frame* frame, const Key* key)
{
    readCommon(frame, key);
    if (key->easing() != nullptr)
        cache->readEasing(frame, key->easing());
    return frame;
}

using FrameReader = Frame* (TimelineCache::*)(const fb::KeyFrameOption*);

// Maps a timeline's property name to the reader for its key frames, or null for a name not in the
// table. The table is built on the first call, and its keys are literals, so the views stay valid.
FrameReader readerFor(std::string_view property)
{
    static const std::map<std::string_view, FrameReader> readers = {
        {"VisibleForFrame", &TimelineCache::readVisibleFrame},
        {"Position", &TimelineCache::readPositionFrame},
        {"Scale", &TimelineCache::readScaleFrame},
        {"RotationSkew", &TimelineCache::readRotationSkewFrame},
        {"CColor", &TimelineCache::readColorFrame},
        {"FrameEvent", &TimelineCache::readEventFrame},
        {"FileData", &TimelineCache::readTextureFrame},
        {"Alpha", &TimelineCache::readAlphaFrame},
        {"AnchorPoint", &TimelineCache::readAnchorPointFrame},
        {"ZOrder", &TimelineCache::readZOrderFrame},
        {"ActionValue", &TimelineCache::readInnerActionFrame},
        {"BlendFunc", &TimelineCache::readBlendFuncFrame},
    };
    auto found = readers.find(property);
    return found != readers.end() ? found->second : nullptr;
}

} // namespace

// ---- Cache ----------------------------------------------------------------------------------------------

TimelineCache::TimelineCache()
{
    // Both tables grow once they hold more than one entry per two buckets, trading memory for
    // shorter lookups.
    _jsonFrameCreators.max_load_factor(0.5f);
    _actions.max_load_factor(0.5f);
}

TimelineCache* TimelineCache::getInstance()
{
    // Created on first use and never deleted, so the cached actions are not torn down during
    // static destruction at exit.
    static TimelineCache* const s_instance = new TimelineCache();
    return s_instance;
}

ActionTimeline* TimelineCache::createActionFromBuffer(const kiln::Data& bytes, const std::string& fileName)
{
    ActionTimeline* action = loadActionFromBuffer(bytes, fileName);
    // The caller gets a copy, so playing or changing it leaves the cached action as it was loaded.
    return action != nullptr ? action->clone() : nullptr;
}

ActionTimeline* TimelineCache::loadActionFromBuffer(const kiln::Data& bytes, const std::string& fileName)
{
    // The name alone decides a hit: the bytes are not compared, so different content under a known
    // name still returns the first action.
    if (auto found = _actions.find(fileName); found != _actions.end())
        return found->second.get();
    ActionTimeline* action = buildAction(bytes);
    if (action == nullptr)
    {
        // A failure is not cached, so the next call with this name tries to build again.
        logger.warning("no timeline action for \"{}\"", fileName);
        return nullptr;
    }
    // The reference held by the map keeps the action alive between calls; the pointer returned is
    // the shared cached action, not a copy.
    _actions.insert_or_assign(fileName, kiln::RefPtr<ActionTimeline>(action));
    return action;
}

ActionTimeline* TimelineCache::createActionFromJsonContent(const std::string& fileName,
                                                           std::string_view content)
{
    // No null test is needed, because the JSON loader returns an action even for unreadable text.
    return loadActionFromJsonContent(fileName, content)->clone();
}

// ---- ".ksb" documents -----------------------------------------------------------------------------------

ActionTimeline* TimelineCache::buildAction(const kiln::Data& bytes)
{
    if (bytes.isNull())
    {
        logger.warning("empty layout document");
        return nullptr;
    }
    flatbuffers::Verifier verifier(bytes.getBytes(), static_cast<std::size_t>(bytes.getSize()));
    // Has to pass before the root is read: the generated accessors follow the offsets stored in
    // the buffer without checking them.
    if (!fb::VerifyLayoutRootBuffer(verifier))
    {
        logger.warning("layout document of {} bytes failed verification", bytes.getSize());
        return nullptr;
    }

    const fb::LayoutRoot* root = fb::GetLayoutRoot(bytes.getBytes());
    ActionTimeline* action = ActionTimeline::create();
    const fb::TimelineActionOption* options = root->action();
    // Without an action table the new action keeps its own initial duration and speed; the JSON
    // loader sets 0 and 1 in that case.
    if (options != nullptr)
    {
        action->setDuration(options->duration());
        action->setSpeed(options->speed());
    }

    // Clips hang off the root, not the action table, so they are added even when the document has
    // no timelines. Their names are copied out of the buffer.
    if (const auto* clips = root->animationList())
    {
        for (const fb::AnimationClipOption* clip : *clips)
            action->addClip({std::string(text(clip->name())), clip->startFrame(), clip->endFrame(), nullptr});
    }

    if (options == nullptr || options->timelines() == nullptr)
        return action;
    // Added in property order; timelines of one property keep their order in the file.
    std::multimap<std::string_view, Timeline*> byProperty;
    for (const fb::TimelineOption* timelineOptions : *options->timelines())
    {
        // Timelines without a property name come back null and are left out. The map's keys point
        // into the document bytes, which outlive it. A file order of Scale, Alpha, Scale is added
        // as Alpha, Scale, Scale.
        if (Timeline* timeline = loadTimeline(timelineOptions))
            byProperty.emplace(text(timelineOptions->property()), timeline);
    }
    for (const auto& [property, timeline] : byProperty)
        action->addTimeline(timeline);
    return action;
}

Timeline* TimelineCache::loadTimeline(const fb::TimelineOption* options)
{
    const std::string_view property = text(options->property());
    // A nameless timeline is dropped altogether, while one with an unknown property or no frame
    // list is still returned, tagged but empty.
    if (property.empty())
        return nullptr;
    Timeline* timeline = Timeline::create();
    timeline->setActionTag(options->actionTag());
    const FrameReader reader = readerFor(property);
    if (reader == nullptr || options->frames() == nullptr)
        return timeline;

    unsigned int skipped = 0;
    // Frames are added in file order and not sorted; the timeline's binary search relies on that
    // order being ascending.
    for (const fb::KeyFrameOption* key : *options->frames())
    {
        if (Frame* frame = (this->*reader)(key))
            timeline->addFrame(frame);
        else
            ++skipped;
    }
    // Counted and reported once per timeline, so a long run of unusable keys gives a single line
    // in the log.
    if (skipped != 0)
        logger.warning("{} key frames of a \"{}\" timeline have no key table, skipped", skipped, property);
    return timeline;
}

// ---- Frame readers --------------------------------------------------------------------------------------

Frame* TimelineCache::readVisibleFrame(const fb::KeyFrameOption* options)
{
    const fb::BooleanKeyOption* key = options->booleanKey();
    // The timeline's property decides which key table is expected. When the key frame lacks it,
    // null tells loadTimeline to skip and count the key, and no frame is created. The other
    // readers work the same way.
    if (key == nullptr)
        return nullptr;
    VisibleFrame* frame = VisibleFrame::create();
    frame->setVisible(key->value());
    return finish(this, frame, key);
}

Frame* TimelineCache::readPositionFrame(const fb::KeyFrameOption* options)
{
    const fb::PositionKeyOption* key = options->positionKey();
    if (key == nullptr)
        return nullptr;
    PositionFrame* frame = PositionFrame::create();
    // A key without a position is still added, with the frame's initial position.
    if (const fb::Vec2Value* position = key->position())
        frame->setPosition({position->x(), position->y()});
    return finish(this, frame, key);
}

Frame* TimelineCache::readScaleFrame(const fb::KeyFrameOption* options)
{
    const fb::PairKeyOption* key = options->pairKey();
    if (key == nullptr)
        return nullptr;
    ScaleFrame* frame = ScaleFrame::create();
    // A key without values keeps the frame's initial scale of 1 on both axes.
    if (const fb::Vec2Value* scale = key->scale())
    {
        frame->setScaleX(scale->x());
        frame->setScaleY(scale->y());
    }
    return finish(this, frame, key);
}

Frame* TimelineCache::readRotationSkewFrame(const fb::KeyFrameOption* options)
{
    const fb::PairKeyOption* key = options->pairKey();
    if (key == nullptr)
        return nullptr;
    RotationSkewFrame* frame = RotationSkewFrame::create();
    // Skew shares the pair table with scale and anchor point, so its two values arrive in the
    // field called scale: x is the skew on X, y the skew on Y.
    if (const fb::Vec2Value* skew = key->scale())
    {
        frame->setSkewX(skew->x());
        frame->setSkewY(skew->y());
    }
    return finish(this, frame, key);
}

Frame* TimelineCache::readColorFrame(const fb::KeyFrameOption* options)
{
    const fb::ColorKeyOption* key = options->colorKey();
    if (key == nullptr)
        return nullptr;
    ColorFrame* frame = ColorFrame::create();
    // Without a color value the frame stays white, its initial color.
    if (const fb::ColorValue* color = key->color())
        frame->setColor({color->r(), color->g(), color->b()});
    return finish(this, frame, key);
}

Frame* TimelineCache::readEventFrame(const fb::KeyFrameOption* options)
{
    const fb::EventKeyOption* key = options->eventKey();
    if (key == nullptr)
        return nullptr;
    EventFrame* frame = EventFrame::create();
    // The frame stores its own copy of the name, so it does not depend on the document bytes after
    // loading.
    frame->setEvent(text(key->value()));
    return finish(this, frame, key);
}

Frame* TimelineCache::readTextureFrame(const fb::KeyFrameOption* options)
{
    const fb::TextureKeyOption* key = options->textureKey();
    if (key == nullptr)
        return nullptr;
    TextureFrame* frame = TextureFrame::create();
    if (const fb::ResourceRef* texture = key->texture())
    {
        const std::string_view path = text(texture->path());
        // Type 0 takes the path as it stands. Type 1 takes it only if the named plist file exists.
        // In the remaining cases the texture name stays empty, yet the frame is still added and
        // keeps its place in the timeline.
        if (texture->resourceType() == 0)
            frame->setTextureName(path);
        else if (texture->resourceType() == 1 &&
                 kiln::FileUtils::getInstance()->isFileExist(text(texture->plistFile())))
            frame->setTextureName(path);
    }
    return finish(this, frame, key);
}

Frame* TimelineCache::readAlphaFrame(const fb::KeyFrameOption* options)
{
    const fb::IntegerKeyOption* key = options->integerKey();
    if (key == nullptr)
        return nullptr;
    AlphaFrame* frame = AlphaFrame::create();
    // Keeps the low eight bits, so a value outside 0 to 255 wraps and is not clamped: 300 becomes
    // 44.
    frame->setAlpha(static_cast<std::uint8_t>(key->value() & 0xFF));
    readCommon(frame, key); // alpha takes no easing from the file
    return frame;
}

Frame* TimelineCache::readAnchorPointFrame(const fb::KeyFrameOption* options)
{
    const fb::PairKeyOption* key = options->pairKey();
    if (key == nullptr)
        return nullptr;
    AnchorPointFrame* frame = AnchorPointFrame::create();
    // Without a value the anchor stays at the frame's initial 0.5, 0.5.
    if (const fb::Vec2Value* anchor = key->scale())
        frame->setAnchorPoint({anchor->x(), anchor->y()});
    return finish(this, frame, key);
}

Frame* TimelineCache::readZOrderFrame(const fb::KeyFrameOption* options)
{
    const fb::IntegerKeyOption* key = options->integerKey();
    if (key == nullptr)
        return nullptr;
    ZOrderFrame* frame = ZOrderFrame::create();
    // Uses the same integer table as alpha, but takes the whole signed value.
    frame->setZOrder(key->value());
    return finish(this, frame, key);
}

Frame* TimelineCache::readInnerActionFrame(const fb::KeyFrameOption* options)
{
    const fb::InnerActionKeyOption* key = options->innerActionKey();
    if (key == nullptr)
        return nullptr;
    InnerActionFrame* frame = InnerActionFrame::create();
    frame->setPlayMode(key->playMode());
    frame->setSingleFrame(key->singleFrame());
    // Must come before the clip name, which the frame keeps only while it is entered by name. For
    // the same reason no start and end frames are set here.
    frame->setEnterByName(true);
    frame->setInnerClipName(text(key->currentClipName()));
    return finish(this, frame, key);
}

Frame* TimelineCache::readBlendFuncFrame(const fb::KeyFrameOption* options)
{
    const fb::BlendKeyOption* key = options->blendKey();
    if (key == nullptr)
        return nullptr;
    BlendFuncFrame* frame = BlendFuncFrame::create();
    // The document's factors use a different numbering from the renderer's, so each is converted
    // before the cast. Without a blend value the frame keeps ONE and ONE_MINUS_SRC_ALPHA.
    if (const fb::BlendValue* blend = key->blendFunc())
    {
        frame->setBlendFunc(
            {static_cast<kiln::backend::BlendFactor>(kiln::utils::toBackendBlendFactor(blend->src())),
             static_cast<kiln::backend::BlendFactor>(kiln::utils::toBackendBlendFactor(blend->dst()))});
    }
    readCommon(frame, key); // blend functions take no easing
    return frame;
}

void TimelineCache::readEasing(Frame* frame, const fb::EasingOption* options)
{
    frame->setEasingType(options->type());
    // Points are flattened to x, y, x, y, so four points make the eight parameters a custom curve
    // needs: (0, 0), (0.5, 0), (0.5, 1), (1, 1) becomes 0, 0, 0.5, 0, 0.5, 1, 1, 1. Without a list
    // the frame's parameters stay as they are.
    if (const auto* points = options->points())
    {
        std::vector<float> parameters;
        parameters.reserve(points->size() * 2);
        for (const fb::Vec2Value* point : *points)
        {
            parameters.push_back(point->x());
            parameters.push_back(point->y());
        }
        frame->setEasingPoints(parameters);
    }
}

// ---- JSON documents -------------------------------------------------------------------------------------

ActionTimeline* TimelineCache::loadActionFromJsonContent(const std::string& fileName,
                                                         std::string_view content)
{
    // Shares its map with the binary loader, so a name already loaded in either format is returned
    // without looking at the content.
    if (auto found = _actions.find(fileName); found != _actions.end())
        return found->second.get();

    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // The mark is not part of the JSON text, so it is cut off before the nesting scan and the
    // parser.
    if (content.starts_with(ByteOrderMark))
        content.remove_prefix(ByteOrderMark.size());
    JsonDocument document;
    // On failure the document is null and the IsObject test below fails, so an action with
    // duration 0, speed 1 and no timelines is built. It is cached too, so a later call with this
    // name does not parse again.
    if (!parseJsonText(document, content))
        logger.warning("JSON timeline of \"{}\" unreadable, read as empty", fileName);

    ActionTimeline* action = ActionTimeline::create();
    const rapidjson::Value* options = nullptr;
    if (document.IsObject())
    {
        auto member = document.FindMember("action");
        // Points into the document, which therefore has to live until the timelines have been
        // read.
        if (member != document.MemberEnd() && member->value.IsObject())
            options = &member->value;
    }
    int duration = 0;
    float speed = 1.0f;
    if (options != nullptr)
    {
        // Only a JSON integer counts as a duration: 60 is taken, but 60.0 is a double and leaves
        // 0. Speed accepts both forms.
        if (auto member = options->FindMember("duration");
            member != options->MemberEnd() && member->value.IsInt())
            duration = member->value.GetInt();
        if (auto member = options->FindMember("speed");
            member != options->MemberEnd() && member->value.IsNumber())
            speed = member->value.GetFloat();
    }
    action->setDuration(duration);
    action->setSpeed(speed);

    if (options != nullptr)
    {
        auto timelines = options->FindMember("timelines");
        if (timelines != options->MemberEnd() && timelines->value.IsArray())
        {
            // Timelines are added in array order, not sorted by property as in the binary loader.
            for (const rapidjson::Value& json : timelines->value.GetArray())
            {
                if (Timeline* timeline = loadJsonTimeline(json))
                    action->addTimeline(timeline);
            }
        }
    }
    _actions.insert_or_assign(fileName, kiln::RefPtr<ActionTimeline>(action));
    return action;
}

Timeline* TimelineCache::loadJsonTimeline(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return nullptr;
    auto frameType = json.FindMember("frameType");
    if (frameType == json.MemberEnd() || !frameType->value.IsString())
        return nullptr;
    auto creator = _jsonFrameCreators.find(
        std::string(frameType->value.GetString(), frameType->value.GetStringLength()));
    // Without a registered creator for its frame type the whole timeline is dropped, whereas the
    // binary loader keeps an empty one for an unknown property.
    if (creator == _jsonFrameCreators.end())
        return nullptr;

    Timeline* timeline = Timeline::create();
    if (auto tag = json.FindMember("actionTag"); tag != json.MemberEnd() && tag->value.IsInt())
        timeline->setActionTag(tag->value.GetInt());
    auto frames = json.FindMember("frames");
    if (frames == json.MemberEnd() || !frames->value.IsArray())
        return timeline;
    for (const rapidjson::Value& frameJson : frames->value.GetArray())
    {
        if (!frameJson.IsObject())
            continue;
        // One creator serves all frames of the timeline. Index and tween are set after it returns,
        // so they replace whatever it put there. Entries that are not objects, or for which it
        // returns null, are passed over without a warning.
        Frame* frame = creator->second(frameJson);
        if (frame == nullptr)
            continue;
        auto index = frameJson.FindMember("frameIndex");
        frame->setFrameIndex(index != frameJson.MemberEnd() && index->value.IsInt()
                                 ? static_cast<unsigned int>(index->value.GetInt())
                                 : 0u);
        auto tween = frameJson.FindMember("tween");
        // A missing or non-boolean value turns tweening off, although a newly made frame starts
        // with it on.
        frame->setTween(tween != frameJson.MemberEnd() && tween->value.IsBool() && tween->value.GetBool());
        timeline->addFrame(frame);
    }
    return timeline;
}

} // namespace kilnstudio::timeline
