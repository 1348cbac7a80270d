#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <flatbuffers/flatbuffers.h>
#include <pugixml.hpp>

#include "extensions/kilnstudio/schema/Layout_generated.h"

namespace kilnstudio
{

// What the animation reader asks of its scene's converter for texture key frames.
class XmlResources
{
public:
    virtual ~XmlResources() = default;
    // Whether a "Type" text names a frame of a sprite sheet (which needs its "Plist").
    virtual bool isSheetFrame(std::string_view type) const = 0;
    // The frame's resource element ("Path", "Plist", "Type") in the builder, its sheet recorded.
    virtual flatbuffers::Offset<schema::ResourceRef>
    textureResource(const pugi::xml_node& frame, flatbuffers::FlatBufferBuilder& builder) = 0;
};

// The animation of an XML scene: the "Animation" element beside its root object, with one "Timeline" per
// animated property of a node (found by its action tag), the key frames of each and the named clips. The
// form is written down in resources/README.md. Unlike the node attributes, every value here is checked:
// an unknown element, attribute, property or easing, a number that does not parse, a key frame out of
// order or outside the duration, a clip outside it, or a timeline naming an action tag that no node
// carries refuses the whole scene, logged once with the scene's file name and line.
class XmlAnimationReader
{
public:
    // An action tag a node of the scene carries and the byte offset of that node's element.
    struct NodeTag
    {
        int actionTag = 0;
        std::ptrdiff_t offset = -1;
    };

    // The tables written for the document's root.
    struct Tables
    {
        flatbuffers::Offset<schema::TimelineActionOption> action;
        flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<schema::AnimationClipOption>>> clips;
    };

    // `sceneText` is the text the document was parsed from (for line numbers), `fileName` names it in
    // messages; both, the tags and the resources are borrowed for the reader's life.
    XmlAnimationReader(std::string_view sceneText, std::string_view fileName,
                       const std::vector<NodeTag>& tags, XmlResources& resources);

    // The element's action and clips in the builder; empty (logged) when the animation is refused, and the
    // builder then holds unused tables.
    [[nodiscard]] std::optional<Tables> read(const pugi::xml_node& animation,
                                             flatbuffers::FlatBufferBuilder& builder);

    // The line (from 1) of a byte offset into the scene text; 0 when unknown.
    static int lineOf(std::string_view text, std::ptrdiff_t offset);

private:
    class Refusal;

    flatbuffers::Offset<schema::TimelineOption> timeline(const pugi::xml_node& element, int duration,
                                                         flatbuffers::FlatBufferBuilder& builder);
    flatbuffers::Offset<schema::KeyFrameOption> keyFrame(const pugi::xml_node& frame,
                                                         std::string_view property, int index,
                                                         flatbuffers::FlatBufferBuilder& builder);
    flatbuffers::Offset<schema::EasingOption> easing(const pugi::xml_node& frame,
                                                     flatbuffers::FlatBufferBuilder& builder);
    flatbuffers::Offset<schema::AnimationClipOption> clip(const pugi::xml_node& element, int duration,
                                                          flatbuffers::FlatBufferBuilder& builder);
    [[noreturn]] void refuse(const pugi::xml_node& where, std::string_view message) const;

    std::string_view _text;
    std::string_view _fileName;
    const std::vector<NodeTag>& _tags;
    XmlResources& _resources;
};

} // namespace kilnstudio
