#pragma once

// Reading the finished stages a tutorial's record keeps under one key: a single value for every stage, or
// a dictionary of stage names. The main and the triggered tutorials differ only in how a member reads.

#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velmora::Tutorial
{

// How a member of the stage dictionary reads as a flag: `Bool` takes every text as true, `Flag` only a
// text that is not empty (the readers of game/Storage/Storage.h of those names).
enum class MemberRead
{
    Bool,
    Flag,
};

struct StoredStages
{
    // Set when the key holds a single value: every stage's flag (false when it reads as no flag).
    std::optional<bool> all;
    // The members of the dictionary, by name, in its order.
    std::vector<std::pair<std::string, bool>> named;
};

// What the record keeps under key. A dictionary with a member that reads as no flag is ignored as a whole,
// and so is a value of another kind; each is logged once as "<module>: ...". Nothing for an absent key.
StoredStages ReadStoredStages(const kiln::ValueMap& record, const char* key, std::string_view module,
                              MemberRead read);

// Sets the flags of the stored stages into flags; names that parse returns nothing for are passed over.
template <class Flags, class Parse>
void ApplyStoredStages(const StoredStages& stored, Flags& flags, Parse parse)
{
    if (stored.all)
        flags.SetAllFinished(*stored.all);
    for (const auto& [name, finished] : stored.named)
        if (const auto stage = parse(name))
            flags.SetFinished(*stage, finished);
}

} // namespace Velmora::Tutorial
