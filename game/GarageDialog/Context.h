#pragma once

#include <memory>
#include <utility>

namespace Velmora::FullVersion
{
class GarageContext;
} // namespace Velmora::FullVersion

namespace Velmora::GarageDialog
{

// What the garage dialog reads of the play-through's garage; it keeps the garage context alive.
class Context
{
public:
    explicit Context(std::shared_ptr<FullVersion::GarageContext> garage) : garage_(std::move(garage)) {}

    const std::shared_ptr<FullVersion::GarageContext>& GetGarage() const { return garage_; }

private:
    std::shared_ptr<FullVersion::GarageContext> garage_;
};

} // namespace Velmora::GarageDialog
