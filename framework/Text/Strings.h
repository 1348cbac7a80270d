#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace QethGames::Text
{
// Walks the pieces of a text between delimiter characters. Consecutive delimiters give empty pieces
// and a delimiter at the very end gives an empty last piece; the default-constructed iterator is the end.
class SplitIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    SplitIterator() = default;
    SplitIterator(std::string_view text, char delimiter);

    std::string_view operator*() const { return {start, length}; }
    SplitIterator& operator++();
    SplitIterator operator++(int);

    friend bool operator==(const SplitIterator& a, const SplitIterator& b) { return a.start == b.start; }

private:
    void FindPieceEnd();

    const char* end = nullptr;
    const char* start = nullptr;
    std::size_t length = 0;
    char delimiter = ',';
};

// Removes ASCII white space (space, \t, \n, \v, \f, \r) at both ends, in place.
void Trim(std::string& text);

// The text after the last "." anywhere in the path; empty when there is none or it is the last character.
std::string_view GetExtension(std::string_view path);
// The path up to its last "." (all of it when there is none), then "." unless the extension is empty or
// begins with ".", then the extension.
std::string ReplaceExtension(std::string_view path, std::string_view extension);
// What follows the last "/", one trailing "/" ignored.
std::string_view GetFileName(std::string_view path);
// The two parts joined by exactly one "/" at the seam; an empty part gives the other unchanged.
std::string JoinPath(std::string_view first, std::string_view second);
} // namespace QethGames::Text
