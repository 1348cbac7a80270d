#pragma once

// The info screen of a play-through: the balance, mini-game and wishes pages under one pager, which
// takes the places of the three sections.

#include <memory>
#include <string_view>

#include "base/Install.h"

namespace QethGames::KilnStudio
{
class NodeLoader;
} // namespace QethGames::KilnStudio

namespace Velmora::InfoScene
{

struct Services
{
    static constexpr std::string_view kFeature = "InfoScene";
    static Services From(ServiceLookup& from);

    Required<QethGames::KilnStudio::NodeLoader> loader;
};

// The pages are the sections' screens registered before it (a section not built has no page); the info
// screen is then registered for InfoScene and for each section's location, at its page.
[[nodiscard]] Refusal Install(const Services& services, Registrar& registrar);

} // namespace Velmora::InfoScene
