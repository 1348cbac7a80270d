// Lives of the real program, headless on the build's bundle on the phone's surface (1242 x 2688 pixels)
// with the program's stepped clock and a save folder of its own:
// - a year of a fully wired play-through at the speed-up: a new game on the main screen, the executor's
//   day at its fast length, 365 game days passed a display refresh (1/60 s) a turn, frames not drawn; the
//   alerts, offers and interstitials that come on the way closed as a player closes them. Against it the
//   bare model's year: the same new game's model with no screens, its loop ticked 365 times;
// - opening each screen the play-through's scene factory answers for: its layout loaded, its bindings
//   and its layout pass run, nothing drawn; the first opening is left out;
// - a frame of each of those screens, reached through the play-through's transfer, drawn every time on
//   the software renderer (run with LP_NUM_THREADS=8) and waited for;
// - the peak resident memory (VmHWM) once a new game played at the speed-up has ended its life, or after
//   70 game years; the process drew every screen before, as a player's game does;
// - the bundle's size in bytes and files.
// The program starts once, in main, before the cases of the screens are registered (their list is the
// running play-through's), so even listing the cases starts it; main owns it and the cases borrow it, in
// the order above, on the main thread. A case that does not reach what it measures skips with the reason.
// The whole life is a neglected one: nothing bought, the days passed until the last chance is declined.
// LIVES_BENCH_SCREENS, when set, is a folder that gets a PNG of every screen a frame case measures.
// At the end it prints where the memory was when the peak last rose (looked at after every turn and every
// opening)
// and where it is at the end: the process's pages, the allocator's heap and what the engine's caches hold.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/linux/Screens.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "bench/support/DeviceSupport.h"
#include "bench/support/FrameMeter.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEngineImpl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Console.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/HotHeap.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "extensions/kilnstudio/StudioLoader.h"
#include "game/Composition/GameContext.h"
#include "game/Composition/MultiApplicationContext.h"
#include "game/FullVersion/ApplicationContext.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/FullVersion/GameLoopExecutor.h"
#include "game/FullVersion/GameState.h"
#include "game/FullVersion/ITransfer.h"
#include "game/Game/Context.h"
#include "game/Game/IJob.h"
#include "game/Game/Loop.h"
#include "game/Quantities/Coins.h"
#include "game/Scene/Location.h"
#include "game/Scene/Presenter.h"
#include "game/Scene/ScreenMemory.h"
#include "game/Scene/Stack.h"
#include "game/SceneContext/RootWidget.h"
#include "game/SceneContext/SceneContext.h"
#include "platform/metal/Metal.h"
#include "platform/uikit/EAGLView.h"
#include "tests/engine/platform/TempFolder.h"

namespace
{

using Velmora::FullVersion::GameContext;
using Velmora::FullVersion::GameLoopExecutor;
using Velmora::Scene::Location;

constexpr int kDaysPerYear = 365;
constexpr int kLifeDays = 70 * kDaysPerYear;

// Counts the game days the loop passes while it is attached.
class DayCounter : public Velmora::Game::ILoopHandler
{
public:
    explicit DayCounter(std::shared_ptr<Velmora::Game::Loop> loop) : loop_(std::move(loop))
    {
        loop_->AddHandler(this, 0);
    }
    ~DayCounter() override { loop_->RemoveHandler(this); }
    DayCounter(const DayCounter&) = delete;
    DayCounter& operator=(const DayCounter&) = delete;

    void OnNextDay() override { ++days_; }
    int Days() const { return days_; }

private:
    std::shared_ptr<Velmora::Game::Loop> loop_;
    int days_ = 0;
};

// A figure of /proc/self/status in megabytes ("VmHWM", "VmRSS"); nothing when it cannot be read.
std::optional<double> StatusMegabytes(std::string_view key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':')
            continue;
        const std::size_t digits = line.find_first_of("0123456789");
        long long kilobytes = 0;
        if (digits == std::string::npos ||
            std::from_chars(line.data() + digits, line.data() + line.size(), kilobytes).ec != std::errc{})
            return std::nullopt;
        return static_cast<double>(kilobytes) / 1024.0;
    }
    return std::nullopt;
}

