#pragma once

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <string_view>

#include "engine/base/StringUtils.h"

#include "extensions/kilnstudio/json/BinaryJsonDocument.h"

namespace kilnstudio
{

// Calls `visit` (member node, its name) for each member or element of a container node, in stored order.
// A null node, or children outside the body, visit nothing.
template <typename Visit>
void forEachBinaryMember(const BinaryJsonDocument* document, const BinaryJsonNode* node, Visit&& visit)
{
    if (node == nullptr)
        return;
    const BinaryJsonNode* children = node->getChildArray(document);
    if (children == nullptr)
        return;
    const int count = node->getChildCount(document);
    for (int i = 0; i < count; ++i)
        visit(children + i, std::string_view(children[i].getName(document)));
}

// The first member of that name; null when there is none.
inline const BinaryJsonNode* findBinaryMember(const BinaryJsonDocument* document, const BinaryJsonNode* node,
                                              std::string_view name)
{
    const BinaryJsonNode* found = nullptr;
    forEachBinaryMember(document, node,
                        [&](const BinaryJsonNode* member, std::string_view key)
                        {
                            if (found == nullptr && key == name)
                                found = member;
                        });
    return found;
}

// A value text as the C atoi reads it (leading blanks, a sign, digits), held to the int range.
inline int binaryIntOf(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0)
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    return static_cast<int>(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
}

// A value text through the engine's decimal parsing, of at most 256 characters.
inline float binaryFloatOf(std::string_view text)
{
    char buffer[257];
    const std::size_t length = std::min<std::size_t>(text.size(), 256);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<float>(kiln::utils::atof(buffer));
}

} // namespace kilnstudio
