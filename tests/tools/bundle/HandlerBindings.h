#pragma once

// The handler names a layout's nodes carry in their handler texts (the scene's "UserData"), against the
// names the loader that loads the layout binds: a name no registration binds is a handler the loader
// skips without a word, so a misspelt or renamed one leaves its node without the behaviour.

#include <string>
#include <vector>

#include <pugixml.hpp>

namespace Velmora::Bundle::testing
{

struct UnboundHandler
{
    std::string node;    // the name of the node whose handler text names it
    std::string handler; // the handler name
};

// Every entry of every node's handler text in the scene whose name is not among `bound`, in document
// order. A text the loader refuses as a whole runs nothing and is logged by the load; it gives nothing
// here.
std::vector<UnboundHandler> UnboundHandlers(const pugi::xml_document& scene,
                                            const std::vector<std::string>& bound);

} // namespace Velmora::Bundle::testing
