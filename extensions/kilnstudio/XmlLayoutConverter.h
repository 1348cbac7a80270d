#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <flatbuffers/flatbuffers.h>
#include <pugixml.hpp>

#include "extensions/kilnstudio/XmlAnimation.h"
#include "extensions/kilnstudio/schema/Layout_generated.h"

namespace kilnstudio
{

// Values of the editor's XML scene form: a flag is true only for the exact text "True"; integers read as
// C atoi reads them (leading blanks, sign, digits), saturated at the type's bounds; floats as atof reads
// them, saturated at the float range, NaN read as 0. A missing attribute reads as false, 0 or the given
// fallback.
namespace xml
{
bool flag(const pugi::xml_attribute& attribute);
bool flag(const pugi::xml_attribute& attribute, bool fallback);
long long integer64(const pugi::xml_attribute& attribute);
int integer(const pugi::xml_attribute& attribute, int fallback = 0);
// The low 8 bits of the integer.
std::uint8_t byte(const pugi::xml_attribute& attribute, std::uint8_t fallback = 0);
float number(const pugi::xml_attribute& attribute, float fallback = 0.0f);
// The float reading truncated toward zero, saturated at the int bounds (NaN gives 0).
int truncated(const pugi::xml_attribute& attribute);
// The attribute's text, empty when it is missing.
std::string_view text(const pugi::xml_attribute& attribute);
flatbuffers::Offset<flatbuffers::String> createString(flatbuffers::FlatBufferBuilder& builder,
                                                      std::string_view text);

// The blend function of the object element's "BlendFunc" children ("Src", "Dst"; the last one given wins),
// each GL constant passed through the backend factor and back (an unknown one becomes 1, GL one); source
// 1 and destination 771 (one minus source alpha) without them.
schema::BlendValue blendFunc(const pugi::xml_node& objectData);

// The nine-slice cap insets of an image-bearing widget: "Scale9OriginX", "Scale9OriginY", "Scale9Width",
// "Scale9Height" (0 each when missing).
schema::RectValue capInsets(const pugi::xml_node& objectData);

// A reader's own options table as the protocol returns it.
template <typename T> flatbuffers::Offset<flatbuffers::Table> asTable(flatbuffers::Offset<T> offset)
{
    return flatbuffers::Offset<flatbuffers::Table>(offset.o);
}
} // namespace xml

// Turns the editor's XML scene form into ".ksb" layout tables: one object element and everything below it
// becomes a NodeTree, whose options the reader of the element's class writes. The readers' converters
// reach the same instance for the resource rule and the document's sprite-sheet list.
//
// One instance, created on first use and never freed; creating it registers the converter's reader list
// in the object factory (the first registration of a name wins). Main thread only, not re-entrant.
class XmlLayoutConverter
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

    std::vector<std::string> _textures;
    // The action tags the object elements converted since the last scene began carry (non-zero ones).
    std::vector<XmlAnimationReader::NodeTag> _actionTags;
    bool _markedSubImagesAsFiles = false;
    flatbuffers::FlatBufferBuilder* _builder = nullptr;
    int _depth = 0;
};

} // namespace kilnstudio
