/*
 * Runs the month-end step: the experience key of each held job gains one month first, and the
 * educations advance after that.
 */
#include "game/Game/ExperienceComponent.h"

#include <string>
#include <utility>
#include <vector>

namespace Velmora::Game
{

ExperienceComponent::ExperienceComponent(std::shared_ptr<Experience> experience,
                                         std::shared_ptr<IEducation> education, std::shared_ptr<IJob> jobs)
    : experience_(std::move(experience)), education_(std::move(education)), jobs_(std::move(jobs))
{
}

void ExperienceComponent::NextMonth()
{
    if (experience_ && jobs_)
    {
        // Experience handlers may change the jobs: take the identifiers first.
        std::vector<std::string> held;
        for (int i = 0; i < jobs_->GetCount(); ++i)
            held.push_back(jobs_->Get(i).id);
        for (const std::string& id : held)
            experience_->Add(id, 1);
    }
    // Independent of the check above: the educations advance even when the experience or the jobs
    // are null.
    if (education_)
        education_->NextMonth();
}

} // namespace Velmora::Game
