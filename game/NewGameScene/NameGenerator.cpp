/*
 * Composes random full names and returns the first that fits the length limit. Generate repeats
 * Compose up to kMaxAttempts times and gives an empty string if no attempt fits. An empty name
 * list also gives an empty string, on the first attempt.
 */
#include "game/NewGameScene/NameGenerator.h"

#include <cmath>

#include "engine/base/StringUtils.h"
#include "framework/Utils/Randomizer.h"

namespace Velmora::NewGameScene
{

NameGenerator::NameGenerator(std::string_view pattern, std::vector<std::string> firstNames,
                             std::vector<std::string> lastNames,
                             std::shared_ptr<QethGames::Utils::IRandomizer> randomizer,
                             std::optional<std::uint32_t> maxLength)
    : firstNames_(std::move(firstNames)), lastNames_(std::move(lastNames)), maxLength_(maxLength),
      randomizer_(std::move(randomizer)), format_(pattern)
{
}

std::string NameGenerator::Generate()
{
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt)
    {
        std::string name = Compose();
        if (!maxLength_.has_value())
            return name;
        std::u32string characters;
        // A name that cannot be converted cannot be measured, so it is returned as it is.
        if (!kiln::StringUtils::UTF8ToUTF32(name, characters))
            return name;
        // Counts code points and not bytes: a name of 20 two-byte letters has length 20.
        if (characters.size() <= *maxLength_)
            return name;
    }
    return std::string();
}

std::string NameGenerator::Compose()
{
    if (firstNames_.empty() || lastNames_.empty())
        return std::string();
    // The first name is always drawn before the last.
    const std::string& first = firstNames_[Draw(firstNames_.size())];
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    const std::string& last = lastNames_[Draw(lastNames_.size())];
    return format_.Print(first, last);
}

std::size_t NameGenerator::Draw(std::size_t count)
{
    // Without a randomizer the first entry is picked.
    const double u = randomizer_ != nullptr ? randomizer_->Next() : 0.0;
    // A draw outside [0, 1) (or NaN) stays inside the list.
    if (!(u > 0.0))
        return 0;
    // With 4 entries, 0.6 gives 2.4 and so index 2, while 1.0 gives 4 and is brought back to 3.
    const double index = std::floor(u * static_cast<double>(count));
    return index >= static_cast<double>(count) ? count - 1 : static_cast<std::size_t>(index);
}

} // namespace Velmora::NewGameScene
