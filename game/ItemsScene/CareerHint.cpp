/*
 * Walks the job ladder in balance order, comparing the experience gathered in a job with what its
 * successor asks.
 */
#include "game/ItemsScene/CareerHint.h"

#include "game/Game/Experience.h"
#include "game/Game/IJob.h"
#include "game/Settings/Balance.h"

namespace Velmora::FullVersion
{

namespace
{

int ExperienceOf(const Game::Experience& experience, std::string_view id)
{
    // A job missing from the table counts as 0.
    const auto& all = experience.GetAll();
    const auto found = all.find(id);
    return found == all.end() ? 0 : found->second;
}

} // namespace

std::string FindCareerHint(const Settings::Balance& balance, const Game::Experience& experience,
                           const Game::IJob& job)
{
    const auto& jobs = balance.Jobs;
    if (jobs.empty())
        return {};
    std::size_t candidate = jobs.size() - 1;
    for (std::size_t k = 1; k < jobs.size(); ++k)
    {
        // With requirements 0, 3, 6 and experience 3 in job 0 and 2 in job 1, 3 < 3 fails and 2 <
        // 6 holds, so job 1 is the candidate.
        if (ExperienceOf(experience, jobs[k - 1].Id) < jobs[k].Experience)
        {
            candidate = k - 1;
            break;
        }
    }
    if (!Game::HasJob(job, jobs[candidate].Id))
        return std::string(jobs[candidate].Id);
    return candidate + 1 < jobs.size() ? std::string(jobs[candidate + 1].Id) : std::string();
}

} // namespace Velmora::FullVersion
