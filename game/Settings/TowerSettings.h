#pragma once

#include "game/Settings/BuiltIn.h"

#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// The tower table: 62 constant towers, each with six levels read from "Settings/Towers.csv".
// Default-constructed it is empty.
class TowerSettings
{
public:
    // Codes of a level amount, named after the column prefixes of the file.
    enum Kind : int
    {
        Co = 0,
        He = 1,
        Ha = 2,
        Mu = 3,
        Li = 4,
    };

    struct LevelAmount
    {
        int Kind = 0;
        float Value = 0.0F;

        friend bool operator==(const LevelAmount&, const LevelAmount&) = default;
    };

    struct Level
    {
        std::vector<LevelAmount> Amounts;
        bool Flag = false;

        friend bool operator==(const Level&, const Level&) = default;
    };

    struct Tower
    {
        std::string_view Id;
        int Ordinal = 0;
        std::string_view Job;
        std::string_view PreviousJob;
        std::vector<Level> Levels;
        std::string Key;
        long long Number = 0;

        friend bool operator==(const Tower&, const Tower&) = default;
    };

    // A data file with fewer lines than there are towers.
    class TooFewLines : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr int kTowerCount = 62;
    static constexpr std::string_view kFileName = "Settings/Towers.csv";

    TowerSettings() = default;
    explicit TowerSettings(std::vector<Tower> towers) : towers_(std::move(towers)) {}
    // Reads "Settings/Towers.csv" from the resource folder; errors of the file are thrown.
    explicit TowerSettings(BuiltIn);

    // The table from a file found through the file layer's search paths (an absolute name is
    // used as it is). A file that is not found or cannot be read throws the reader's "Can not open
    // file" error naming it; the errors of its content are those of Parse.
    [[nodiscard]] static TowerSettings Load(std::string_view fileName);
    // The table from the text of a file; `fileName` names the file in error messages. The reader's
    // errors (io::error, derived from std::exception) and TooFewLines are thrown.
    [[nodiscard]] static TowerSettings Parse(const std::string& text, const std::string& fileName);

    // The constant tower list: identity and number of each tower, without levels.
    static const std::vector<Tower>& BuiltInTowers();

    const std::vector<Tower>& GetTowers() const { return towers_; }
    std::size_t size() const { return towers_.size(); }
    auto begin() const { return towers_.begin(); }
    auto end() const { return towers_.end(); }

    friend bool operator==(const TowerSettings&, const TowerSettings&) = default;

private:
    std::vector<Tower> towers_;
};

} // namespace Velmora::Settings
