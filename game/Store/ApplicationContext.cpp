#include "game/Store/ApplicationContext.h"

#include <list>
#include <map>
#include <utility>

#include "base/Required.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/BillingLib/iOS/Store.h"
#include "framework/System/IScheduler.h"
#include "framework/System/ITimer.h"
#include "framework/System/Time.h"
#include "game/Application/ApplicationContext.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Storage/Storage.h"
#include "game/Store/Decorators.h"
#include "game/Store/Grants.h"
#include "game/Store/IndicatorDecorator.h"
#include "game/Store/Premium.h"
#include "game/Store/ProductsLoader.h"
#include "game/Store/State.h"
#include "platform/foundation/Bundle.h"
#include "platform/storekit/PaymentQueue.h"

namespace Velmora::Store
{
namespace
{

constexpr kiln::Logger logger{"STORE"};

// Tasks of the store service on the engine scheduler; a task's timer is dropped after it ran.
class SchedulerQueue final : public platform::storekit::MainQueue
{
public:
    explicit SchedulerQueue(std::shared_ptr<QethGames::System::IScheduler> scheduler)
        : scheduler_(std::move(scheduler))
    {
    }

    void Post(double delay, std::function<void()> task) override
    {
        std::erase_if(tasks_, [](const Task& pending) { return pending.done; });
        Task& pending = tasks_.emplace_back();
        pending.timer = scheduler_->Once(static_cast<float>(delay),
                                         [&pending, task = std::move(task)](float)
                                         {
                                             pending.done = true;
                                             task();
                                         });
    }

private:
    struct Task
    {
        std::unique_ptr<QethGames::System::ITimer> timer;
        bool done = false;
    };

