#pragma once

#include <string_view>

namespace Velmora::FullVersion
{

// Keeps bought products that no open play-through can take now, to be granted later exactly once. The
// application's purchase handling implements it; a play-through hands it the grants its teardown cut off.
class PurchasePostponer
{
public:
    virtual ~PurchasePostponer() = default;
    virtual void Postpone(std::string_view productId) = 0;
};

} // namespace Velmora::FullVersion
