/*
 * Merges JSON files into one set of texts and answers lookups by key with views into the parsed
 * documents. Load reads a file and passes it to LoadText, which strips comments, parses, and moves
 * the members into the current document. The first lookup after a change builds an index of names,
 * and the getters go through it. Clear sets the old document aside instead of freeing it, so its
 * views stay good. The plural rules map a count to the position of a form, and CreatePluralNoun
 * picks the rule by the number of forms.
 */
#include "game/Text/Localization.h"

#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace Velmora::Text
{
namespace
{
// Starting size in bytes of a document's parse stack; RapidJSON enlarges it when needed.
constexpr std::size_t kParseStack = 1024;

using Document = rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>>;
using JsonValue = Document::ValueType;

// A string member's text, up to its first NUL.
std::string_view View(const JsonValue& value)
{
    const char* text = value.GetString();
    const std::size_t length = value.GetStringLength();
    const void* nul = std::memchr(text, '\0', length);
    return {text, nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - text)};
}

// A non-text element becomes an empty view rather than being skipped, so the later elements keep
// their positions.
std::string_view ElementView(const JsonValue& value)
{
    return value.IsString() ? View(value) : std::string_view{};
}

// Skips the byte-order mark bytes EF, BB, BF, each only when it comes next in that order.
std::string_view SkipByteOrderMark(std::string_view text)
{
    for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu})
    {
        if (!text.empty() && static_cast<unsigned char>(text.front()) == mark)
            text.remove_prefix(1);
    }
    return text;
}
} // namespace

SinglePluralNoun::SinglePluralNoun(std::string form_) : form(std::move(form_)) {}
const std::string& SinglePluralNoun::Get(unsigned long long) const
{
    return form;
}
const std::string& SinglePluralNoun::Get(double) const
{
    return form;
}

std::size_t EnglishPluralRule::ForCount(unsigned long long count)
{
    return count == 1 ? 0 : 1;
}

// The sign is ignored, so -1.0 is singular, while 1.5 and 0.0 are plural.
std::size_t EnglishPluralRule::ForNumber(double number)
{
    return std::fabs(number) == 1.0 ? 0 : 1;
}

std::size_t RussianPluralRule::ForCount(unsigned long long count)
{
    // Only the last two digits matter, and 10 to 19 are an exception: 21 gives d = 1 and form 0,
    // 23 gives form 1, but 12 and 111 (k = 11) give form 2, as does 0.
    const unsigned long long k = count % 100;
    const unsigned long long d = k % 10;
    if (d >= 1 && d <= 4 && !(k >= 10 && k <= 19))
        return d == 1 ? 0 : 1;
    return 2;
}

std::size_t RussianPluralRule::ForNumber(double number)
{
    // Infinity would pass the whole-number test below, and its fmod is NaN, which has no defined
    // conversion to an integer.
    if (!std::isfinite(number))
        return 2;
    const double magnitude = std::fabs(number);
    const double whole = std::trunc(magnitude);
    if (whole != magnitude)
        return 2;
    // Reducing before the cast keeps huge numbers within the integer's range, and ForCount looks
    // at the last two digits anyway.
    return ForCount(static_cast<unsigned long long>(std::fmod(whole, 100.0)));
}

// Each document owns the pool that its strings live in, so keeping the document keeps the views
// into it valid. After the constructor, `current` is never null between calls.
struct Localization::Documents
{
    // Earlier sets of texts stay allocated so that views handed out before a Clear remain valid.
    std::vector<std::unique_ptr<Document>> retired;
    std::unique_ptr<Document> current;

    static std::unique_ptr<Document> MakeEmpty()
    {
        auto document = std::make_unique<Document>(nullptr, kParseStack); // pool in chunks of 64 KiB
        document->SetObject();
        return document;
    }

    // Position of the first member of each name in `current`. Built on the first lookup after a
    // change: merging moves the member array (and the short names stored inside it), so the views
    // it holds are only valid until the next load or clear.
    mutable std::unordered_map<std::string_view, rapidjson::SizeType> index;
    // Lookups are const but may write the index, so two threads must not look up at once without a
    // lock.
    mutable bool indexed = false;

    // Call after members were added to `current` or it was replaced.
    void Invalidate()
    {
        index.clear();
        indexed = false;
    }

    // The first member named key, or null.
    const JsonValue* FindMember(std::string_view key) const
    {
        if (!indexed)
        {
            // try_emplace keeps the position already stored for a name. This is what makes the
            // first definition win when several files define the same key.
            index.reserve(current->MemberCount());
            rapidjson::SizeType position = 0;
            for (auto it = current->MemberBegin(); it != current->MemberEnd(); ++it, ++position)
                index.try_emplace(std::string_view(it->name.GetString(), it->name.GetStringLength()),
                                  position);
            indexed = true;
        }
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &(current->MemberBegin() + found->second)->value;
    }
};

Localization::Localization() : documents(std::make_unique<Documents>())
{
    documents->current = Documents::MakeEmpty();
}

Localization::~Localization() = default;

