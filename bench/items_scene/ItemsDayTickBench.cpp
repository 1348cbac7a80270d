// A day tick of a play-through on the shipped tables with about a hundred job rows of the built bundle
// bound to it (their prices, states, progress and badges follow the model) against the same tick with no
// row. The play-through starts again, rows and all, every hundred days, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/DeviceSupport.h"
#include "bench/support/GameStage.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/backend/Device.h"
#include "framework/KilnStudio/NodeLoader.h"
#include "game/Application/ApplicationContext.h"
#include "game/FullVersion/StoreContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/Loop.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/ItemsScene/ApplicationContext.h"
#include "game/ItemsScene/ItemFactory.h"
#include "game/ItemsScene/ItemsContext.h"
#include "game/ItemsScene/ItemsLayerFactory.h"
#include "game/ItemsScene/ItemsSceneContext.h"
#include "game/Remote/RemoteCalendar.h"
#include "game/SceneContext/SceneContext.h"
#include "game/Settings/Library.h"
#include "game/Settings/SettingsContext.h"
#include "game/Text/TextContext.h"
#include "platform/metal/Recording.h"
#include "tests/game/TestApplication.h"

namespace
{

using namespace Velmora;

constexpr int kRows = 100;
// Both the bound and the unbound run restart at this interval, so they tick through lives of the
// same length.
constexpr int kDaysPerPlay = 100;

// A play-through of a new life with the items screen's context over it, and the job rows it binds.
class JobRowsPlay
{
public:
    // Builds what outlasts a single life: the stage, the services, the loader and the two
    // application contexts. The application and the text are put into the services before the
    // scene context is created from them. No game exists yet; Restart makes it.
    JobRowsPlay(float width, float height) : stage_(width, height, VELMORA_BUNDLE_DIR)
    {
        auto tables = std::make_shared<SettingsContext>(Settings::kBuiltIn);
        services_ = std::make_shared<ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
        services_->application = std::make_shared<Testing::TestApplication>();
        services_->text = std::make_shared<TextContext>(services_->settings, services_->application);
        shell_ = SceneContext::Create(stage_.Root(), services_);
        // Copied from the scene context's loader. It stays null when no scene context could be
        // made, and Ready reports just that.
        if (shell_ != nullptr)
            loader_ = std::make_shared<QethGames::KilnStudio::NodeLoader>(*shell_->nodeLoader);
        model_ = std::make_shared<Game::ApplicationContext>(services_->settings, services_->remoteCalendar);
        screen_ = std::make_shared<ItemsScene::ApplicationContext>(services_);
        stage_.Run();
        stage_.Step(0.0f);
    }

    bool Ready() const { return loader_ != nullptr; }

    // A fresh life; with rows, the job rows of the catalogue in turn until there are `rows`. False when a
    // row cannot be made.
    bool Restart(int rows)
    {
        rows_.clear();
        scene_.reset();
        items_.reset();
        // The predicates, items_ and scene_ below are all built over this game's parts, so they
        // have to be made again, in this order, whenever the game is replaced.
        game_ = std::make_shared<Game::Context>(model_, nullptr,
                                                model_->GetSettings()->CreateState({9, 2, 2023}));
        auto predicates = std::make_shared<Game::PredicateFactory>(
            game_->balance, game_->lifeTime, game_->education, game_->propertyManager, game_->welfare,
            game_->experience, game_->scheduler, game_->calendar, game_->businessManager);
        items_ = std::make_shared<FullVersion::ItemsContext>(FullVersion::ItemsContext::DialogFactory(),
                                                             services_->settings, game_, nullptr, predicates,
                                                             nullptr);
        scene_ = std::make_shared<FullVersion::ItemsSceneContext>(
            screen_, game_, items_, std::make_shared<FullVersion::StoreContext>(), nullptr, nullptr, nullptr,
            nullptr, nullptr);
        // Lives only for this call. Its layout callback asks for the job layout whatever the item,
        // which fits because only job ids are passed in below.
        const ItemsScene::ItemFactory factory(
            scene_, services_->settings->library, nullptr, loader_, {},
            [](bool advertising, std::optional<ItemCategory> row)
            { return ItemsScene::ItemsLayerFactory::GetRowLayout(ItemCategory::Job, advertising, row); });
        const std::vector<Settings::JobItem>& jobs = services_->settings->balance->Jobs;
        // The index wraps round the catalogue: with 40 jobs, row 45 would show job 5 again. An
        // empty catalogue gives no rows and still counts as success.
        for (int i = 0; i < rows && !jobs.empty(); ++i)
        {
            kiln::RefPtr<kiln::Node> row(
                factory.Create(jobs[static_cast<std::size_t>(i) % jobs.size()].Id, 828.0f));
            if (row == nullptr)
                return false;
            stage_.Root()->addChild(row.get());
            rows_.push_back(std::move(row));
        }
        // A step of zero seconds with the new rows in place, taken before the caller starts or
        // resumes timing.
        stage_.Step(0.0f);
        return true;
    }

