#pragma once

#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Game/IJob.h"

#include <memory>
#include <string>

namespace Velmora::Settings
{
struct Balance;
} // namespace Velmora::Settings

namespace Velmora::Game
{
class Experience;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// The job the career hints point at: the lowest job of the ladder whose successor the experience does
// not reach yet (the last job when every one is reached), or the job after it once that job is held;
// empty when the held job is the last of the ladder or the ladder is empty.
std::string FindCareerHint(const Settings::Balance& balance, const Game::Experience& experience,
                           const Game::IJob& job);

// A career detector's observer: looks for the job again on the job model's change (not its early
// notification) and tells the detector's handlers when the followed value changes.
template <class Detector>
class CareerHintHandler : public Game::IJobHandler, public QethGames::Utils::IValueHandler
{
public:
    CareerHintHandler(Detector& detector, std::shared_ptr<Game::IJob> job)
        : detector_(detector), job_(std::move(job), static_cast<Game::IJobHandler*>(this))
    {
    }

    void OnChanged(Game::IJob&) override { detector_.OnChanged(); }
    void OnValueChanged() override { detector_.NotifyHandlers(); }

    // Leaves the previous value's dispatcher, then joins this one (none for a constant).
    void Follow(std::shared_ptr<QethGames::Utils::IValueDispatcher> dispatcher)
    {
        value_.Release();
        value_ = {std::move(dispatcher), static_cast<QethGames::Utils::IValueHandler*>(this)};
    }

private:
    Detector& detector_;
    HandlerRegistration<QethGames::Utils::IValueDispatcher, QethGames::Utils::IValueHandler> value_;
    HandlerRegistration<Game::IJob, Game::IJobHandler> job_;
};

} // namespace Velmora::FullVersion
