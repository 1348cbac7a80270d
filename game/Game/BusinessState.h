#pragma once

#include "engine/base/Value.h"
#include "game/Storage/State.h"

#include <memory>
#include <vector>

namespace Velmora::Game
{

class IBusinessManager;

// The saved record of the businesses, kept as a dictionary in the game's record.
class BusinessState : public Storage::IState
{
public:
    static constexpr int kBusinessCount = 25;

    static constexpr const char* kBuyKey = "BusinessBuyKey";
    static constexpr const char* kUpgradedKey = "BusinessUpgradedKey";
    static constexpr const char* kCooldownKey = "BusinessBusinessCdKey";
    static constexpr const char* kManagerUsedKey = "BusinessManagerUsedKey";
    static constexpr const char* kAdsTimeKey = "BusinessAdsTimeKey";
    static constexpr const char* kManagersBuyKey = "BusinessManagersBuyKey";

    // A new game: nothing bought, all timers and levels 0, no managers, no wait.
    BusinessState();

    // Starts from the new-game state; every key that reads replaces its default. Never fails.
    [[nodiscard]] static std::shared_ptr<BusinessState> Load(const kiln::ValueMap& dictionary);

    void Save(kiln::ValueMap& document) override;
    // Refills the record from the manager's records.
    void Update(const IBusinessManager& manager);

    std::vector<bool> bought;
    std::vector<int> timers;
    std::vector<bool> managers;
    std::vector<int> levels;
    double adsTime = 0.0;
};

} // namespace Velmora::Game