// ---- Where the memory is ------------------------------------------------------------------------------

constexpr double kMegabyte = 1024.0 * 1024.0;

// The process's pages, the allocator's heap and the engine's caches at one moment, in megabytes.
struct MemoryBreakdown
{
    double peak = 0.0;     // VmHWM
    double resident = 0.0; // VmRSS, of it anonymous pages and pages of files (libraries, mapped files)
    double anonymous = 0.0;
    double files = 0.0;
    double heapInUse = 0.0;   // mallinfo2: bytes in use in the arenas
    double heapFree = 0.0;    // free chunks the arenas keep
    double heapMapped = 0.0;  // blocks of their own mappings
    double hotReserved = 0.0; // the engine's line heap (nodes, program states, quads): chunks, slots in use
    double hotInUse = 0.0;
    std::size_t textures = 0;
    double textureCache = 0.0;   // level 0 of the cached textures
    double deviceTextures = 0.0; // the storage the graphics device gave every texture alive
    double imagePixels = 0.0;    // decoded pixels of the images alive (copies beside the textures)
    std::size_t spriteFrames = 0;
    double layouts = 0.0; // kept layout files
    std::size_t atlases = 0;
    double atlasTextures = 0.0;   // the glyph atlases' pages
    double audio = 0.0;           // decoded sounds
    double rendererBuffers = 0.0; // the renderer's vertex and index buffers

    static MemoryBreakdown Now()
    {
        MemoryBreakdown now;
        now.peak = StatusMegabytes("VmHWM").value_or(0.0);
        now.resident = StatusMegabytes("VmRSS").value_or(0.0);
        now.anonymous = StatusMegabytes("RssAnon").value_or(0.0);
        now.files = StatusMegabytes("RssFile").value_or(0.0);
        const struct mallinfo2 heap = mallinfo2();
        now.heapInUse = static_cast<double>(heap.uordblks) / kMegabyte;
        now.heapFree = static_cast<double>(heap.fordblks) / kMegabyte;
        now.heapMapped = static_cast<double>(heap.hblkhd) / kMegabyte;
        now.hotReserved = static_cast<double>(kiln::HotHeap::reservedBytes()) / kMegabyte;
        now.hotInUse = static_cast<double>(kiln::HotHeap::usedBytes()) / kMegabyte;
        if (kiln::Director::hasInstance())
            if (const kiln::TextureCache* cache = kiln::Director::getInstance()->getTextureCache())
            {
                now.textures = cache->getTextureCount();
                now.textureCache = static_cast<double>(cache->getTotalBytes()) / kMegabyte;
            }
        now.deviceTextures = static_cast<double>(platform::metal::Texture::liveStorageBytes()) / kMegabyte;
        now.imagePixels = static_cast<double>(kiln::Image::livePixelBytes()) / kMegabyte;
        now.spriteFrames = kiln::SpriteFrameCache::getInstance()->getFrameCount();
        now.layouts = static_cast<double>(kiln::StudioLoader::documentBytes()) / kMegabyte;
        now.atlases = kiln::FontAtlasCache::getCachedAtlasCount();
        now.atlasTextures = static_cast<double>(kiln::FontAtlasCache::getCachedAtlasBytes()) / kMegabyte;
        if (kiln::Director::hasInstance())
            if (const kiln::Renderer* renderer = kiln::Director::getInstance()->getRenderer())
                now.rendererBuffers = static_cast<double>(renderer->getBufferPoolBytes()) / kMegabyte;
        if (const kiln::AudioEngineImpl* audio = kiln::AudioEngine::getImpl())
            now.audio = static_cast<double>(audio->getCachedBytes()) / kMegabyte;
        return now;
    }

    void Print(const char* when) const
    {
        kiln::print(
            "Memory %s (MB): peak %.1f, resident %.1f (anonymous %.1f, files %.1f)\n"
            "  heap: in use %.1f, free but kept %.1f, own mappings %.1f; line heap %.1f, in use %.1f\n"
            "  textures: %zu cached, %.1f; device storage of all %.1f; decoded images alive %.1f\n"
            "  sprite frames %zu; layouts kept %.1f; glyph atlases %zu, %.1f; sounds %.1f; renderer "
            "buffers %.1f\n",
            when, peak, resident, anonymous, files, heapInUse, heapFree, heapMapped, hotReserved, hotInUse,
            textures, textureCache, deviceTextures, imagePixels, spriteFrames, layouts, atlases,
            atlasTextures, audio, rendererBuffers);
    }
};

