#include "game/DailyBonus/Install.h"

#include <string_view>
#include <utility>

#include "framework/KilnStudio/NodeLoader.h"
#include "game/Ads/AdsContext.h"
#include "game/DailyBonus/Context.h"
#include "game/DailyBonusScene/LayerFactory.h"
#include "game/DailyChallenge/Challenge.h"
#include "game/DailyChallenge/Screen.h"
#include "game/DailyChallenge2/Context.h"
#include "game/DailyChallenge2/Screen.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/FullVersion/NotificationOrder.h"
#include "game/FullVersion/ScreenRegistrar.h"
#include "game/Game/Context.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Saver.h"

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

Services Services::From(FullVersion::ServiceLookup& from)
{
    // Filled in this order, so that the first one missing is the one named.
    FullVersion::Required<FullVersion::GameState> record = from.Need<FullVersion::GameState>("game record");
    FullVersion::Required<Velmora::ApplicationContext> application =
        from.Need<Velmora::ApplicationContext>("application services");
    FullVersion::Required<SceneContext> scenes = from.Need<SceneContext>("scenes");
    const std::shared_ptr<Game::Context> model = from.Find<Game::Context>();
    FullVersion::Required<Game::ITurnPerformer> turns =
        from.Need(model ? model->iapTurnPerformer : nullptr, "turns");
    FullVersion::Required<Game::Context> game = from.Need<Game::Context>("game");
    FullVersion::Required<QethGames::KilnStudio::NodeLoader> loader =
        from.Need<QethGames::KilnStudio::NodeLoader>("loader");
    return {std::move(record), std::move(application), std::move(scenes), std::move(turns), std::move(game),
            std::move(loader),
            // No clock of its own: the bonus's days turn on the device clock.
            nullptr, Storage::SaveNowOf(from.Find<Storage::Saver>())};
}

CampaignServices CampaignServices::From(FullVersion::ServiceLookup& from)
{
    Services services = Services::From(from);
    FullVersion::Required<FullVersion::DailyFeatures> daily =
        from.Need<FullVersion::DailyFeatures>("daily features");
    FullVersion::DailyFeatures::CampaignServices campaign;
    campaign.rewardedVideo =
        [ads = std::weak_ptr<FullVersion::AdsContext>(from.Find<FullVersion::AdsContext>())](
            const std::string& placement, std::function<void()> action)
    {
        if (const std::shared_ptr<FullVersion::AdsContext> locked = ads.lock())
            locked->ActionActivateAds(placement, std::move(action));
    };
    campaign.openStage =
        [transfer = std::weak_ptr<FullVersion::ITransfer>(from.Find<FullVersion::ITransfer>())]
    {
        if (const std::shared_ptr<FullVersion::ITransfer> locked = transfer.lock())
            locked->GoOn(Scene::Location::DailyChallenge2Scene);
    };
    if (const std::shared_ptr<CampaignReport> report = from.Find<CampaignReport>())
        campaign.reportStage = report->stage;
    return {std::move(services), std::move(daily), std::move(campaign)};
}

Refusal Install(const Services& services, Registrar& registrar)
{
    auto daily = std::make_shared<FullVersion::DailyFeatures>(*services.record, Inputs(services));
    if (const auto& bonus = daily->GetLayerFactory())
        registrar.Layouts().AddMadeBy("Scenes/DailyBonusScene/*.ksb", bonus);
    if (const auto& challenge = daily->GetChallengeFactory())
        registrar.Layouts().AddMadeBy("Scenes/DailyChallenge/*.ksb", challenge);
    // The bonus and the challenge, for the application's features that follow them.
    registrar.Provide(daily->GetDailyBonus());
    registrar.Provide(daily->GetChallenge());
    // The bonus dialog's launcher, which the main screen and the store open it through.
    registrar.Provide(daily->GetLauncher());
    // Its notifications join the queue first after the alerts'.
    FullVersion::JoinNotifications(registrar.Services(), daily);
    registrar.Provide(std::move(daily));
    return {};
}

Refusal Install(const CampaignServices& services, Registrar& registrar)
{
    FullVersion::DailyFeatures& daily = *services.daily;
    daily.BuildCampaign(*services.record, Inputs(services), services.campaign);
    // The campaign for the testers' dialog, which cuts its wait.
    if (const std::shared_ptr<DailyChallenge2::Context>& campaign = daily.GetCampaign())
        registrar.Provide(campaign);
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
    registrar.Layouts().AddMadeBy("Scenes/DailyChallengeV2/Dialog/*.ksb", stages,
                                  &DailyChallenge2::LayerFactory::MakeDialogLoader);
    // The challenges screen and its rows load with the loader the campaign's entry is bound on.
    registrar.Layouts().Add("Scenes/DailyChallengeV2/Scene/*.ksb", daily.GetChallengesLoader());
    return {};
}

} // namespace Velmora::DailyBonus
