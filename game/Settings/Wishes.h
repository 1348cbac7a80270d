#pragma once

#include <string_view>
#include <vector>

namespace Velmora::Settings
{

// The character's wishes: to own a property of a level, and to obtain an education a job needs.
class Wishes
{
public:
    struct PropertyWish
    {
        std::string_view Id;
        int Factor = 0;
        // An item category: 3 accommodation, 0 marital, 7 job.
        int Category = 0;
        int MinAge = 0;
        int Level = 0;
        int SubLevel = 0;
    };

    struct EducationWish
    {
        std::string_view Id;
        int Factor = 0;
        std::string_view Job;
        std::string_view Education;
    };

    static const std::vector<PropertyWish>& BuiltInPropertyWishes();
    static const std::vector<EducationWish>& BuiltInEducationWishes();

    // Copies the built-in rows.
    Wishes();
    Wishes(std::vector<PropertyWish> properties, std::vector<EducationWish> educations);

    // Rows of both lists together.
    int GetCount() const;

    std::vector<PropertyWish> Properties;
    std::vector<EducationWish> Educations;
};

} // namespace Velmora::Settings
