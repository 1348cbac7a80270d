#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game/SharedResources.h"

namespace Velmora::Bundle
{

// The 20 icon sheets of the game: each kind's sheet, the frame-name pattern ("$0" stands for the
// identifier) and the folder prefix of its frames.
struct IconKind
{
    std::string_view name;    // "Marital", "Job3", "Store", ...
    std::string_view sheet;   // "MaritalIcons.plist"
    std::string_view pattern; // "$0.png", "$0Icon.png" or "Store$0.png"
    std::string_view folder;  // "Marital/" for the five inventory kinds, "" otherwise
};

inline constexpr int kIconKindCount = SharedResources::kIconKindCount;

// The kinds in their order: Marital 0 ... Store 19.
const std::array<IconKind, kIconKindCount>& IconKinds();

// The frame name of an identifier in its kind's sheet: the folder, then the pattern with the identifier.
std::string IconFrameName(const IconKind& kind, std::string_view id);

// One identifier of the content tables and the kind whose sheet holds its icon.
struct IconEntry
{
    std::string id;
    int kind = 0;
};

// Every identifier the content tables give an icon, each once under the first kind that claims it, in
// this order: the store's products (coin packs, income and welfare products, the two premium-investment
// products, the kits, the offers, the rejuvenation products), the health and happiness items, the items
// of the five inventory categories, the educations, the jobs (kind 6 + the job's group), the investments;
// then the identifiers of the sheets the shared lookup gives none: the garage cars of the collections,
// the characters and the towers; last the investments again, in the store's sheet, where the store's
// investment cells find them.
std::vector<IconEntry> IconEntries();

} // namespace Velmora::Bundle
