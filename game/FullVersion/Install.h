#pragma once

// What a feature's installer is given and where it puts what it adds. Each feature folder has one
// `Install(const Services&, Registrar&)`: its `Services` hold the services it requires as references,
// taken from the composition's pointers through `Require`, so a missing one stops the composition by name
// instead of turning a handler into a silent no-op later; optional services (ads, statistics) are
// `std::optional` or null objects and say so. The installer binds its handler names, registers its
// screens and dialogs and adds its context members, and leaves in the registrar what undoes that; the
// composition undoes every installer in reverse order when the play-through ends.

#include <fnmatch.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Required.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::FullVersion
{

using Velmora::MissingService;
using Velmora::Require;
using Velmora::Required;

// Which loader loads which layouts: an installer that binds a loader of its own says which layouts of the
// bundle that loader loads, by a shell pattern over the layout's path ("Scenes/StoreScene3/*.ksb", "*"
// matching "/" too). A layout no pattern names loads with the loader the screens descend from.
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

    // A loader the factory makes for each screen it opens (its `MakeLoader`), while the factory lives.
    template <class Factory> void AddMadeBy(std::string pattern, const std::shared_ptr<Factory>& factory)
    {
        AddMadeBy(std::move(pattern), factory, &Factory::MakeLoader);
    }
    // The same through another of the factory's makers (a dialog's loader, say).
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
                    return locked ? ((*locked).*make)() : nullptr;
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

// Collects what the installers undo. Undone in reverse order of installing, once.
class Registrar
{
public:
    Registrar() = default;
    Registrar(const Registrar&) = delete;
    Registrar& operator=(const Registrar&) = delete;
    ~Registrar() { UninstallAll(); }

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

    // The layouts the installed features' own loaders load.
    LayoutLoaders& Layouts() { return layouts_; }
    const LayoutLoaders& Layouts() const { return layouts_; }

private:
    std::vector<std::function<void()>> undo_;
    LayoutLoaders layouts_;
};

} // namespace Velmora::FullVersion
