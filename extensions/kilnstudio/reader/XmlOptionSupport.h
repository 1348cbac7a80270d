#pragma once

#include <cstdint>
#include <string_view>

#include <flatbuffers/flatbuffers.h>
#include <pugixml.hpp>

#include "extensions/kilnstudio/schema/Readers_generated.h"

namespace kilnstudio::xmlform
{

// Values of the editor's XML scene form: a flag is true only for the exact text "True"; numbers follow
// the C `atoi` and `atof` rules (a text that is no number reads as 0), saturated at the type's range.
inline bool flagOf(const pugi::xml_attribute& attribute)
{
    return std::string_view(attribute.value()) == "True";
}
int intOf(const pugi::xml_attribute& attribute);
float floatOf(const pugi::xml_attribute& attribute);

// Whether a resource element's "Type" decides the resource type, or the resource is always a file.
enum class ResourceKind
{
    Typed,
    FileOnly,
};

// A resource reference from an element's "Path", "Plist" and (when typed) "Type": "Default" and "Normal"
// give 0, any other text 1; without "Type" (or an element) the type is 0. Path and plist are always
// written, empty when missing.
flatbuffers::Offset<schema::ResourceRef>
resourceOf(const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& builder, ResourceKind kind);

// A colour from the one-letter attributes "A", "R", "G", "B" (bytes by `atoi`); each missing one keeps
// its value in `fallback`. Without `readAlpha` the alpha stays that of `fallback`.
schema::ColorValue colorOf(const pugi::xml_node& element, const schema::ColorValue& fallback,
                           bool readAlpha = true);

// The common widget options of the object element, written by the widget reader's converter.
flatbuffers::Offset<schema::CommonNodeOption> widgetOptionsOf(const pugi::xml_node& objectData,
                                                              flatbuffers::FlatBufferBuilder& builder);

} // namespace kilnstudio::xmlform
