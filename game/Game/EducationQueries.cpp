/*
 * Answers questions about an education list through its interface alone, without changing it. The
 * searches for the highest completed and the highest running education share one scan that differs
 * only in its key, and the level and in-progress queries build on their results. An education is
 * either completed or in progress, while an identifier not in the list is neither.
 */
#include "game/Game/EducationQueries.h"

#include "game/Game/Education.h"

#include <string>

namespace Velmora::Game
{

namespace
{

// The first entry with the greatest key; null for an empty list.
template <class Key> const EducationItem* FindHighest(const IEducation& education, Key key)
{
    const int count = education.GetCount();
    if (count <= 0)
        return nullptr;
    int candidate = 0;
    int best = key(education.Get(0));
    for (int i = 1; i < count; ++i)
    {
        const int value = key(education.Get(i));
        // Strictly greater, so among equal keys the earliest entry is kept.
        if (value > best)
        {
            best = value;
            candidate = i;
        }
    }
    // Points at the list's own entry, so the result must not be kept across changes to the list.
    return &education.Get(candidate);
}

} // namespace

int GetEducationProgress(const EducationItem& item)
{
    return GetEducationItemProgress(item);
}

bool IsEducationCompleted(const IEducation& education, std::string_view id)
{
    const EducationItem* item = education.Find(std::string(id));
    return item != nullptr && IsEducationItemCompleted(*item);
}

bool IsEducationInProgress(const IEducation& education, std::string_view id)
{
    const EducationItem* item = education.Find(std::string(id));
    return item != nullptr && !IsEducationItemCompleted(*item);
}

const EducationItem* FindHighestCompletedEducation(const IEducation& education)
{
    const EducationItem* found = FindHighest(education, [](const EducationItem& item)
                                             { return IsEducationItemCompleted(item) ? item.level : 0; });
    // Entries in the wrong state have key 0, but the scan still returns one when none qualifies.
    // With a single running education of level 3 the key is 0 and that entry comes back, so its
    // state is checked again to answer null.
    return found != nullptr && IsEducationItemCompleted(*found) ? found : nullptr;
}

const EducationItem* FindHighestEducationInProgress(const IEducation& education)
{
    const EducationItem* found = FindHighest(education, [](const EducationItem& item)
                                             { return IsEducationItemCompleted(item) ? 0 : item.level; });
    return found != nullptr && !IsEducationItemCompleted(*found) ? found : nullptr;
}

int GetEducationLevel(const IEducation& education)
{
    const EducationItem* found = FindHighestCompletedEducation(education);
    return found == nullptr ? 0 : found->level;
}

bool HasEducationInProgress(const IEducation& education)
{
    return FindHighestEducationInProgress(education) != nullptr;
}

} // namespace Velmora::Game
