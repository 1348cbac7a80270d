#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// One step of the story chain. Only held as data: nothing reads the trailing fields yet.
struct StoryStep
{
    std::string_view Id;
    std::string_view FirstItem;
    int FirstCount = 0;
    std::optional<std::string_view> SecondItem;
    double FirstLimit = -1.0;
    double SecondLimit = -1.0;
    long long FirstNumber = -1;
    double FirstDecimal = -1.0;
    long long FirstCompanion = 0;
    long long SecondNumber = -1;
    double SecondDecimal = 1.0;
    long long SecondCompanion = 0;
    long long ThirdNumber = -1;
};

// The fifteen story steps in chapter order.
const std::vector<StoryStep>& BuiltInStoryChain();

} // namespace Velmora::Settings
