#pragma once

// The store screen's catalogue: the products of the content tables as the screen sees them, and the
// fixed nine sections, their cells and the four tabs.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/StoreScene/Product.h"

namespace Velmora
{
struct SettingsContext;
} // namespace Velmora

namespace Velmora::StoreScene
{

inline constexpr const char* kCellsFolder = "Scenes/StoreScene3/";

// One section of the screen.
struct StoreInappsContainer
{
    // The text key of the section's header row.
    std::string title;
    // Product id and cell layout; an empty layout means the section's.
    std::vector<std::pair<std::string, std::string>> entries;
    // The outline colour of the cells' description lines, 0 to 3.
    int colorScheme = 0;
    std::string layout;
    bool twoColumns = false;
};

using StoreContainer = std::vector<StoreInappsContainer>;

// The nine sections in display order.
StoreContainer MakeStoreContainer();
// The section each tab of the tab bar jumps to.
inline constexpr std::array<int, 4> kTabs{0, 3, 6, 8};

// The products of the content tables in the order the store reads them (the first of an id wins).
std::vector<Product> BuildProducts(const SettingsContext& settings);

} // namespace Velmora::StoreScene
