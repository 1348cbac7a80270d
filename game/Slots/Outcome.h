#pragma once

// The slot machine's outcomes: prepared lines of three symbols dealt in shuffled decks of 100 from six
// fixed win tables used in a cycle, so the share of wins and the money paid back are the tables'. Main
// thread only.

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include "base/NameTable.h"

namespace QethGames::Utils
{
class IRandomizer;
}

namespace Velmora::OLSlots
{

enum class SlotSymbol : int
{
    Item1 = 0,
    Item2 = 1,
    Item3 = 2,
    Item4 = 3,
    Item5 = 4,
    Wild = 5,
    Jackpot = 6,
};

inline constexpr int kSymbolCount = 7;

// The symbols' images.
inline constexpr NameTable<SlotSymbol, kSymbolCount> kSymbolImages{{{
    {SlotSymbol::Item1, "Slot_item1.png"},
    {SlotSymbol::Item2, "Slot_item2.png"},
    {SlotSymbol::Item3, "Slot_item3.png"},
    {SlotSymbol::Item4, "Slot_item4.png"},
    {SlotSymbol::Item5, "Slot_item5.png"},
    {SlotSymbol::Wild, "Slot_item_w.png"},
    {SlotSymbol::Jackpot, "Slot_jackpot.png"},
}}};

// An outcome: three cells, left to right, and the pay multiplier (0 for a losing or the jackpot line).
class SlotLine
{
public:
    SlotLine(int left, int middle, int right, int multiplier);

    // Whether every cell holds the symbol.
    bool IsAll(SlotSymbol symbol) const;

    const std::vector<int>& GetCells() const { return cells_; }
    int GetMultiplier() const { return multiplier_; }

private:
    std::vector<int> cells_;
    int multiplier_;
};

using Line = std::shared_ptr<const SlotLine>;

struct TableEntry
{
    int symbol;
    int count;
    int multiplier;
};

using WinTable = std::vector<TableEntry>;
using WinTables = std::vector<WinTable>;

// The six tables, in their cycle order.
const WinTables& GetWinTables();

inline constexpr int kDeckSize = 100;

// A losing line: three different symbols drawn with the C library's rand().
Line MakeLosingLine();

// The deck source: the current table's deck, shuffled with its own engine.
class NewTableRandom
{
public:
    // Seeded from the system's random device; a device that cannot be read seeds from the clock.
    explicit NewTableRandom(WinTables tables);
    NewTableRandom(WinTables tables, std::mt19937::result_type seed);

    // Deals a new deck from the current table.
    void BuildDeck();

    const std::vector<Line>& GetDeck() const { return deck_; }
    int GetPosition() const { return position_; }
    int GetTableIndex() const { return tableIndex_; }

private:
    friend class NewLineGenerator;

    std::mt19937 engine_;
    std::vector<Line> deck_;
    WinTables tables_;
    int position_ = 0;
    int tableIndex_ = 0;
};

// The line source of the slot game.
class NewLineGenerator
{
public:
    NewLineGenerator(std::shared_ptr<QethGames::Utils::IRandomizer> random,
                     std::shared_ptr<NewTableRandom> tables);

    // A forced losing line (the deck untouched), or the deck's next line; the deck's last line deals the
    // next table's deck.
    Line NextLine(bool forceLoss);
    // (6, 6, 6) paying nothing; the deck untouched.
    static Line JackpotLine();
    // Back to table 0 with a fresh deck.
    void Reset();

    int GetDeckPosition() const;
    int GetTableIndex() const;
    // A uniform number in [0, 1).
    double NextUniform() const;
    const std::shared_ptr<QethGames::Utils::IRandomizer>& GetRandom() const { return random_; }

private:
    std::shared_ptr<QethGames::Utils::IRandomizer> random_;
    std::shared_ptr<NewTableRandom> tables_;
};

// (0, 0, 0) x3, (1, 1, 1) x5, (2, 2, 2) x10.
std::vector<Line> MakeBoostLines();

} // namespace Velmora::OLSlots