    std::shared_ptr<QethGames::System::IScheduler> scheduler_;
    std::list<Task> tasks_;
};

std::map<std::string, std::string> Texts(const kiln::ValueMap& info, const char* key)
{
    std::map<std::string, std::string> texts;
    const auto found = info.find(key);
    if (found == info.end() || found->second.getType() != kiln::Value::Map)
        return texts;
    for (const auto& [name, value] : found->second.asValueMap())
        if (!name.empty() && value.getType() == kiln::Value::String && !value.asString().empty())
            texts.emplace(name, value.asString());
    return texts;
}

std::map<std::string, double> Numbers(const kiln::ValueMap& info, const char* key)
{
    std::map<std::string, double> numbers;
    const auto found = info.find(key);
    if (found == info.end() || found->second.getType() != kiln::Value::Map)
        return numbers;
    for (const auto& [name, value] : found->second.asValueMap())
        if (const std::optional<double> number = Storage::ReadNumber(value); number && *number >= 0.0)
            numbers.emplace(name, *number);
    return numbers;
}

std::vector<std::pair<std::string, double>> Ends(const State& state)
{
    return state.subscriptions;
}

} // namespace

std::shared_ptr<BillingLib::Store::Configuration> ReadConfiguration(const kiln::ValueMap& info)
{
    auto configuration = std::make_shared<BillingLib::Store::Configuration>();
    for (auto& [name, identifier] : Texts(info, "InAppPurchases"))
        configuration->entries.push_back({name, identifier, 0});
    return configuration;
}

Platform MakePlatform(const kiln::ValueMap& info, const std::string& folder,
                      std::shared_ptr<QethGames::System::IScheduler> scheduler)
{
    Platform made;
    made.configuration = ReadConfiguration(info);
    if (scheduler == nullptr)
        return made;
    made.mainQueue = std::make_shared<SchedulerQueue>(std::move(scheduler));
    made.queue = std::make_shared<platform::storekit::PaymentQueue>(
        platform::storekit::CatalogueFromConfiguration(Texts(info, "InAppPurchases"),
                                                       Texts(info, "InAppPurchasesTypes"),
                                                       Numbers(info, "InAppPurchasesPricesInUSD")),
        folder, made.mainQueue, 0.3, [](const std::string& line) { kiln::log(line); });
    return made;
}

Platform MakeBundlePlatform(std::shared_ptr<QethGames::System::IScheduler> scheduler)
{
    kiln::ValueMap info;
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string path = platform::foundation::mainBundleInfoPath();
    if (files != nullptr && !path.empty() &&
        files->readValueMapChecked(path, info) != kiln::PlistReadStatus::Ok)
        logger.warning("the products of \"{}\" could not be read", path);
    return MakePlatform(info, files != nullptr ? files->getWritablePath() : std::string(),
                        std::move(scheduler));
}

namespace
{
// Each argument of the delegation checks for itself: their order is unspecified.
const SceneContext& RequiredScenes(const std::shared_ptr<SceneContext>& scenes)
{
    return Require(scenes, "Store", "scene context");
}
} // namespace

ApplicationContext::ApplicationContext() : state(std::make_shared<State>()) {}

ApplicationContext::ApplicationContext(const std::shared_ptr<SceneContext>& scenes,
                                       std::shared_ptr<Storage::KeptRecord> record, Platform platform_)
    : ApplicationContext(RequiredScenes(scenes).applicationContext, RequiredScenes(scenes).activityIndicator,
                         std::move(record), std::move(platform_))
{
}

ApplicationContext::ApplicationContext(const std::shared_ptr<Velmora::ApplicationContext>& services,
                                       std::shared_ptr<Scene::ActivityIndicator> indicator,
                                       std::shared_ptr<Storage::KeptRecord> record, Platform platform_)
    : platform(std::move(platform_)), record_(std::move(record))
{
    const Velmora::ApplicationContext& app = Require(services, "Store", "application services");
    const std::shared_ptr<SettingsContext>& settings = app.settings;
    const std::shared_ptr<QethGames::System::IScheduler>& scheduler = app.scheduler;

    int skipped = 0;
    state = State::Load(record_ != nullptr ? record_->document : kiln::ValueMap{}, &skipped);
    if (skipped > 0)
        logger.warning("{} damaged entries of the store record were skipped", skipped);

    nonConsumablePremium = std::make_shared<NonConsumablePremium>(state->nonConsumableItems);
    subscriptionPremium = std::make_shared<SubscriptionPremium>(
        scheduler, std::make_shared<QethGames::System::DefaultTime>(), Ends(*state));
    premium = std::make_shared<CombinedPremium>(nonConsumablePremium, subscriptionPremium);
    queue = std::make_shared<Queue>(state->transactions);
    if (platform.configuration == nullptr)
        platform.configuration = std::make_shared<BillingLib::Store::Configuration>();
    productsList =
        std::make_shared<BillingLib::Store::iOS::ProductsList>(platform.configuration, platform.queue);
    std::shared_ptr<BillingLib::Store::IPurchaseProcessor> processor =
        std::make_shared<BillingLib::Store::iOS::PurchaseProcessor>(platform.configuration, platform.queue,
                                                                    platform.mainQueue);
    purchaseHandler = std::make_unique<PurchaseHandler>(
        processor, CreateActions(settings, nonConsumablePremium, subscriptionPremium), state);
    productsLoader =
        std::make_unique<ProductsLoader>(scheduler, ProductsRetryInterval, app.application, productsList);
    processor = std::make_shared<PurchaseProcessorQueueRemoveDecorator>(queue, std::move(processor));
    purchaseProcessor = std::make_shared<PurchaseProcessorActivityIndicatorDecorator>(std::move(indicator),
                                                                                      std::move(processor));
    premiumItemsCatalog = std::make_shared<PremiumItemsCatalog>(purchaseProcessor, settings);
    premiumItemsCatalog->AddPurchases(state->nonConsumableItems);
    if (record_ != nullptr)
        registration_ = HandlerRegistration<Storage::IState, Storage::IStateHandler>(record_, this);
}

ApplicationContext::~ApplicationContext() = default;

void ApplicationContext::SaveState()
{
    if (state == nullptr)
        return;
    if (nonConsumablePremium != nullptr)
        state->nonConsumableItems.assign(nonConsumablePremium->GetNames().begin(),
                                         nonConsumablePremium->GetNames().end());
    if (subscriptionPremium != nullptr)
        state->subscriptions = subscriptionPremium->GetEnds();
    std::vector<Transaction> pending;
    for (const std::shared_ptr<Transaction>& transaction : queue->GetTransactions())
        pending.push_back(*transaction);
    state->transactions = std::move(pending);
    if (record_ != nullptr)
        state->Save(record_->document);
}

bool ApplicationContext::WasPerformed(const std::string& identifier) const
{
    return state != nullptr && state->performed.Contains(identifier);
}

void ApplicationContext::MarkPerformed(const std::string& identifier)
{
    if (state != nullptr)
        state->performed.Add(identifier);
}

GameContext::GameContext(std::shared_ptr<ApplicationContext> applicationContext_, std::string_view gameId)
    : applicationContext(std::move(applicationContext_))
{
    if (applicationContext != nullptr && applicationContext->purchaseProcessor != nullptr)
        purchaseProcessor = std::make_shared<PurchaseProcessorQueueAddDecorator>(
            std::string(gameId), applicationContext->queue, applicationContext->purchaseProcessor);
}

} // namespace Velmora::Store
