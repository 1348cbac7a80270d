#include "tests/tools/bundle/LayoutRegistrations.h"

#include <fnmatch.h>

namespace Velmora::Bundle::testing
{

namespace
{

// The framework's loader as it is, with nothing of the game bound.
std::shared_ptr<void> PlainLoader(QethGames::KilnStudio::NodeLoader&)
{
    return nullptr;
}

} // namespace

const std::vector<LayoutRegistration>& LayoutRegistrations()
{
    static const std::vector<LayoutRegistration> registrations = {
        // Screens add their rows here, above the rows that follow.
        {"Scenes/Kit/*.ksb", PlainLoader},
        {"*", PlainLoader},
    };
    return registrations;
}

const LayoutRegistration* RegistrationFor(const std::string& layoutPath)
{
    for (const LayoutRegistration& registration : LayoutRegistrations())
        if (::fnmatch(registration.pattern.c_str(), layoutPath.c_str(), 0) == 0)
            return &registration;
    return nullptr;
}

} // namespace Velmora::Bundle::testing
