// One full save of a document with three saved games, and reading it back into the application state.
#include "engine/platform/FileUtils.h"
#include "game/FullVersion/ApplicationState.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Settings.h"
#include "game/Storage/Saver.h"
#include "game/Storage/Serializer.h"
#include "platform/filesystem/Bundle.h"
#include "tests/game/Game/ModelCoreFixtures.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace
{
struct Fixture
{
    Fixture()
    {
        folder = (std::filesystem::temp_directory_path() / "velmora-save-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr)
            folder.clear();
        platform::filesystem::setDocumentsDirectory(folder);
        kiln::FileUtils::destroyInstance();
        const Velmora::Game::Settings& settings = *model->GetSettings();
        for (const Velmora::Date& start :
             {Velmora::Date{0, 0, 2023}, Velmora::Date{4, 3, 2024}, Velmora::Date{9, 8, 2025}})
            state->games.push_back(std::make_shared<Velmora::FullVersion::GameState>(settings, start));
        (*state->defaults)["LastOpenedGame"] = kiln::Value("game-1");
        serializer = std::make_shared<Velmora::Storage::FileSerializer>("Save");
    }
    ~Fixture()
    {
        kiln::FileUtils::destroyInstance();
        platform::filesystem::setDocumentsDirectory("");
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::shared_ptr<Velmora::Game::ApplicationContext> model =
        std::make_shared<Velmora::Game::ApplicationContext>(Velmora::Testing::MakeApplicationContext());
    std::shared_ptr<Velmora::FullVersion::ApplicationState> state =
        std::make_shared<Velmora::FullVersion::ApplicationState>();
    std::shared_ptr<Velmora::Storage::FileSerializer> serializer;
};

void BM_SaveThreeGames(benchmark::State& state)
{
    Fixture fixture;
    Velmora::Storage::Saver saver(fixture.serializer, fixture.state, nullptr, 60.0f, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(saver.Save());
}
BENCHMARK(BM_SaveThreeGames)->Unit(benchmark::kMicrosecond);

void BM_ReadThreeGames(benchmark::State& state)
{
    Fixture fixture;
    Velmora::Storage::Saver saver(fixture.serializer, fixture.state, nullptr, 60.0f, nullptr);
    saver.Save();
    for (auto _ : state)
    {
        const auto loaded = Velmora::FullVersion::ApplicationState::Load(fixture.serializer->Read());
        benchmark::DoNotOptimize(loaded->games.size());
    }
}
BENCHMARK(BM_ReadThreeGames)->Unit(benchmark::kMicrosecond);
} // namespace
