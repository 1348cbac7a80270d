/*
 * Prepares what the main screen's context shares with its labels: the services passed in, and two
 * formatters that put the name and age into one line. The constructor parses each pattern once,
 * and the printers then only fill in arguments. Buff names are matched separately, through a fixed
 * table that needs no context.
 */
#include "game/MainScene/Context.h"

#include <array>

#include "base/NameTable.h"
#include "framework/Text/Format.h"
#include "game/Application/ApplicationContext.h"
#include "game/Text/TextContext.h"

namespace Velmora::MainScene
{

namespace
{

constexpr NameTable<BuffType, 3> kBuffNames{std::array<NameTable<BuffType, 3>::Entry, 3>{{
    {BuffType::Welfare, "Welfare"},
    {BuffType::Income, "Income"},
    {BuffType::Immortal, "Immortal"},
}}};

constexpr std::string_view kNameAndAgePattern = "$0, $1/";
constexpr std::string_view kNameAgeAndYearsLeftPattern = "$0, $1/$2";

struct NameAndAgePrinter
{
    QethGames::Text::Format::Parsed pattern;
    std::string Print(std::string_view name, int age) const { return pattern.Print(name, age); }
};

struct NameAgeAndYearsLeftPrinter
{
    QethGames::Text::Format::Parsed pattern;
    QethGames::Text::Formatter<int> years;
    std::string Print(std::string_view name, int age, int yearsLeft) const
    {
        // An empty years formatter is a valid state: the name Ann, age 30 and 12 years left then
        // give "Ann, 30/12".
        const std::string yearsText = years ? years(yearsLeft) : std::to_string(yearsLeft);
        // The view points into yearsText, so that string has to stay alive until the pattern has
        // been filled in.
        return pattern.Print(name, age, std::string_view(yearsText));
    }
};

std::shared_ptr<TextContext> TextOf(const std::shared_ptr<ApplicationContext>& applicationContext)
{
    // A null application context yields a null text context, which the constructor body tests
    // before use.
    return applicationContext ? applicationContext->text : nullptr;
}

} // namespace

std::optional<BuffType> ToBuffType(std::string_view name)
{
    return kBuffNames.Find(name);
}

Context::Context(const std::shared_ptr<ApplicationContext>& applicationContext,
                 const std::shared_ptr<Game::Context>& gameContext, const NodeFactory& nodeFactory,
                 const std::shared_ptr<FullVersion::GameLoopExecutor>& gameLoopExecutor)
    : nameAndAgeFormatter_(NameAndAgePrinter{QethGames::Text::Format::Parsed(kNameAndAgePattern)}),
      applicationContext_(applicationContext), textContext_(TextOf(applicationContext)),
      gameContext_(gameContext), nodeFactory_(nodeFactory), gameLoopExecutor_(gameLoopExecutor)
{
    // Without a text context the years are written as a bare number.
    QethGames::Text::Formatter<int> years;
    if (textContext_)
        years = textContext_->ResolvePluralNounFormatter(textContext_->GetYearsNoun());
    // Assigned in the body because the years noun comes from textContext_, which the initializer
    // list has to set first.
    nameAgeAndYearsLeftFormatter_ = NameAgeAndYearsLeftPrinter{
        QethGames::Text::Format::Parsed(kNameAgeAndYearsLeftPattern), std::move(years)};
}

Context::~Context() = default;

} // namespace Velmora::MainScene