// The breakdown taken when the high-water mark last rose by a megabyte or more, looked at after every
// turn of the director and by the cases that build screens without turns.
class PeakWatch
{
public:
    PeakWatch()
    {
        listener_ = kiln::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            kiln::Director::EVENT_AFTER_UPDATE, [this](kiln::EventCustom*) { Look(); });
    }
    ~PeakWatch()
    {
        if (kiln::Director::hasInstance())
            kiln::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    }
    PeakWatch(const PeakWatch&) = delete;
    PeakWatch& operator=(const PeakWatch&) = delete;

    void Look()
    {
        struct rusage usage
        {
        };
        if (getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < lastKilobytes_ + 1024)
            return;
        lastKilobytes_ = usage.ru_maxrss;
        atPeak_ = MemoryBreakdown::Now();
    }
    const MemoryBreakdown& AtPeak() const { return atPeak_; }

private:
    kiln::EventListenerCustom* listener_ = nullptr;
    long lastKilobytes_ = 0;
    MemoryBreakdown atPeak_;
};

PeakWatch* peakWatch = nullptr;

// ---- The program ----------------------------------------------------------------------------------------

// The running program with the life it plays.
class Life
{
public:
    // Starts the program and plays a first launch to a new game on the main screen; Started() tells.
    Life()
    {
        Velmora::Play::PlayerOptions options;
        options.bundle = VELMORA_BUNDLE_DIR;
        options.saveFolder = save_.path();
        const char* shots = std::getenv("LIVES_BENCH_SCREENS");
        keepsScreens_ = shots != nullptr && *shots != '\0';
        options.screens = keepsScreens_ ? std::string(shots) : save_.path() + "/screens";
        player_ = Velmora::Play::Player::Start(GameScreens(), options);
        if (player_ == nullptr || !player_->WaitFor(kStartSceneNode))
            return;
        startedPeak_ = StatusMegabytes("VmHWM").value_or(0.0);
        std::vector<std::string> screens;
        std::string date;
        if (!Velmora::Play::PlayNewGameVisits(*player_, &screens, &date, 0))
            return;
        for (kiln::Node* child : player_->GetScene()->getChildren())
            if (auto* found = dynamic_cast<Velmora::RootWidget*>(child))
                root_ = found;
        // Every frame asked for is drawn, changed or not.
        if (platform::uikit::KLEAGLView* view = player_->GetProgram().GetView())
            if (view->layer() != nullptr)
                view->layer()->setSkipsUnchangedFrames(false);
        started_ = root_ != nullptr && PlayThrough() != nullptr;
        newGamePeak_ = StatusMegabytes("VmHWM").value_or(0.0);
    }

    // The peak resident megabytes once the start screen was up, and once the first new game was on the
    // main screen.
    double StartedPeak() const { return startedPeak_; }
    double NewGamePeak() const { return newGamePeak_; }

    bool Started() const { return started_; }
    bool KeepsScreens() const { return keepsScreens_; }
    Velmora::Play::Player& Player() { return *player_; }

    std::shared_ptr<Velmora::FullVersion::MultiApplicationContext> Composition() const
    {
        return root_ != nullptr ? root_->GetComposition() : nullptr;
    }

    // The open play-through; null on the start screen.
    std::shared_ptr<GameContext> PlayThrough() const
    {
        const auto composition = Composition();
        return composition != nullptr && composition->GetGameLauncher() != nullptr
                   ? composition->GetGameLauncher()->GetPlayThrough()
                   : nullptr;
    }

    const std::shared_ptr<Velmora::SceneContext>& Scenes() const { return root_->GetSceneContext(); }
    // What the scene factory's screens are built for: the application root's size.
    kiln::Vec2 ScreenSize() const { return {root_->getContentSize().width, root_->getContentSize().height}; }

