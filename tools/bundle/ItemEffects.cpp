/*
 * Writes the short texts that say what an item, course, job or investment does, worked out from
 * the balance tables rather than written by hand. loadLanguage must fill the texts first;
 * itemEffectTexts then looks up sentence templates and titles and fills them with values from the
 * balance, and itemEffectsDocument turns the result into JSON. A missing template or title travels
 * up as an empty optional, and the identifier is left out if no other sentence can be made for it.
 */
#include "tools/bundle/ItemEffects.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "framework/Text/Format.h"
#include "game/Settings/Balance.h"
#include "game/Text/Localization.h"
#include "game/Text/TextContext.h"
#include "tools/bundle/Files.h"

namespace Velmora::Bundle
{

namespace
{

namespace fs = std::filesystem;

constexpr std::string_view kFallbackLanguage = "en";
// The place of the course level in a job's Requirements, the array InventoryEffect reads by
// inventory slot.
constexpr int kEducationSlot = 5;

class Templates
{
public:
    explicit Templates(const Text::Localization& texts)
        : patterns_(texts.GetMap(Dictionary::ItemEffectsKey)),
          titles_(texts.GetMap(Dictionary::ItemsTitlesKey)),
          months_(texts.CreatePluralNoun(Dictionary::MonthsPluralNounKey)),
          count_(texts.Find(Dictionary::PluralNounFormatKey).value_or("$0 $1"))
    {
    }

    // The template filled with the arguments; none when the language lacks it.
    template <class... Args> std::optional<std::string> Say(std::string_view name, const Args&... args) const
    {
        // An empty template counts as missing, so a blank translation gives no text rather than an
        // empty one.
        const auto found = patterns_.find(name);
        if (found == patterns_.end() || found->second.empty())
            return std::nullopt;
        return QethGames::Text::Format::Parsed(found->second).Print(args...);
    }

    std::optional<std::string> Title(std::string_view id) const
    {
        const auto found = titles_.find(id);
        if (found == titles_.end() || found->second.empty())
            return std::nullopt;
        return std::string(found->second);
    }

