/*
 * Holds the built-in business rows and lends them out by reference. The figures follow a pattern:
 * base income grows about 1.4 times per row, the base upgrade cost is about 4 times the income and
 * the second price about 100 times, rounded from the unrounded income. For id 3 that is 50 * 1.4^3
 * = 137.2, stored as 137, 549 and 13720. The numbers are literals, so changing one income does not
 * adjust the rest.
 */
#include "game/Settings/BusinessSettings.h"

namespace Velmora::Settings
{

namespace
{

// index, name, price, base income, income count, base upgrade cost, second price
const std::vector<BusinessItem> kBusinesses{
    {0, "Business_1", 0, 50, 1, 200, 5000},
    {1, "Business_2", 3500, 70, 1, 280, 7000},
    {2, "Business_3", 5040, 98, 1, 392, 9800},
    {3, "Business_4", 7258, 137, 1, 549, 13720},
    {4, "Business_5", 10451, 192, 1, 768, 19208},
    {5, "Business_6", 15049, 269, 1, 1076, 26891},
    {6, "Business_7", 21671, 376, 1, 1506, 37648},
    {7, "Business_8", 31206, 527, 1, 2108, 52707},
    {8, "Business_9", 44937, 738, 1, 2952, 73789},
    {9, "Business_10", 64709, 1033, 1, 4132, 103305},
    {10, "Business_11", 93182, 1446, 1, 5785, 144627},
    {11, "Business_12", 134182, 2025, 1, 8099, 202478},
    {12, "Business_13", 193222, 2835, 1, 11339, 283470},
    {13, "Business_14", 278239, 3969, 1, 15874, 396857},
    {14, "Business_15", 400664, 5556, 1, 22224, 555600},
    {15, "Business_16", 576956, 7778, 1, 31114, 777840},
    {16, "Business_17", 830817, 10890, 1, 43559, 1088977},
    {17, "Business_18", 1196377, 15246, 1, 60983, 1524567},
    {18, "Business_19", 1722782, 21344, 1, 85376, 2134394},
    {19, "Business_20", 2480807, 29882, 1, 119526, 2988152},
    {20, "Business_21", 3572361, 41834, 1, 167337, 4183413},
    {21, "Business_22", 5144200, 58568, 1, 234271, 5856778},
    {22, "Business_23", 7407649, 81995, 1, 327980, 8199489},
    {23, "Business_24", 10667014, 114793, 1, 459171, 11479285},
    {24, "Business_25", 15360500, 160710, 1, 642840, 16070999},
};

} // namespace

// The BuiltIn constructor of BusinessSettings copies this vector, so its objects never alter the
// constant.
const std::vector<BusinessItem>& BuiltInBusinesses()
{
    return kBusinesses;
}

} // namespace Velmora::Settings
