/*
 * Keeps track of the next job to suggest and of whether its requirements hold. OnChanged replaces
 * the job and its availability together, moves the handler to the new availability and then tells
 * the listeners, who read the result through the getters.
 */
#include "game/ItemsScene/NextJobDetector.h"

#include "game/Game/Experience.h"
#include "game/ItemsScene/CareerHint.h"
#include "game/Settings/Balance.h"

namespace Velmora::FullVersion
{

NextJobDetector::NextJobDetector(RequirementFunction requirements,
                                 std::shared_ptr<const Settings::Balance> balance,
                                 std::shared_ptr<Game::Experience> experience,
                                 std::shared_ptr<Game::IJob> job)
    : handler_(std::make_unique<Handler>(*this, job)), experience_(std::move(experience)),
      requirements_(std::move(requirements)), balance_(std::move(balance)), jobs_(std::move(job))
{
    // The first search needs the members set above, so it runs in the body.
    OnChanged();
}

NextJobDetector::~NextJobDetector() = default;

void NextJobDetector::OnChanged()
{
    job_ = balance_ != nullptr && experience_ != nullptr && jobs_ != nullptr
               ? FindCareerHint(*balance_, *experience_, *jobs_)
               : std::string();
    // An empty job or a missing requirement function gives a constant false, so an empty function
    // is not called.
    availability_ =
        !job_.empty() && requirements_ ? requirements_(job_) : QethGames::Utils::Value<bool>(false);
    // Following comes after the replacement, so the handler is given the new job's dispatcher, and
    // before the notice, so listeners find everything in place.
    handler_->Follow(availability_.GetDispatcher());
    NotifyHandlers();
}

bool NextJobDetector::IsJobAvailable() const
{
    return !job_.empty() && availability_.Get();
}

void NextJobDetector::NotifyHandlers()
{
    handlers_.Notify([this](INextJobHandler* handler) { handler->OnNextJobChanged(*this); });
}

} // namespace Velmora::FullVersion
