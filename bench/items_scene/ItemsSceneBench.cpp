/*
 * Times the two costs of the items screen's settings: building them from the balance and the
 * library, and looking up the requirement set of each catalogue id. Catalogue prepares the tables
 * and the id list before the timed loops. The lookups get a ConstantFactory, which answers every
 * condition with the same ready value, so no game model is needed.
 */
#include "game/ItemsScene/IRequirementsFactory.h"
#include "game/ItemsScene/Settings.h"
#include "game/Settings/Balance.h"
#include "game/Settings/Library.h"
#include "game/Settings/TowerSettings.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

namespace
{

using namespace Velmora;

// Conditions that cost nothing to make, so the figure is the settings' own work.
class ConstantFactory : public ItemsScene::IRequirementsFactory
{
public:
    QethGames::Utils::Value<bool> IsOlder(int) override { return holds; }
    QethGames::Utils::Value<bool> IsEducated(std::string_view) override { return holds; }
    QethGames::Utils::Value<bool> IsFullfiled(const Property&) override { return holds; }
    QethGames::Utils::Value<bool> IsBusiness(std::string_view) override { return holds; }
    QethGames::Utils::Value<bool> HasEnough(Coins) override { return holds; }
    QethGames::Utils::Value<bool> HasEnough(const Parameter&) override { return holds; }
    QethGames::Utils::Value<bool> HasEnoughExperience(std::string_view, int) override { return holds; }

private:
    QethGames::Utils::Value<bool> holds{true};
};

struct Catalogue
{
    // The initialisers run in declaration order and each uses an earlier member: library reads
    // balance, and ids walks its tables. Moving a member up would make it read one not yet built.
    std::shared_ptr<const Settings::Balance> balance =
        std::make_shared<const Settings::Balance>(Settings::kBuiltIn);
    std::shared_ptr<const Settings::Library> library =
        std::make_shared<const Settings::Library>(*balance, Settings::TowerSettings());
    // The ids are views taken from the items in balance, which this struct keeps alive. Nothing is
    // sorted or merged, so an id listed twice would be looked up twice.
    std::vector<std::string_view> ids = [this]
    {
        std::vector<std::string_view> all;
        for (const Settings::Balance::WelfareTable& table : balance->WelfareItems)
            for (const Settings::WelfareItem& item : table.Items)
                all.push_back(item.Id);
        for (const Settings::Balance::InventoryTable& table : balance->InventoryItems)
            for (const Settings::InventoryItem& item : table.Items)
                all.push_back(item.Id);
        for (const Settings::EducationItem& item : balance->Educations)
            all.push_back(item.Id);
        for (const Settings::JobItem& item : balance->Jobs)
            all.push_back(item.Id);
        for (const Settings::InvestitionItem& item : balance->Investitions)
            all.push_back(item.Id);
        return all;
    }();
};

void BM_ItemsSettingsBuild(benchmark::State& state)
{
    const Catalogue catalogue;
    for (auto _ : state)
    {
        // Constructed and destroyed in each iteration, so the time includes tearing the settings
        // down.
        ItemsScene::Settings settings(catalogue.balance, catalogue.library);
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_ItemsSettingsBuild);

// The requirement sets of every item of the catalogue, one after another.
void BM_GetRequirementsForEveryItem(benchmark::State& state)
{
    const Catalogue catalogue;
    const ItemsScene::Settings settings(catalogue.balance, catalogue.library);
    ConstantFactory factory;
    std::size_t shown = 0;
    for (auto _ : state)
    {
        for (std::string_view id : catalogue.ids)
        {
            const ItemsScene::RequirementsSet set = settings.GetRequirements(id, &factory);
            // The sum makes use of every set, so the lookups cannot be dropped as dead code, and
            // it feeds the counter below.
            shown += set.GetCount();
        }
    }
    benchmark::DoNotOptimize(shown);
    state.counters["items"] = static_cast<double>(catalogue.ids.size());
    // kAvgIterations divides the total by the iterations: 3000 requirements over 10 passes would
    // show as 300, the number for one pass through the catalogue.
    state.counters["requirements"] =
        benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetRequirementsForEveryItem);

} // namespace
