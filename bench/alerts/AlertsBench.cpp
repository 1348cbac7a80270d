// The journal at 10,000 and 100,000 entries (report, expiry, save), the letters text of a large reply, and
// quest dispatcher events over the whole catalogue.
#include "game/Application/ApplicationContext.h"
#include "game/Game/ApplicationContext.h"
#include "game/Game/Context.h"
#include "game/Game/IInventory.h"
#include "game/Game/PredicateFactory.h"
#include "game/Game/Settings.h"
#include "game/Game/State.h"
#include "game/Journal/Journal.h"
#include "game/Journal/State.h"
#include "game/Mail/Context.h"
#include "game/QuestDialog/Context.h"
#include "game/Settings/SettingsContext.h"
#include "tests/game/Text/ServicesWithTexts.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Velmora;

// Entries a day apart, oldest first, over as many months as they need.
std::shared_ptr<Journal::Journal> MakeJournal(int count)
{
    auto journal = std::make_shared<Journal::Journal>(std::vector<std::unique_ptr<Journal::Entry>>{});
    // The dates count from zero, with 28 days to a month and 12 months to a year, so 336 entries
    // fill a year: entry 400 gets day 8, month 2, year 1.
    for (int i = 0; i < count; ++i)
        journal->GetList()->Report(std::make_unique<Journal::EntryWithValueAndName>(
            Journal::Category::Event, Date{i % 28, (i / 28) % 12, i / 336}, "Event1", Coins(i)));
    return journal;
}

void JournalReport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The journal made here is also destroyed at the end of the statement, so the time covers
    // building the entries and freeing them.
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeJournal(count));
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(JournalReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void JournalExpiry(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // Expiry changes the journal, so each pass needs a new one, built while the clock is
        // stopped. What is left of it is freed at the end of the pass, inside the timing.
        state.PauseTiming();
        // With 10,000 entries the last one, number 9999, falls on day 3, month 9 of year 29, and
        // 10000 / 336 gives the expiry date the same year.
        auto journal = MakeJournal(count);
        state.ResumeTiming();
        // Everything but the last three months goes.
        journal->GetList()->RemoveExpired(Date{0, 0, count / 336});
        benchmark::DoNotOptimize(journal->GetList()->GetCount());
    }
}
BENCHMARK(JournalExpiry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void JournalSave(benchmark::State& state)
{
    const auto journal = MakeJournal(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        Journal::State record(Journal::SaveEntries(*journal->GetList()));
        kiln::ValueMap document;
        record.Save(document);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(JournalSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// About 60 KiB of letters: as large as a reply may be.
std::string LargeLetters()
{
    std::string text = "[";
    // The size is tested before a letter is added, so the text passes 61,440 bytes by no more than
    // one letter and the closing bracket.
    for (int i = 0; text.size() < 60 * 1024; ++i)
    {
        if (i > 0)
            text += ",";
        text += R"({"m_id":"L)" + std::to_string(i) + R"(","m_Title":"A letter","m_Body":"Coins for you",)" +
                R"("m_RewardsCollection":{"m_Rewards":[{"m_count":["250"]}]}})";
    }
    return text + "]";
}

void MailAddLetters(benchmark::State& state)
{
    const std::string text = LargeLetters();
    for (auto _ : state)
    {
        // A new context over a new state in each pass keeps the letters of one pass out of the
        // next; making both is part of the time.
        Mail::Context mail(nullptr, std::make_shared<Mail::State>());
        benchmark::DoNotOptimize(mail.AddLetters(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(MailAddLetters)->Unit(benchmark::kMicrosecond);

void QuestDispatcherEvents(benchmark::State& state)
{
    auto tables = std::make_shared<SettingsContext>();
    // The balance has to be set before the library, which is built from it and from the towers
    // that the settings context already holds.
    tables->balance = std::make_shared<Settings::Balance>(Settings::kBuiltIn);
    tables->library = std::make_shared<Settings::Library>(*tables->balance, *tables->towers);
    auto application = std::make_shared<Game::ApplicationContext>(tables, std::make_shared<RemoteCalendar>());
    auto game = std::make_shared<Game::Context>(application, nullptr,
                                                application->GetSettings()->CreateState({0, 0, 2024}));
    auto predicates = std::make_shared<Game::PredicateFactory>(
        game->balance, game->lifeTime, game->education, game->propertyManager, game->welfare,
        game->experience, game->scheduler, game->calendar, game->businessManager);
    QuestDialog::Context quests(tables, Testing::MakeTextContext(tables), game, predicates,
                                std::make_shared<QuestDialog::State>());
    // The targets are gathered before the timing and not made unique, so one shared by several
    // quests is sent once for each of them in a round.
    std::vector<std::string> targets;
    for (const auto& quest : quests.quests)
        targets.push_back(quest->GetTarget());
    std::size_t next = 0;
    for (auto _ : state)
    {
        quests.dispatcher->OnQuestChange(targets[next]);
        // Taking the targets in turn makes the time a mean over them. There must be at least one
        // quest, since the size is the divisor.
        next = (next + 1) % targets.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(QuestDispatcherEvents)->Unit(benchmark::kMicrosecond);

} // namespace
