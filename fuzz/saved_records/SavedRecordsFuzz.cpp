// Builds a small save-document fragment from the input and runs every reader of stored values on it.
#include "game/Storage/Storage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return offset_ >= size_; }
    uint8_t Byte() { return AtEnd() ? 0 : data_[offset_++]; }
    template <class T> T Scalar()
    {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& byte : bytes)
            byte = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::string Text()
    {
        std::string text;
        const size_t length = Byte() % 16;
        for (size_t i = 0; i < length && !AtEnd(); ++i)
            text.push_back(static_cast<char>(Byte()));
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
};

kiln::Value MakeValue(Reader& in, int depth)
{
    switch (in.Byte() % 11)
    {
    case 0:
        return kiln::Value(in.Scalar<int>());
    case 1:
        return kiln::Value(in.Scalar<long long>());
    case 2:
        return kiln::Value(in.Scalar<float>());
    case 3:
        return kiln::Value(in.Scalar<double>());
    case 4:
        return kiln::Value((in.Byte() & 1) != 0);
    case 5:
        return kiln::Value(in.Text());
    case 6:
        return kiln::Value::fromUnsigned(in.Scalar<unsigned int>());
    case 7:
        return kiln::Value::fromUnsigned64(in.Scalar<unsigned long long>());
    case 8:
    {
        kiln::ValueVector vector;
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
            const char* key = keys[in.Byte() % 4];
            map[key] = MakeValue(in, depth + 1);
        }
        return kiln::Value(std::move(map));
    }
    default:
        return kiln::Value();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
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
