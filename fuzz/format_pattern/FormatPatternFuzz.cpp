// Patterns and printf conversions from localization tables are outside input: parsing and printing
// them must stay inside the pattern and the given arguments.
#include "framework/Text/Format.h"
#include "framework/Text/ShortNumber.h"
#include "framework/Text/Strings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view has no terminating zero, so everything below must stop at its length.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    using namespace QethGames::Text;

    // One parsed pattern is printed with none to four arguments of mixed types, so the count and
    // kinds it asks for often differ from those given.
    const Format::Parsed pattern(input);
    (void)pattern.Print();
    (void)pattern.Print(7);
    (void)pattern.Print(-3, 12345678901LL);
    (void)pattern.Print(1.5, 2.5f, std::string("text"), std::string_view("view"));
    const Format::Parsed copy = pattern;
    (void)copy.Print(1, 2, 3);
    (void)Format::PrintText(input, "arg");

    // The same text is checked against each argument kind, since a conversion that suits one may
    // not suit another.
    for (const auto kind : {Format::Details::ArgumentKind::Int, Format::Details::ArgumentKind::LongLong,
                            Format::Details::ArgumentKind::Double})
        (void)Format::Details::CheckSpec(input, kind);

    // The loop ends only on equality with the default-constructed iterator, so each step must make
    // progress, even over empty pieces.
    for (SplitIterator it(input, ','); it != SplitIterator(); ++it)
        (void)*it;

    if (size >= sizeof(long long) + 1)
    {
        long long integer = 0;
        double floating = 0;
        std::memcpy(&integer, data, sizeof integer);
        std::memcpy(&floating, data, sizeof floating);
        // The byte after the number is read as signed, so 0xFF gives -1 digits.
        const int digits = static_cast<signed char>(data[sizeof integer]);
        std::ostringstream out;
        WriteNumber(out, MakeShortNumber(integer, digits));
        WriteNumber(out, MakeShortNumber(floating, digits));
    }
    return 0;
}
