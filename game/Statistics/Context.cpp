/*
 * Builds the analytics graph in one constructor: the four client reporters first, then the
 * decorators and fan-outs over them, each finished chain stored in a member that a getter hands
 * out. An event enters by such a member, passes the decorators that work with the saved
 * statistics, and goes on to the client objects, which many chains share. Later steps reuse what
 * earlier ones built, so their order matters. The small daily-challenge and purchase reporters at
 * the top forward to a single target and do nothing when it is null.
 */
#include "game/Statistics/Context.h"

#include <utility>

#include "base/Required.h"
#include "framework/System/Time.h"
#include "game/Application/ApplicationContext.h"
#include "game/Settings/SettingsContext.h"
#include "game/Statistics/AdsReporters.h"
#include "game/Statistics/AmplitudeSwitcher.h"
#include "game/Statistics/ApplicationReporters.h"
#include "game/Statistics/AppsFlyerReporter.h"
#include "game/Statistics/AttributionReporters.h"
#include "game/Statistics/ClientValues.h"
#include "game/Statistics/FBRemoteAdsRewenue.h"
#include "game/Statistics/FBReporter.h"
#include "game/Statistics/FirebaseReporter.h"
#include "game/Statistics/GameReporter.h"
#include "game/Statistics/LocationReporters.h"
#include "game/Statistics/PurchaseReporters.h"
#include "game/Statistics/State.h"
#include "game/Statistics/UserPropsTask.h"
#include "platform/analytics/Device.h"
#include "platform/foundation/Bundle.h"

