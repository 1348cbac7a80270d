/*
 * Checks how Formatter stores what it wraps: a printer object is copied in, a shared pointer is
 * shared, and a Formatter of the same type is copied rather than wrapped. The small printers
 * format a value or count calls through a pointer, which shows which object did the work.
 */
#include "framework/Text/Format.h"
#include "framework/Text/Formatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace
{
using QethGames::Text::Formatter;

// Copies share the counter because calls points outside the object, to an int that must outlive
// them. Print isn't const, so the formatter has to keep a printer it may modify.
struct CountingPrinter
{
    int* calls;
    std::string Print(int value)
    {
        ++*calls;
        return "#" + std::to_string(value);
    }
};

struct Price
{
    std::string Print(double value, std::string_view currency) const
    {
        return std::to_string(static_cast<int>(value)) + " " + std::string(currency);
    }
};

TEST(Formatter, WrapsParsedPatternsAndPrinters)
{
    const Formatter<int> hours = QethGames::Text::Format::Parsed("$(0:%02d)h");
    EXPECT_EQ(hours(7), "07h");
    EXPECT_EQ(hours.Print(12), "12h");

    const Formatter<double, std::string_view> price{Price{}};
    EXPECT_EQ(price(3.9, "EUR"), "3 EUR");
}

TEST(Formatter, CopyingAFormatterDoesNotWrapIt)
{
    int calls = 0;
    Formatter<int> first{CountingPrinter{&calls}};
    // first isn't const, so a constructor template taking any printer could match better than the
    // copy constructor; the next line tries the const form as well.
    Formatter<int> second(first);
    Formatter<int> third{static_cast<const Formatter<int>&>(second)};
    EXPECT_EQ(third(5), "#5");
    EXPECT_EQ(calls, 1);
    static_assert(QethGames::Utils::IsSameTemplateV<Formatter<int>, Formatter>);
    static_assert(!QethGames::Utils::IsSameTemplateV<CountingPrinter, Formatter>);
    // Another formatter instance is never taken as a printer object, even one whose Print would fit.
    static_assert(!std::is_constructible_v<Formatter<short>, Formatter<int>>);
}

TEST(Formatter, ObjectFormCopiesSharedFormShares)
{
    int copiedCalls = 0;
    CountingPrinter printer{&copiedCalls};
    Formatter<int> copied{printer};
    // A formatter that merely referred to printer would now write through null.
    printer.calls = nullptr; // the formatter holds its own copy
    EXPECT_EQ(copied(1), "#1");
    EXPECT_EQ(copiedCalls, 1);

    int sharedCalls = 0;
    auto shared = std::make_shared<CountingPrinter>(CountingPrinter{&sharedCalls});
    Formatter<int> viaPointer{shared};
    Formatter<int> another = viaPointer;
    viaPointer(1);
    another(2);
    EXPECT_EQ(sharedCalls, 2);
    int replaced = 0;
    shared->calls = &replaced; // the object is shared, not copied
    viaPointer(3);
    EXPECT_EQ(replaced, 1);
    // The three owners are shared, viaPointer and another.
    EXPECT_EQ(shared.use_count(), 3);
}

TEST(Formatter, EmptyFormatterThrows)
{
    const Formatter<int> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
}
} // namespace
