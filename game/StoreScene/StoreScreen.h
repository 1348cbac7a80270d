#pragma once

// The store screen: one scrolling list of product cells grouped into sections, a tab bar that jumps to
// its sections and follows the scroll, prices in the product's currency, restore and the buy buttons.
// Cells show "Loading" until the products answered, then the price, and "Purchased" for what is owned.
// Main thread only.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/Store/Billing.h"

namespace kiln
{
class Node;
} // namespace kiln

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::Text
{
class Localization;
} // namespace Velmora::Text

namespace Velmora::Store
{
class IPremium;
} // namespace Velmora::Store

namespace Velmora::StoreScene
{

inline constexpr std::string_view Layout = "Scenes/StoreScene3/Layer.ksb";
inline constexpr std::string_view CellLayout = "Scenes/StoreScene3/Items/ItemStore.ksb";

struct Section
{
    // The text key of the section's header.
    std::string title;
    std::vector<std::string> entries;
    bool twoColumns = false;
};

// The nine sections in display order; the tab bar's four tabs jump to sections 0, 3, 6 and 8.
const std::vector<Section>& GetSections();
inline constexpr std::array<int, 4> Tabs{0, 3, 6, 8};

// The cell state a product shows.
enum class State
{
    Loading,
    Available,
    Purchased,
    Locked,
};
std::string_view ToString(State state);
// Owned non-consumables show as purchased; a product the store does not know as locked.
State GetState(const BillingLib::Store::IProductsList* products, const Store::IPremium* premium,
               std::string_view product);

struct Sources
{
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::shared_ptr<BillingLib::Store::IProductsList> products;
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor;
    std::shared_ptr<Store::IPremium> premium;
    std::shared_ptr<Text::Localization> texts;
};

// The screen's layer at the visible size, scrolled to the section of the tab; null without its layout.
kiln::Node* CreateLayer(const Sources& sources, const kiln::Vec2& size, int tab = 0);

} // namespace Velmora::StoreScene
