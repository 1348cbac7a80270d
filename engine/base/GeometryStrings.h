#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

#include <string>
#include <string_view>
#include <vector>

namespace kiln::utils
{

// The text between the first "{" and the first "}", split at ",": exactly two non-empty pieces, or false
// with the list left empty.
bool splitBracedPair(std::string_view text, std::vector<std::string>& pieces);
// "{x,y}"; (0, 0) on malformed text.
Vec2 parsePoint(std::string_view text);
// "{w,h}"; (0, 0) on malformed text.
[[nodiscard]] Size parseSize(std::string_view text);
// "{{x,y},{w,h}}"; the zero rectangle on malformed text.
[[nodiscard]] Rect parseRect(std::string_view text);
// Base-10 integers separated by white space, up to the first text that is not one; out-of-range values
// are clamped to the 32-bit range.
[[nodiscard]] std::vector<int> parseIntegers(std::string_view text);

} // namespace kiln::utils
