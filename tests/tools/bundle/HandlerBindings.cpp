/*
 * Collects the handler names that a scene's nodes ask for and returns those missing from a given
 * list of bound names, each paired with its node's name.
 */
#include "tests/tools/bundle/HandlerBindings.h"

#include <set>
#include <string_view>

#include "framework/KilnStudio/Context.h"

namespace Velmora::Bundle::testing
{

std::vector<UnboundHandler> UnboundHandlers(const pugi::xml_document& scene,
                                            const std::vector<std::string>& bound)
{
    // The transparent std::less<> lets contains() look up a parsed name without first making a
    // std::string of it.
    const std::set<std::string, std::less<>> names(bound.begin(), bound.end());
    std::vector<UnboundHandler> unbound;
    for (const pugi::xpath_node& found : scene.select_nodes("//*[@UserData]"))
    {
        const pugi::xml_node node = found.node();
        const std::string_view text = node.attribute("UserData").value();
        for (const QethGames::KilnStudio::HandlerEntry& entry : QethGames::KilnStudio::ParseHandlerText(text))
            if (!names.contains(entry.name))
                unbound.push_back({node.attribute("Name").value(), std::string(entry.name)});
    }
    return unbound;
}

} // namespace Velmora::Bundle::testing
