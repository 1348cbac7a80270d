// The balance tables of the content: health and happiness items, job requirements and quests, as
// constants of the program.

#include "game/Settings/Balance.h"

#include <cstddef>
#include <utility>

namespace Velmora::Settings
{

namespace
{

using Gain = Utils::StepFunction<int, double>;

// Builds one job row from flat arguments, so that an entry of kJobs fits on a line. The six levels
// go into requirement slots 0 to 5 in order, while the category numbers come from the defaults of
// JobItem. For Job1.4 the list {0, 0, 1, 1, 1, 0} becomes level 1 in categories 2, 3 and 4, which
// are food, accommodation and clothes. A list with fewer than six numbers still compiles and is
// padded with zeros at its end, so a forgotten leading zero shifts the levels into the wrong
// categories.
JobItem Job(std::string_view id, int tier, int additional, long long salary, int experience,
            long long entryPrice, double minHappiness, std::array<int, 6> levels)
{
    // Starts from the member defaults, which number the requirement slots 0 to 6 and leave
    // Business empty; neither is set below.
    JobItem job;
    job.Id = id;
    job.Tier = tier;
    job.IsAdditional = additional;
    job.Salary = salary;
    job.Experience = experience;
    job.EntryPrice = entryPrice;
    job.MinHappiness = minHappiness;
    // The bound is the size of the argument, 6, and not that of Requirements, 7. Slot 6 therefore
    // keeps level 0 for the jobs built here, and looping over Requirements instead would read past
    // the end of levels.
    for (std::size_t slot = 0; slot < levels.size(); ++slot)
        job.Requirements[slot].Level = levels[slot];
    return job;
}

// Columns are id, cooldown, price, gain steps and the ads flag. Apart from the ads row, the gain
// starts at a base value and loses a tenth of that base at each of the breakpoints 24, 30, 40, 50
// and 60, ending at half. Health3 goes 7.0, 6.3, 5.6, 4.9, 4.2, 3.5. A changed base value means
// recomputing the other five numbers by hand, since nothing derives them. The ads row has a single
// step and gives 20.0 throughout.
const std::vector<WelfareItem> kHealth{
    {"HealthAds", 30, 0, Gain{{0, 20.0}}, true},
    {"Health1", 5, 0, Gain{{0, 2.0}, {24, 1.8}, {30, 1.6}, {40, 1.4}, {50, 1.2}, {60, 1.0}}, false},
    {"Health2", 3, 25, Gain{{0, 4.0}, {24, 3.6}, {30, 3.2}, {40, 2.8}, {50, 2.4}, {60, 2.0}}, false},
    {"Health3", 4, 50, Gain{{0, 7.0}, {24, 6.3}, {30, 5.6}, {40, 4.9}, {50, 4.2}, {60, 3.5}}, false},
    {"Health4", 7, 150, Gain{{0, 9.0}, {24, 8.1}, {30, 7.2}, {40, 6.3}, {50, 5.4}, {60, 4.5}}, false},
    {"Health5", 6, 600, Gain{{0, 15.0}, {24, 13.5}, {30, 12.0}, {40, 10.5}, {50, 9.0}, {60, 7.5}}, false},
    {"Health6", 3, 1500, Gain{{0, 29.0}, {24, 26.1}, {30, 23.2}, {40, 20.3}, {50, 17.4}, {60, 14.5}}, false},
    {"Health7", 4, 2800, Gain{{0, 40.0}, {24, 36.0}, {30, 32.0}, {40, 28.0}, {50, 24.0}, {60, 20.0}}, false},
    {"Health8", 10, 5500, Gain{{0, 50.0}, {24, 45.0}, {30, 40.0}, {40, 35.0}, {50, 30.0}, {60, 25.0}}, false},
};

// Same columns, breakpoints and falling shares as kHealth: Happiness13 starts at 70.0 and ends at
// 35.0. Rows after the ads row rise in both price and base gain, but the cooldown follows neither:
// Happiness8 has 12 while the dearer Happiness9 has 4.
const std::vector<WelfareItem> kHappiness{
    {"HappinessAds", 30, 0, Gain{{0, 20.0}}, true},
    {"Happiness1", 5, 0, Gain{{0, 1.0}, {24, 0.9}, {30, 0.8}, {40, 0.7}, {50, 0.6}, {60, 0.5}}, false},
    {"Happiness2", 3, 5, Gain{{0, 3.0}, {24, 2.7}, {30, 2.4}, {40, 2.1}, {50, 1.8}, {60, 1.5}}, false},
    {"Happiness3", 2, 10, Gain{{0, 5.0}, {24, 4.5}, {30, 4.0}, {40, 3.5}, {50, 3.0}, {60, 2.5}}, false},
    {"Happiness4", 2, 25, Gain{{0, 7.0}, {24, 6.3}, {30, 5.6}, {40, 4.9}, {50, 4.2}, {60, 3.5}}, false},
    {"Happiness5", 3, 60, Gain{{0, 9.0}, {24, 8.1}, {30, 7.2}, {40, 6.3}, {50, 5.4}, {60, 4.5}}, false},
    {"Happiness6", 3, 100, Gain{{0, 12.0}, {24, 10.8}, {30, 9.6}, {40, 8.4}, {50, 7.2}, {60, 6.0}}, false},
    {"Happiness7", 4, 250, Gain{{0, 16.0}, {24, 14.4}, {30, 12.8}, {40, 11.2}, {50, 9.6}, {60, 8.0}}, false},
    {"Happiness8", 12, 500, Gain{{0, 20.0}, {24, 18.0}, {30, 16.0}, {40, 14.0}, {50, 12.0}, {60, 10.0}},
     false},
    {"Happiness9", 4, 1100, Gain{{0, 23.0}, {24, 20.7}, {30, 18.4}, {40, 16.1}, {50, 13.8}, {60, 11.5}},
     false},
    {"Happiness10", 12, 1800, Gain{{0, 27.0}, {24, 24.3}, {30, 21.6}, {40, 18.9}, {50, 16.2}, {60, 13.5}},
     false},
    {"Happiness11", 4, 3700, Gain{{0, 35.0}, {24, 31.5}, {30, 28.0}, {40, 24.5}, {50, 21.0}, {60, 17.5}},
     false},
    {"Happiness12", 4, 5600, Gain{{0, 45.0}, {24, 40.5}, {30, 36.0}, {40, 31.5}, {50, 27.0}, {60, 22.5}},
     false},
    {"Happiness13", 6, 12500, Gain{{0, 70.0}, {24, 63.0}, {30, 56.0}, {40, 49.0}, {50, 42.0}, {60, 35.0}},
     false},
};

// Columns are id, level, price, monthly price, minimum age and the premium flag. The one-off price
// is 0 in this table, so the cost lies in the monthly price alone, and this is the only inventory
// table that sets a minimum age. PremiumMarital1 shares level 4 with Marital4: a premium row takes
// the level of a regular one instead of adding a level, which keeps the regular levels running
// from 1 to 10 without a gap.
const std::vector<InventoryItem> kMarital{
    {"Marital1", 1, 0, 125, 0, false},     {"Marital2", 2, 0, 650, 0, false},
    {"Marital3", 3, 0, 1000, 0, false},    {"PremiumMarital1", 4, 0, 0, 0, true},
    {"Marital4", 4, 0, 1500, 0, false},    {"Marital5", 5, 0, 2250, 27, false},
    {"Marital6", 6, 0, 3200, 35, false},   {"Marital7", 7, 0, 3700, 39, false},
    {"Marital8", 8, 0, 4300, 43, false},   {"Marital9", 9, 0, 5200, 49, false},
    {"Marital10", 10, 0, 6000, 54, false},
};

// The only inventory table whose rows have a one-off price as well as a monthly one. Row position
// is not level order: PremiumTransport1 has level 5 but stands before Transport3. Code that wants
// a level must search for the Level value and not index with it. The premium rows double the
// regular levels 5, 11 and 16.
const std::vector<InventoryItem> kTransport{
    {"Transport1", 1, 1500, 40, 0, false},
    {"Transport2", 2, 2500, 110, 0, false},
    {"PremiumTransport1", 5, 5000, 125, 0, true},
    {"Transport3", 3, 5000, 250, 0, false},
    {"Transport4", 4, 10000, 375, 0, false},
    {"PremiumTransport2", 11, 75000, 500, 0, true},
    {"Transport5", 5, 13750, 550, 0, false},
    {"Transport6", 6, 19000, 650, 0, false},
    {"Transport7", 7, 23750, 750, 0, false},
    {"Transport8", 8, 53750, 850, 0, false},
    {"Transport9", 9, 100000, 1000, 0, false},
    {"Transport10", 10, 125000, 2000, 0, false},
    {"Transport11", 11, 350000, 2500, 0, false},
    {"Transport12", 12, 500000, 2800, 0, false},
    {"PremiumTransport3", 16, 2200000, 7000, 0, true},
    {"Transport13", 13, 1000000, 6500, 0, false},
    {"Transport14", 14, 1650000, 11000, 0, false},
    {"Transport15", 15, 2750000, 20000, 0, false},
    {"Transport16", 16, 8800000, 50000, 0, false},
};

// Levels run from 1 to 12 with no premium rows, and only the monthly price is used. The top level
// is tied to kJobs, where Job7.9 asks for food level 12, so removing the last row would leave that
// requirement without a matching item.
const std::vector<InventoryItem> kFood{
    {"Food1", 1, 0, 0, 0, false},       {"Food2", 2, 0, 150, 0, false},
    {"Food3", 3, 0, 300, 0, false},     {"Food4", 4, 0, 650, 0, false},
    {"Food5", 5, 0, 950, 0, false},     {"Food6", 6, 0, 1250, 0, false},
    {"Food7", 7, 0, 2500, 0, false},    {"Food8", 8, 0, 3750, 0, false},
    {"Food9", 9, 0, 6300, 0, false},    {"Food10", 10, 0, 12500, 0, false},
    {"Food11", 11, 0, 25000, 0, false}, {"Food12", 12, 0, 37500, 0, false},
};

// Rows stand in order of rising monthly price, which places the premium rows among cheaper regular
// ones. PremiumAccommodation1 counts as level 6 for 290 a month, while Accommodation6 reaches the
// same level for 2000. The other premium rows pair with levels 10 and 16 in the same way.
const std::vector<InventoryItem> kAccommodation{
    {"Accommodation1", 1, 0, 75, 0, false},          {"Accommodation2", 2, 0, 170, 0, false},
    {"PremiumAccommodation1", 6, 0, 290, 0, true},   {"Accommodation3", 3, 0, 560, 0, false},
    {"Accommodation4", 4, 0, 820, 0, false},         {"Accommodation5", 5, 0, 1200, 0, false},
    {"PremiumAccommodation2", 10, 0, 1500, 0, true}, {"Accommodation6", 6, 0, 2000, 0, false},
    {"Accommodation7", 7, 0, 2800, 0, false},        {"PremiumAccommodation3", 16, 0, 4300, 0, true},
    {"Accommodation8", 8, 0, 4500, 0, false},        {"Accommodation9", 9, 0, 5600, 0, false},
    {"Accommodation10", 10, 0, 7000, 0, false},      {"Accommodation11", 11, 0, 8500, 0, false},
    {"Accommodation12", 12, 0, 9500, 0, false},      {"Accommodation13", 13, 0, 10000, 0, false},
    {"Accommodation14", 14, 0, 11000, 0, false},     {"Accommodation15", 15, 0, 12500, 0, false},
    {"Accommodation16", 16, 0, 25000, 0, false},
};

// Seven levels, paid monthly, with no premium rows. Job7.1 and the jobs after it already ask for
// level 7, the highest one here.
const std::vector<InventoryItem> kClothes{
    {"Clothes1", 1, 0, 15, 0, false},   {"Clothes2", 2, 0, 65, 0, false},  {"Clothes3", 3, 0, 125, 0, false},
    {"Clothes4", 4, 0, 250, 0, false},  {"Clothes5", 5, 0, 500, 0, false}, {"Clothes6", 6, 0, 875, 0, false},
    {"Clothes7", 7, 0, 2500, 0, false},
};

// Columns are id, level, monthly price, length, previous education and the premium flag.
// Education1 to Education14 form one chain in which a row names the row before it, so inserting a
// row means changing the Previous of its successor and the levels after it. Previous is plain text
// that nothing here checks against the ids. PremiumEducation1 stands outside the chain, with level
// 0 and no predecessor.
const std::vector<EducationItem> kEducations{
    {"Education1", 1, 105, 3, std::nullopt, false},
    {"Education2", 2, 350, 12, std::string_view("Education1"), false},
    {"Education3", 3, 1800, 2, std::string_view("Education2"), false},
    {"Education4", 4, 1800, 2, std::string_view("Education3"), false},
    {"Education5", 5, 880, 6, std::string_view("Education4"), false},
    {"Education6", 6, 250, 12, std::string_view("Education5"), false},
    {"Education7", 7, 1500, 2, std::string_view("Education6"), false},
    {"Education8", 8, 1000, 36, std::string_view("Education7"), false},
    {"Education9", 9, 1200, 6, std::string_view("Education8"), false},
    {"Education10", 10, 2800, 2, std::string_view("Education9"), false},
    {"Education11", 11, 4500, 2, std::string_view("Education10"), false},
    {"Education12", 12, 7500, 2, std::string_view("Education11"), false},
    {"Education13", 13, 1750, 36, std::string_view("Education12"), false},
    {"Education14", 14, 2500, 60, std::string_view("Education13"), false},
    {"PremiumEducation1", 0, 1250, 6, std::nullopt, true},
};

// Row order is part of the data. Balance::FindJob reports the row above as the previous job, so
// Job2.1 follows AdditionalJob1.4, and Library numbers the jobs by their place within a run of
// equal tiers. Rows of a tier must stay together, because a split run would restart the numbering
// and give two jobs the same rank. Salary is no guide to the order: AdditionalJob6.1 pays 50 and
// comes after Job6.4 with 30000. The final list holds the required levels for marital, transport,
// food, accommodation, clothes and category 5.
const std::vector<JobItem> kJobs{
    Job("Job1.1", 1, 0, 100, 0, 0, 0.0, {0, 0, 0, 1, 0, 0}),
    Job("Job1.2", 1, 0, 120, 3, 0, 0.0, {0, 0, 0, 1, 1, 0}),
    Job("Job1.3", 1, 0, 150, 3, 0, 0.0, {0, 0, 0, 1, 1, 0}),
    Job("Job1.4", 1, 0, 170, 3, 0, 0.0, {0, 0, 1, 1, 1, 0}),
    Job("Job1.5", 1, 0, 200, 3, 0, 0.0, {0, 0, 1, 1, 2, 0}),
    Job("Job1.6", 1, 0, 500, 3, 0, 0.0, {0, 1, 1, 1, 2, 1}),
    Job("AdditionalJob1.1", 1, 1, 100, 3, 0, 80.0, {0, 1, 1, 1, 2, 0}),
    Job("AdditionalJob1.2", 1, 1, 150, 3, 0, 80.0, {0, 1, 1, 1, 2, 0}),
    Job("AdditionalJob1.3", 1, 1, 300, 3, 0, 80.0, {0, 2, 1, 1, 3, 0}),
    Job("AdditionalJob1.4", 1, 1, 400, 3, 0, 80.0, {0, 3, 2, 1, 3, 0}),
    Job("Job2.1", 2, 0, 600, 3, 0, 80.0, {0, 3, 2, 2, 3, 2}),
    Job("Job2.2", 2, 0, 800, 3, 0, 80.0, {0, 3, 2, 2, 3, 0}),
    Job("Job2.3", 2, 0, 1200, 3, 0, 80.0, {0, 3, 2, 2, 4, 4}),
    Job("Job2.4", 2, 0, 1500, 3, 0, 80.0, {0, 3, 2, 2, 4, 0}),
    Job("Job2.5", 2, 0, 2000, 3, 0, 80.0, {2, 4, 2, 2, 4, 0}),
    Job("Job3.1", 3, 0, 1200, 3, 0, 80.0, {2, 4, 3, 2, 4, 5}),
    Job("Job3.2", 3, 0, 1700, 3, 0, 80.0, {2, 4, 3, 3, 4, 0}),
    Job("Job3.3", 3, 0, 2000, 3, 0, 80.0, {2, 4, 4, 4, 4, 0}),
    Job("Job3.4", 3, 0, 2500, 3, 0, 80.0, {2, 4, 5, 4, 4, 6}),
    Job("Job3.5", 3, 0, 3000, 3, 0, 80.0, {3, 5, 5, 5, 4, 0}),
    Job("Job4.1", 4, 0, 2000, 3, 0, 80.0, {3, 5, 5, 5, 4, 0}),
    Job("Job4.2", 4, 0, 2300, 3, 0, 80.0, {3, 5, 5, 5, 4, 7}),
    Job("Job4.3", 4, 0, 2500, 3, 0, 80.0, {3, 5, 6, 5, 4, 0}),
    Job("Job4.4", 4, 0, 2800, 3, 0, 80.0, {3, 5, 6, 5, 4, 8}),
    Job("Job4.5", 4, 0, 3300, 3, 0, 80.0, {3, 5, 6, 5, 4, 0}),
    Job("Job4.6", 4, 0, 3600, 3, 0, 80.0, {3, 5, 6, 5, 5, 0}),
    Job("Job4.7", 4, 0, 3900, 3, 0, 80.0, {3, 5, 6, 5, 5, 0}),
    Job("Job4.8", 4, 0, 4300, 3, 0, 80.0, {3, 5, 6, 6, 5, 0}),
    Job("Job5.1", 5, 0, 3200, 3, 0, 80.0, {3, 5, 6, 6, 5, 9}),
    Job("Job5.2", 5, 0, 3500, 3, 0, 80.0, {3, 5, 6, 6, 5, 0}),
    Job("Job5.3", 5, 0, 3800, 3, 0, 80.0, {3, 5, 6, 6, 5, 0}),
    Job("Job5.4", 5, 0, 4200, 3, 0, 80.0, {3, 5, 6, 6, 6, 0}),
    Job("Job5.5", 5, 0, 4400, 3, 0, 80.0, {3, 5, 6, 6, 6, 0}),
    Job("Job5.6", 5, 0, 4600, 3, 0, 80.0, {3, 5, 6, 6, 6, 10}),
    Job("Job5.7", 5, 0, 5000, 3, 0, 80.0, {4, 5, 6, 6, 6, 0}),
    Job("Job5.8", 5, 0, 5400, 3, 0, 80.0, {4, 6, 7, 6, 6, 0}),
    Job("AdditionalJob5.1", 5, 1, 1200, 3, 35000, 80.0, {4, 6, 7, 6, 6, 11}),
    Job("AdditionalJob5.2", 5, 1, 2200, 3, 59000, 80.0, {4, 7, 7, 7, 6, 0}),
    Job("AdditionalJob5.3", 5, 1, 3400, 3, 94000, 80.0, {4, 7, 8, 8, 6, 0}),
    Job("AdditionalJob5.4", 5, 1, 7000, 3, 135000, 80.0, {4, 8, 8, 8, 6, 0}),
    Job("AdditionalJob5.5", 5, 1, 8500, 3, 199000, 80.0, {4, 8, 9, 9, 6, 12}),
    Job("Job6.1", 6, 0, 11000, 5, 202000, 80.0, {4, 9, 9, 10, 6, 0}),
    Job("Job6.2", 6, 0, 20000, 5, 381000, 80.0, {4, 10, 9, 10, 6, 0}),
    Job("Job6.3", 6, 0, 21000, 5, 525000, 80.0, {4, 10, 9, 10, 6, 0}),
    Job("Job6.4", 6, 0, 30000, 5, 695000, 80.0, {4, 10, 9, 10, 6, 0}),
    Job("AdditionalJob6.1", 6, 1, 50, 4, 305000, 80.0, {6, 10, 10, 10, 6, 13}),
    Job("AdditionalJob6.2", 6, 1, 100, 4, 0, 80.0, {6, 11, 10, 11, 6, 0}),
    Job("AdditionalJob6.3", 6, 1, 200, 4, 0, 80.0, {6, 11, 10, 11, 7, 0}),
    Job("AdditionalJob6.4", 6, 1, 600, 4, 0, 80.0, {7, 11, 10, 11, 7, 0}),
    Job("AdditionalJob6.5", 6, 1, 2000, 4, 0, 80.0, {7, 11, 10, 12, 7, 0}),
    Job("AdditionalJob6.6", 6, 1, 4000, 4, 0, 80.0, {7, 11, 10, 12, 7, 0}),
    Job("AdditionalJob6.7", 6, 1, 6000, 4, 0, 80.0, {7, 11, 10, 12, 7, 0}),
    Job("AdditionalJob6.8", 6, 1, 8000, 4, 655000, 80.0, {7, 11, 10, 12, 7, 14}),
    Job("Job7.1", 7, 0, 40000, 4, 0, 80.0, {7, 12, 10, 13, 7, 0}),
    Job("Job7.2", 7, 0, 47000, 4, 0, 80.0, {8, 13, 10, 13, 7, 0}),
    Job("Job7.3", 7, 0, 53000, 4, 0, 80.0, {8, 13, 11, 13, 7, 0}),
    Job("Job7.4", 7, 0, 57000, 4, 0, 80.0, {8, 14, 11, 14, 7, 0}),
    Job("Job7.5", 7, 0, 60000, 4, 0, 80.0, {9, 14, 11, 14, 7, 0}),
    Job("Job7.6", 7, 0, 70000, 4, 0, 80.0, {9, 14, 12, 15, 7, 0}),
    Job("Job7.7", 7, 0, 100000, 4, 0, 80.0, {9, 15, 12, 15, 7, 0}),
    Job("Job7.8", 7, 0, 140000, 4, 0, 80.0, {10, 15, 12, 15, 7, 0}),
    Job("Job7.9", 7, 0, 400000, 4, 350000, 80.0, {10, 16, 12, 16, 7, 0}),
};

// Columns are stage, minutes and reward. The stage number equals the row index, so a new stage
// belongs at the end with the next number.
const std::vector<DailyChallengeStage> kDailyChallengeStages{
    {0, 16, 1000},
    {1, 25, 2000},
    {2, 37, 30000},
    {3, 50, 100000},
};

// Columns are id, price, income, the premium flag and group. Rows come in pairs: a regular
// investment is followed by its premium counterpart, which has price 0 and the same group. The
// group is not the row position, as the first pair has group 7 and the sixth has group 0, so
// neither can be derived from the other.
const std::vector<InvestitionItem> kInvestitions{
    {"Invest1", 50000, 1000, false, 7},  {"InvestPremium1", 0, 2000, true, 7},
    {"Invest2", 250000, 6000, false, 1}, {"InvestPremium2", 0, 7000, true, 1},
    {"Invest3", 350000, 9000, false, 3}, {"InvestPremium3", 0, 10000, true, 3},
    {"Invest4", 100000, 2000, false, 5}, {"InvestPremium4", 0, 5000, true, 5},
    {"Invest5", 70000, 1500, false, 2},  {"InvestPremium5", 0, 6500, true, 2},
    {"Invest6", 150000, 3500, false, 0}, {"InvestPremium6", 0, 4000, true, 0},
    {"Invest7", 200000, 4500, false, 4}, {"InvestPremium7", 0, 3000, true, 4},
};

// Columns are id, price, sell value, upgraded sell value and job. The last column must spell an id
// of kJobs exactly, and the rows follow the order of the jobs there, from Job1.6 to Job7.9.
const std::vector<CollectionItem> kCollections{
    {"Collection1", 100000, 5000, 75000, "Job1.6"},
    {"Collection2", 250000, 10000, 150000, "AdditionalJob1.4"},
    {"Collection3", 500000, 15000, 300000, "Job3.5"},
    {"Collection4", 1000000, 20000, 400000, "Job4.5"},
    {"Collection5", 5000000, 25000, 500000, "Job4.8"},
    {"Collection6", 10000000, 30000, 700000, "Job5.8"},
    {"Collection7", 25000000, 40000, 1000000, "AdditionalJob5.5"},
    {"Collection8", 50000000, 50000, 5500000, "AdditionalJob6.8"},
    {"Collection9", 150000000, 100000, 0, "Job7.9"},
};

// Plain ids in a fixed order. The views point at string literals, so copies of this list stay
// valid for the whole program.
const std::vector<std::string_view> kCharacters{"Character1", "Character2", "Character3",
                                                "Character4", "Character5", "Character6"};

// Columns are id, target and reward. A target is the id of a job, an education or an inventory
// item from the tables above, so renaming a row there means changing it here too. The reward
// mostly follows the kind of target: 1000 for a job, 700 for transport, 300 for marital or
// accommodation. Single rows differ, such as 100 for Food1 against 200 for the other food quests,
// so it is stored per row and not computed.
const std::vector<QuestItem> kQuests{
    {"Quest1", "Job1.2", 1000},
    {"Quest2", "Food1", 100},
    {"Quest3", "Education1", 500},
    {"Quest4", "Clothes2", 200},
    {"Quest5", "Transport1", 700},
    {"Quest6", "AdditionalJob1.1", 1000},
    {"Quest7", "Transport2", 700},
    {"Quest8", "Clothes3", 200},
    {"Quest9", "AdditionalJob1.3", 1000},
    {"Quest10", "Transport3", 700},
    {"Quest11", "Education2", 500},
    {"Quest12", "Job2.1", 1000},
    {"Quest13", "Marital2", 300},
    {"Quest14", "Job2.4", 1000},
    {"Quest15", "Education4", 500},
    {"Quest16", "Food3", 200},
    {"Quest17", "Job3.5", 1000},
    {"Quest18", "Education5", 500},
    {"Quest19", "Food4", 200},
    {"Quest20", "Marital3", 300},
    {"Quest21", "Transport5", 700},
    {"Quest22", "Education6", 700},
    {"Quest23", "Job4.2", 1000},
    {"Quest24", "Job4.5", 1000},
    {"Quest25", "Clothes5", 200},
    {"Quest26", "Education8", 500},
    {"Quest27", "Accommodation6", 300},
    {"Quest28", "Job4.8", 1000},
    {"Quest29", "Job5.5", 1000},
    {"Quest30", "Education10", 500},
    {"Quest31", "Transport6", 700},
    {"Quest32", "AdditionalJob5.1", 1000},
    {"Quest33", "Transport7", 700},
    {"Quest34", "Food8", 200},
    {"Quest35", "AdditionalJob5.4", 1000},
    {"Quest36", "Education12", 500},
    {"Quest37", "Food9", 200},
    {"Quest38", "Transport9", 700},
    {"Quest39", "Marital6", 300},
    {"Quest40", "Accommodation11", 300},
    {"Quest41", "Education14", 700},
    {"Quest42", "AdditionalJob6.8", 1000},
    {"Quest43", "Transport12", 700},
    {"Quest44", "Job7.4", 1000},
    {"Quest45", "Marital10", 300},
    {"Quest46", "Food12", 200},
    {"Quest47", "Transport15", 700},
};

// Flags: one car, all cars, an upgrade, the fourth kind.
const std::vector<QuestGarageItem> kGarageQuests{
    {"Quest.GarageOne", true, false, false, false, 2000},
    {"Quest.GarageUpgrade", false, false, true, false, 10000},
    {"Quest.GarageAll", false, true, false, false, 100000},
};

// Flags: garage goal, job goal.
const std::vector<QuestWinItem> kWinQuests{
    {"Quest.GarageUpgradeAll", "Quest.GarageUpgradeAll", true, false, 0},
    {"Quest48", "Job7.9", false, true, 10000000},
};

// Columns are id, from, to and reward, with job ids as the bounds. The end of one row is the start
// of the next: Job3.1 closes AdsReward1 and opens AdsReward2. Moving a bound therefore takes two
// edits, or the rows overlap or leave a gap.
const std::vector<AdsRewardItem> kAdsRewards{
    {"AdsReward1", "", "Job3.1", 500},        {"AdsReward2", "Job3.1", "Job5.1", 1000},
    {"AdsReward3", "Job5.1", "Job6.1", 1500}, {"AdsReward4", "Job6.1", "Job7.1", 2500},
    {"AdsReward5", "Job7.1", "Job7.9", 5000},
};

// Gives BuiltInInventoryItems something to refer to for an unknown category; a reference to a
// local vector would dangle once the function returned.
const std::vector<InventoryItem> kNoItems;

} // namespace

// Like the accessors below, hands out the constant itself and not a copy, so the caller must copy
// the rows before changing them. The tables are filled while the statics of this unit are
// initialised, which makes the accessors usable from main onwards but not from static initialisers
// elsewhere that may run earlier.
const std::vector<WelfareItem>& BuiltInHealthItems()
{
    return kHealth;
}
const std::vector<WelfareItem>& BuiltInHappinessItems()
{
    return kHappiness;
}

// Maps a category number to its table with the same numbering as the slots of
// Balance::InventoryItems and the first five requirement slots of a job. For example, 3 gives the
// accommodation rows.
const std::vector<InventoryItem>& BuiltInInventoryItems(int category)
{
    switch (category)
    {
    case 0:
        return kMarital;
    case 1:
        return kTransport;
    case 2:
        return kFood;
    case 3:
        return kAccommodation;
    case 4:
        return kClothes;
    // Negative numbers and those above 4 yield an empty table, so a caller can loop over the
    // result without checking the category first.
    default:
        return kNoItems;
    }
}

const std::vector<EducationItem>& BuiltInEducations()
{
    return kEducations;
}
const std::vector<JobItem>& BuiltInJobs()
{
    return kJobs;
}
// Balance has no member for these stages, so this accessor is how other code reaches them.
const std::vector<DailyChallengeStage>& BuiltInDailyChallengeStages()
{
    return kDailyChallengeStages;
}
const std::vector<InvestitionItem>& BuiltInInvestitions()
{
    return kInvestitions;
}
const std::vector<CollectionItem>& BuiltInCollections()
{
    return kCollections;
}
const std::vector<std::string_view>& BuiltInCharacters()
{
    return kCharacters;
}
const std::vector<QuestItem>& BuiltInQuests()
{
    return kQuests;
}
const std::vector<QuestGarageItem>& BuiltInGarageQuests()
{
    return kGarageQuests;
}
const std::vector<QuestWinItem>& BuiltInWinQuests()
{
    return kWinQuests;
}
const std::vector<AdsRewardItem>& BuiltInAdsRewards()
{
    return kAdsRewards;
}

// Replaces the empty defaults with copies of the constants. Changing a row of one Balance leaves
// the constants and other Balance objects as they were, while the id views in the copies still
// point at the same literals.
Balance::Balance(BuiltIn)
{
    // Slots are filled by key; the pairs are named in the order the tables were laid out.
    const std::pair<int, const std::vector<WelfareItem>*> welfare[] = {{0, &kHealth}, {1, &kHappiness}};
    // The key serves both as the stored Key and as the array index, so it must be 0 or 1. Library
    // relies on slot 0 being health and slot 1 happiness.
    for (const auto& [key, items] : welfare)
        WelfareItems[static_cast<std::size_t>(key)] = {key, *items};
    // Listing order has no effect: the pair {2, &kFood} comes first but lands in slot 2. Only the
    // number in front of a table decides its category, and a wrong one would file the items under
    // another category.
    const std::pair<int, const std::vector<InventoryItem>*> inventory[] = {
        {2, &kFood}, {4, &kClothes}, {0, &kMarital}, {1, &kTransport}, {3, &kAccommodation}};
    for (const auto& [key, items] : inventory)
        InventoryItems[static_cast<std::size_t>(key)] = {key, *items};
    Educations = kEducations;
    // The copy keeps the row order, which FindJob needs to name the previous job.
    Jobs = kJobs;
    Collections = kCollections;
    Quests = kQuests;
    GarageQuests = kGarageQuests;
    WinQuests = kWinQuests;
    AdsRewards = kAdsRewards;
    Characters = kCharacters;
    Investitions = kInvestitions;
}

} // namespace Velmora::Settings
