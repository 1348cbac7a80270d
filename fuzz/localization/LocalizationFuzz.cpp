// Loads arbitrary bytes as a localization table and reads every kind of entry from it; the same bytes
// go through the JSON value reader.
#include "game/Text/Localization.h"
#include "game/Text/TextLookup.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Runs each lookup for the same six keys, the last one empty, whatever the text holds. Absent
// entries and entries of another kind than the call asks for are therefore exercised as well.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Velmora::Text::Localization localization;
    localization.LoadText(text);
    // The second load meets a table that has already taken the same text, so repeated keys are
    // covered too.
    localization.LoadText(text);
    std::array<std::string_view, 12> names{};
    std::size_t touched = 0;
    for (const char* key : {"Title", "Years", "MonthsShort", "Events", "Url", ""})
    {
        if (const auto found = localization.Find(key))
            touched += found->size();
        const std::size_t count = localization.GetStrings(key, names.data(), names.size());
        // The array has room for 12 views. A larger count would send the loop below past its end.
        if (count > names.size())
            std::abort();
        for (std::size_t i = 0; i < count; ++i)
            touched += names[i].size();
        for (std::string_view element : localization.GetStringArray(key))
            touched += element.size();
        for (const auto& [subKey, value] : localization.GetMap(key))
            touched += subKey.size() + value.size();
        // The noun is asked for a whole amount and for a fractional one.
        if (const auto noun = localization.CreatePluralNoun(key))
            touched += noun->Get(21ULL).size() + noun->Get(2.5).size();
    }
    localization.Clear();
    const kiln::ValueVector values = Velmora::Text::ParseValues(text);
    touched += values.size();
    // The sum of sizes is used only here, which gives the reads above a visible result.
    return touched == static_cast<std::size_t>(-1) ? 1 : 0;
}
