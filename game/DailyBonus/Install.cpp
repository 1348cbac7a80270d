#include "game/DailyBonus/Install.h"

#include <string_view>
#include <utility>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/DailyChallenge/Screen.h"
#include "game/DailyChallenge2/Screen.h"
#include "game/FullVersion/ScreenRegistrar.h"

namespace Velmora::DailyBonus
{

namespace
{
FullVersion::DailyFeatures::Services Inputs(const Services& services)
{
    return {services.application, services.scenes, services.turns, services.game,
            services.loader,      services.time,   services.save};
}

// The challenges screen's layout, loaded at the visible size through its own loader (never null: the
// campaign makes it with its screens).
struct LayoutFactory
{
    kiln::Node* Create(const kiln::Vec2& size) const { return loader->Create(path, size); }

    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader;
    std::string_view path;
};
} // namespace

std::unique_ptr<FullVersion::DailyFeatures>
Install(const FullVersion::GameState& record, const Services& services, FullVersion::Registrar& registrar)
{
    auto daily = std::make_unique<FullVersion::DailyFeatures>(record, Inputs(services));
    if (const auto& bonus = daily->GetLayerFactory())
        registrar.Layouts().Add("Scenes/DailyBonusScene/*.ksb", bonus->GetLoader());
    if (const auto& challenge = daily->GetChallengeFactory())
        registrar.Layouts().Add("Scenes/DailyChallenge/*.ksb", challenge->GetLoader());
    return daily;
}

void InstallCampaign(FullVersion::DailyFeatures& daily, const FullVersion::GameState& record,
                     const Services& services, FullVersion::DailyFeatures::CampaignServices campaign,
                     FullVersion::IScreenRegistrar& screens, FullVersion::Registrar& registrar)
{
    daily.BuildCampaign(record, Inputs(services), std::move(campaign));
    const std::shared_ptr<DailyChallenge2::LayerFactory>& stages = daily.GetCampaignScreens();
    if (!stages)
        return;
    screens.Register(Scene::Location::DailyChallenge2Scene,
                     FullVersion::IScreenRegistrar::LayerFactory(stages));
    screens.Register(
        Scene::Location::ChallengesScene,
        LayoutFactory{daily.GetChallengesLoader(), DailyChallenge2::LayerFactory::kScreenLayout});
    registrar.Layouts().Add("Scenes/DailyChallengeV2/*.ksb", stages->GetLoader());
    // The challenges screen and its rows load with the loader the campaign's entry is bound on.
    registrar.Layouts().Add("Scenes/DailyChallengeV2/Scene/*.ksb", daily.GetChallengesLoader());
}

} // namespace Velmora::DailyBonus
