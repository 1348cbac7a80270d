#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Settings
{
struct Balance;
class Library;
} // namespace Velmora::Settings

namespace Velmora::Bundle::testing
{

// An item of the items screens and the handlers that its row and its dialog bind, as their layouts name
// them ("InfoLabel(Description)", "BuffLabel", ...).
struct ItemFace
{
    std::string id;
    std::set<std::string> handlers;
};

// The handlers of the layout's nodes and of the layouts it holds, read from its source (the ".xml" of a
// ".ksb" under `sources`, the resources folder). A layout that is missing holds none.
std::set<std::string> LayoutHandlers(const std::filesystem::path& sources, std::string_view layout);

// Every item of the tables that an items screen lists (family, transport, food, home, clothes, courses,
// jobs, health and happiness offers, investments) with the handlers of the row and of the dialog the game
// gives it: the premium ones, the rewarded-video ones and the others each with their layouts.
std::vector<ItemFace> GameItemFaces(const Settings::Balance& balance, const Settings::Library& library,
                                    const std::filesystem::path& sources);

// The text a handler shows of an item in one language; empty when it shows none.
using ItemText = std::function<std::string(std::string_view handler, std::string_view id)>;

// An item that neither its row nor its dialog says what it does.
struct ItemEffectFinding
{
    std::string id;
    std::string what;
};

// An item says what it does when a handler of its row or dialog shows a text of it that carries one of
// the game's figures, a digit or one of `titles` (the names of the jobs and courses it leads to), or a
// premium text (which the store's product says itself). Each item that does not is a finding.
std::vector<ItemEffectFinding> CheckItemEffects(const std::vector<ItemFace>& items, const ItemText& text,
                                                const std::vector<std::string>& titles);

} // namespace Velmora::Bundle::testing
