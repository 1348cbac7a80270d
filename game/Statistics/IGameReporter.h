/*
 * Defines the events of a play-through as an interface, plus an implementation that passes each of
 * them on to a group of reporters. Code that reports an event holds an IGameReporter and need not
 * know whether one reporter or an aggregate stands behind it. The aggregate declares no state of
 * its own: each override wraps its arguments in a lambda and leaves the walk over the reporters to
 * Each from its Aggregate base. Character events carry a CharacterSnapshot, so a reporter reads
 * plain values and does not have to reach into the game's model.
 */
#pragma once

// The analytics' view of the events of a play-through. Every operation returns nothing and reports no
// failure. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/Game/CharacterModel.h"
#include "game/Quantities/ItemCategory.h"
#include "game/Statistics/Aggregate.h"

namespace Velmora::Statistics
{

// The current character as the game side reports it.
struct CharacterSnapshot
{
    std::int32_t characterNumber = 0;
    std::int32_t age = 0;
    // The catalogue id of the current job; empty when none.
    std::string job;
    // Held in 64 bits, since an amount above 2,147,483,647 would not fit the 32 bits used for the
    // other numbers.
    std::int64_t balance = 0;
};

// The values are written out, so reordering the names does not change the number a cast to int
// gives.
enum class GameOverReason : int
{
    Health = 0,
    Happiness = 1,
    Age = 2,
};

class IGameReporter
{
public:
    // Virtual, so that deleting a reporter through a pointer to this interface runs the
    // implementation's own destructor.
    virtual ~IGameReporter() = default;

    virtual void ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                        bool tutorial) = 0;
    // last: the tutorial no longer runs after this step.
    virtual void ReportTutorialStep(std::string step, bool last) = 0;
    virtual void ReportNewAge(const CharacterSnapshot& character) = 0;
    virtual void ReportNewJob(const CharacterSnapshot& character) = 0;
    // The item is only a view of the caller's characters: an implementation that keeps it after
    // the call must copy the text.
    virtual void ReportItemBought(const CharacterSnapshot& character, std::string_view item,
                                  ItemCategory category) = 0;
    virtual void ReportGameOver(const CharacterSnapshot& character, GameOverReason reason) = 0;
    virtual void ReportCollectionItem(std::string_view item, int level, bool sell) = 0;
    virtual void ReportCollectionComplete() = 0;
    virtual void ReportInvest(std::string_view item, bool isPremium) = 0;
    // id: the deposit's term in days.
    virtual void ReportDepositPut(int id, double moneyPut, double moneyTake) = 0;
    virtual void ReportDepositTake(int id, double moneyPut, double moneyTake) = 0;
    // id: the business index + 1.
    virtual void ReportBusiness(int id) = 0;
    virtual void ReportBusinessManager(int id, bool manager) = 0;
    virtual void ReportEndGame(int step) = 0;
    virtual void ReportVictory(int winCount, bool isContinue) = 0;
    // stop: game time stopped (true) or runs again (false).
    virtual void ReportTimeStop(bool stop) = 0;
};

// A pure virtual operation added to the interface needs a forward here as well, or this class
// stays abstract and cannot be created.
class AggregateGameReporter final : public Aggregate<IGameReporter>
{
public:
    using Aggregate::Aggregate;

    void ReportCharacterCreated(const CharacterSnapshot& character, CharacterModel model,
                                bool tutorial) override
    {
        // The arguments are captured by reference, which holds only while this call runs; the
        // lambda must not be stored for later. The same goes for the other forwards that capture.
        Each([&](IGameReporter& r) { r.ReportCharacterCreated(character, model, tutorial); });
    }
    void ReportTutorialStep(std::string step, bool last) override
    {
        // The step is copied for each reporter on purpose. Moving it would hand the text to the
        // first one and leave the later ones with a moved-from string.
        Each([&](IGameReporter& r) { r.ReportTutorialStep(step, last); });
    }
    void ReportNewAge(const CharacterSnapshot& character) override
    {
        Each([&](IGameReporter& r) { r.ReportNewAge(character); });
    }
    void ReportNewJob(const CharacterSnapshot& character) override
    {
        Each([&](IGameReporter& r) { r.ReportNewJob(character); });
    }
    void ReportItemBought(const CharacterSnapshot& character, std::string_view item,
                          ItemCategory category) override
    {
        Each([&](IGameReporter& r) { r.ReportItemBought(character, item, category); });
    }
    void ReportGameOver(const CharacterSnapshot& character, GameOverReason reason) override
    {
        Each([&](IGameReporter& r) { r.ReportGameOver(character, reason); });
    }
    void ReportCollectionItem(std::string_view item, int level, bool sell) override
    {
        Each([&](IGameReporter& r) { r.ReportCollectionItem(item, level, sell); });
    }
    void ReportCollectionComplete() override
    {
        Each([](IGameReporter& r) { r.ReportCollectionComplete(); });
    }
    void ReportInvest(std::string_view item, bool isPremium) override
    {
        Each([&](IGameReporter& r) { r.ReportInvest(item, isPremium); });
    }
    void ReportDepositPut(int id, double moneyPut, double moneyTake) override
    {
        Each([&](IGameReporter& r) { r.ReportDepositPut(id, moneyPut, moneyTake); });
    }
    void ReportDepositTake(int id, double moneyPut, double moneyTake) override
    {
        Each([&](IGameReporter& r) { r.ReportDepositTake(id, moneyPut, moneyTake); });
    }
    void ReportBusiness(int id) override
    {
        Each([&](IGameReporter& r) { r.ReportBusiness(id); });
    }
    void ReportBusinessManager(int id, bool manager) override
    {
        Each([&](IGameReporter& r) { r.ReportBusinessManager(id, manager); });
    }
    void ReportEndGame(int step) override
    {
        Each([&](IGameReporter& r) { r.ReportEndGame(step); });
    }
    void ReportVictory(int winCount, bool isContinue) override
    {
        Each([&](IGameReporter& r) { r.ReportVictory(winCount, isContinue); });
    }
    void ReportTimeStop(bool stop) override
    {
        Each([&](IGameReporter& r) { r.ReportTimeStop(stop); });
    }
};

} // namespace Velmora::Statistics