    // A new game's record from the new-game screen's factory; null when it makes none.
    std::shared_ptr<Velmora::FullVersion::GameState> NewGameRecord() const
    {
        const auto composition = Composition();
        if (composition == nullptr)
            return nullptr;
        Velmora::FullVersion::GameSettings settings;
        settings.name = "Ada";
        settings.nameLanguage = "en";
        return composition->GetApplicationContext()->gameFactory(settings);
    }

    // A new life continued from the start screen to the main screen, with what its arrival opens closed
    // and the tutorials skipped as the tester does; the play-through open before is left and saved first.
    bool NewLife(std::string* why)
    {
        if (PlayThrough() != nullptr && !BackToStart())
            return Fail(why, "the play-through does not close");
        const auto composition = Composition();
        std::vector<std::shared_ptr<Velmora::FullVersion::GameState>>& games =
            composition->GetApplicationState()->games;
        games.clear();
        if (auto game = NewGameRecord())
            games.push_back(game);
        else
            return Fail(why, "the new-game factory makes no game");
        composition->GetStartSceneDelegate()->ContinueGame();
        if (!player_->StepUntil([this] { return player_->Find(kMainSceneNode) != nullptr; }, 240))
            return Fail(why, "the main screen did not come");
        player_->Step(60);
        if (!Velmora::Play::CloseArrivalDialogs(*player_))
            return Fail(why, "the arrival's dialogs do not close");
        if (player_->FinishTutorial())
        {
            player_->Step(30);
            if (!Velmora::Play::CloseArrivalDialogs(*player_))
                return Fail(why, "the arrival's dialogs do not close after the tutorial");
        }
        return PlayThrough() != nullptr || Fail(why, "no play-through");
    }

    // The open life, or a new one when there is none or it has ended.
    bool LivingLife(std::string* why)
    {
        const auto playThrough = PlayThrough();
        if (playThrough != nullptr && !playThrough->GetGame()->loop->IsFinished() &&
            player_->Find(kMainSceneNode) != nullptr)
            return true;
        return NewLife(why);
    }

    // Leaves the play-through for the start screen, its dialogs closed first.
    bool BackToStart()
    {
        (void)Velmora::Play::CloseArrivalDialogs(*player_); // the life may have opened none
        Composition()->GetGameLauncher()->LeaveAndSave();
        const bool left = player_->StepUntil([this] { return PlayThrough() == nullptr; }, 240);
        player_->Step(30);
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        return left;
    }

    // Closes what comes up while days pass, as a player does, a tap each and no waiting: an interstitial's
    // card, the alert's message, a timed offer, the daily bonus collected, and any other dialog shown by
    // the back key. What closes goes in the frames that follow; the last chance is the caller's.
    void Tend()
    {
        if (const kiln::Node* skip = player_->Find("AdSkipButton"))
            (void)player_->Tap(skip);
        if (Scenes()->presenter->GetOpenDialogs().empty() || player_->Find("LastChance") != nullptr)
            return;
        if (const kiln::Node* close = player_->Find("CloseButton", "AlertDialog"))
            (void)player_->Tap(close);
        else if (const kiln::Node* offer = player_->Find("CloseButton", "OfferDialog"))
            (void)player_->Tap(offer);
        else if (const kiln::Node* bonus = player_->Find("CloseButton", "DailyBonusDialog"))
            (void)player_->Tap(bonus);
        else
            player_->Back();
    }

    // The names of the dialogs open now, for a reason to skip.
    std::string OpenDialogs() const
    {
        std::string names;
        for (const auto* dialog : Scenes()->presenter->GetOpenDialogs())
            if (dialog != nullptr && dialog->getOwner() != nullptr)
                names += (names.empty() ? "" : ", ") + dialog->getOwner()->getName();
        return names.empty() ? "none" : names;
    }

    // The top of the screen stack when it has settled on a built screen of the location.
    bool Shows(Location location) const
    {
        const Velmora::Scene::Stack& stack = *Scenes()->stack;
        const auto top = stack.GetTop();
        return !stack.IsBusy() && top != nullptr && top->location == location && top->node != nullptr &&
               top->node->isRunning();
    }

