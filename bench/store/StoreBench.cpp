// The store on the built bundle and the shipped tables: opening the store screen (layout load, bindings,
// the load and layout passes, no drawing) at the phone's surface; the list sources' work per scroll over
// the whole catalogue (the count, the section of every row and the listeners told); building the screen's
// store with its prices over the configured products; the in-app observer per named action while a
// purchase is remembered; and one purchase report through the handlers the store registers (the grants,
// the queue, the catalogue and the observer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/HandlerList.h"
#include "bench/support/ScreenOpening.h"
#include "engine/ui/ScrollView.h"
#include "framework/BillingLib/Billing.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Composition/InapObserver.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/Statistics/IPurchaseReporter.h"
#include "game/Store/Decorators.h"
#include "game/Store/Grants.h"
#include "game/Store/Premium.h"
#include "game/Store/State.h"
#include "game/Store/Store.h"
#include "game/StoreScene/Catalogue.h"
#include "game/StoreScene/ContainerSources.h"
#include "game/StoreScene/Context.h"
#include "game/StoreScene/LayerFactory.h"
#include "game/StoreScene/Store.h"
#include "game/StoreScene/StoreSceneContext.h"
#include "game/StoreScene/TemporalyItemsManager.h"
#include "tests/game/Store/StoreSettings.h"
#include "tests/game/StoreScene/StoreSceneTestSupport.h"

