#pragma once

#include <stdexcept>
#include <string>

namespace Velmora::Bundle
{

// A fault of the bundle's sources or of the machine (a missing Debian file, a table that does not read):
// the program stops, names it once and exits with 1. Thrown inside the program only.
class BundleError : public std::runtime_error
{
public:
    explicit BundleError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Velmora::Bundle