    // Needs an earlier Restart, as game_ is null until then.
    void Tick() const { game_->loop->Tick(); }

    // Detaches the rows while the stage and the contexts still exist; the members are destroyed
    // only after this body.
    ~JobRowsPlay()
    {
        for (const kiln::RefPtr<kiln::Node>& row : rows_)
            row->removeFromParent();
    }
    JobRowsPlay(const JobRowsPlay&) = delete;
    JobRowsPlay& operator=(const JobRowsPlay&) = delete;

private:
    // Declared first and so destroyed last, after the rows, the contexts and the loader that were
    // set up on it.
    velmora::bench::GameStage stage_;
    std::shared_ptr<ApplicationContext> services_;
    std::shared_ptr<SceneContext> shell_;
    std::shared_ptr<QethGames::KilnStudio::NodeLoader> loader_;
    std::shared_ptr<Game::ApplicationContext> model_;
    std::shared_ptr<ItemsScene::ApplicationContext> screen_;
    std::shared_ptr<Game::Context> game_;
    std::shared_ptr<FullVersion::ItemsContext> items_;
    std::shared_ptr<FullVersion::ItemsSceneContext> scene_;
    std::vector<kiln::RefPtr<kiln::Node>> rows_;
};

void BM_DayTickWithJobRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    // The device has to be in place before JobRowsPlay builds its stage. Commands go to a
    // recording device.
    if (!velmora::bench::useDevice(platform::metal::createRecordingDevice()))
    {
        state.SkipWithError("no recording device");
        return;
    }
    {
        JobRowsPlay play(static_cast<float>(velmora::bench::kPhoneWidth),
                         static_cast<float>(velmora::bench::kPhoneHeight));
        // Ready is asked first because Restart makes its rows through the loader, which may be
        // null.
        if (!play.Ready() || !play.Restart(rows))
        {
            state.SkipWithError("no job row layout: build velmora_resources");
            return;
        }
        int days = 0;
        for (auto _ : state)
        {
            play.Tick();
            if (++days == kDaysPerPlay)
            {
                // Rebuilding a life costs far more than a tick, so the clock stands still for it.
                // Over 250 iterations this happens twice, after ticks 100 and 200.
                state.PauseTiming();
                (void)play.Restart(rows);
                days = 0;
                state.ResumeTiming();
            }
        }
    }
    state.SetLabel(rows > 0 ? std::to_string(rows) + " job rows bound" : "no row");
    // The inner block has ended by now, so the play and its stage are gone before the device they
    // used is destroyed.
    kiln::backend::Device::destroyInstance();
}
// The run with 0 rows is the baseline: its time taken from the other's, divided by 100, is roughly
// what one bound row adds to a day.
BENCHMARK(BM_DayTickWithJobRows)->Arg(0)->Arg(kRows)->Unit(benchmark::kMicrosecond);

} // namespace
