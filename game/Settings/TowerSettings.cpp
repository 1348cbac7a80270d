// The tower table: the constant list of 62 towers, and their levels parsed from the text of
// "Settings/Towers.csv" with the CSV library's header rule, field splitting, integer grammar and
// messages over our own line cutting (no fixed read buffer). Lines are limited to 1 MiB; decimals
// saturate at the float range. Errors are thrown; the table is immutable once built.
#include "game/Settings/TowerSettings.h"

#include <libfccp/csv.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <system_error>

namespace Velmora::Settings
{

namespace
{

struct ConstantTower
{
    std::string_view Id;
    int Ordinal;
    std::string_view Job;
    std::string_view PreviousJob;
    long long Number;
};

// id, ordinal, job, previous job, number
constexpr ConstantTower kTowers[] = {
    {"Tower1", 1, "Job1.1", "", 1000},
    {"Tower2", 2, "Job1.2", "Job1.1", 1200},
    {"Tower3", 3, "Job1.3", "Job1.2", 850},
    {"Tower4", 4, "Job1.4", "Job1.3", 1550},
    {"Tower5", 5, "Job1.5", "Job1.4", 800},
    {"Tower6", 6, "Job1.6", "Job1.5", 2100},
    {"Tower7", 7, "AdditionalJob1.1", "Job1.6", 300},
    {"Tower8", 8, "AdditionalJob1.2", "AdditionalJob1.1", 1500},
    {"Tower9", 9, "AdditionalJob1.3", "AdditionalJob1.2", 700},
    {"Tower10", 10, "AdditionalJob1.4", "AdditionalJob1.3", 1400},
    {"Tower11", 11, "Job2.1", "AdditionalJob1.4", 1000},
    {"Tower12", 12, "Job2.2", "Job2.1", 1500},
    {"Tower13", 13, "Job2.3", "Job2.2", 600},
    {"Tower14", 14, "Job2.4", "Job2.3", 2200},
    {"Tower15", 15, "Job2.5", "Job2.4", 2300},
    {"Tower16", 16, "Job3.1", "Job2.5", 2300},
    {"Tower17", 17, "Job3.2", "Job3.1", 2650},
    {"Tower18", 18, "Job3.3", "Job3.2", 2100},
    {"Tower19", 19, "Job3.4", "Job3.3", 3300},
    {"Tower20", 20, "Job3.5", "Job3.4", 3600},
    {"Tower21", 21, "Job4.1", "Job3.5", 2200},
    {"Tower22", 22, "Job4.2", "Job4.1", 2300},
    {"Tower23", 23, "Job4.3", "Job4.2", 700},
    {"Tower24", 24, "Job4.4", "Job4.3", 3600},
    {"Tower25", 25, "Job4.5", "Job4.4", 2550},
    {"Tower26", 26, "Job4.6", "Job4.5", 5600},
    {"Tower27", 27, "Job4.7", "Job4.6", 4600},
    {"Tower28", 28, "Job4.8", "Job4.7", 2150},
    {"Tower29", 29, "Job5.1", "Job4.8", 6100},
    {"Tower30", 30, "Job5.2", "Job5.1", 6200},
    {"Tower31", 31, "Job5.3", "Job5.2", 3750},
    {"Tower32", 32, "Job5.4", "Job5.3", 4100},
    {"Tower33", 33, "Job5.5", "Job5.4", 4550},
    {"Tower34", 34, "Job5.6", "Job5.5", 4800},
    {"Tower35", 35, "Job5.7", "Job5.6", 5500},
    {"Tower36", 36, "Job5.8", "Job5.7", 5000},
    {"Tower37", 37, "AdditionalJob5.1", "Job5.8", 7000},
    {"Tower38", 38, "AdditionalJob5.2", "AdditionalJob5.1", 7350},
    {"Tower39", 39, "AdditionalJob5.3", "AdditionalJob5.2", 7800},
    {"Tower40", 40, "AdditionalJob5.4", "AdditionalJob5.3", 1600},
    {"Tower41", 41, "AdditionalJob5.5", "AdditionalJob5.4", 5100},
    {"Tower42", 42, "Job6.1", "AdditionalJob5.5", 10000},
    {"Tower43", 43, "Job6.2", "Job6.1", 9500},
    {"Tower44", 44, "Job6.3", "Job6.2", 15000},
    {"Tower45", 45, "Job6.4", "Job6.3", 21500},
    {"Tower46", 46, "AdditionalJob6.1", "Job6.4", 23500},
    {"Tower47", 47, "AdditionalJob6.2", "AdditionalJob6.1", 18000},
    {"Tower48", 48, "AdditionalJob6.3", "AdditionalJob6.2", 35000},
    {"Tower49", 49, "AdditionalJob6.4", "AdditionalJob6.3", 32500},
    {"Tower50", 50, "AdditionalJob6.5", "AdditionalJob6.4", 25000},
    {"Tower51", 51, "AdditionalJob6.6", "AdditionalJob6.5", 31000},
    {"Tower52", 52, "AdditionalJob6.7", "AdditionalJob6.6", 29000},
    {"Tower53", 53, "AdditionalJob6.8", "AdditionalJob6.7", 35000},
    {"Tower54", 54, "Job7.1", "AdditionalJob6.8", 38000},
    {"Tower55", 55, "Job7.2", "Job7.1", 43000},
    {"Tower56", 56, "Job7.3", "Job7.2", 45500},
    {"Tower57", 57, "Job7.4", "Job7.3", 50000},
    {"Tower58", 58, "Job7.5", "Job7.4", 55000},
    {"Tower59", 59, "Job7.6", "Job7.5", 60000},
    {"Tower60", 60, "Job7.7", "Job7.6", 90000},
    {"Tower61", 61, "Job7.8", "Job7.7", 100000},
    {"Tower62", 62, "Job7.9", "Job7.8", 300000},
};

static_assert(std::size(kTowers) == TowerSettings::kTowerCount);

// The limit on a line without its line end.
constexpr std::size_t kMaxLineLength = 1048575;

// The 30 columns, in the order the reader asks for them.
// clang-format off
enum Column : unsigned
{
    Id, Mu1, Co1, Ha1, He1, Div1, Co2, Mu2, Ha2, He2, Div2, Mu3, Co3, He3, Ha3,
    Co4, Mu4, He4, Ha4, Mu5, Co5, He5, Ha5, Li5, Co6, Mu6, He6, Ha6, Li6, Cost,
    kColumnCount
};
constexpr const char* kColumnNames[kColumnCount] = {
    "id", "mu1", "co1", "ha1", "he1", "div1", "co2", "mu2", "ha2", "he2", "div2", "mu3", "co3", "he3", "ha3",
    "co4", "mu4", "he4", "ha4", "mu5", "co5", "he5", "ha5", "li5", "co6", "mu6", "he6", "ha6", "li6", "cost"};
// clang-format on

// Every column holds an integer but the id and the decimal columns.
bool IsIntegerColumn(unsigned column)
{
    switch (column)
    {
    case Id:
    case Mu1:
    case Mu2:
    case Mu3:
    case Mu4:
    case Mu5:
    case Mu6:
    case Div1:
    case Div2:
        return false;
    default:
        return true;
    }
}

using Trim = io::trim_chars<' ', '\t'>;
using Quote = io::no_quote_escape<','>;
using Overflow = io::throw_on_overflow;

// The file's lines as the CSV library's line reader cuts them, over the text itself instead of the
// reader's fixed 48 MiB buffer (set up anew for every parse, it cost more than the parse): a leading
// byte-order mark is skipped, a line ends at LF with a CR before it dropped, the last line may lack its
// LF, and a LF at the very end starts no further line. Lines are terminated in place.
class Lines
{
public:
    explicit Lines(std::string& text) : next_(text.data()), end_(text.data() + text.size())
    {
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            next_ += 3;
    }

