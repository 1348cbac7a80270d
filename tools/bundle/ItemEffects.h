#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Velmora::Settings
{
struct Balance;
} // namespace Velmora::Settings

namespace Velmora::Text
{
class Localization;
} // namespace Velmora::Text

namespace Velmora::Bundle
{

// The file of a language folder that holds the templates of what the items do ("ItemEffects", a table of
// patterns) in the sources, and their texts for every item (the same key, item identifier to text) in
// the bundle: the bundle program writes it from the content tables, so a changed table changes the text.
inline constexpr std::string_view kItemEffectsFile = "ItemEffects.json";

// The texts of a language as the game merges them: the language folder's JSON files in name order, then
// English's (what the language lacks is said in English). `localization` is the sources' "Localization".
void loadLanguage(Text::Localization& texts, const std::filesystem::path& localization,
                  std::string_view code);

// What each item of the items screens does, in the language of `texts`, from its "ItemEffects" templates,
// its item titles ("ItemsTitles"), its months noun and "PluralNounFormat":
// - an inventory item (family, transport, food, home, clothes): the last job of the ladder that its level
//   is enough for ("JobsUpTo");
// - a course: the job whose education it is ("OpensJob"), else the course it leads to ("NextCourse") (its
//   length is its price's);
// - a job: for an additional job "SecondJob" first, then the next job of the ladder and the experience it
//   asks for here ("NextJob", the months and the title), or for the last one "TopJob" with its salary;
// - an investment that is not premium: the income it pays every month ("PaysMonthly").
// Lines are joined by a line break. An item that no template fits, or whose template or title the
// language lacks, gets no text.
std::map<std::string, std::string> itemEffectTexts(const Text::Localization& texts,
                                                   const Settings::Balance& balance);

// The bundle file of the texts: {"ItemEffects": {"<id>": "<text>", ...}}.
std::string itemEffectsDocument(const std::map<std::string, std::string>& texts);

} // namespace Velmora::Bundle
