// Builds values of every kind from the input and converts, prints, copies and moves them.
//
// The input is a small program: each operation byte pushes a scalar or text read from the following
// bytes, or folds the top of the stack into a vector or a map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "fuzz/support/ValueFromBytes.h"

using kiln::Value;
using Velmora::Fuzz::ByteReader;

namespace
{
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Up to n bytes of text, fewer where the input ends first.
std::string takeText(ByteReader& in, std::size_t n)
{
    std::string out;
    // ByteReader gives zeros past its end, so without the AtEnd test a length of 200 with three
    // bytes left would add 197 NULs.
    for (std::size_t i = 0; i < n && !in.AtEnd(); ++i)
        out.push_back(static_cast<char>(in.Byte()));
    return out;
}

// Runs every scalar conversion on the value whatever its kind, then checks what its own kind
// promises, and last sends it through copies and moves that must keep its type and text.
void exercise(const Value& v)
{
    const std::uint32_t type = v.getType();
    (void)v.asInt(1);
    (void)v.asUnsignedInt(2);
    (void)v.asInt64(3);
    (void)v.asUint64(4);
    (void)v.asFloat(5.0f);
    (void)v.asDouble(6.0);
    (void)v.asBool(true);
    const std::string text = v.asString();
    const std::string description = v.getDescription();
    check(!description.empty() && description.front() == '\n' && description.back() == '\n');

    switch (type)
    {
    case Value::Int32Word:
        check(text == std::to_string(v.asInt()));
        check(v.asInt64() == v.asInt());
        break;
    case Value::UnsignedInt32Word:
        check(text == std::to_string(v.asUnsignedInt()));
        check(v.asUint64() == v.asUnsignedInt());
        break;
    case Value::Int64Word:
        check(text == std::to_string(v.asInt64()));
        // Narrowing keeps the low 32 bits and does not clamp: 4294967301 reads as the int 5.
        check(v.asInt() == static_cast<int>(static_cast<std::uint32_t>(v.asUint64())));
        break;
    case Value::UnsignedInt64Word:
        check(text == std::to_string(v.asUint64()));
        break;
    case Value::String:
        check(text == v.asStringView());
        check(Value(text).asInt64() == v.asInt64());
        break;
    // Kinds without a scalar reading give empty text and hand back the caller's default.
    case Value::None:
    case Value::Vector:
    case Value::Map:
    case Value::IntKeyMap:
        check(text.empty());
        check(v.asInt(-9) == -9 && v.asDouble(-9.5) == -9.5);
        break;
    default:
        // The exact text of the remaining kinds is not compared, just bounded; 1e300 written out
        // in full would have 301 digits and fail.
        check(text.size() < 64);
        break;
    }

    Value copy(v);
    check(copy.getType() == type && copy.asString() == text);
    // Starts as an int, so that for other kinds the assignment has to replace a live value of a
    // different type.
    Value assigned(7);
    assigned = v;
    check(assigned.getType() == type && assigned.asString() == text);
    Value moved(std::move(copy));
    // Reading a moved-from value is intended here: a move must leave its source as None.
    check(copy.getType() == Value::None && moved.getType() == type);
    assigned = std::move(moved);
    check(moved.getType() == Value::None && assigned.asString() == text);
}
} // namespace

// Runs the input as a stack program, where `op % 13` picks the operation and, for folds, `op >> 4`
// the number of values taken. Byte 34 folds the top two into a vector, since 34 % 13 is 8 and 34
// >> 4 is 2. At most 512 operations run, and only the values left at the end are exercised.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    std::vector<Value> stack;
    int operations = 0;
    while (!in.AtEnd() && operations++ < 512)
    {
        const std::uint8_t op = in.Byte();
        switch (op % 13)
        {
        case 0:
            stack.emplace_back(in.Scalar<int>());
            break;
        case 1:
            stack.emplace_back(in.Scalar<long long>());
            break;
        case 2:
            stack.push_back(Value::fromUnsigned(in.Scalar<unsigned int>()));
            break;
        case 3:
            stack.push_back(Value::fromUnsigned64(in.Scalar<unsigned long long>()));
            break;
        case 4:
            stack.emplace_back(in.Scalar<float>());
            break;
        case 5:
            stack.emplace_back(in.Scalar<double>());
            break;
        case 6:
            stack.emplace_back((in.Byte() & 1) != 0);
            break;
        case 7:
            stack.emplace_back(takeText(in, in.Byte()));
            break;
        case 8:
        case 9:
        case 10:
        {
            // Lies between 0 and 15 and is cut to the stack's size; a count of 0 pushes an empty
            // container.
            std::size_t count = op >> 4;
            if (count > stack.size())
                count = stack.size();
            // Stays valid only while the stack is unchanged, so the container is built first, then
            // the emptied elements are erased, and the push comes last.
            const auto first = stack.end() - static_cast<std::ptrdiff_t>(count);
            Value folded;
            if (op % 13 == 8)
            {
                kiln::ValueVector vector(std::make_move_iterator(first),
                                         std::make_move_iterator(stack.end()));
                folded = std::move(vector);
            }
            else if (op % 13 == 9)
            {
                kiln::ValueMap map;
                // The key is read before the element is emptied, because std::move is only a cast
                // and the assignment runs last. Equal keys keep the value nearest the top;
                // containers and None all have empty text and so share the key "".
                for (auto it = first; it != stack.end(); ++it)
                    map[it->asString().substr(0, 8)] = std::move(*it);
                folded = std::move(map);
            }
            else
            {
                // Keys can collide here too: the int 5 and the 64-bit 4294967301 both give 5.
                kiln::ValueMapIntKey map;
                for (auto it = first; it != stack.end(); ++it)
                    map[it->asInt()] = std::move(*it);
                folded = Value(std::move(map));
            }
            stack.erase(first, stack.end());
            stack.push_back(std::move(folded));
            break;
        }
        case 11:
            // Assign the top from an element nested inside it.
            if (!stack.empty())
            {
                // The source lives inside the destination, so the assignment has to secure the
                // element before it destroys the container around it. Empty containers and other
                // kinds are left as they are.
                Value& top = stack.back();
                if (top.getType() == Value::Vector && !top.asValueVector().empty())
                    top = top.asValueVector()[in.Byte() % top.asValueVector().size()];
                else if (top.getType() == Value::Map && !top.asValueMap().empty())
                    top = top.asValueMap().begin()->second;
            }
            break;
        default:
            // Re-assign the top with a scalar of another kind, or clear it.
            if (!stack.empty())
            {
                switch (in.Byte() % 4)
                {
                case 0:
                    stack.back() = in.Scalar<int>();
                    break;
                case 1:
                    stack.back() = takeText(in, 4);
                    break;
                case 2:
                    stack.back() = in.Scalar<double>();
                    break;
                default:
                    stack.back().clear();
                    break;
                }
            }
            break;
        }
        // An operation adds at most one value, so dropping the oldest one is enough to hold the
        // stack at 64.
        if (stack.size() > 64)
            stack.erase(stack.begin());
    }
    for (const Value& v : stack)
        exercise(v);
    return 0;
}
