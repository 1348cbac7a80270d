#pragma once

// The value rules of the editor's XML scene form, shared by the layout converter, its readers and the
// animation reader.

#include <cstdint>
#include <string_view>

#include <flatbuffers/flatbuffers.h>
#include <pugixml.hpp>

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

} // namespace kilnstudio
