#pragma once

#include "base/Date.h"
#include "engine/base/Value.h"
#include "game/Storage/Conversions.h"
#include "game/Storage/State.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Storage
{

// Save documents are string-keyed maps of values; a new one has the maximum load factor 0.5.

// The value under the key, or the shared empty value when the key is absent. Never inserts.
const kiln::Value& Get(const kiln::ValueMap& document, std::string_view key);

// Asks every state handler to push its values (SaveState, in list order), then writes the record's
// keys into the document.
void WriteState(IState& state, kiln::ValueMap& document);

// A new document filled by WriteState; records nest other records this way as map values.
[[nodiscard]] kiln::ValueMap MakeDocument(IState& state);

// Readers of one stored value. Wrong kinds read as nothing; the record's loader picks the default.
template <class T> [[nodiscard]] std::optional<T> Read(const kiln::Value& value);
// A date from its map of "DayIndex", "MonthIndex" and "YearIndex".
template <class T> [[nodiscard]] std::optional<T> Read(const kiln::ValueMap& record);
// A list of texts from a vector whose every element is a text.
template <class T> [[nodiscard]] std::optional<T> Read(const kiln::ValueVector& values);
// Copies a text value into the string and reports true; leaves it unchanged for any other kind.
template <class T> bool Read(const kiln::Value& value, T& out);

// The stored form of a value.
template <class T> [[nodiscard]] kiln::Value Write(const T& value);

// A date: nothing unless the value is a map whose three keys all convert to int.
template <> [[nodiscard]] std::optional<Date> Read<Date>(const kiln::Value& value);
template <> [[nodiscard]] std::optional<Date> Read<Date>(const kiln::ValueMap& record);
// A 64-bit amount (stored as a double): as Velmora::Utils::ToOptionalInt64.
template <> [[nodiscard]] std::optional<long long> Read<long long>(const kiln::Value& value);
// As Velmora::Utils::ToOptionalInt.
template <> [[nodiscard]] std::optional<int> Read<int>(const kiln::Value& value);
template <>
[[nodiscard]] std::optional<std::vector<std::string>>
Read<std::vector<std::string>>(const kiln::Value& value);
template <>
[[nodiscard]] std::optional<std::vector<std::string>>
Read<std::vector<std::string>>(const kiln::ValueVector& values);
template <> bool Read<std::string>(const kiln::Value& value, std::string& out);

// {"DayIndex": day, "MonthIndex": month, "YearIndex": year}, 32-bit integers.
template <> [[nodiscard]] kiln::Value Write<Date>(const Date& date);
// The amount as the nearest double.
template <> [[nodiscard]] kiln::Value Write<long long>(const long long& amount);

// Strict readers, for records whose loads take no number from a text. A flag: numbers true when not
// zero, texts true when not empty, booleans as stored; nothing for other kinds.
[[nodiscard]] std::optional<bool> ReadFlag(const kiln::Value& value);
// Numbers and booleans as doubles; nothing for texts and other kinds.
[[nodiscard]] std::optional<double> ReadNumber(const kiln::Value& value);

// Tolerant readers of flags and times written with another kind by an older version.
// Numbers are true when not zero, booleans as stored, every text true (the empty one and "0" too);
// nothing for other kinds. ReadFlag is the reader whose empty text is false.
[[nodiscard]] std::optional<bool> ReadBool(const kiln::Value& value);
// Numbers and booleans as doubles, texts through the value's numeric reading; nothing for other kinds.
[[nodiscard]] std::optional<double> ReadDouble(const kiln::Value& value);

} // namespace Velmora::Storage
