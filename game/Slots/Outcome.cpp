/*
 * Builds the lines the slot machine shows and deals them from shuffled decks. NewTableRandom turns
 * the current win table into a deck and NewLineGenerator walks through it, moving to the next
 * table when the deck runs out. Both share the position and table index, which must be set before
 * BuildDeck is called, as it reads the index and leaves the position alone. Whether a line wins is
 * settled by its multiplier, not worked out from its cells.
 */
#include "game/Slots/Outcome.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "engine/base/Log.h"
#include "framework/Utils/Randomizer.h"

namespace Velmora::OLSlots
{

namespace
{

constexpr kiln::Logger logger{"SLOTS"};

std::mt19937::result_type DeviceSeed()
{
    try
    {
        return QethGames::Utils::DeviceSeed();
    }
    catch (const std::exception& failure)
    {
        logger.warning("no random device ({}): the decks are seeded from the clock", failure.what());
        return static_cast<std::mt19937::result_type>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

} // namespace

SlotLine::SlotLine(int left, int middle, int right, int multiplier)
    : cells_{left, middle, right}, multiplier_(multiplier)
{
}

// Compares literally: a wild does not stand in for another symbol.
bool SlotLine::IsAll(SlotSymbol symbol) const
{
    return std::all_of(cells_.begin(), cells_.end(),
                       [symbol](int cell) { return cell == static_cast<int>(symbol); });
}

// Each entry is symbol, count in the deck, multiplier. The first table has 17 + 9 + 1 = 27 wins in
// 100 lines and pays 51 + 45 + 10 = 106 stakes back.
const WinTables& GetWinTables()
{
    static const WinTables tables = {
        {{0, 17, 3}, {1, 9, 5}, {2, 1, 10}},
        {{0, 8, 3}, {1, 8, 5}, {2, 1, 10}, {3, 2, 15}},
        {{0, 5, 3}, {1, 5, 5}, {2, 1, 10}, {4, 1, 25}},
        {{0, 5, 3}, {1, 3, 5}, {2, 1, 10}, {4, 1, 25}, {5, 1, 50}},
        {{0, 10, 3}, {1, 7, 5}, {2, 1, 10}, {3, 1, 15}},
        {{0, 5, 3}, {1, 3, 5}, {5, 1, 50}},
    };
    return tables;
}

// Each draw comes from a range shortened by the symbols already taken, then steps over them, so no
// retry is needed. The smaller must be stepped over first: with a = 4, b = 1 and a draw of 3, c
// becomes 4 and then 5. In the other order it would stop at 4 and repeat a.
Line MakeLosingLine()
{
    const int a = std::rand() % 7;
    int b = std::rand() % 6;
    if (b >= a)
        ++b;
    int c = std::rand() % 5;
    if (c >= std::min(a, b))
        ++c;
    if (c >= std::max(a, b))
        ++c;
    return std::make_shared<SlotLine>(a, b, c, 0);
}

NewTableRandom::NewTableRandom(WinTables tables) : NewTableRandom(std::move(tables), DeviceSeed()) {}

NewTableRandom::NewTableRandom(WinTables tables, std::mt19937::result_type seed)
    : engine_(seed), tables_(std::move(tables))
{
    BuildDeck();
}

void NewTableRandom::BuildDeck()
{
    deck_.clear();
    if (tableIndex_ >= 0 && static_cast<std::size_t>(tableIndex_) < tables_.size())
        for (const TableEntry& entry : tables_[static_cast<std::size_t>(tableIndex_)])
            for (int i = 0; i < entry.count && deck_.size() < kDeckSize; ++i)
            {
                // About half the wins are dressed with wilds: one random cell keeps the symbol and
                // the other two become wild, so symbol 1 with k = 2 gives (5, 5, 1). The
                // multiplier is the same either way.
                if (std::rand() % 2 != 0)
                {
                    const int k = std::rand() % 3;
                    int cells[3] = {static_cast<int>(SlotSymbol::Wild), static_cast<int>(SlotSymbol::Wild),
                                    static_cast<int>(SlotSymbol::Wild)};
                    cells[k] = entry.symbol;
                    deck_.push_back(
                        std::make_shared<SlotLine>(cells[0], cells[1], cells[2], entry.multiplier));
                }
                else
                    deck_.push_back(std::make_shared<SlotLine>(entry.symbol, entry.symbol, entry.symbol,
                                                               entry.multiplier));
            }
    // Losing lines fill the rest, 73 of them for the first table. An index outside the tables
    // gives a deck of losing lines only.
    while (deck_.size() < kDeckSize)
        deck_.push_back(MakeLosingLine());
    // A fixed seed repeats only this shuffle; the cells come from rand().
    std::shuffle(deck_.begin(), deck_.end(), engine_);
}

NewLineGenerator::NewLineGenerator(std::shared_ptr<QethGames::Utils::IRandomizer> random,
                                   std::shared_ptr<NewTableRandom> tables)
    : random_(std::move(random)), tables_(std::move(tables))
{
}

Line NewLineGenerator::NextLine(bool forceLoss)
{
    if (forceLoss || tables_ == nullptr || tables_->deck_.empty())
        return MakeLosingLine();
    NewTableRandom& source = *tables_;
    // Holds its own reference, because BuildDeck below clears the deck the line came from.
    Line line = source.deck_[static_cast<std::size_t>(source.position_)];
    if (++source.position_ >= static_cast<int>(source.deck_.size()))
    {
        // After the last table the cycle returns to 0; with six tables, 5 is followed by 0.
        const int last = static_cast<int>(source.tables_.size()) - 1;
        source.tableIndex_ = source.tableIndex_ >= last ? 0 : source.tableIndex_ + 1;
        source.position_ = 0;
        source.BuildDeck();
    }
    return line;
}

Line NewLineGenerator::JackpotLine()
{
    // The multiplier is 0 because the prize is the jackpot's amount, paid by Game::CollectJackpot.
    constexpr int jackpot = static_cast<int>(SlotSymbol::Jackpot);
    return std::make_shared<SlotLine>(jackpot, jackpot, jackpot, 0);
}

void NewLineGenerator::Reset()
{
    if (tables_ == nullptr)
        return;
    // The engine is not seeded again, so the new deck continues its random sequence.
    tables_->position_ = 0;
    tables_->tableIndex_ = 0;
    tables_->BuildDeck();
}

int NewLineGenerator::GetDeckPosition() const
{
    return tables_ != nullptr ? tables_->position_ : 0;
}

int NewLineGenerator::GetTableIndex() const
{
    return tables_ != nullptr ? tables_->tableIndex_ : 0;
}

double NewLineGenerator::NextUniform() const
{
    if (random_ == nullptr)
        return 0.0;
    const double u = random_->Next();
    // A source outside [0, 1) would pick past the end of a list.
    return u >= 0.0 && u < 1.0 ? u : 0.0;
}

// The order matters: Game::ChooseLine keeps the last line, x10 here, for its rare branch.
std::vector<Line> MakeBoostLines()
{
    std::vector<Line> lines;
    for (int symbol : {0, 1, 2})
        lines.push_back(std::make_shared<SlotLine>(symbol, symbol, symbol,
                                                   symbol == 0   ? 3
                                                   : symbol == 1 ? 5
                                                                 : 10));
    return lines;
}

} // namespace Velmora::OLSlots
