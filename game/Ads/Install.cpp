#include "game/Ads/Install.h"

#include "game/Ads/AdsFeatures.h"
#include "game/Ads/AudioAdsPerformer.h"
#include "game/Ads/Context.h"
#include "game/FullVersion/ApplicationSoundContext.h"
#include "game/TriggerTutorial/Context.h"
#include "game/TutorialV3/Context.h"

namespace Velmora::Ads
{

Refusal Install(const Services& services, Registrar& registrar)
{
    auto ads = std::make_shared<FullVersion::AdsFeatures>(FullVersion::AdsFeatures::Services{
        services.scenes, services.game, services.ads, services.executor, services.music, services.text,
        services.library, services.premium, services.passRecord, services.calendar, services.adsReporter,
        services.catalog, services.save});
    if (services.tutorial && services.tutorial->IsActive())
        ads->SetMainTutorial(services.tutorial);
    (void)ads->BindNodeLoader(services.loader);
    registrar.Provide(std::move(ads));
    return {};
}

TriggerTutorialServices TriggerTutorialServices::From(FullVersion::ServiceLookup& from)
{
    FullVersion::Required<FullVersion::AdsFeatures> ads = from.Need<FullVersion::AdsFeatures>("ads");
    return {std::move(ads), from.Find<TriggerTutorial::Context>()};
}

Refusal Install(const TriggerTutorialServices& services, Registrar&)
{
    if (services.tutorial && services.tutorial->HasUnfinishedStages())
        services.ads->SetTriggerTutorial(services.tutorial);
    return {};
}

std::shared_ptr<FullVersion::AudioAdsPerformer> InstallAudioAds(const AudioServices& services)
{
    return std::make_shared<FullVersion::AudioAdsPerformer>(services.ads->GetAudioAds(),
                                                            services.sound->GetMusic());
}

} // namespace Velmora::Ads
