#pragma once

#include "game/Text/ILocalization.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Velmora::Text
{
// A dictionary of texts; keys and values point into a loaded localization.
using TextDictionary = std::unordered_map<std::string_view, std::string_view>;

// The forms of one noun and the rule that picks a form for a count.
class IPluralNoun
{
public:
    virtual ~IPluralNoun() = default;
    virtual const std::string& Get(unsigned long long count) const = 0;
    virtual const std::string& Get(double number) const = 0;
};

// A noun with one form for every count.
class SinglePluralNoun : public IPluralNoun
{
public:
    explicit SinglePluralNoun(std::string form);
    const std::string& Get(unsigned long long count) const override;
    const std::string& Get(double number) const override;

private:
    std::string form;
};

// Singular for exactly one, plural otherwise.
struct EnglishPluralRule
{
    static constexpr std::size_t FormCount = 2;
    static std::size_t ForCount(unsigned long long count);
    static std::size_t ForNumber(double number);
};

// Form 0 for 1, 21, 31...; form 1 for 2-4, 22-24...; form 2 for the rest and for fractions.
struct RussianPluralRule
{
    static constexpr std::size_t FormCount = 3;
    static std::size_t ForCount(unsigned long long count);
    static std::size_t ForNumber(double number);
};

template <class Rule> class DefaultPluralNoun : public IPluralNoun
{
public:
    // Missing forms are empty; extra ones are ignored.
    explicit DefaultPluralNoun(std::vector<std::string> forms_) : forms(std::move(forms_))
    {
        forms.resize(Rule::FormCount);
    }
    const std::string& Get(unsigned long long count) const override { return forms[Rule::ForCount(count)]; }
    const std::string& Get(double number) const override { return forms[Rule::ForNumber(number)]; }

private:
    std::vector<std::string> forms;
};

// The merged texts of one language: the members of every loaded JSON file, in load order; the first
// definition of a key is the one found. Views handed out stay valid as long as the localization lives,
// across Clear and reloads.
class Localization : public QethGames::Text::ILocalization
{
public:
    Localization();
    ~Localization() override;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Starts a new, empty set of texts.
    void Clear();
    // Appends the members of one file (a name resolved over the resource search paths). A file that
    // cannot be read or parsed, or whose root is not an object, adds nothing.
    void Load(std::string_view path);
    // The same with the file's text already read.
    void LoadText(std::string_view text);

    std::optional<std::string_view> Find(std::string_view key) const override;
    // Fills up to `maximum` views: 1 for a text, the first elements of an array (non-texts empty).
    std::size_t GetStrings(std::string_view key, std::string_view* out, std::size_t maximum) const;
    std::vector<std::string_view> GetStringArray(std::string_view key) const;
    TextDictionary GetMap(std::string_view key) const;
    // One form: a single noun; two: the English rule; three or more: the Russian rule.
    std::unique_ptr<IPluralNoun> CreatePluralNoun(std::string_view key) const;

    // Number of merged members, duplicates included.
    std::size_t GetMemberCount() const;

private:
    struct Documents;
    std::unique_ptr<Documents> documents;
};

// Blanks "//" comments that lie outside JSON strings: every byte up to the next line feed becomes a
// space; without a line feed the text ends at the comment.
void StripJsonLineComments(std::string& text);
} // namespace Velmora::Text
