#include "extensions/kilnstudio/reader/XmlOptionSupport.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "extensions/kilnstudio/reader/WidgetReader.h"

namespace kilnstudio::xmlform
{

int intOf(const pugi::xml_attribute& attribute)
{
    // strtoll reads what atoi reads; values past the int range saturate instead of overflowing.
    const long long value = std::strtoll(attribute.value(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float floatOf(const pugi::xml_attribute& attribute)
{
    const double value = std::atof(attribute.value());
    if (std::isnan(value))
        return 0.f;
    return static_cast<float>(std::clamp<double>(value, -FLT_MAX, FLT_MAX));
}

flatbuffers::Offset<schema::ResourceRef>
resourceOf(const pugi::xml_node& element, flatbuffers::FlatBufferBuilder& builder, ResourceKind kind)
{
    int type = 0;
    if (kind == ResourceKind::Typed)
    {
        if (const pugi::xml_attribute typeText = element.attribute("Type"))
        {
            const std::string_view text = typeText.value();
            type = text == "Default" || text == "Normal" ? 0 : 1;
        }
    }
    auto path = builder.CreateString(element.attribute("Path").value());
    auto plist = builder.CreateString(element.attribute("Plist").value());
    return schema::CreateResourceRef(builder, path, plist, type);
}

schema::ColorValue colorOf(const pugi::xml_node& element, const schema::ColorValue& fallback, bool readAlpha)
{
    auto byteOf = [&element](const char* name, std::uint8_t value)
    {
        const pugi::xml_attribute attribute = element.attribute(name);
        return attribute ? static_cast<std::uint8_t>(intOf(attribute)) : value;
    };
    return schema::ColorValue(readAlpha ? byteOf("A", fallback.a()) : fallback.a(), byteOf("R", fallback.r()),
                              byteOf("G", fallback.g()), byteOf("B", fallback.b()));
}

flatbuffers::Offset<schema::CommonNodeOption> widgetOptionsOf(const pugi::xml_node& objectData,
                                                              flatbuffers::FlatBufferBuilder& builder)
{
    return flatbuffers::Offset<schema::CommonNodeOption>(
        WidgetReader::getInstance()->createOptionsFromXml(objectData, &builder).o);
}

} // namespace kilnstudio::xmlform
