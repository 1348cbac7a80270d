#include "game/DailyBonus/Install.h"

#include <string_view>
#include <utility>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/DailyBonus/Context.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/DailyChallenge/Challenge.h"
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

Refusal Install(const Services& services, Registrar& registrar)
{
    auto daily = std::make_shared<FullVersion::DailyFeatures>(services.record, Inputs(services));
    if (const auto& bonus = daily->GetLayerFactory())
        registrar.Layouts().Add("Scenes/DailyBonusScene/*.ksb", bonus->GetLoader());
    if (const auto& challenge = daily->GetChallengeFactory())
        registrar.Layouts().Add("Scenes/DailyChallenge/*.ksb", challenge->GetLoader());
    // The bonus and the challenge, for the application's features that follow them.
    registrar.Provide(daily->GetDailyBonus());
    registrar.Provide(daily->GetChallenge());
    registrar.Provide(std::move(daily));
    return {};
}

Refusal Install(const CampaignServices& services, Registrar& registrar)
{
    FullVersion::DailyFeatures& daily = *services.daily;
    daily.BuildCampaign(services.record, Inputs(services), services.campaign);
    const std::shared_ptr<DailyChallenge2::LayerFactory>& stages = daily.GetCampaignScreens();
    if (!stages)
        return {};
    IScreenRegistrar& screens = registrar.Screens();
    screens.Register(Scene::Location::DailyChallenge2Scene,
                     FullVersion::IScreenRegistrar::LayerFactory(stages));
    screens.Register(
        Scene::Location::ChallengesScene,
        LayoutFactory{daily.GetChallengesLoader(), DailyChallenge2::LayerFactory::kScreenLayout});
    registrar.Layouts().Add("Scenes/DailyChallengeV2/*.ksb", stages->GetLoader());
    // The challenges screen and its rows load with the loader the campaign's entry is bound on.
    registrar.Layouts().Add("Scenes/DailyChallengeV2/Scene/*.ksb", daily.GetChallengesLoader());
    return {};
}

} // namespace Velmora::DailyBonus
