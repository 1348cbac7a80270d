#pragma once

#include <memory>
#include <string_view>

namespace Velmora::Settings
{
class Library;
} // namespace Velmora::Settings

namespace Velmora::Game
{

class IInventory;

// How many coins the player gets back for an item given up: its price times the refund factor.
class Refound
{
public:
    Refound(std::shared_ptr<const Velmora::Settings::Library> library, std::shared_ptr<IInventory> inventory,
            bool flag, double factor);

    long long GetRefund(std::string_view id) const;

private:
    std::shared_ptr<const Velmora::Settings::Library> library_;
    std::shared_ptr<IInventory> inventory_;
    bool flag_ = false;
    double factor_ = 0.0;
};

} // namespace Velmora::Game