namespace Velmora::Statistics
{

// ---- The small reporters of the graph ------------------------------------------------------------------

const char* DailyChallengeReporter::ToString(DailyChallengeStep step)
{
    // The names are indexed by the enumerator's value, so their order has to follow
    // DailyChallengeStep. Step 2 gives "Compete"; 4 or -1 fails the range check and gives null.
    static constexpr const char* kNames[] = {"Pressed", "Accepted", "Compete", "Superbonus"};
    const int index = static_cast<int>(step);
    return index >= 0 && index < 4 ? kNames[index] : nullptr;
}

void DailyChallengeReporter::ReportStep(DailyChallengeStep step)
{
    // An unknown step is dropped here, before a string value could be built from a null name.
    if (const char* name = ToString(step); name != nullptr && client_)
        client_->ReportEvent("EventDailyChallenge", {{"step", kiln::Value(name)}});
}

// Unlike the named step, the stage is sent as the number it is, without a range check.
void DailyChallengeReporter::ReportStageStep(int stage)
{
    if (client_)
        client_->ReportEvent("EventDailyChallenge2", {{"step", kiln::Value(stage)}});
}

// The switch is read at each call, so a change takes effect with the next purchase. A purchase
// made while it is off is not kept for later.
void DevPurchaseReporter::ReportPurchase(const PurchaseInfo& purchase)
{
    if (!disabled_ && inner_)
        inner_->ReportPurchase(purchase);
}

void DevPurchaseReporter::ReportRestore()
{
    if (!disabled_ && inner_)
        inner_->ReportRestore();
}

// ---- The graph ------------------------------------------------------------------------------------------

std::function<std::string()> Context::CreateUserIdGeter()
{
    // The identifier is read when the returned function is called, not when it is created, so the
    // client may obtain its identifier after the graph is built.
    return [] { return iOS::GetDeviceId(); };
}

std::shared_ptr<iOS::AmplitudeSwitcher> Context::CreateAmplitudeReporter(MainQueue mainQueue)
{
    return std::make_shared<iOS::AmplitudeSwitcher>(
        std::make_shared<iOS::AmplitudeReporter>(),
        platform::foundation::mainBundleInfoValue("CountryCheckURL"), std::move(mainQueue));
}

std::shared_ptr<iOS::AppsFlyerReporter> Context::CreateAppsFlyerReporter()
{
    return std::make_shared<iOS::AppsFlyerReporter>(CreateUserIdGeter());
}

// The order of the steps must be kept: amplitudePropsInfo_ has to be set before adderProps is
// first called, reporter_ before the game reporter takes it, and statisticsReporter_ before the
// tracking reporter that wraps it. Each is handed over as it stands at that moment, so building it
// later would put a null pointer into the graph. A missing state is replaced by State(nullptr),
// which is why state_ can be used below without a check.
Context::Context(const std::shared_ptr<Velmora::ApplicationContext>& application,
                 const std::shared_ptr<State>& state, std::shared_ptr<QethGames::System::ITime> time)
    : state_(state != nullptr ? state : std::make_shared<State>(nullptr))
{
    // The services and the tables are checked before any client is created, so a missing one ends
    // construction before a launch request has started.
    const Velmora::ApplicationContext& services = Require(application, "Statistics", "application services");
    const SettingsContext& tables = Require(services.settings, "Statistics", "tables");
    const Required<Settings::Library> library(tables.library, "Statistics", "item library");
    // Only a reference is held here. The two launch switches and the conversion-data task are each
    // given the queue from it, so it must not be moved away at the first use.
    const MainQueue& mainQueue = services.mainQueue;
    const std::shared_ptr<QethGames::System::ICalendar>& calendar = services.calendar;
    const std::shared_ptr<GameStatistics>& game = state_->GetGame();
    const std::shared_ptr<AdsStatistics>& ads = state_->GetAds();

    // 1.-2. The character properties, the content tables.
    amplitudePropsInfo_ = std::make_shared<AmplitudePropsInfo>();
    // 3.-6. The four clients.
    const std::shared_ptr<iOS::AmplitudeSwitcher> amp = CreateAmplitudeReporter(mainQueue);
    // The function itself is passed, not its result, so building the reporter does not read the
    // vendor identifier. The social platform's reporter below is given the same source.
    const auto fir = std::make_shared<iOS::FirebaseReporter>(&platform::analytics::identifierForVendor);
    const std::shared_ptr<iOS::AppsFlyerReporter> af = CreateAppsFlyerReporter();
    const auto fb = std::make_shared<iOS::FBReporter>(&platform::analytics::identifierForVendor);
    // Each call makes a new decorator, but all of them share one client, one game record and one
    // set of character properties, so a change to those shared properties is open to every chain
    // built this way. The lambda captures by reference and is used only inside this constructor.
    const auto adderProps = [&]
    { return std::make_shared<AmplitudeAdderProps>(amp, game, amplitudePropsInfo_); };

    // 7. Application notices.
    reporter_ = std::make_shared<AggregateReporter>(std::initializer_list<std::shared_ptr<IReporter>>{
        std::make_shared<AmplitudeReporterDecorator>(adderProps()), std::make_shared<Reporter>(fir),
        std::make_shared<FBReporterDecorator>(fb), std::make_shared<AppsFlyerReporterDecorator>(af)});
    // 8. Game events.
    gameReporter_ = std::make_shared<GameReporterStatisticsDecorator>(
        state_->GetCharacter(), game, library.Get(),
        std::make_shared<AggregateGameReporter>(std::initializer_list<std::shared_ptr<IGameReporter>>{
            std::make_shared<AmplitudeGameReporter>(adderProps()), std::make_shared<GameReporter>(fir),
            std::make_shared<GameReporter>(fb), std::make_shared<OnceGameReporter>(state_->GetOnce(), af),
            std::make_shared<AppsFlyerGameReporterDecorator>(af, ads)}),
        reporter_);
    // 9. Balance milestones.
    balanceReporter_ = std::make_shared<BalanceReporterDecorator>(
        std::make_shared<AppsFlyerBalanceReporter>(af), calendar, state_);
    // 10. Advertising.
    adsReporter_ = std::make_shared<AdsReporterStatisticsDecorator>(
        ads,
        std::make_shared<AggregateAdsReporter>(std::initializer_list<std::shared_ptr<IAdsReporter>>{
            std::make_shared<AmplitudeAdsReporter>(adderProps()), std::make_shared<FirebaseAdsReporter>(fir),
            fb, std::make_shared<AppsFlyerAdsReporter>(ads, af)}));
    // 11. Ad revenue; the social platform's share waits for its flag.
    revenueReporter_ = std::make_shared<RewenueReporterStatisticsDecorator>(
        ads,
        std::make_shared<AggregateRevenueReporter>(std::initializer_list<std::shared_ptr<IRevenueReporter>>{
            std::make_shared<AmplitudeRewenueReporter>(ads, amp), std::make_shared<RevenueReporter>(fir), fir,
            std::make_shared<FBRemoteAdsRewenue>(fb, iOS::GetFBAdsInfoURL(), mainQueue), af}));
    // 12. Purchases: prices corrected to US dollars for two clients, as the store gave them for the third.
    const auto corrected = std::make_shared<PurchaseReporterCurrencyCorrectionDecorator>(
        std::make_shared<AggregatePurchaseReporter>(
            std::initializer_list<std::shared_ptr<IPurchaseReporter>>{amp, fir}),
        iOS::LoadInAppPurchasesPricesInUSD(), "USD");
    // The switch sits above the whole fan-out, so while it is disabled the purchase-count property
    // gets no report either. The corrected branch covers two clients; the attribution client
    // stands beside it and receives the purchase unchanged.
    devPurchaseReporter_ = std::make_shared<DevPurchaseReporter>(
        std::make_shared<AggregatePurchaseReporter>(std::initializer_list<std::shared_ptr<IPurchaseReporter>>{
            corrected, af, std::make_shared<PurchaseCountPropertyReporter>(amp, game)}));
    // Both members point to the same object: disabling it through GetDevPurchaseReporter also
    // silences what is reported through GetPurchaseReporter.
    purchaseReporter_ = devPurchaseReporter_;
    // 13. Screens and play time.
    const auto clock = [&time]() -> std::shared_ptr<QethGames::System::ITime>
    { return time != nullptr ? time : std::make_shared<QethGames::System::DefaultTime>(); };
    // Three independent consumers see each screen change: the recorder, whose times go to two
    // clients, the in-game time reporter for the attribution client, and the mini-game decorator
    // in front of the product-analytics client. A time source given to the constructor is shared
    // by the first two; without one, each gets a DefaultTime of its own.
    locationReporter_ =
        std::make_shared<AggregateLocationReporter>(std::initializer_list<std::shared_ptr<ILocationReporter>>{
            std::make_shared<LocationTimeRecorder>(
                std::make_shared<AggregateLocationTimeReporter>(
                    std::initializer_list<std::shared_ptr<ILocationTimeReporter>>{fir, fb}),
                game, clock()),
            std::make_shared<InGameTimeReporter>(clock(), std::vector<int>{20, 30}, af, game),
            std::make_shared<MinigameLocationReporterDecorator>(
                game, std::make_shared<LocationReporter>(amp, game))});
    // 14. Raw events, for every client but the attribution one.
    statisticsReporter_ = std::make_shared<AggregateStatisticsReporter>(
        std::initializer_list<std::shared_ptr<IStatisticsReporter>>{amp, fb, fir});
    // 15. The tracking answer.
    adsTrackingReporter_ = std::make_shared<AggregateAdsTrackingReporter>(
        std::initializer_list<std::shared_ptr<IAdsTrackingReporter>>{
            std::make_shared<AggregateAdsTrackingReporter>(
                std::initializer_list<std::shared_ptr<IAdsTrackingReporter>>{amp, fb, af}),
            std::make_shared<ReportAdsTrackingReporter>(statisticsReporter_)});
    // 16. Daily challenges.
    dailyChallengeReporter_ = std::make_shared<AggregateDailyChallengeReporter>(
        std::initializer_list<std::shared_ptr<IDailyChallengeReporter>>{
            std::make_shared<DailyChallengeReporter>(amp), std::make_shared<DailyChallengeReporter>(fir)});
    // 17. The slot machine.
    slotReporter_ = std::make_shared<SlotReporter>(adderProps());
    // 18. The conversion data's properties, asked on the first launch only.
    userPropsReportTask_ = std::make_shared<UserPropsReportTask>(
        std::make_shared<iOS::UserPropsTask>(state_->IsFirstLaunch(), mainQueue),
        std::make_shared<AggregateUserPropertysReporter>(
            std::initializer_list<std::shared_ptr<IUserPropertysReporter>>{amp}));
    // 19. Transport sales.
    transportSellReporter_ = std::make_shared<AggregateTransportSellReporter>(
        std::initializer_list<std::shared_ptr<ITransportSellReporter>>{
            std::make_shared<TransportSellReporter>(amp), std::make_shared<TransportSellReporter>(fir)});
    // 20. Executed in-app purchases.
    inappExecutingReporter_ = std::make_shared<InappExecutingReporter>(af);
}

// Only this object's shares are released; a reporter or state obtained from a getter lives on
// while its holder keeps it.
Context::~Context() = default;

// Defined here because converting to the interface pointer needs the complete
// InappExecutingReporter, which the header only declares.
std::shared_ptr<IInappExecutingReporter> Context::GetInappExecutingReporter() const
{
    return inappExecutingReporter_;
}

// Calling into State likewise needs its full definition, so this getter cannot be inline in the
// header.
std::shared_ptr<GameStatistics> Context::GetGameStatistics() const
{
    return state_->GetGame();
}

} // namespace Velmora::Statistics
