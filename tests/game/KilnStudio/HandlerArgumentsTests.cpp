#include <gtest/gtest.h>

#include <string_view>

#include "game/KilnStudio/HandlerArguments.h"

namespace Velmora::KilnStudio
{
namespace
{

TEST(HandlerArgumentsTest, AnIntegerIsReadFromTheLeadingSignAndDigits)
{
    struct Case
    {
        std::string_view text;
        int expected;
    };
    const Case cases[] = {
        {"2", 2},
        {"17)", 17},
        {"  -8,3", -8},
        {"+4", 4},
        {"", 0},
        {"x", 0},
        {"-", 0},
        {" 2 3", 2},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483648},
        {"-99999999999999999999", -2147483648},
        {"99999999999999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIntArgument(c.text), c.expected) << '"' << c.text << '"';
}

TEST(HandlerArgumentsTest, OnlyTheViewIsRead)
{
    constexpr std::string_view text = "12345";
    EXPECT_EQ(ParseIntArgument(text.substr(0, 2)), 12);
}

} // namespace
} // namespace Velmora::KilnStudio
