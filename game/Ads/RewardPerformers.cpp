/*
 * Grants what a watched video pays and wraps that grant in follow-up steps. Three performers pay
 * into education, experience or the coin balance; two wrappers forward the placement to an inner
 * performer and add a save or a cooldown, so they can be nested. A null collaborator skips only
 * the step that needs it.
 */
#include "game/Ads/RewardPerformers.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace Velmora::FullVersion
{

SpeedUpRewardPerformer::SpeedUpRewardPerformer(std::shared_ptr<Game::IEducation> education)
    : education_(std::move(education))
{
}

void SpeedUpRewardPerformer::Perform(std::string_view placement)
{
    if (education_)
        education_->AddProgress(std::string(placement), 1);
}

ExperienceUpRewardPerformer::ExperienceUpRewardPerformer(std::shared_ptr<Game::Experience> experience)
    : experience_(std::move(experience))
{
}

void ExperienceUpRewardPerformer::Perform(std::string_view placement)
{
    if (experience_)
        experience_->Add(std::string(placement), 1);
}

CoinsRewardPerformer::CoinsRewardPerformer(std::shared_ptr<Game::IJob> jobs,
                                           std::shared_ptr<IBalance> balance,
                                           std::vector<Settings::AdsRewardItem> table,
                                           std::shared_ptr<const Settings::Library> library)
    : jobs_(std::move(jobs)), balance_(std::move(balance)), table_(std::move(table)),
      library_(std::move(library))
{
}

int CoinsRewardPerformer::GetAmount()
{
    if (table_.empty())
        return 0;
    // The amount is an int, so a reward of 3000000000 becomes 2147483647 and a negative one
    // becomes 0 instead of changing value in the cast.
    const auto clamp = [](long long coins)
    { return static_cast<int>(std::clamp<long long>(coins, 0, INT_MAX)); };
    int result = clamp(table_.front().Reward);
    const Game::JobItem* job = jobs_ ? Game::GetCurrentJob(*jobs_) : nullptr;
    if (job == nullptr || library_ == nullptr)
        return result;
    // The search does not stop at a match, so a later row wins over an earlier one. With rows A to
    // C paying 10 and C to E paying 20, job C fails the first row's upper test and gets 20.
    for (const Settings::AdsRewardItem& row : table_)
        if (library_->IsBefore(job->id, row.To) && !library_->IsBefore(job->id, row.From))
            result = clamp(row.Reward);
    // In the same example job E matches no row in the loop; this check pays it 20 instead of the
    // fallback 10.
    if (job->id == table_.back().To)
        return clamp(table_.back().Reward);
    return result;
}

void CoinsRewardPerformer::Perform(std::string_view)
{
    if (balance_)
        balance_->Add(Coins{static_cast<long long>(GetAmount())}, true, false);
}

void SavedRewardPerformer::Perform(std::string_view placement)
{
    // The lambda captures by reference, so it is valid only while this call runs.
    Storage::GrantAndSave(
        [&]
        {
            if (inner_)
                inner_->Perform(placement);
        },
        save_);
}

RewardedVideoIntestitialCooldownDecorator::RewardedVideoIntestitialCooldownDecorator(
    std::shared_ptr<Ads::IRewardPerformer> inner, std::shared_ptr<Ads::CooldownManager> cooldown)
    : inner_(std::move(inner)), cooldown_(std::move(cooldown))
{
}

void RewardedVideoIntestitialCooldownDecorator::Perform(std::string_view placement)
{
    if (inner_)
        inner_->Perform(placement);
    if (cooldown_)
        cooldown_->Start(Ads::CooldownManager::kDefaultKind, 60.0);
}

} // namespace Velmora::FullVersion
