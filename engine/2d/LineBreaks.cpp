#include "engine/2d/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"

namespace kiln
{

namespace
{
constexpr kiln::Logger logger{"LABEL"};

// One line break iterator per thread, made on first use (ICU loads its rules and dictionaries then).
icu::BreakIterator* lineIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    thread_local bool tried = false;
    if (!tried)
    {
        tried = true;
        UErrorCode status = U_ZERO_ERROR;
        iterator.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || iterator == nullptr)
        {
            logger.errorOnce("ICU: no line break iterator ({}): lines break at spaces only",
                             u_errorName(status));
            iterator.reset();
        }
    }
    return iterator.get();
}

bool governedByIcu(char32_t c)
{
    return breaksByDictionary(c) || StringUtils::isCJK(c);
}
} // namespace

bool breaksByDictionary(char32_t c)
{
    // Below Thai nothing is of the class; a quick answer for Latin, Cyrillic and Devanagari.
    if (c < 0x0E00 || c > 0x10FFFF)
        return false;
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK) == U_LB_COMPLEX_CONTEXT;
}

std::vector<LineBreak> findLineBreaks(const std::u32string& text)
{
    if (text.size() < 2 || text.size() > static_cast<std::size_t>(INT32_MAX / 2) ||
        std::none_of(text.begin(), text.end(), governedByIcu))
        return {};
    icu::BreakIterator* iterator = lineIterator();
    if (iterator == nullptr)
        return {};

    // The text in UTF-16, and for each of its units the character it belongs to.
    icu::UnicodeString utf16;
    std::vector<std::size_t> characterOf;
    characterOf.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char32_t c = text[i];
        const bool scalar = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        utf16.append(static_cast<UChar32>(scalar ? c : 0xFFFD));
        while (characterOf.size() < static_cast<std::size_t>(utf16.length()))
            characterOf.push_back(i);
    }
    characterOf.push_back(text.size());

    std::vector<bool> opportunity(text.size() + 1, false);
    iterator->setText(utf16);
    for (std::int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next())
        if (at >= 0 && static_cast<std::size_t>(at) < characterOf.size())
            opportunity[characterOf[static_cast<std::size_t>(at)]] = true;
    // The iterator keeps no reference to the text past this call.
    iterator->setText(icu::UnicodeString());

    std::vector<LineBreak> breaks(text.size(), LineBreak::Default);
    for (std::size_t i = 1; i < text.size(); ++i)
        if (governedByIcu(text[i - 1]) || governedByIcu(text[i]))
            breaks[i] = opportunity[i] ? LineBreak::Allowed : LineBreak::Forbidden;
    return breaks;
}

} // namespace kiln
