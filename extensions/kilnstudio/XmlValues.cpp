/*
 * Turns the attribute text of the XML scene form into numbers, flags, strings and small schema
 * structs. The narrower integer readings build on integer64 and bring its result into range, while
 * the floating-point ones parse for themselves and sort out NaN before they clamp. blendFunc and
 * capInsets put these readings together for a whole object element. Nothing here keeps state or
 * reports an error: text that is no number reads as 0.
 */
#include "extensions/kilnstudio/XmlValues.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/base/BaseUtils.h"

namespace kilnstudio
{

namespace xml
{

bool flag(const pugi::xml_attribute& attribute)
{
    return text(attribute) == "True";
}

bool flag(const pugi::xml_attribute& attribute, bool fallback)
{
    // The fallback stands in for a missing attribute only; one that is present with "true" or "1"
    // is still false.
    return attribute ? flag(attribute) : fallback;
}

long long integer64(const pugi::xml_attribute& attribute)
{
    if (!attribute)
        return 0;
    errno = 0;
    return std::strtoll(attribute.value(), nullptr, 10); // saturates at the bounds on overflow
}

int integer(const pugi::xml_attribute& attribute, int fallback)
{
    if (!attribute)
        return fallback;
    // Clamped while still 64 bits wide, so 3000000000 gives 2147483647 and does not wrap to a
    // negative number.
    return static_cast<int>(std::clamp<long long>(integer64(attribute), INT_MIN, INT_MAX));
}

std::uint8_t byte(const pugi::xml_attribute& attribute, std::uint8_t fallback)
{
    if (!attribute)
        return fallback;
    // Wraps where the other readings saturate: 300 gives 44 and -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(integer(attribute)) & 0xffu);
}

float number(const pugi::xml_attribute& attribute, float fallback)
{
    if (!attribute)
        return fallback;
    const double value = std::strtod(attribute.value(), nullptr);
    // Tested before the clamp, whose comparisons are all false for NaN and would let it through.
    if (std::isnan(value))
        return 0.0f;
    // Limited as a double first, because converting a value beyond the float range is undefined;
    // 1e300 becomes FLT_MAX.
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

int truncated(const pugi::xml_attribute& attribute)
{
    // "2.9" gives 2 and "-2.9" gives -2.
    const double value = std::trunc(std::strtod(attribute.value(), nullptr));
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

std::string_view text(const pugi::xml_attribute& attribute)
{
    return attribute ? std::string_view(attribute.value()) : std::string_view();
}

flatbuffers::Offset<flatbuffers::String> createString(flatbuffers::FlatBufferBuilder& builder,
                                                      std::string_view text)
{
    return builder.CreateString(text.data(), text.size());
}

schema::BlendValue blendFunc(const pugi::xml_node& objectData)
{
    constexpr int GL_ONE = 1;
    constexpr int GL_ONE_MINUS_SRC_ALPHA = 771;
    // Held as backend factors from the start, so the defaults and the values read take the same
    // way back to GL at the end.
    int source = kiln::utils::toBackendBlendFactor(GL_ONE);
    int destination = kiln::utils::toBackendBlendFactor(GL_ONE_MINUS_SRC_ALPHA);
    for (const pugi::xml_node& element : objectData.children("BlendFunc"))
    {
        for (const pugi::xml_attribute& attribute : element.attributes())
        {
            const std::string_view key = attribute.name();
            if (key == "Src")
                source = kiln::utils::toBackendBlendFactor(integer(attribute));
            else if (key == "Dst")
                destination = kiln::utils::toBackendBlendFactor(integer(attribute));
        }
    }
    return schema::BlendValue(kiln::utils::toGLBlendFactor(source),
                              kiln::utils::toGLBlendFactor(destination));
}

schema::RectValue capInsets(const pugi::xml_node& objectData)
{
    return schema::RectValue(
        number(objectData.attribute("Scale9OriginX")), number(objectData.attribute("Scale9OriginY")),
        number(objectData.attribute("Scale9Width")), number(objectData.attribute("Scale9Height")));
}

} // namespace xml

} // namespace kilnstudio