    static bool Fail(std::string* why, std::string reason)
    {
        *why = std::move(reason);
        return false;
    }

private:
    kiln::testing::TempFolder save_;
    std::unique_ptr<Velmora::Play::Player> player_;
    Velmora::RootWidget* root_ = nullptr;
    bool started_ = false;
    bool keepsScreens_ = false;
    double startedPeak_ = 0.0;
    double newGamePeak_ = 0.0;
};

Life* running = nullptr;

// The shared program when it started; otherwise the case is skipped.
Life* Running(benchmark::State& state)
{
    if (running == nullptr || !running->Started())
    {
        state.SkipWithError("the program did not reach a new game's main screen (is the bundle built?)");
        return nullptr;
    }
    return running;
}

// How the days of a year pass: a display refresh (1/60 s) a turn as on the phone, or a second of game time
// a turn (ten days at the speed-up) as the scripted lives pass them.
enum class Pace
{
    Refresh = 0,
    Second = 1,
};

// Passes `days` game days of the open play-through at the speed-up, tending what comes up; the turns the
// days took, or nothing (with the reason) when they do not pass within `turns`.
std::optional<int> PassDays(Life& program, int days, Pace pace, int turns, std::string* why)
{
    const auto playThrough = program.PlayThrough();
    const std::shared_ptr<Velmora::Game::Loop> loop = playThrough->GetGame()->loop;
    const std::shared_ptr<GameLoopExecutor>& executor = playThrough->GetExecutor();
    Velmora::Play::Player& player = program.Player();
    DayCounter counter(loop);
    int turn = 0;
    while (counter.Days() < days)
    {
        if (loop->IsFinished())
        {
            Life::Fail(why, "the life ended after " + std::to_string(counter.Days()) + " days");
            return std::nullopt;
        }
        if (turn >= turns)
        {
            Life::Fail(why, std::to_string(counter.Days()) + " of " + std::to_string(days) + " days in " +
                                std::to_string(turns) + " turns; open: " + program.OpenDialogs());
            return std::nullopt;
        }
        // A screen's speed switch may set the day back to its normal length.
        if (executor->GetInterval() != GameLoopExecutor::FastDayLength)
            executor->SetInterval(GameLoopExecutor::FastDayLength);
        if (pace == Pace::Second || turn % 30 == 0 || (executor->IsPaused() && turn % 10 == 0))
            program.Tend();
        // The last days of a second-paced year go a refresh a turn, so that no more than a year passes.
        if (pace == Pace::Second && days - counter.Days() >= 10)
            player.PassSeconds(1);
        else
            player.Step(1);
        ++turn;
    }
    return turn;
}

// ---- A year ---------------------------------------------------------------------------------------------

// The bare model's year, for the fully wired one's ratio: wall seconds per year.
double bareYearSeconds = 0.0;

void BareModelYear(benchmark::State& state)
{
    Life* program = Running(state);
    if (program == nullptr)
        return;
    const std::shared_ptr<Velmora::Game::ApplicationContext> model =
        program->Composition()->GetApplicationContext()->gameApplicationContext;
    double wall = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto record = program->NewGameRecord();
        auto game = record != nullptr
                        ? std::make_shared<Velmora::Game::Context>(model, nullptr, record->GetModelState())
                        : nullptr;
        state.ResumeTiming();
        if (game == nullptr)
        {
            state.SkipWithError("the new-game factory makes no game");
            return;
        }
        auto counter = std::make_unique<DayCounter>(game->loop);
        const double start = velmora::bench::clockMs(CLOCK_MONOTONIC);
        for (int day = 0; day < kDaysPerYear && !game->loop->IsFinished(); ++day)
            game->loop->Tick();
        wall += velmora::bench::clockMs(CLOCK_MONOTONIC) - start;
        if (counter->Days() != kDaysPerYear)
        {
            state.SkipWithError(
                ("the bare life passed " + std::to_string(counter->Days()) + " days").c_str());
            return;
        }
        state.PauseTiming();
        counter = nullptr;
        game = nullptr;
        state.ResumeTiming();
    }
    bareYearSeconds = wall / 1e3 / static_cast<double>(state.iterations());
    state.counters["ms_per_day"] = wall / static_cast<double>(state.iterations() * kDaysPerYear);
}

