/*
 * Measures bracket depth in one non-recursive pass and hands the text to the JSON parser only when
 * that depth is within the limit.
 */
#include "extensions/kilnstudio/timeline/JsonText.h"

#include <algorithm>

namespace kilnstudio::timeline
{

std::size_t jsonNestingDepth(std::string_view text)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (inString)
        {
            // The character after a backslash is consumed here, so an escaped quote doesn't end
            // the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if ((c == '}' || c == ']') && depth > 0)
            --depth;
    }
    return deepest;
}

bool parseJsonText(JsonDocument& document, std::string_view text, std::size_t maxNesting)
{
    document.SetNull();
    if (jsonNestingDepth(text) > maxNesting)
        return false;
    document.Parse(text.data(), text.size());
    if (document.HasParseError())
    {
        document.SetNull();
        return false;
    }
    return true;
}

} // namespace kilnstudio::timeline
