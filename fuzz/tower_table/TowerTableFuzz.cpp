#include "game/Settings/TowerSettings.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

// Any text either yields a table of 62 towers with six levels each, or an error.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        const Velmora::Settings::TowerSettings table =
            Velmora::Settings::TowerSettings::Parse(text, "Towers.csv");
        if (table.size() != 62)
            __builtin_trap();
        for (const auto& tower : table)
        {
            if (tower.Levels.size() != 6)
                __builtin_trap();
        }
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
