/*
 * Copies the campaign's titles, questions, answers and results out of the localization once, then
 * wraps them in small printer structs that the public formatters hold. A printer that reads a
 * table shares its ownership, so the table lives as long as the printer does. Stage, question and
 * answer numbers go in as the caller counts them, and the printers shift them where a key or
 * picture name counts differently.
 */
#include "game/DailyChallenge2/TextContext.h"

#include <cmath>
#include <utility>

#include "base/Required.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"

namespace Velmora::DailyChallenge2
{

namespace
{

using Texts = std::unordered_map<std::string, std::string>;

// An index below 0 or past the end prints an empty string: with 4 items, index 3 prints the last
// one and index 4 nothing. The items pointer itself is not checked, so it must be set.
struct ArrayText
{
    std::shared_ptr<const std::vector<std::string>> items;
    std::string Print(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < items->size()
                   ? (*items)[static_cast<std::size_t>(index)]
                   : std::string();
    }
};

std::string Lookup(const Texts& texts, const std::string& key)
{
    const auto found = texts.find(key);
    return found != texts.end() ? found->second : std::string();
}

struct ResultLookup
{
    std::shared_ptr<const Texts> texts;
    std::string Print(const std::string& key) const { return Lookup(*texts, key); }
};

// The question comes in counted from 1 and the answer from 0, while the keys count the other way
// round: stage 2, question 3, answer 0 looks up "q.2.2_answer.1".
struct AnswerLookup
{
    std::shared_ptr<const Texts> texts;
    QethGames::Text::Format::Parsed key{"q.$0.$1_answer.$2"};
    std::string Print(int stage, int question, int answer) const
    {
        return Lookup(*texts, key.Print(stage, question - 1, answer + 1));
    }
};

struct QuestionPicture
{
    QethGames::Text::Format::Parsed pattern{"$0_$1"};
    std::string Print(int stage, int question) const { return pattern.Print(stage, question); }
};

// Only the answer is shifted here; the question keeps its number, unlike in AnswerLookup. Stage 2,
// question 3, answer 0 gives "2_3_1".
struct AnswerPicture
{
    QethGames::Text::Format::Parsed pattern{"$0_$1_$2"};
    std::string Print(int stage, int question, int answer) const
    {
        return pattern.Print(stage, question, answer + 1);
    }
};

struct Wait
{
    QethGames::Text::Format::Parsed pattern;
    std::string Print(double seconds) const
    {
        // Whole seconds; a negative or unreadable wait shows as none.
        const double whole = std::isfinite(seconds) && seconds > 0.0 ? std::floor(seconds) : 0.0;
        const long long total = whole < 9e15 ? static_cast<long long>(whole) : 0;
        // For 3725.9 seconds the total is 3725: 1 hour, then the 125 seconds left give 2 minutes,
        // and 3725 % 60 gives 5.
        const int hours = static_cast<int>(total / 3600);
        const int minutes = static_cast<int>((total - hours * 3600LL) / 60);
        const int rest = static_cast<int>(total % 60);
        return pattern.Print(hours, minutes, rest);
    }
};

struct CoinsDigits
{
    std::string Print(Coins coins) const { return std::to_string(coins.Get()); }
};

} // namespace

TextContext::TextContext(const std::shared_ptr<Velmora::TextContext>& text)
{
    const Velmora::TextContext& texts = Require(text, "DailyChallenge2", "texts");
    const Text::Localization& localization = *texts.GetLocalization();
    auto titles = std::make_shared<std::vector<std::string>>();
    auto questions = std::make_shared<std::vector<std::string>>();
    auto answers = std::make_shared<Texts>();
    auto results = std::make_shared<Texts>();
    std::string cooldown = "CooldownFormat";
    // The views are copied into owned strings, so the tables do not rely on the localization's
    // storage.
    for (const std::string_view title : localization.GetStringArray("DailyChallengeV2.Mission.Stage"))
        titles->emplace_back(title);
    for (const std::string_view question : localization.GetStringArray("DailyChallengeV2.Mission4.Work"))
        questions->emplace_back(question);
    for (const auto& [key, value] : localization.GetMap("DailyChallengeV2.Mission.Ansvers"))
        answers->emplace(std::string(key), std::string(value));
    for (const auto& [key, value] : localization.GetMap("DailyChallengeV2.MissionResult"))
        results->emplace(std::string(key), std::string(value));
    if (const std::optional<std::string_view> found = localization.Find("CooldownFormat"))
        cooldown = std::string(*found);
    titles_ = titles;
    questions_ = questions;
    answers_ = answers;
    results_ = results;

    CoinsFormatter = texts.ResolveCoinsFormatter();
    // Plain digits stand in when the application resolves no formatter, so 5000 prints as "5000".
    if (!CoinsFormatter)
        CoinsFormatter = CoinsDigits{};
    StageTitle = ArrayText{titles_};
    QuestionText = ArrayText{questions_};
    QuestionImage = QuestionPicture{};
    AnswerImage = AnswerPicture{};
    AnswerText = AnswerLookup{answers_};
    ResultText = ResultLookup{results_};
    CooldownText = Wait{QethGames::Text::Format::Parsed(cooldown)};
}

} // namespace Velmora::DailyChallenge2
