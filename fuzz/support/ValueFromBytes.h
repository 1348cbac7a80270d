#pragma once

#include "engine/base/Value.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace Velmora::Fuzz
{

// Reads a fuzz input front to back; past the end every byte reads as 0, so any input builds a whole
// structure.
class ByteReader
{
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return offset_ >= size_; }
    uint8_t Byte() { return AtEnd() ? 0 : data_[offset_++]; }
    // The next sizeof(T) bytes as the bits of a T.
    template <class T> T Scalar()
    {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& byte : bytes)
            byte = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    // A length byte (mod 16), then up to that many bytes of text.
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

// Kinds 0 to 4 (int, long long, float, double, bool), each reading only the bytes it needs.
inline constexpr int kPlainValueKinds = 5;
inline kiln::Value PlainValue(ByteReader& in, int kind)
{
    switch (kind)
    {
    case 0:
        return kiln::Value(in.Scalar<int>());
    case 1:
        return kiln::Value(in.Scalar<long long>());
    case 2:
        return kiln::Value(in.Scalar<float>());
    case 3:
        return kiln::Value(in.Scalar<double>());
    default:
        return kiln::Value((in.Byte() & 1) != 0);
    }
}

} // namespace Velmora::Fuzz
