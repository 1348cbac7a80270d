#include "game/Settings/TowerSettings.h"

#include <libfccp/csv.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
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

using Reader = io::CSVReader<30, io::trim_chars<' ', '\t'>, io::no_quote_escape<','>, io::throw_on_overflow,
                             io::no_comment>;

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

[[noreturn]] void ThrowNoDigit(const Reader& reader, const char* column, const char* content)
{
    io::error::no_digit error;
    error.set_column_name(column);
    error.set_column_content(content);
    error.set_file_name(reader.get_truncated_file_name());
    error.set_file_line(static_cast<int>(reader.get_file_line()));
    throw error;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal field: an optional sign, digits, an optional '.' with fraction digits and an optional
// exponent; an empty field (or one without digits) is 0. Out-of-range values saturate.
double ParseDecimal(const Reader& reader, const char* column, const char* text)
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
        ThrowNoDigit(reader, column, text);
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
        ThrowNoDigit(reader, column, text);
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
    std::istringstream stream(text, std::ios_base::in);
    Reader reader(fileName, stream);
    reader.read_header(io::ignore_extra_column, "id", "mu1", "co1", "ha1", "he1", "div1", "co2", "mu2", "ha2",
                       "he2", "div2", "mu3", "co3", "he3", "ha3", "co4", "mu4", "he4", "ha4", "mu5", "co5",
                       "he5", "ha5", "li5", "co6", "mu6", "he6", "ha6", "li6", "cost");

    std::vector<Tower> towers;
    towers.reserve(std::size(kTowers));
    for (const Tower& constant : BuiltInTowers())
    {
        char* id = nullptr;
        char* mu[6] = {};
        char* div[2] = {};
        int co[6] = {};
        int ha[6] = {};
        int he[6] = {};
        int li5 = 0;
        int li6 = 0;
        int cost = 0;
        if (!reader.read_row(id, mu[0], co[0], ha[0], he[0], div[0], co[1], mu[1], ha[1], he[1], div[1],
                             mu[2], co[2], he[2], ha[2], co[3], mu[3], he[3], ha[3], mu[4], co[4], he[4],
                             ha[4], li5, co[5], mu[5], he[5], ha[5], li6, cost))
        {
            char message[512];
            std::snprintf(message, sizeof message,
                          "File \"%s\" ends after %d data lines; %d towers need a line each.",
                          reader.get_truncated_file_name(), constant.Ordinal - 1, kTowerCount);
            throw TooFewLines(message);
        }
        (void)id;
        (void)cost;
        static constexpr const char* kMuNames[6] = {"mu1", "mu2", "mu3", "mu4", "mu5", "mu6"};
        float m[6];
        for (int i = 0; i < 6; ++i)
            m[i] = ToFloat(ParseDecimal(reader, kMuNames[i], mu[i]));
        const float d1 = ToFloat(ParseDecimal(reader, "div1", div[0]));
        const float d2 = ToFloat(ParseDecimal(reader, "div2", div[1]));

        Tower tower = constant;
        tower.Levels = {
            MakeLevel({{Co, F(co[5])}, {Mu, m[5]}, {He, F(he[5])}, {Ha, F(ha[5])}, {Li, F(li6)}}, true),
            MakeLevel({{Mu, m[4]}, {Co, F(co[4])}, {He, F(he[4])}, {Ha, F(ha[4])}, {Li, F(li5)}}, true),
            MakeLevel({{Co, F(co[3])}, {Mu, m[3]}, {He, F(he[3])}, {Ha, F(ha[3])}}, true),
            MakeLevel({{Mu, m[2]}, {Co, F(co[2])}, {He, F(he[2])}, {Ha, F(ha[2])}}, false),
            MakeLevel({{Co, F(co[1])}, {Mu, m[1]}, {Ha, F(ha[1])}, {He, F(he[1])}, {Mu, d2}}, false),
            MakeLevel({{Mu, m[0]}, {Co, F(co[0])}, {Ha, F(ha[0])}, {He, F(he[0])}, {Mu, d1}}, false),
        };
        towers.push_back(std::move(tower));
    }
    return TowerSettings(std::move(towers));
}

} // namespace Velmora::Settings
