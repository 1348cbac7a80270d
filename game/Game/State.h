#pragma once

#include "base/Date.h"
#include "engine/base/Value.h"
#include "game/Storage/State.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velmora::Game
{

class BusinessState;

// The saved record of the game model of one play-through: plain data, written directly into the
// saved game's dictionary.
class State : public Storage::IState
{
public:
    struct GarageRecord
    {
        std::string id;
        int level = 0;
        int gain = 0;
        friend bool operator==(const GarageRecord&, const GarageRecord&) = default;
    };

    struct CharacterRecord
    {
        std::string id;
        int level = 0;
        int status = 0;
        bool selected = false;
        friend bool operator==(const CharacterRecord&, const CharacterRecord&) = default;
    };

    // A new game: both dates the start date, health and happiness 100, everything else empty.
    State(const Date& startDate, int age, long long balance, double life);
    ~State() override;

    // The record of one saved game's dictionary, or null when a required key is missing or
    // unreadable.
    [[nodiscard]] static std::shared_ptr<State> Load(const kiln::ValueMap& document);

    void Save(kiln::ValueMap& document) override;

    std::vector<std::string> GetInvestitions() const { return investitions; }
    std::vector<GarageRecord> GetGarage() const { return garage; }
    std::vector<CharacterRecord> GetCharacters() const { return characters; }
    void SetInvestitions(std::vector<std::string> ids) { investitions = std::move(ids); }
    void SetGarage(std::vector<GarageRecord> records) { garage = std::move(records); }
    void SetTransportItems(std::vector<std::string> ids) { transportItems = std::move(ids); }
    void SetCharacters(std::vector<CharacterRecord> records) { characters = std::move(records); }

    bool gameOver = false;
    Date currentDate;
    Date startDate;
    int age = 0;
    int findings = 0;
    double life = 0.0;
    long long balance = 0;
    double health = 100.0;
    double happiness = 100.0;
    int jobUnfulfilledPeriods = 0;
    std::vector<std::string> items;
    std::vector<std::string> itemsStatistics;
    std::vector<std::pair<std::string, int>> experience;
    std::vector<std::pair<std::string, double>> towerItems;
    std::vector<std::string> investitions;
    std::vector<std::string> transportItems;
    std::vector<GarageRecord> garage;
    std::vector<CharacterRecord> characters;
    std::string storylineCompleted;
    std::shared_ptr<BusinessState> businessState;

private:
    State();
};

} // namespace Velmora::Game
