#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Text/Format.h"

namespace QethGames::Utils
{
class IRandomizer;
}

namespace Velmora::NewGameScene
{

// Proposes character names: a first and a last name drawn from the localized lists and put into the
// full-name pattern ("$0" the first name, "$1" the last). Main thread only.
class NameGenerator
{
public:
    // Draws of names longer than the maximum before Generate gives up and returns the empty text.
    static constexpr int kMaxAttempts = 64;

    // The randomizer gives numbers in [0, 1); a null one always draws the first names.
    NameGenerator(std::string_view pattern, std::vector<std::string> firstNames,
                  std::vector<std::string> lastNames,
                  std::shared_ptr<QethGames::Utils::IRandomizer> randomizer,
                  std::optional<std::uint32_t> maxLength);

    // A name of at most the maximum of Unicode characters (a text that is not UTF-8 is not measured);
    // empty when either list is empty or no draw within kMaxAttempts fits.
    std::string Generate();

    const std::optional<std::uint32_t>& GetMaxLength() const { return maxLength_; }

private:
    std::string Compose();
    std::size_t Draw(std::size_t count);

    std::vector<std::string> firstNames_;
    std::vector<std::string> lastNames_;
    std::optional<std::uint32_t> maxLength_;
    std::shared_ptr<QethGames::Utils::IRandomizer> randomizer_;
    QethGames::Text::Format::Parsed format_;
};

} // namespace Velmora::NewGameScene
