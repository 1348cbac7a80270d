/*
 * Turns XML elements into the resource references and colours that option tables store, sending
 * typed resources through the layout converter and writing the others itself.
 */
#include "extensions/kilnstudio/reader/XmlOptionSupport.h"

#include "extensions/kilnstudio/XmlLayoutConverter.h"

namespace kilnstudio::xmlform
{

flatbuffers::Offset<schema::ResourceRef>
resourceOf(const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& builder, ResourceKind kind)
{
    if (kind == ResourceKind::Typed)
        return XmlLayoutConverter::getInstance()->createResourceRef(element, builder);
    auto path = xml::createString(builder, xml::text(element.attribute("Path")));
    auto plist = xml::createString(builder, xml::text(element.attribute("Plist")));
    // A file-only resource is stored with resource type 0, whatever its "Type" says.
    return schema::CreateResourceRef(builder, path, plist, 0);
}

schema::ColorValue colorOf(const pugi::xml_node& element, const schema::ColorValue& fallback, bool readAlpha)
{
    // Alpha comes first in ColorValue. With `readAlpha` false, an "A" attribute on the element is
    // ignored.
    return schema::ColorValue(readAlpha ? xml::byte(element.attribute("A"), fallback.a()) : fallback.a(),
                              xml::byte(element.attribute("R"), fallback.r()),
                              xml::byte(element.attribute("G"), fallback.g()),
                              xml::byte(element.attribute("B"), fallback.b()));
}

} // namespace kilnstudio::xmlform
