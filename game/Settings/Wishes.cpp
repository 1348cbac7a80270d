/*
 * Holds the built-in wish rows as constants of this file and gives them out in two ways. The
 * static getters return references to the shared constant lists, while a default-constructed
 * object gets its own copies that can be changed without touching them.
 */
#include "game/Settings/Wishes.h"

#include <limits>

namespace Velmora::Settings
{

namespace
{

// id, factor, category, minimum age, level, sub-level
const std::vector<Wishes::PropertyWish> kPropertyWishes{
    {"Accommodation1", 2, 3, 18, 1, 0},
    {"Accommodation2", 2, 3, 20, 2, 0},
    {"Accommodation3", 2, 3, 24, 3, 0},
    {"Accommodation4", 2, 3, 28, 4, 0},
    {"Accommodation5", 2, 3, 31, 5, 0},
    {"Accommodation6", 2, 3, 33, 6, 0},
    {"Accommodation7", 2, 3, 35, 7, 0},
    {"Accommodation8", 2, 3, 38, 8, 0},
    {"Accommodation9", 2, 3, 41, 9, 0},
    {"Accommodation10", 2, 3, 43, 10, 0},
    {"Accommodation11", 2, 3, 46, 11, 0},
    {"Accommodation12", 2, 3, 47, 12, 0},
    {"Accommodation13", 2, 3, 51, 13, 0},
    {"Accommodation14", 2, 3, 53, 14, 0},
    {"Accommodation15", 2, 3, 56, 15, 0},
    {"Accommodation16", 2, 3, 59, 16, 0},
    {"Marital1", 2, 0, 19, 1, 0},
    {"Marital2", 2, 0, 24, 2, 0},
    {"Marital3", 2, 0, 27, 3, 0},
    {"Marital4", 2, 0, 30, 4, 0},
    {"Marital5", 2, 0, 34, 5, 0},
    {"Marital6", 2, 0, 39, 6, 0},
    {"Marital7", 2, 0, 44, 7, 0},
    {"Marital8", 2, 0, 49, 8, 0},
    {"Marital9", 2, 0, 54, 9, 0},
    {"Marital10", 2, 0, 59, 10, 0},
    {"Job1", 2, 7, 20, 1, 1},
    {"Job2", 2, 7, 23, 2, 0},
    {"Job3", 2, 7, 26, 3, 0},
    {"Job4", 2, 7, 30, 4, 0},
    {"Job5", 2, 7, 34, 5, 0},
    {"Job6", 2, 7, 37, 5, 1},
    {"Job7", 2, 7, 41, 6, 0},
    {"Job8", 2, 7, 45, 6, 1},
    {"Job9", 2, 7, 49, 7, 0},
};

// id, factor, job, education
const std::vector<Wishes::EducationWish> kEducationWishes{
    {"Education1", 0, "Job1.2", "Education1"},   {"Education2", 2, "Job1.6", "Education2"},
    {"Education5", 2, "Job2.3", "Education5"},   {"Education8", 2, "Job3.5", "Education8"},
    {"Education13", 2, "Job5.3", "Education13"}, {"Education14", 2, "Job6.1", "Education14"},
};

} // namespace

const std::vector<Wishes::PropertyWish>& Wishes::BuiltInPropertyWishes()
{
    // A reference to the one shared list: callers can read it without a copy, and it stays valid
    // until static objects are destroyed at exit.
    return kPropertyWishes;
}

const std::vector<Wishes::EducationWish>& Wishes::BuiltInEducationWishes()
{
    return kEducationWishes;
}

Wishes::Wishes() : Properties(kPropertyWishes), Educations(kEducationWishes) {}

// The rows hold string_views, so moving the vectors in does not take over their text. Whoever
// supplies the rows must keep that text alive as long as the object; string literals, as in the
// built-in rows, meet this.
Wishes::Wishes(std::vector<PropertyWish> properties, std::vector<EducationWish> educations)
    : Properties(std::move(properties)), Educations(std::move(educations))
{
}

int Wishes::GetCount() const
{
    // The sum is made in size_t and capped at the largest int, so the cast cannot turn negative.
    // The built-in lists give 35 + 6 = 41.
    const std::size_t count = Properties.size() + Educations.size();
    return count > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(count);
}

} // namespace Velmora::Settings