namespace
{

using namespace Velmora;

// Every product of the store's tables, priced by a plain formatter.
class Products final : public BillingLib::Store::IProductsList
{
public:
    Products()
    {
        struct Printer
        {
            std::string Print(double value, std::string_view code) const
            {
                return std::string(code) + " " + std::to_string(value);
            }
        };
        const BillingLib::Store::Price::Formatter formatter{Printer{}};
        for (const StoreScene::Product& product :
             StoreScene::BuildProducts(*Store::Testing::BuiltInStoreSettings()))
            products_.emplace_back("demo." + product.id, product.id, "", "",
                                   BillingLib::Store::Price("USD", formatter, 1.99));
    }
    int GetCount() const override { return static_cast<int>(products_.size()); }
    const BillingLib::Store::Product& Get(int index) const override
    {
        return products_[static_cast<std::size_t>(index)];
    }
    bool IsLoaded() const override { return true; }
    void Load(std::function<void()> completion) override
    {
        if (completion)
            completion();
    }
    void AddHandler(BillingLib::Store::IProductsHandler*) override {}
    void RemoveHandler(BillingLib::Store::IProductsHandler*) override {}

private:
    std::vector<BillingLib::Store::Product> products_;
};

// The bottom of the chain: keeps the handlers and hands them the reports it is given.
class ReportingProcessor final : public BillingLib::Store::IPurchaseProcessor
{
public:
    void Purchase(const BillingLib::Store::Product&, const std::function<void()>& completion) override
    {
        if (completion)
            completion();
    }
    void Restore(const std::function<void()>&) override {}
    void HandleUnfinishedTransactions() override {}
    void Finish(const BillingLib::Store::Transaction& transaction) override
    {
        handlers_.Notify([&](BillingLib::Store::IPurchaseHandler* handler)
                         { handler->OnFinished(transaction); });
    }
    void AddHandler(BillingLib::Store::IPurchaseHandler* handler) override { handlers_.Add(handler); }
    void RemoveHandler(BillingLib::Store::IPurchaseHandler* handler) override { handlers_.Remove(handler); }
    void Report(const BillingLib::Store::Transactions& transactions)
    {
        handlers_.Notify([&](BillingLib::Store::IPurchaseHandler* handler)
                         { handler->OnUpdated(transactions); });
    }

private:
    HandlerList<BillingLib::Store::IPurchaseHandler> handlers_;
};

struct NoReporter final : Statistics::IInappExecutingReporter
{
    void ReportExecuted(const std::string& uniqueId, const std::vector<std::string>& items) override
    {
        benchmark::DoNotOptimize(uniqueId.size() + items.size());
    }
};

// The store screen over the shipped tables and a processor whose products have answered.
velmora::bench::ScreenOpener StoreScreen(velmora::bench::GameStage& stage,
                                         const std::shared_ptr<SceneContext>&,
                                         const std::shared_ptr<QethGames::KilnStudio::NodeLoader>& loader)
{
    stage.Services()->settings = Store::Testing::BuiltInStoreSettings();
    auto calendar = std::make_shared<RemoteCalendar>();
    calendar->OnTimeReceived(1.0e9);
    stage.Services()->remoteCalendar = calendar;
    auto processor = std::make_shared<StoreScene::Testing::ScriptedProcessor>();
    processor->loaded = true;
    for (const StoreScene::Product& product : StoreScene::BuildProducts(*stage.Services()->settings))
        processor->prices[product.id] = 1.99;
    auto context = std::make_shared<StoreScene::Context>(processor, *stage.Services(), nullptr, nullptr);
    auto factory = std::make_shared<StoreScene::LayerFactory>(context, nullptr, loader);
    return [factory, processor, calendar](const kiln::Vec2& size) { return factory->Create(size); };
}

void BM_OpenStoreScreen(benchmark::State& state)
{
    velmora::bench::OpenRepeatedly(state, StoreScreen);
}
BENCHMARK(BM_OpenStoreScreen)->Unit(benchmark::kMillisecond);

// A frame of the store list scrolling down and back, drawn by Mesa.
void BM_StoreListFrameMesa(benchmark::State& state)
{
    velmora::bench::ScreenSurface surface;
    surface.mesa = true;
    surface.width = static_cast<std::size_t>(state.range(0));
    surface.height = static_cast<std::size_t>(state.range(1));
    velmora::bench::OnOpenScreen(
        state, StoreScreen, surface,
        velmora::bench::ScrollingFrames(state, "no store list: build velmora_resources"));
}
BENCHMARK(BM_StoreListFrameMesa)->Args({1242, 2688})->Unit(benchmark::kMillisecond);

// Every row of the list reported once as the top row, with the count and its section asked.
void BM_StoreListSourcesPerScroll(benchmark::State& state)
{
    auto calendar = std::make_shared<RemoteCalendar>();
    calendar->OnTimeReceived(1.0e9);
    auto timers = std::make_shared<StoreScene::TemporalyItemsManager>(calendar, nullptr);
    for (const char* kit : {"StarterKit", "PlayerKit", "WinnerKit", "CoinsKit1", "IncomeKit"})
        timers->Add(kit, 7200);
    StoreScene::ContainerSources sources(
        timers, std::make_shared<const StoreScene::StoreContainer>(StoreScene::MakeStoreContainer()));
    sources.Init(std::make_shared<QethGames::KilnStudio::NodeLoader>());
    struct Listener final : StoreScene::IContainerHandler
    {
        void OnScrollToItem(int row) override { last = row; }
        int last = 0;
    } listener;
    sources.AddHandler(&listener);
    const int rows = sources.GetCount();
    for (auto _ : state)
        for (int row = 0; row < rows; ++row)
        {
            sources.OnTopItemChanged(row);
            benchmark::DoNotOptimize(sources.GetCount() + sources.GetSectionOfRow(row));
        }
    sources.RemoveHandler(&listener);
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetLabel(std::to_string(rows) + " rows");
}
BENCHMARK(BM_StoreListSourcesPerScroll);

// The screen's store built from the tables and priced through the screen's processor over the products.
void BM_BuildStoreWithPrices(benchmark::State& state)
{
    auto products = std::make_shared<Products>();
    auto processor = std::make_shared<FullVersion::StoreSceneContext::PurchaseProcessor>(
        std::make_shared<ReportingProcessor>(), products, nullptr);
    const std::vector<StoreScene::Product> catalogue =
        StoreScene::BuildProducts(*Store::Testing::BuiltInStoreSettings());
    for (auto _ : state)
    {
        const StoreScene::Store store(processor, catalogue);
        benchmark::DoNotOptimize(store.GetProducts().size());
    }
    state.SetLabel(std::to_string(catalogue.size()) + " records, " + std::to_string(products->GetCount()) +
                   " products");
}
BENCHMARK(BM_BuildStoreWithPrices)->Unit(benchmark::kMicrosecond);

// One named action looked up in every table while a purchase is remembered.
void BM_InapObserverPerAction(benchmark::State& state)
{
    FullVersion::InapObserver observer(Store::Testing::BuiltInStoreSettings(), nullptr, nullptr);
    observer.SetReporter(std::make_shared<NoReporter>());
    observer.OnUpdated(BillingLib::Store::Transaction("t", "ABCDEFGH", "WinnerKit",
                                                      BillingLib::Store::Transaction::State::Purchased));
    const char* names[] = {"WinnerKit", "Coins3", "Job1.1", "NoADS"};
    std::size_t next = 0;
    for (auto _ : state)
        observer.OnPerformed(names[next++ % 4]);
}
BENCHMARK(BM_InapObserverPerAction);

// A purchased report of a new transaction through the grant handler, the queue's decorator, the
// premium items catalogue and the observer, then its finish.
void BM_PurchaseReportThroughChain(benchmark::State& state)
{
    const std::shared_ptr<SettingsContext> settings = Store::Testing::BuiltInStoreSettings();
    auto platform = std::make_shared<ReportingProcessor>();
    auto owned = std::make_shared<Store::NonConsumablePremium>();
    auto timed = std::make_shared<Store::SubscriptionPremium>(nullptr, nullptr,
                                                              std::vector<std::pair<std::string, double>>{});
    auto record = std::make_shared<Store::State>();
    const Store::PurchaseHandler grants(platform, Store::CreateActions(settings, owned, timed), record);
    auto queue = std::make_shared<Store::Queue>();
    auto chain = std::make_shared<Store::PurchaseProcessorQueueRemoveDecorator>(queue, platform);
    const Store::PremiumItemsCatalog catalog(chain, settings);
    FullVersion::InapObserver observer(settings, nullptr, nullptr);
    observer.SetReporter(std::make_shared<NoReporter>());
    observer.SetPurchaseProcessor(chain);
    long long serial = 0;
    for (auto _ : state)
    {
        const BillingLib::Store::Transaction report("t" + std::to_string(++serial), "ABCDEFGH", "Coins1",
                                                    BillingLib::Store::Transaction::State::Purchased);
        platform->Report({report});
        chain->Finish(report);
    }
}
BENCHMARK(BM_PurchaseReportThroughChain);

} // namespace
