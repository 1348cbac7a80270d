#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <flatbuffers/flatbuffers.h>
#include <pugixml.hpp>

#include "extensions/kilnstudio/XmlAnimation.h"
#include "extensions/kilnstudio/XmlValues.h"
#include "extensions/kilnstudio/schema/Layout_generated.h"

namespace kilnstudio
{

// Turns the editor's XML scene form into ".ksb" layout tables: one object element and everything below it
// becomes a NodeTree, whose options the reader of the element's class writes. The readers' converters
// reach the same instance for the resource rule and the document's sprite-sheet list.
//
// One instance, created on first use and never freed; creating it registers the converter's reader list
// in the object factory (the first registration of a name wins). Main thread only, not re-entrant.
class XmlLayoutConverter : public XmlResources
{
public:
    // Object elements nested deeper than this below the root are left out of the tree (with a logged
    // error), so that every document written stays within the nesting the loader's verification accepts.
    static constexpr int MAX_TREE_DEPTH = 48;

    static XmlLayoutConverter* getInstance();

    XmlLayoutConverter(const XmlLayoutConverter&) = delete;
    XmlLayoutConverter& operator=(const XmlLayoutConverter&) = delete;

    // The object element as a NodeTree in the current builder; a null offset without one.
    flatbuffers::Offset<schema::NodeTree> createNodeTree(const pugi::xml_node& objectData,
                                                         std::string_view classType);
    // The same into the given builder, which serves as the current one meanwhile.
    flatbuffers::Offset<schema::NodeTree> createNodeTree(const pugi::xml_node& objectData,
                                                         std::string_view classType,
                                                         flatbuffers::FlatBufferBuilder& builder);
    // The editor's older class names as the readers know them ("Panel" is "Layout", ...).
    static std::string_view getAliasedClassName(std::string_view className);

    // A whole scene file in memory as a ".ksb" document: its first "ObjectData" element (class type from
    // its "ctype", "NodeObjectData" without one) becomes the root node, the "Animation" element beside it
    // (XmlAnimationReader) the timeline action and clips, and the sprite sheets the resources of both
    // name the texture list. The readers of the loader's table are registered first, so that every class
    // the loader reads is converted. Empty, with a logged error naming `fileName` (and the line, for the
    // animation), when the text is no XML, holds no object element or its animation is refused.
    [[nodiscard]] std::vector<std::uint8_t> convertScene(std::string_view xmlText,
                                                         std::string_view fileName = "scene");

    // A resource element ("FileData" and its like-named elements): "Path", "Plist" and "Type". A frame of a
    // sprite sheet records its sheet in the document's list when `recordSheet`.
    flatbuffers::Offset<schema::ResourceRef> createResourceRef(const pugi::xml_node& element,
                                                               flatbuffers::FlatBufferBuilder& builder,
                                                               bool recordSheet = true);
    // The resource type of a "Type" text: "Default" and "Normal" 0, "MarkedSubImage" 0 when marked sub-images
    // count as files and 1 otherwise, any other text 1 (a missing attribute is 0).
    int resourceTypeFromName(std::string_view type) const;

    bool isMarkedSubImagesAsFiles() const { return _markedSubImagesAsFiles; }
    void setMarkedSubImagesAsFiles(bool asFiles) { _markedSubImagesAsFiles = asFiles; }

    // The builder all tables go into (borrowed), or null between conversions.
    flatbuffers::FlatBufferBuilder* getBuilder() const { return _builder; }
    void setBuilder(flatbuffers::FlatBufferBuilder* builder) { _builder = builder; }

    // The sprite sheets recorded since the list was last cleared, each once, in first-seen order (an empty
    // name is no sheet and is not recorded).
    const std::vector<std::string>& getTextures() const { return _textures; }
    void clearTextures() { _textures.clear(); }
    void recordTexture(std::string_view plistFile);

    // Registers the converter's reader names in the object factory; names already there keep theirs.
    static void registerReaders();

private:
    XmlLayoutConverter();

    // The resources of the animation's texture key frames.
    bool isSheetFrame(std::string_view type) const override { return resourceTypeFromName(type) == 1; }
    flatbuffers::Offset<schema::ResourceRef> textureResource(const pugi::xml_node& frame,
                                                             flatbuffers::FlatBufferBuilder& builder) override
    {
        return createResourceRef(frame, builder);
    }

    std::vector<std::string> _textures;
    // The action tags the object elements converted since the last scene began carry (non-zero ones).
    std::vector<XmlAnimationReader::NodeTag> _actionTags;
    bool _markedSubImagesAsFiles = false;
    flatbuffers::FlatBufferBuilder* _builder = nullptr;
    int _depth = 0;
};

} // namespace kilnstudio
