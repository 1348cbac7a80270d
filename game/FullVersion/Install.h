#pragma once

// What a feature's installer is given and where it puts what it adds. Each feature folder has one
// `Install(const Services&, Registrar&)`: its `Services` hold the services it requires as references,
// taken from the composition's pointers through `Require`, so a missing one stops the composition by name
// instead of turning a handler into a silent no-op later; optional services (ads, statistics) are
// `std::optional` or null objects and say so. The installer binds its handler names, registers its
// screens and dialogs and adds its context members, and leaves in the registrar what undoes that; the
// composition undoes every installer in reverse order when the play-through ends.

#include <functional>
#include <vector>

#include "game/Base/Required.h"

namespace Velmora::FullVersion
{

using Velmora::MissingService;
using Velmora::Require;
using Velmora::Required;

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

private:
    std::vector<std::function<void()>> undo_;
};

} // namespace Velmora::FullVersion
