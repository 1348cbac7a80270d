#pragma once

#include <flatbuffers/flatbuffers.h>
#include <pugixml.hpp>

#include "extensions/kilnstudio/schema/Readers_generated.h"

namespace kilnstudio::xmlform
{

// Whether a resource element's "Type" decides the resource type (by the converter's rule, recording a
// frame's sprite sheet), or the resource is always a file of its own and its "Type" is not read.
enum class ResourceKind
{
    Typed,
    FileOnly,
};

// A resource reference from an element's "Path", "Plist" and, when typed, "Type". Path and plist are
// always written, empty when missing (also without an element).
flatbuffers::Offset<schema::ResourceRef>
resourceOf(const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& builder, ResourceKind kind);

// A colour from the one-letter attributes "A", "R", "G", "B" (bytes by `atoi`); each missing one keeps
// its value in `fallback`. Without `readAlpha` the alpha stays that of `fallback`.
schema::ColorValue colorOf(const pugi::xml_node& element, const schema::ColorValue& fallback,
                           bool readAlpha = true);

} // namespace kilnstudio::xmlform
