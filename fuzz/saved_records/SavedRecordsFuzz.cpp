// Builds a small save-document fragment from the input and runs every reader of stored values on it.
#include "game/Storage/Storage.h"

#include "fuzz/support/ValueFromBytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{

using Velmora::Fuzz::ByteReader;
using Velmora::Fuzz::kPlainValueKinds;
using Velmora::Fuzz::PlainValue;

// Builds one value from the reader's next bytes, calling itself for the entries of a vector or
// map. The depth starts at 0 and grows by one per level, which bounds the recursion whatever the
// input says.
kiln::Value MakeValue(ByteReader& in, int depth)
{
    // One byte picks the kind: 19 gives 19 % 11 = 8, a vector.
    const int kind = in.Byte() % 11;
    if (kind < kPlainValueKinds)
        return PlainValue(in, kind);
    switch (kind)
    {
    case 5:
        return kiln::Value(in.Text());
    case 6:
        return kiln::Value::fromUnsigned(in.Scalar<unsigned int>());
    case 7:
        return kiln::Value::fromUnsigned64(in.Scalar<unsigned long long>());
    case 8:
    {
        kiln::ValueVector vector;
        // At depth 3 the count is 0 and no byte is read for it, so the deepest containers stay
        // empty. Above that a byte gives 0 to 4 entries, and the loop stops early once the input
        // runs out.
        const int count = depth < 3 ? in.Byte() % 5 : 0;
        for (int i = 0; i < count && !in.AtEnd(); ++i)
            vector.push_back(MakeValue(in, depth + 1));
        return kiln::Value(std::move(vector));
    }
    case 9:
    {
        kiln::ValueMap map;
        static const char* const keys[] = {"DayIndex", "MonthIndex", "YearIndex", "Other"};
        const int count = depth < 3 ? in.Byte() % 5 : 0;
        for (int i = 0; i < count && !in.AtEnd(); ++i)
        {
            // The key's byte comes before the value's own bytes. With four keys repeats are
            // likely; a later value replaces the earlier one, so the map may hold fewer entries
            // than the count.
            const char* key = keys[in.Byte() % 4];
            map[key] = MakeValue(in, depth + 1);
        }
        return kiln::Value(std::move(map));
    }
    // Kind 10 ends here as an empty value.
    default:
        return kiln::Value();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    const kiln::Value value = MakeValue(in, 0);
    namespace Storage = Velmora::Storage;
    (void)Velmora::Utils::ToOptionalInt(value);
    (void)Velmora::Utils::ToOptionalInt64(value);
    (void)Storage::Read<long long>(value);
    (void)Storage::ReadBool(value);
    (void)Storage::ReadDouble(value);
    (void)Storage::Read<std::vector<std::string>>(value);
    std::string text;
    (void)Storage::Read<std::string>(value, text);
    if (const auto date = Storage::Read<Velmora::Date>(value))
    {
        // A date read back writes and reads the same.
        if (Storage::Read<Velmora::Date>(Storage::Write(*date)) != date)
            __builtin_trap();
    }
    if (const auto amount = Storage::Read<long long>(value))
        (void)Storage::Read<long long>(Storage::Write(*amount));
    return 0;
}
