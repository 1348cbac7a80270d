#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Ads/Cooldown.h"
#include "game/Ads/IRewardPerformer.h"
#include "game/Game/Experience.h"
#include "game/Game/IBalance.h"
#include "game/Game/IEducation.h"
#include "game/Game/IJob.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Storage/SaveNow.h"

namespace Velmora::FullVersion
{

// A watched video advances the education named by the placement by one point.
class SpeedUpRewardPerformer : public Ads::IRewardPerformer
{
public:
    explicit SpeedUpRewardPerformer(std::shared_ptr<Game::IEducation> education);
    void Perform(std::string_view placement) override;

private:
    std::shared_ptr<Game::IEducation> education_;
};

// A watched video adds one experience point under the key named by the placement.
class ExperienceUpRewardPerformer : public Ads::IRewardPerformer
{
public:
    explicit ExperienceUpRewardPerformer(std::shared_ptr<Game::Experience> experience);
    void Perform(std::string_view placement) override;

private:
    std::shared_ptr<Game::Experience> experience_;
};

// A watched video pays coins by the player's current job, whatever the placement.
class CoinsRewardPerformer : public Ads::IRewardPerformer
{
public:
    CoinsRewardPerformer(std::shared_ptr<Game::IJob> jobs, std::shared_ptr<IBalance> balance,
                         std::vector<Settings::AdsRewardItem> table,
                         std::shared_ptr<const Settings::Library> library);
    void Perform(std::string_view placement) override;
    // Each row covers its lower job (included) to its upper job (excluded); the last row also its upper
    // job. Without a job, or outside every row, the first row's coins.
    int GetAmount() override;

private:
    std::shared_ptr<Game::IJob> jobs_;
    std::shared_ptr<IBalance> balance_;
    std::vector<Settings::AdsRewardItem> table_;
    std::shared_ptr<const Settings::Library> library_;
};

// Runs an action with the placement.
class ActionRewardPerformer : public Ads::IRewardPerformer
{
public:
    explicit ActionRewardPerformer(std::function<void(std::string)> action) : action_(std::move(action)) {}
    void Perform(std::string_view placement) override
    {
        if (action_)
            action_(std::string(placement));
    }

private:
    std::function<void(std::string)> action_;
};

// Writes the save document as soon as the inner reward is granted, so a kill after it cannot lose the reward.
class SavedRewardPerformer : public Ads::IRewardPerformer
{
public:
    SavedRewardPerformer(std::shared_ptr<Ads::IRewardPerformer> inner, Storage::SaveNow save)
        : inner_(std::move(inner)), save_(std::move(save))
    {
    }
    void Perform(std::string_view placement) override;
    int GetAmount() override { return inner_ ? inner_->GetAmount() : 0; }

private:
    std::shared_ptr<Ads::IRewardPerformer> inner_;
    Storage::SaveNow save_;
};

// Starts the 60-second interstitial cooldown after the inner reward.
class RewardedVideoIntestitialCooldownDecorator : public Ads::IRewardPerformer
{
public:
    RewardedVideoIntestitialCooldownDecorator(std::shared_ptr<Ads::IRewardPerformer> inner,
                                              std::shared_ptr<Ads::CooldownManager> cooldown);
    void Perform(std::string_view placement) override;
    int GetAmount() override { return inner_ ? inner_->GetAmount() : 0; }

private:
    std::shared_ptr<Ads::IRewardPerformer> inner_;
    std::shared_ptr<Ads::CooldownManager> cooldown_;
};

} // namespace Velmora::FullVersion
