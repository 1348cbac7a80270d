#pragma once

// The installer vocabulary. Each feature installs itself from its own folder through one function,
//
//     [[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);
//
// declared in the folder's Install.h beside its `Services`: what the feature requires and may use, with
// the feature's name and the way they are filled from the registry,
//
//     static constexpr std::string_view kFeature = "PauseDialog";
//     static Services From(ServiceLookup& from);
//
// The composition installs features in its order with `registrar.Install<Feature::Services>()`: the
// services are filled by type, a missing one is refused by value naming the feature and the service (the
// installer is not run), and otherwise the installer runs. It binds its handler names, registers its
// screens and dialogs, provides what the installers after it require (`registrar.Provide`), says which
// layouts its own loaders load (`registrar.Layouts()`) and leaves what undoes its registrations
// (`registrar.OnUninstall`). The composition undoes every installer in reverse order when it ends.

#include <fnmatch.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Registry.h"
#include "base/Required.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora
{

// Where the installers put their screens: the play-through's by location, and the application's own
// (start, new game, game over, victory) made for a saved game. Both are declared with the screens'
// vocabulary (game/FullVersion/ScreenRegistrar.h, game/FullVersion/ApplicationScreens.h).
class IScreenRegistrar;
class IApplicationScreens;

// Which loader loads which layouts: an installer that binds a loader of its own, or whose dialog factory
// makes a child loader for each dialog it opens, says which layouts of the bundle that loader loads, by a
// shell pattern over the layout's path ("Scenes/StoreScene3/*.ksb", "*" matching "/" too). A layout no
// pattern names loads with the loader the screens descend from.
class LayoutLoaders
{
public:
    using Loader = QethGames::KilnStudio::NodeLoader;
    // The loader as the feature makes it for the layouts; null once the feature is gone.
    using Make = std::function<std::shared_ptr<const Loader>()>;

    struct Entry
    {
        std::string pattern;
        Make loader;
    };

    // A loader the feature keeps: held weakly, so that the record keeps nothing alive.
    void Add(std::string pattern, const std::shared_ptr<const Loader>& loader)
    {
        Add(std::move(pattern), Make([weak = std::weak_ptr<const Loader>(loader)] { return weak.lock(); }));
    }
    // A loader the feature makes for each screen it opens.
    void Add(std::string pattern, Make make)
    {
        if (make)
            entries_.push_back({std::move(pattern), std::move(make)});
    }

    // The loader a factory makes for each screen or dialog it opens (its `MakeLoader()`, which a dialog
    // factory binds as each opening does: its own handlers and the dialog's standard buttons), while the
    // factory lives.
    template <class Factory> void AddMadeBy(std::string pattern, const std::shared_ptr<Factory>& factory)
    {
        AddMadeBy(std::move(pattern), factory, [](Factory& made) { return made.MakeLoader(); });
    }
    // The same through another of the factory's makers (a member function or a function of the factory).
    template <class Factory, class Maker>
    void AddMadeBy(std::string pattern, const std::shared_ptr<Factory>& factory, Maker make)
    {
        if (factory == nullptr)
            return;
        Add(std::move(pattern),
            Make(
                [weak = std::weak_ptr<Factory>(factory), make]() -> std::shared_ptr<const Loader>
                {
                    const std::shared_ptr<Factory> locked = weak.lock();
                    return locked ? std::invoke(make, *locked) : nullptr;
                }));
    }

    // The entry whose pattern matches the path with the most literal characters (the first one added
    // among equals); null when none matches.
    const Entry* For(std::string_view path) const
    {
        const std::string name(path);
        const Entry* best = nullptr;
        std::size_t bestLiterals = 0;
        for (const Entry& entry : entries_)
        {
            if (::fnmatch(entry.pattern.c_str(), name.c_str(), 0) != 0)
                continue;
            std::size_t literals = 0;
            for (const char c : entry.pattern)
                literals += (c != '*' && c != '?') ? 1 : 0;
            if (best == nullptr || literals > bestLiterals)
            {
                best = &entry;
                bestLiterals = literals;
            }
        }
        return best;
    }

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

class Registrar;

namespace Installing
{
// Called unqualified, so that the installer is found in the namespace of its services.
template <class Services> Refusal Run(const Services& services, Registrar& registrar)
{
    return Install(services, registrar);
}
} // namespace Installing

// What the installers of one composition share: its registry, its screens, the layouts' loaders and what
// undoes them. Undone in reverse order of installing, once.
class Registrar
{
public:
    Registrar(ServiceRegistry& services, IScreenRegistrar& screens, IApplicationScreens& applicationScreens)
        : services_(services), screens_(screens), applicationScreens_(applicationScreens)
    {
    }
    Registrar(const Registrar&) = delete;
    Registrar& operator=(const Registrar&) = delete;
    ~Registrar() { UninstallAll(); }

    // Fills the feature's services from the registry and runs its installer; the refusal of the first
    // service missing, or the installer's own.
    template <class Services> [[nodiscard]] Refusal Install()
    {
        ServiceLookup lookup(services_, Services::kFeature);
        const Services services = Services::From(lookup);
        if (lookup.GetRefusal())
            return lookup.GetRefusal();
        return Installing::Run(services, *this);
    }
    // Each in order; the first refusal stops the rest.
    template <class... Services> [[nodiscard]] Refusal InstallInOrder()
    {
        Refusal refusal;
        (void)((refusal = Install<Services>(), !refusal) && ...);
        return refusal;
    }

    // What the installers after this one may require, by its type.
    template <typename T> void Provide(std::shared_ptr<T> service) { services_.Provide(std::move(service)); }
    const ServiceRegistry& Services() const { return services_; }

    IScreenRegistrar& Screens() { return screens_; }
    IApplicationScreens& ApplicationScreens() { return applicationScreens_; }
    // The layouts the installed features' own loaders load.
    LayoutLoaders& Layouts() { return layouts_; }
    const LayoutLoaders& Layouts() const { return layouts_; }

    void OnUninstall(std::function<void()> undo)
    {
        if (undo)
            undo_.push_back(std::move(undo));
    }

    void UninstallAll()
    {
        while (!undo_.empty())
        {
            std::function<void()> undo = std::move(undo_.back());
            undo_.pop_back();
            undo();
        }
    }

private:
    ServiceRegistry& services_;
    IScreenRegistrar& screens_;
    IApplicationScreens& applicationScreens_;
    std::vector<std::function<void()>> undo_;
    LayoutLoaders layouts_;
};

} // namespace Velmora
