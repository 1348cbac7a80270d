#pragma once

#include <array>

#include "game/Scene/Location.h"
#include "game/Statistics/Aggregate.h"

namespace Velmora::Statistics
{

// Where the player is: a start on a screen without coming from another, a move between two, a stop
// without a next one. Main thread only.
class ILocationReporter
{
public:
    virtual ~ILocationReporter() = default;
    virtual void ReportStart(Scene::Location location) = 0;
    virtual void ReportTransfer(Scene::Location from, Scene::Location to) = 0;
    virtual void ReportStop(Scene::Location location) = 0;
};

class AggregateLocationReporter final : public Aggregate<ILocationReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportStart(Scene::Location location) override
    {
        Each([&](ILocationReporter& r) { r.ReportStart(location); });
    }
    void ReportTransfer(Scene::Location from, Scene::Location to) override
    {
        Each([&](ILocationReporter& r) { r.ReportTransfer(from, to); });
    }
    void ReportStop(Scene::Location location) override
    {
        Each([&](ILocationReporter& r) { r.ReportStop(location); });
    }
};

// The seconds of one play session per screen, indexed by the location's value.
struct LocationTime
{
    Scene::Location location = Scene::Location::StartScene;
    double seconds = 0.0;
};
using LocationTimes = std::array<LocationTime, Scene::kLocationCount>;

class ILocationTimeReporter
{
public:
    virtual ~ILocationTimeReporter() = default;
    // A play session ended: its running number, the seconds per screen and its length.
    virtual void ReportLocationTimes(int sessionNumber, const LocationTimes& times,
                                     double sessionSeconds) = 0;
};

class AggregateLocationTimeReporter final : public Aggregate<ILocationTimeReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportLocationTimes(int sessionNumber, const LocationTimes& times, double sessionSeconds) override
    {
        Each([&](ILocationTimeReporter& r) { r.ReportLocationTimes(sessionNumber, times, sessionSeconds); });
    }
};

} // namespace Velmora::Statistics