void PlayThroughYear(benchmark::State& state)
{
    Life* program = Running(state);
    if (program == nullptr)
        return;
    const auto pace = static_cast<Pace>(state.range(0));
    double wall = 0.0;
    double cpu = 0.0;
    int turns = 0;
    std::string why;
    for (auto _ : state)
    {
        state.PauseTiming();
        const bool ready = program->NewLife(&why);
        if (ready)
            program->PlayThrough()->GetExecutor()->SetInterval(GameLoopExecutor::FastDayLength);
        state.ResumeTiming();
        if (!ready)
        {
            state.SkipWithError(why.c_str());
            return;
        }
        const double startWall = velmora::bench::clockMs(CLOCK_MONOTONIC);
        const double startCpu = velmora::bench::clockMs(CLOCK_PROCESS_CPUTIME_ID);
        // A year at a tenth of a second a day is 2,190 refreshes or 36.5 seconds; dialogs take some more.
        const std::optional<int> passed = PassDays(*program, kDaysPerYear, pace, 4 * 2190, &why);
        wall += velmora::bench::clockMs(CLOCK_MONOTONIC) - startWall;
        cpu += velmora::bench::clockMs(CLOCK_PROCESS_CPUTIME_ID) - startCpu;
        if (!passed)
        {
            state.SkipWithError(why.c_str());
            return;
        }
        turns += *passed;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["turns"] = turns / n;
    state.counters["cpu_all_s"] = cpu / 1e3 / n;
    state.counters["ms_per_day"] = wall / n / kDaysPerYear;
    if (bareYearSeconds > 0.0)
        state.counters["x_bare"] = wall / 1e3 / n / bareYearSeconds;
    state.SetLabel(pace == Pace::Refresh ? "a refresh a turn" : "a second a turn");
}

// ---- Each screen ----------------------------------------------------------------------------------------

// Every location the open play-through's scene factory answers for.
std::vector<Location> ScreensOfThePlayThrough(const Life& program)
{
    std::vector<Location> locations;
    const auto playThrough = program.PlayThrough();
    if (playThrough == nullptr)
        return locations;
    for (int i = 0; i < Velmora::Scene::kLocationCount; ++i)
        if (playThrough->GetSceneFactory()->IsRegistered(static_cast<Location>(i)))
            locations.push_back(static_cast<Location>(i));
    return locations;
}

// A life at the normal day length on the main screen, with a paid job (the mini-game screens are refused
// without one); false (with the reason) when there is none.
bool OnTheMainScreen(Life& program, std::string* why)
{
    if (!program.LivingLife(why))
        return false;
    const auto playThrough = program.PlayThrough();
    playThrough->GetTransfer()->GoOn(Location::MainScene);
    if (!program.Player().StepUntil([&] { return program.Shows(Location::MainScene); }, 240))
        return Life::Fail(why, "the main screen does not come back; open: " + program.OpenDialogs());
    playThrough->GetExecutor()->SetInterval(GameLoopExecutor::NormalDayLength);
    Velmora::Game::IJob& jobs = *playThrough->GetGame()->job;
    if (Velmora::Game::GetCurrentJob(jobs) == nullptr)
    {
        Velmora::Game::JobItem job;
        job.id = Velmora::Game::IJob::FirstJob;
        job.salary = Velmora::Coins(1000);
        jobs.Set(job);
        program.Player().Step(10);
    }
    return true;
}

// The running program on the main screen of a paid life; null (the benchmark skipped with the reason)
// when there is none.
Life* OnTheMainScreen(benchmark::State& state)
{
    Life* program = Running(state);
    std::string why;
    if (program != nullptr && !OnTheMainScreen(*program, &why))
    {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    return program;
}

void OpenScreen(benchmark::State& state, Location location)
{
    Life* program = OnTheMainScreen(state);
    if (program == nullptr)
        return;
    const auto playThrough = program->PlayThrough();
    const auto factory = playThrough->GetSceneFactory()->Get(location);
    const kiln::Vec2 size = program->ScreenSize();
    // The first opening reads the files, sheets and fonts.
    kiln::RefPtr<kiln::Node> first(factory ? factory(size) : nullptr);
    if (first == nullptr || first->getChildrenCount() == 0)
    {
        state.SkipWithError("the factory builds no screen from a layout");
        return;
    }
    // Let go as the stack lets a screen go: cleaned up, so that what it scheduled lets go of it too.
    first->cleanup();
    first = nullptr;
    kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    for (auto _ : state)
    {
        kiln::RefPtr<kiln::Node> screen(factory(size));
        benchmark::DoNotOptimize(screen.get());
        state.PauseTiming();
        if (screen == nullptr)
        {
            state.SkipWithError("the factory built no screen");
            break;
        }
        screen->cleanup();
        screen = nullptr;
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
        if (peakWatch != nullptr)
            peakWatch->Look();
        state.ResumeTiming();
    }
    // What the stack runs once a change has let a screen go.
    Velmora::Scene::ScreenMemory::Release();
}

void ScreenFrame(benchmark::State& state, Location location)
{
    Life* program = OnTheMainScreen(state);
    if (program == nullptr)
        return;
    Velmora::Play::Player& player = program->Player();
    program->PlayThrough()->GetTransfer()->GoOn(location);
    if (location != Location::MainScene && !player.StepUntil([&] { return program->Shows(location); }, 240))
    {
        const auto top = program->Scenes()->stack->GetTop();
        const std::string why = std::string("the screen did not come; on top: ") +
                                (top != nullptr ? Velmora::Scene::ToString(top->location) : "nothing") +
                                "; open: " + program->OpenDialogs();
        (void)Velmora::Play::CloseAlerts(player);
        player.Back();
        state.SkipWithError(why.c_str());
        return;
    }
    // The slide-in played out.
    player.Step(60);
    if (!program->Shows(location))
    {
        state.SkipWithError(("the screen went; open: " + program->OpenDialogs()).c_str());
        return;
    }
    if (program->KeepsScreens())
        (void)player.Screenshot(std::string("frame-") + Velmora::Scene::ToString(location));
    kiln::Director* director = kiln::Director::getInstance();
    // One frame drawn unmeasured: what the screen's first frame uploads and compiles.
    director->setDrawingFrames(true);
    player.GetProgram().Turn();
    velmora::bench::waitForTheDevice();
    const double start = velmora::bench::clockMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state)
    {
        director->setDrawingFrames(true);
        player.GetProgram().Turn();
        velmora::bench::waitForTheDevice();
    }
    state.counters["cpu_all_ms"] =
        (velmora::bench::clockMs(CLOCK_PROCESS_CPUTIME_ID) - start) / static_cast<double>(state.iterations());
    state.SetLabel(velmora::bench::softwareRendererLabel());
    if (!program->Shows(location))
        state.SkipWithError(("the screen went while it was drawn; open: " + program->OpenDialogs()).c_str());
}

// ---- A whole life ---------------------------------------------------------------------------------------

// A new game played at the speed-up, a second of game time a turn, until its life ends: the last chance
// declined and the game-over screen shown; or until 70 game years have passed.
void WholeLifePeakMemory(benchmark::State& state)
{
    Life* program = Running(state);
    if (program == nullptr)
        return;
    Velmora::Play::Player& player = program->Player();
    // What the program held at its peak before this life.
    const std::optional<double> peakBefore = StatusMegabytes("VmHWM");
    std::string why;
    int days = 0;
    bool ended = false;
    for (auto _ : state)
    {
        if (!program->NewLife(&why))
        {
            state.SkipWithError(why.c_str());
            return;
        }
        const auto playThrough = program->PlayThrough();
        const std::shared_ptr<GameLoopExecutor> executor = playThrough->GetExecutor();
        executor->SetInterval(GameLoopExecutor::FastDayLength);
        DayCounter counter(playThrough->GetGame()->loop);
        int stalled = 0;
        int before = 0;
        while (counter.Days() < kLifeDays && stalled < 120)
        {
            if (player.Find("LastChance") != nullptr)
            {
                // The decline comes once the last chance's offer has had its time (ten seconds).
                ended = player.StepUntil(
                            [&] { return player.Find("DeclineButton", "LastChance") != nullptr; }, 60 * 15) &&
                        player.Tap(player.Find("DeclineButton", "LastChance")) &&
                        player.WaitFor(kGameOverSceneNode, 240) && playThrough->GetGame()->loop->IsFinished();
                break;
            }
            if (playThrough->GetGame()->loop->IsFinished())
            {
                ended = player.StepUntil([&] { return program->PlayThrough() == nullptr; }, 600);
                break;
            }
            if (executor->GetInterval() != GameLoopExecutor::FastDayLength)
                executor->SetInterval(GameLoopExecutor::FastDayLength);
            program->Tend();
            player.PassSeconds(1);
            stalled = counter.Days() == before ? stalled + 1 : 0;
            before = counter.Days();
        }
        days = counter.Days();
        if (!ended && days < kLifeDays)
        {
            state.SkipWithError(
                ("the life stopped after " + std::to_string(days) + " days; open: " + program->OpenDialogs())
                    .c_str());
            return;
        }
    }
    const std::optional<double> peak = StatusMegabytes("VmHWM");
    const std::optional<double> resident = StatusMegabytes("VmRSS");
    if (!peak || !resident || !peakBefore)
    {
        state.SkipWithError("no /proc/self/status");
        return;
    }
    state.counters["VmHWM_MB"] = *peak;
    state.counters["VmRSS_MB"] = *resident;
    state.counters["VmHWM_before_MB"] = *peakBefore;
    state.counters["VmHWM_start_MB"] = program->StartedPeak();
    state.counters["VmHWM_new_game_MB"] = program->NewGamePeak();
    state.counters["days"] = days;
    state.SetLabel(ended ? "the life ended" : "70 years lived");
}

// ---- The bundle -----------------------------------------------------------------------------------------

void BundleSize(benchmark::State& state)
{
    const std::filesystem::path bundle(VELMORA_BUNDLE_DIR);
    if (!std::filesystem::exists(bundle / GameContext::MainSceneLayout))
    {
        state.SkipWithError("no bundle: build velmora_resources");
        return;
    }
    unsigned long long bytes = 0;
    unsigned long long files = 0;
    for (auto _ : state)
    {
        bytes = 0;
        files = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(bundle, error))
            if (entry.is_regular_file(error))
            {
                bytes += entry.file_size(error);
                ++files;
            }
        if (error)
        {
            state.SkipWithError(("the bundle cannot be read: " + error.message()).c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["files"] = static_cast<double>(files);
    state.SetLabel(std::to_string(bytes) + " bytes in " + std::to_string(files) + " files");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    auto program = std::make_unique<Life>();
    running = program.get();
    std::optional<PeakWatch> watch;
    if (kiln::Director::hasInstance())
        peakWatch = &watch.emplace();
    benchmark::RegisterBenchmark("BundleSize", BundleSize)->Iterations(1);
    benchmark::RegisterBenchmark("BareModelYear", BareModelYear)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PlayThroughYear", PlayThroughYear)
        ->Arg(static_cast<int>(Pace::Refresh))
        ->Arg(static_cast<int>(Pace::Second))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2);
    const std::vector<Location> screens = ScreensOfThePlayThrough(*program);
    for (const Location location : screens)
        benchmark::RegisterBenchmark((std::string("Open/") + Velmora::Scene::ToString(location)).c_str(),
                                     [location](benchmark::State& state) { OpenScreen(state, location); })
            ->Unit(benchmark::kMillisecond);
    for (const Location location : screens)
        benchmark::RegisterBenchmark((std::string("Frame/") + Velmora::Scene::ToString(location)).c_str(),
                                     [location](benchmark::State& state) { ScreenFrame(state, location); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("WholeLifePeakMemory", WholeLifePeakMemory)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (watch)
    {
        watch->Look();
        watch->AtPeak().Print("when the peak last rose");
        MemoryBreakdown::Now().Print("at the end");
        peakWatch = nullptr;
        watch.reset();
    }
    running = nullptr;
    program.reset();
    return 0;
}