void Localization::Clear()
{
    // An empty set has no texts that a view could point to, so it is dropped; repeated clears do
    // not pile up documents. Retired sets are freed only with the Localization.
    if (documents->current->MemberCount() != 0)
        documents->retired.push_back(std::move(documents->current));
    documents->current = Documents::MakeEmpty();
    documents->Invalidate();
}

void Localization::Load(std::string_view path)
{
    kiln::FileUtils* files = kiln::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty())
        return;
    const std::string text = files->getStringFromFile(fullPath);
    if (text.empty())
        return;
    LoadText(text);
}

void Localization::LoadText(std::string_view source)
{
    // A copy, because the comments are blanked in place. The parser copies strings into the pool,
    // so this buffer may go away when the function returns.
    std::string text(source);
    StripJsonLineComments(text);
    const std::string_view body = SkipByteOrderMark(text);
    if (body.empty())
        return;

    Document& target = *documents->current;
    // Shares the target's allocator: members can only be moved between documents whose memory
    // lives equally long.
    Document parsed(&target.GetAllocator(), kParseStack);
    // The iterative parser keeps its nesting on the heap, so deeply nested input does not use up
    // the call stack.
    parsed.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    // Parsing went to a separate document, so a broken file is dropped whole and the texts merged
    // earlier stay untouched.
    if (parsed.HasParseError() || !parsed.IsObject() || parsed.MemberCount() == 0)
        return;
    // Both documents allocate from the same pool, so members move without copying.
    for (auto it = parsed.MemberBegin(); it != parsed.MemberEnd(); ++it)
        target.AddMember(it->name, it->value, target.GetAllocator());
    documents->Invalidate();
}

std::optional<std::string_view> Localization::Find(std::string_view key) const
{
    // Only the first definition counts: if it is an array or an object, the result is nothing,
    // even when a later file defines the key as a text.
    const JsonValue* value = documents->FindMember(key);
    if (value == nullptr || !value->IsString())
        return std::nullopt;
    return View(*value);
}

std::size_t Localization::GetStrings(std::string_view key, std::string_view* out, std::size_t maximum) const
{
    const JsonValue* value = documents->FindMember(key);
    if (value == nullptr || out == nullptr || maximum == 0)
        return 0;
    if (value->IsString())
    {
        out[0] = View(*value);
        return 1;
    }
    if (!value->IsArray())
        return 0;
    const std::size_t count = std::min<std::size_t>(value->Size(), maximum);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = ElementView((*value)[static_cast<rapidjson::SizeType>(i)]);
    return count;
}

std::vector<std::string_view> Localization::GetStringArray(std::string_view key) const
{
    // Unlike GetStrings, a single text does not count as a list of one here; the result is empty.
    std::vector<std::string_view> result;
    const JsonValue* value = documents->FindMember(key);
    if (value == nullptr || !value->IsArray())
        return result;
    result.reserve(value->Size());
    for (const JsonValue& element : value->GetArray())
        result.push_back(ElementView(element));
    return result;
}

TextDictionary Localization::GetMap(std::string_view key) const
{
    TextDictionary result;
    const JsonValue* value = documents->FindMember(key);
    if (value == nullptr || !value->IsObject())
        return result;
    result.reserve(value->MemberCount());
    // emplace keeps the first of two equal names. Values end at their first NUL, names do not.
    for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it)
        result.emplace(std::string_view(it->name.GetString(), it->name.GetStringLength()),
                       ElementView(it->value));
    return result;
}

std::unique_ptr<IPluralNoun> Localization::CreatePluralNoun(std::string_view key) const
{
    const JsonValue* value = documents->FindMember(key);
    // GetStrings would accept a plain text as one form, so this check is what limits nouns to
    // arrays.
    if (value == nullptr || !value->IsArray())
        return nullptr;
    std::string_view forms[3];
    // Asking for at most three forms makes a longer array use the Russian rule with its first
    // three. An empty array gives 0 and no noun. The forms are copied, so a noun does not depend
    // on the localization.
    const std::size_t count = GetStrings(key, forms, 3);
    switch (count)
    {
    case 1:
        return std::make_unique<SinglePluralNoun>(std::string(forms[0]));
    case 2:
        return std::make_unique<DefaultPluralNoun<EnglishPluralRule>>(
            std::vector<std::string>{std::string(forms[0]), std::string(forms[1])});
    case 3:
        return std::make_unique<DefaultPluralNoun<RussianPluralRule>>(
            std::vector<std::string>{std::string(forms[0]), std::string(forms[1]), std::string(forms[2])});
    default:
        return nullptr;
    }
}

std::size_t Localization::GetMemberCount() const
{
    return documents->current->MemberCount();
}

void StripJsonLineComments(std::string& text)
{
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
        {
            inString = true;
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            const std::size_t lineEnd = text.find('\n', i);
            if (lineEnd == std::string::npos)
            {
                text.resize(i);
                return;
            }
            // Overwriting with spaces keeps the length and the line breaks, so positions in the
            // text stay the same for the parser.
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(i),
                      text.begin() + static_cast<std::ptrdiff_t>(lineEnd), ' ');
            i = lineEnd;
        }
    }
}
} // namespace Velmora::Text
