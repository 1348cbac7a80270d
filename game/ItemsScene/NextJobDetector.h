#pragma once

#include "base/HandlerList.h"
#include "base/HandlerRegistration.h"
#include "framework/Utils/Value.h"
#include "game/Game/IJob.h"
#include "game/ItemsScene/CareerHint.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

class NextJobDetector;

class INextJobHandler
{
public:
    virtual ~INextJobHandler() = default;
    virtual void OnNextJobChanged(NextJobDetector& detector) = 0;
};

// The job the player should take next and whether its requirements hold. It looks for the job again on
// every change of the held jobs (experience alone does not move it) and tells its handlers then and
// whenever the job's availability changes.
class NextJobDetector
{
public:
    // Job id to the observable that is true while the job's requirements hold.
    using RequirementFunction = std::function<QethGames::Utils::Value<bool>(std::string_view)>;

    NextJobDetector(RequirementFunction requirements, std::shared_ptr<const Settings::Balance> balance,
                    std::shared_ptr<Game::Experience> experience, std::shared_ptr<Game::IJob> job);
    ~NextJobDetector();

    NextJobDetector(const NextJobDetector&) = delete;
    NextJobDetector& operator=(const NextJobDetector&) = delete;

    // Finds the next job, follows its availability and tells every handler.
    void OnChanged();

    // Empty when there is no next job.
    const std::string& GetJob() const { return job_; }
    // False when there is no next job.
    bool IsJobAvailable() const;

    void AddHandler(INextJobHandler* handler, int priority = 0) { handlers_.Add(handler, priority); }
    void RemoveHandler(INextJobHandler* handler) { handlers_.Remove(handler); }

    // Tells every handler, without looking for the job again.
    void NotifyHandlers();

private:
    using Handler = CareerHintHandler<NextJobDetector>;

    HandlerList<INextJobHandler> handlers_;
    std::unique_ptr<Handler> handler_;
    std::string job_;
    QethGames::Utils::Value<bool> availability_{false};
    std::shared_ptr<Game::Experience> experience_;
    RequirementFunction requirements_;
    std::shared_ptr<const Settings::Balance> balance_;
    std::shared_ptr<Game::IJob> jobs_;
};

} // namespace Velmora::FullVersion
