#pragma once

#include "game/Game/IEducation.h"

#include <string_view>

namespace Velmora::Game
{

// Months studied, at most the length; 0 for a record without experience store.
int GetEducationProgress(const EducationItem& item);
bool IsEducationCompleted(const IEducation& education, std::string_view id);
bool IsEducationInProgress(const IEducation& education, std::string_view id);
// The level of the highest completed education, 0 without one.
int GetEducationLevel(const IEducation& education);
const EducationItem* FindHighestCompletedEducation(const IEducation& education);
const EducationItem* FindHighestEducationInProgress(const IEducation& education);
bool HasEducationInProgress(const IEducation& education);

} // namespace Velmora::Game
