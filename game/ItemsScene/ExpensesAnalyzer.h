#pragma once

#include <memory>
#include <string_view>

namespace Velmora
{
class IBalance;
}

namespace Velmora::Settings
{
class Library;
}

namespace Velmora::Game
{
class Expenses;
class IJob;
} // namespace Velmora::Game

namespace Velmora::FullVersion
{

// Tells whether buying an item would leave the player short of money within a number of months.
class ExpensesAnalyzer
{
public:
    ExpensesAnalyzer(std::shared_ptr<const Settings::Library> library,
                     std::shared_ptr<Game::Expenses> expenses, std::shared_ptr<IBalance> balance,
                     std::shared_ptr<Game::IJob> job, int horizon);

    // True when the item's cost (its one-time price and its monthly price for the months counted within
    // the horizon) is more than the coins plus the monthly net (salary less inventory and education
    // expenses) over the horizon. An item of an everyday category replaces the owned one, so the monthly
    // price now paid in that category is added back to the net first. False for unknown ids, for jobs,
    // and when the player runs short whatever is bought.
    bool ExceedsBudget(std::string_view id) const;

private:
    std::shared_ptr<const Settings::Library> library_;
    std::shared_ptr<Game::Expenses> expenses_;
    std::shared_ptr<IBalance> balance_;
    std::shared_ptr<Game::IJob> job_;
    int horizon_;
};

} // namespace Velmora::FullVersion