    // "12 months" as the game writes a count of months.
    std::optional<std::string> Months(int count) const
    {
        if (!months_)
            return std::nullopt;
        // The noun form is picked by an unsigned number, where a negative count would turn into a
        // huge one; hence the lower limit of 0. With the default format, 12 gives "12", a space
        // and the noun's form for 12.
        return count_.Print(count, months_->Get(static_cast<unsigned long long>(std::max(count, 0))));
    }

private:
    Text::TextDictionary patterns_;
    Text::TextDictionary titles_;
    std::unique_ptr<Text::IPluralNoun> months_;
    QethGames::Text::Format::Parsed count_;
};

// Joins the lines; none when one of them is missing.
std::optional<std::string> Lines(const std::vector<std::optional<std::string>>& lines)
{
    std::string text;
    for (const std::optional<std::string>& line : lines)
    {
        // One missing line drops the whole text, so a player does not see half of an explanation.
        if (!line)
            return std::nullopt;
        text += (text.empty() ? "" : "\n") + *line;
    }
    return text;
}

// The inventory item of `level` in `slot`: the job before the first one of the ladder that asks for more.
std::optional<std::string> InventoryEffect(const Templates& say, const Settings::Balance& balance, int slot,
                                           int level)
{
    // Say the jobs ask for levels 1, 1, 2 and 4 in this slot. An item of level 2 stops at the
    // fourth job, so the third is named. When no job asks for more, `more` is the end and the last
    // job is named; when the first job already asks for more, there is none to name. That test
    // also covers an empty list, where std::prev would be invalid.
    const auto& jobs = balance.Jobs;
    const auto more = std::find_if(jobs.begin(), jobs.end(),
                                   [&](const Settings::JobItem& job) {
                                       return job.Requirements[static_cast<std::size_t>(slot)].Level > level;
                                   });
    if (more == jobs.begin())
        return std::nullopt;
    const std::optional<std::string> last = say.Title(std::prev(more)->Id);
    return last ? say.Say("JobsUpTo", *last) : std::nullopt;
}

std::optional<std::string> CourseEffect(const Templates& say, const Settings::Balance& balance,
                                        const Settings::EducationItem& course)
{
    // Names the first job that asks for exactly this course's level, or else the course that
    // follows this one. The second search also runs when the job is found but its title or
    // template is missing. Level 0 skips the job search, as it would match a job that asks for no
    // course.
    std::optional<std::string> opens;
    if (course.Level > 0)
    {
        const auto job = std::find_if(balance.Jobs.begin(), balance.Jobs.end(),
                                      [&](const Settings::JobItem& item)
                                      { return item.Requirements[kEducationSlot].Level == course.Level; });
        if (job != balance.Jobs.end())
            if (const std::optional<std::string> title = say.Title(job->Id))
                opens = say.Say("OpensJob", *title);
    }
    if (!opens)
    {
        const auto next =
            std::find_if(balance.Educations.begin(), balance.Educations.end(),
                         [&](const Settings::EducationItem& item) { return item.Previous == course.Id; });
        if (next != balance.Educations.end())
            if (const std::optional<std::string> title = say.Title(next->Id))
                opens = say.Say("NextCourse", *title);
    }
    return opens;
}

std::optional<std::string> JobEffect(const Templates& say, const Settings::Balance& balance,
                                     std::size_t index)
{
    const Settings::JobItem& job = balance.Jobs[index];
    std::vector<std::optional<std::string>> lines;
    if (job.IsAdditional > 0)
        lines.push_back(say.Say("SecondJob"));
    if (index + 1 == balance.Jobs.size())
        lines.push_back(say.Say("TopJob", Text::AbbreviateAmount(job.Salary)));
    else
    {
        const Settings::JobItem& next = balance.Jobs[index + 1];
        const std::optional<std::string> title = say.Title(next.Id);
        const std::optional<std::string> months = say.Months(next.Experience);
        // Both parts are needed, the next job's title and the months of experience it asks for. If
        // either is missing, the empty line makes Lines give up the whole text, the second-job
        // line included.
        lines.push_back(title && months ? say.Say("NextJob", *months, *title) : std::nullopt);
    }
    return Lines(lines);
}

} // namespace

void loadLanguage(Text::Localization& texts, const fs::path& localization, std::string_view code)
{
    const auto load = [&](std::string_view language)
    {
        std::vector<fs::path> files;
        const fs::path folder = localization / language;
        // A language without a folder loads nothing and is no error.
        if (fs::is_directory(folder))
            for (const fs::directory_entry& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file() && entry.path().extension() == ".json")
                    files.push_back(entry.path());
        // A directory is listed in no fixed order; sorting makes the files load in the same order
        // on every machine.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            texts.LoadText(readFile(file));
    };
    load(code);
    if (code != kFallbackLanguage)
        load(kFallbackLanguage);
}

std::map<std::string, std::string> itemEffectTexts(const Text::Localization& texts,
                                                   const Settings::Balance& balance)
{
    const Templates say(texts);
    std::map<std::string, std::string> effects;
    const auto add = [&](std::string_view id, const std::optional<std::string>& text)
    {
        // emplace keeps the text already there, so for an identifier found in two tables the one
        // from the earlier loop stays.
        if (text)
            effects.emplace(std::string(id), *text);
    };
    // The index of the category is also the index into a job's Requirements, so the two must keep
    // the same order.
    for (std::size_t slot = 0; slot < balance.InventoryItems.size(); ++slot)
        for (const Settings::InventoryItem& item : balance.InventoryItems[slot].Items)
            add(item.Id, InventoryEffect(say, balance, static_cast<int>(slot), item.Level));
    for (const Settings::EducationItem& course : balance.Educations)
        add(course.Id, CourseEffect(say, balance, course));
    for (std::size_t index = 0; index < balance.Jobs.size(); ++index)
        add(balance.Jobs[index].Id, JobEffect(say, balance, index));
    // A premium investment's row and dialog give its premium text instead.
    for (const Settings::InvestitionItem& investment : balance.Investitions)
        if (!investment.IsPremium)
            add(investment.Id, say.Say("PaysMonthly", Text::AbbreviateAmount(investment.Income)));
    return effects;
}

std::string itemEffectsDocument(const std::map<std::string, std::string>& texts)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    // The texts go under the same key the templates were read from, as one object of identifier
    // and text. Lengths are passed because a string_view need not end in a null character.
    writer.Key(Dictionary::ItemEffectsKey.data(),
               static_cast<rapidjson::SizeType>(Dictionary::ItemEffectsKey.size()));
    writer.StartObject();
    // The map is sorted by identifier, so the same texts give the same document. The writer
    // escapes the line break between two lines of a text.
    for (const auto& [id, text] : texts)
    {
        writer.Key(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    }
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

} // namespace Velmora::Bundle