    // The next line, or null at the end of the text.
    char* Next()
    {
        if (next_ == end_)
            return nullptr;
        ++number_;
        char* line = next_;
        auto* stop = static_cast<char*>(std::memchr(line, '\n', static_cast<std::size_t>(end_ - line)));
        next_ = stop == nullptr ? end_ : stop + 1;
        if (stop == nullptr)
            stop = end_; // the string's own terminator
        *stop = '\0';
        if (stop != line && stop[-1] == '\r')
            stop[-1] = '\0';
        return line;
    }

    unsigned Number() const { return number_; }

private:
    char* next_;
    char* end_;
    unsigned number_ = 0;
};

// Every line the reader may take (the header and the towers' lines) within the line limit.
void CheckLineLengths(const std::string& text, const std::string& fileName)
{
    std::size_t begin = 0;
    for (unsigned line = 1; begin < text.size() && line <= TowerSettings::kTowerCount + 1; ++line)
    {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::size_t length = end - begin;
        if (end < text.size() && length > 0 && text[end - 1] == '\r')
            --length;
        if (line == 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            length = length >= 3 ? length - 3 : 0;
        if (length > kMaxLineLength)
        {
            io::error::line_length_limit_exceeded error;
            error.set_file_name(fileName.c_str());
            error.set_file_line(static_cast<int>(line));
            throw error;
        }
        begin = end + 1;
    }
}

// Where a field is read, for the messages of its errors.
struct Place
{
    const char* fileName;
    unsigned line;
};

// A reader error completed with where it was found.
template <class Error> void Locate(Error& error, const Place& place)
{
    error.set_file_name(place.fileName);
    error.set_file_line(static_cast<int>(place.line));
}

[[noreturn]] void ThrowNoDigit(const Place& place, const char* column, const char* content)
{
    io::error::no_digit error;
    Locate(error, place);
    error.set_column_name(column);
    error.set_column_content(content);
    throw error;
}

// The reader's header rule: the 30 names, in the request order, found by name; other columns ignored.
std::vector<int> ReadHeader(Lines& lines, const std::string& fileName)
{
    static const std::vector<std::string> kNames(std::begin(kColumnNames), std::end(kColumnNames));
    std::vector<int> order;
    try
    {
        char* line = lines.Next();
        if (line == nullptr)
            throw io::error::header_missing();
        io::detail::parse_header_line<kColumnCount, Trim, Quote>(line, order, kNames.data(),
                                                                 io::ignore_extra_column);
    }
    catch (io::error::with_file_name& error)
    {
        error.set_file_name(fileName.c_str());
        throw;
    }
    return order;
}

// One data line cut into the 30 fields (in the request order); false at the end of the text.
bool ReadFields(Lines& lines, const std::vector<int>& order, const Place& place,
                char* (&fields)[kColumnCount])
{
    char* line = lines.Next();
    if (line == nullptr)
        return false;
    try
    {
        io::detail::parse_line<Trim, Quote>(line, fields, order);
    }
    catch (io::error::too_few_columns& error)
    {
        Locate(error, place);
        throw;
    }
    catch (io::error::too_many_columns& error)
    {
        Locate(error, place);
        throw;
    }
    return true;
}

// An integer field as the library reads it: digits with an optional sign, within the 32-bit range.
int ParseInteger(const Place& place, const char* column, char* text)
{
    const auto complete = [&](auto& error)
    {
        Locate(error, place);
        error.set_column_name(column);
        error.set_column_content(text);
    };
    int value = 0;
    try
    {
        io::detail::parse<Overflow>(text, value);
    }
    catch (io::error::no_digit& error)
    {
        complete(error);
        throw;
    }
    catch (io::error::integer_overflow& error)
    {
        complete(error);
        throw;
    }
    catch (io::error::integer_underflow& error)
    {
        complete(error);
        throw;
    }
    return value;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal field: an optional sign, digits, an optional '.' with fraction digits and an optional
// exponent; an empty field (or one without digits) is 0. Out-of-range values saturate.
double ParseDecimal(const Place& place, const char* column, const char* text)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    std::string number;
    std::size_t integerDigits = 0;
    bool leading = true;
    while (IsDigit(*p))
    {
        if (*p != '0' || !leading)
        {
            leading = false;
            ++integerDigits;
        }
        number += *p++;
    }
    bool anyDigit = !number.empty();
    if (*p == '.')
    {
        ++p;
        number += '.';
        while (IsDigit(*p))
        {
            anyDigit = true;
            number += *p++;
        }
    }
    long long exponent = 0;
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        bool negativeExponent = false;
        if (*p == '+' || *p == '-')
            negativeExponent = *p++ == '-';
        std::string digits;
        while (IsDigit(*p))
            digits += *p++;
        if (!digits.empty())
        {
            for (const char digit : digits)
                exponent = exponent > 100000000 ? exponent : exponent * 10 + (digit - '0');
            number += negativeExponent ? "e-" : "e";
            number += digits;
            if (negativeExponent)
                exponent = -exponent;
        }
    }
    if (*p != '\0')
        ThrowNoDigit(place, column, text);
    if (!anyDigit)
        return 0.0;
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        value = static_cast<long long>(integerDigits) + exponent > 0 ? std::numeric_limits<double>::infinity()
                                                                     : 0.0;
    else if (error != std::errc())
        ThrowNoDigit(place, column, text);
    return negative ? -value : value;
}

// A double narrowed to float, saturating at the float range.
float ToFloat(double value)
{
    if (std::isnan(value))
        return 0.0F;
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::max();
    if (value < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

TowerSettings::Level MakeLevel(std::initializer_list<TowerSettings::LevelAmount> pairs, bool flag)
{
    TowerSettings::Level level;
    level.Flag = flag;
    for (const TowerSettings::LevelAmount& pair : pairs)
    {
        if (pair.Value != 0.0F)
            level.Amounts.push_back(pair);
    }
    return level;
}

float F(int value)
{
    return static_cast<float>(value);
}

} // namespace

const std::vector<TowerSettings::Tower>& TowerSettings::BuiltInTowers()
{
    static const std::vector<Tower> towers = []
    {
        std::vector<Tower> list;
        list.reserve(std::size(kTowers));
        for (const ConstantTower& tower : kTowers)
            list.push_back(Tower{tower.Id,
                                 tower.Ordinal,
                                 tower.Job,
                                 tower.PreviousJob,
                                 {},
                                 std::string(tower.Id),
                                 tower.Number});
        return list;
    }();
    return towers;
}

TowerSettings TowerSettings::Parse(const std::string& text, const std::string& fileName)
{
    CheckLineLengths(text, fileName);
    std::string buffer = text;
    Lines lines(buffer);
    const std::vector<int> order = ReadHeader(lines, fileName);
    const std::string truncatedName = fileName.substr(0, io::error::max_file_name_length);

    std::vector<Tower> towers;
    towers.reserve(std::size(kTowers));
    for (const Tower& constant : BuiltInTowers())
    {
        char* fields[kColumnCount] = {};
        const Place place{truncatedName.c_str(), lines.Number() + 1};
        if (!ReadFields(lines, order, place, fields))
        {
            char message[512];
            std::snprintf(message, sizeof message,
                          "File \"%s\" ends after %d data lines; %d towers need a line each.",
                          truncatedName.c_str(), constant.Ordinal - 1, kTowerCount);
            throw TooFewLines(message);
        }
        // Integer fields are checked in the request order, then the decimal ones.
        int integers[kColumnCount] = {};
        for (unsigned column = 0; column < kColumnCount; ++column)
            if (IsIntegerColumn(column))
                integers[column] = ParseInteger(place, kColumnNames[column], fields[column]);
        float decimals[kColumnCount] = {};
        for (const Column column : {Mu1, Mu2, Mu3, Mu4, Mu5, Mu6, Div1, Div2})
            decimals[column] = ToFloat(ParseDecimal(place, kColumnNames[column], fields[column]));
        const auto i = [&integers](Column column) { return F(integers[column]); };
        const auto d = [&decimals](Column column) { return decimals[column]; };

        Tower tower = constant;
        tower.Levels = {
            MakeLevel({{Co, i(Co6)}, {Mu, d(Mu6)}, {He, i(He6)}, {Ha, i(Ha6)}, {Li, i(Li6)}}, true),
            MakeLevel({{Mu, d(Mu5)}, {Co, i(Co5)}, {He, i(He5)}, {Ha, i(Ha5)}, {Li, i(Li5)}}, true),
            MakeLevel({{Co, i(Co4)}, {Mu, d(Mu4)}, {He, i(He4)}, {Ha, i(Ha4)}}, true),
            MakeLevel({{Mu, d(Mu3)}, {Co, i(Co3)}, {He, i(He3)}, {Ha, i(Ha3)}}, false),
            MakeLevel({{Co, i(Co2)}, {Mu, d(Mu2)}, {Ha, i(Ha2)}, {He, i(He2)}, {Mu, d(Div2)}}, false),
            MakeLevel({{Mu, d(Mu1)}, {Co, i(Co1)}, {Ha, i(Ha1)}, {He, i(He1)}, {Mu, d(Div1)}}, false),
        };
        towers.push_back(std::move(tower));
    }
    return TowerSettings(std::move(towers));
}

} // namespace Velmora::Settings
