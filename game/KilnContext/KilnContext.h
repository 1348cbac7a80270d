#pragma once

// The game's layout vocabulary: the node factories that decide which class each layout class name
// becomes, and the handlers that attach components to nodes or change them, registered on a layout
// loader in one fixed order. The root loader is bound once per run; child loaders fall back to it.
// Main thread only.

#include <memory>
#include <string_view>
#include <typeinfo>

#include "framework/KilnStudio/Context.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
}

namespace Velmora
{

class KilnContext
{
public:
    // Receives the registrations, in order.
    class Registrar
    {
    public:
        virtual ~Registrar() = default;
        virtual void Factory(std::string_view name, QethGames::KilnStudio::Context::NodeFactory factory) = 0;
        // `nodeClass` is the node class of a typed handler, which checks it itself; null for the others.
        virtual void Handler(std::string_view name, QethGames::KilnStudio::Context::Handler handler,
                             const std::type_info* nodeClass) = 0;
    };

    // Registers the whole vocabulary on the loader and returns it (null, logged, for a null loader).
    static std::shared_ptr<QethGames::KilnStudio::NodeLoader>
    BindNodeLoader(const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader);

    // The registrations of BindNodeLoader, made on any registrar.
    static void RegisterVocabulary(Registrar& registrar);
};

} // namespace Velmora
