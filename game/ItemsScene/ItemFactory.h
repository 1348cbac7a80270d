#pragma once

#include "engine/base/RefPtr.h"
#include "game/FullVersion/Install.h"
#include "game/ItemsScene/ItemContext.h"
#include "game/Quantities/ItemCategory.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::ItemsScene
{

// Makes the rows of item lists: the layout the rule picks for the id, loaded through a child loader of
// its own with the row's context bound to it and attached to the row. Never changes once the inserter
// is set; shared by the lists that use it.
class ItemFactory
{
public:
    // The layout of a row: by whether it is an advertising row and by its category (none for an id the
    // catalogue does not list).
    using LayoutRule = std::function<std::string(bool advertising, std::optional<ItemCategory> category)>;
    // Told every row made, after its context is attached.
    using Inserter = std::function<void(kiln::Node*, std::string)>;

    ItemFactory(std::shared_ptr<GameContext> gameContext,
                std::shared_ptr<const Velmora::Settings::Library> library,
                std::shared_ptr<FullVersion::AdsContext> adsContext,
                std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader,
                ItemContext::ActivateFunction onActivate, LayoutRule rowLayout);

    // The row of the id at that width (the layout's size for 0 or less), autoreleased; null when the
    // layout cannot be loaded or the context cannot be made.
    [[nodiscard]] kiln::Node* Create(std::string_view id, float width) const;
    // The loader a row of the id loads with, its context kept with it; null when the context cannot be
    // made.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> MakeLoader(std::string_view id) const;

    void SetItemInserter(Inserter inserter) { itemInserter_ = std::move(inserter); }

private:
    // The row's context of the id; null when it cannot be made.
    kiln::RefPtr<ItemContext> MakeContext(std::string_view id) const;
    // A child of the factory's loader with the context's handlers.
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> LoaderFor(ItemContext* context) const;

    FullVersion::Required<GameContext> gameContext_;
    FullVersion::Required<const Velmora::Settings::Library> library_;
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader_;
    LayoutRule rowLayout_;
    ItemContext::ActivateFunction onActivate_;
    std::shared_ptr<FullVersion::AdsContext> adsContext_;
    Inserter itemInserter_;
};

} // namespace Velmora::ItemsScene
