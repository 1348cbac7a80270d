#pragma once

#include <flatbuffers/flatbuffers.h>

#include "extensions/kilnstudio/schema/Common_generated.h"

namespace pugi
{
class xml_node;
}

namespace kilnstudio
{

// Pieces of the editor's XML scene form shared by the particle, tile-map and bone converters.

// The blend function of the element's "BlendFunc" children ("Src", "Dst" GL constants, the last element
// wins), normalised through the backend mapping so an unknown constant becomes GL one. Without one:
// GL one, GL one-minus-source-alpha.
schema::BlendValue blendValueFromXml(const pugi::xml_node& objectData);

// The "FileData" child's "Path" and "Plist" as a file reference (resource type 0); empty texts without it.
flatbuffers::Offset<schema::ResourceRef> fileResourceFromXml(const pugi::xml_node& objectData,
                                                             flatbuffers::FlatBufferBuilder* builder);

} // namespace kilnstudio
