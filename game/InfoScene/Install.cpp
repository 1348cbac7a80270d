/*
 * Puts three separately registered section screens under one paged info screen and registers that
 * screen in their places. The old section factories are fetched first and become the pages; only
 * then are their locations taken over. All four registrations share one LayerFactory and differ
 * only in the start page.
 */
#include "game/InfoScene/Install.h"

#include <array>
#include <cstddef>

#include "game/FullVersion/ScreenRegistrar.h"
#include "game/InfoScene/LayerFactory.h"

namespace Velmora::InfoScene
{

namespace
{
// Holds the factory shared, so the registrations keep it alive after Install returns.
struct Entry
{
    std::shared_ptr<LayerFactory> info;
    int page = 0;
    kiln::Node* Create(const kiln::Vec2& size) const { return info->Create(page, size); }
};
} // namespace

Services Services::From(ServiceLookup& from)
{
    return {from.Need<QethGames::KilnStudio::NodeLoader>("loader")};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    using Location = Scene::Location;
    IScreenRegistrar& screens = registrar.Screens();
    // Array order is page order and must match the numbers registered below. Fetching after those
    // registrations would make a page create the info screen inside itself.
    std::array<IScreenRegistrar::LayerFactory, LayerFactory::kPageCount> pages = {
        screens.Get(Location::BalanceInfoSection), screens.Get(Location::MiniGameInfoSection),
        screens.Get(Location::WishesInfoSection)};
    auto info = std::make_shared<LayerFactory>(
        [pages](int page, const kiln::Vec2& size) -> kiln::Node*
        {
            if (page < 0 || page >= LayerFactory::kPageCount)
                return nullptr;
            const IScreenRegistrar::LayerFactory& factory = pages[static_cast<std::size_t>(page)];
            return factory ? factory.Create(size) : nullptr; // a section not built has no page
        },
        services.loader);
    registrar.Layouts().Add(
        "Scenes/InfoScene/*.ksb",
        LayoutLoaders::Make(
            [weak = std::weak_ptr<LayerFactory>(info)]() -> std::shared_ptr<const LayoutLoaders::Loader>
            {
                // The weak pointer keeps this layout entry from extending the factory's life; once
                // it is gone the loader is null.
                const std::shared_ptr<LayerFactory> locked = weak.lock();
                return locked ? locked->MakeLoader(0) : nullptr;
            }));
    screens.Register(Location::InfoScene, Entry{info, 0});
    screens.Register(Location::BalanceInfoSection, Entry{info, 0});
    screens.Register(Location::MiniGameInfoSection, Entry{info, 1});
    screens.Register(Location::WishesInfoSection, Entry{info, 2});
    return {};
}

} // namespace Velmora::InfoScene
