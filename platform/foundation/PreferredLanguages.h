#pragma once

#include <string>
#include <vector>

// The device's preferred languages, most preferred first, as language tags ("ru-RU", "en").
//
// By default they come from the environment: LANGUAGE (a colon-separated list), then LANG
// ("ru_RU.UTF-8" becomes "ru-RU"); "C", "POSIX" and unset variables add nothing, and an empty result is
// "en". Tests and embedders set the list explicitly.
namespace platform::foundation
{

std::vector<std::string> preferredLanguages();

// Replaces the list until `resetPreferredLanguages` (an empty list reads as "en").
void setPreferredLanguages(std::vector<std::string> languages);

// Goes back to the environment's list.
void resetPreferredLanguages();

// The list the environment gives: `languageVariable` (LANGUAGE) and `langVariable` (LANG), either may be
// null.
std::vector<std::string> languagesFromEnvironment(const char* languageVariable, const char* langVariable);

} // namespace platform::foundation
