/*
 * Splits text into views and cuts, trims or joins path strings. SplitIterator works lazily: it
 * holds the start and length of one piece and looks for a delimiter one piece at a time. Split
 * pieces, GetExtension and GetFileName give views into the caller's characters, so that text must
 * outlive them; ReplaceExtension and JoinPath build new strings.
 */
#include "framework/Text/Strings.h"

namespace QethGames::Text
{
namespace
{
constexpr char EmptyText[] = "";

// Compares with fixed characters, so the locale has no say in the result.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

SplitIterator::SplitIterator(std::string_view text, char delimiter_) : delimiter(delimiter_)
{
    // An empty text without storage still yields its one empty piece.
    start = text.data() != nullptr ? text.data() : EmptyText;
    end = start + text.size();
    FindPieceEnd();
}

void SplitIterator::FindPieceEnd()
{
    const char* p = start;
    while (p != end && *p != delimiter)
        ++p;
    length = static_cast<std::size_t>(p - start);
}

SplitIterator& SplitIterator::operator++()
{
    if (start == nullptr)
        return *this;
    const char* pieceEnd = start + length;
    // The last piece reaches end, while a delimiter stops short of it: for "a," the first step
    // sets start to end, giving an empty piece, and the second step makes this the end iterator.
    if (pieceEnd == end)
    {
        *this = SplitIterator();
        return *this;
    }
    start = pieceEnd + 1;
    FindPieceEnd();
    return *this;
}

SplitIterator SplitIterator::operator++(int)
{
    SplitIterator previous = *this;
    ++*this;
    return previous;
}

void Trim(std::string& text)
{
    std::size_t last = text.size();
    while (last > 0 && IsSpace(text[last - 1]))
        --last;
    text.erase(last);
    std::size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    text.erase(0, first);
}

std::string_view GetExtension(std::string_view path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    return path.substr(dot + 1);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension)
{
    const std::size_t dot = path.rfind('.');
    std::string result(dot == std::string_view::npos ? path : path.substr(0, dot));
    if (!extension.empty() && extension.front() != '.')
        result += '.';
    result += extension;
    return result;
}

std::string_view GetFileName(std::string_view path)
{
    if (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    // For "a/b/" the search sees "a/b" and gives "b"; "/" alone leaves an empty name.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return path;
    return path.substr(slash + 1);
}

std::string JoinPath(std::string_view first, std::string_view second)
{
    if (first.empty())
        return std::string(second);
    if (second.empty())
        return std::string(first);
    std::string result(first);
    if (result.back() != '/')
        result += '/';
    // "a/" and "/b" lose one slash here and become "a/b".
    if (second.front() == '/')
        second.remove_prefix(1);
    result += second;
    return result;
}
} // namespace QethGames::Text
