// A loop of kills through the save path: a child process saves a document of about 450 KB over and over
// and is killed with SIGKILL, every other time at a random moment and otherwise as soon as its temporary
// file appears (between its creation and the rename); the parent then checks that "Save" still reads
// whole, counts the temporaries the kill left beside it, writes once more (the next save) and counts
// what is left after that. Counters per run: kills, temporaries and bytes the kills left, temporaries
// left after the next writes (0 when they are swept up) and at the end, and saves found damaged (0).
#include "bench/support/SaveFixture.h"
#include "engine/base/Log.h"
#include "game/FullVersion/GameFactory.h"
#include "game/Game/Settings.h"
#include "game/Storage/Saver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <random>
#include <string_view>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
Velmora::FullVersion::GameSettings Player()
{
    Velmora::FullVersion::GameSettings settings;
    settings.name = "Ada";
    settings.nameLanguage = "en";
    return settings;
}

constexpr std::uintmax_t kDocumentSize = 450 * 1024;

struct Leftovers
{
    std::size_t count = 0;
    std::uintmax_t bytes = 0;
};

Leftovers Temporaries(const std::string& folder)
{
    Leftovers found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("Save.tmp.", 0) == 0)
        {
            ++found.count;
            found.bytes += entry.file_size();
        }
    return found;
}

// The save folder with games added until the document is about the size of a long-played save.
struct Fixture : Velmora::Bench::SaveFixture
{
    Fixture()
    {
        const Velmora::FullVersion::GameFactory factory(model->GetSettings(), nullptr, {});
        for (int year = 2000; year < 2400; ++year)
        {
            state->games.push_back(factory.Create(year, Player(), Velmora::Date{0, 0, year}));
            if (!saver->Save())
                std::abort();
            if (std::filesystem::file_size(serializer->GetPath()) >= kDocumentSize)
                break;
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 5; ++i)
            (void)saver->Save();
        oneSave = (std::chrono::steady_clock::now() - start) / 5;
    }

    std::unique_ptr<Velmora::Storage::Saver> saver =
        std::make_unique<Velmora::Storage::Saver>(serializer, state, nullptr, 60.0f, nullptr);
    std::chrono::steady_clock::duration oneSave{};
};

// Waits (at most a second) until a file whose name starts with "Save.tmp." is created in the watched
// folder.
void AwaitTemporary(int watch)
{
    alignas(inotify_event) char events[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t length = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0 && std::string_view(event->name).rfind("Save.tmp.", 0) == 0)
                return;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// Saves until killed; dies with its parent.
[[noreturn]] void SaveForever(Velmora::Storage::Saver& saver, pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    while (::getppid() == parent)
        (void)saver.Save();
    ::_exit(0);
}

void BM_KilledSaves(benchmark::State& state)
{
    Fixture fixture;
    kiln::ScopedLogCapture quiet; // the sweeps are logged; the counters report them
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(fixture.oneSave).count() * 3 / 2);
    const pid_t parent = ::getpid();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch == -1 || ::inotify_add_watch(watch, fixture.folder.c_str(), IN_CREATE) == -1)
    {
        state.SkipWithError("no inotify");
        return;
    }
    double kills = 0, leftByKills = 0, bytesLeft = 0, leftAfterNextWrite = 0, damaged = 0;
    for (auto _ : state)
    {
        const bool atTheTemporary = static_cast<long long>(kills) % 2 == 1;
        const pid_t child = ::fork();
        if (child == 0)
            SaveForever(*fixture.saver, parent);
        if (child < 0)
        {
            state.SkipWithError("fork failed");
            break;
        }
        if (atTheTemporary)
            AwaitTemporary(watch);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ++kills;

        state.PauseTiming();
        const Leftovers left = Temporaries(fixture.folder);
        leftByKills += static_cast<double>(left.count);
        bytesLeft += static_cast<double>(left.bytes);
        kiln::ValueMap document;
        if (kiln::FileUtils::getInstance()->readValueMapChecked(fixture.serializer->GetPath(), document) !=
            kiln::PlistReadStatus::Ok)
            ++damaged;
        if (!fixture.saver->Save())
            ++damaged;
        leftAfterNextWrite += static_cast<double>(Temporaries(fixture.folder).count);
        // The parent's own writes are not waited for.
        char drained[4096];
        while (::read(watch, drained, sizeof drained) > 0)
        {
        }
        state.ResumeTiming();
    }
    ::close(watch);
    state.counters["save_bytes"] =
        static_cast<double>(std::filesystem::file_size(fixture.serializer->GetPath()));
    state.counters["kills"] = kills;
    state.counters["temporaries_left_by_kills"] = leftByKills;
    state.counters["bytes_left_by_kills"] = bytesLeft;
    state.counters["temporaries_after_next_write"] = leftAfterNextWrite;
    state.counters["damaged_saves"] = damaged;
    const Leftovers atTheEnd = Temporaries(fixture.folder);
    state.counters["temporaries_at_the_end"] = static_cast<double>(atTheEnd.count);
    state.counters["bytes_at_the_end"] = static_cast<double>(atTheEnd.bytes);
}
BENCHMARK(BM_KilledSaves)->Iterations(200)->Unit(benchmark::kMillisecond);
} // namespace
