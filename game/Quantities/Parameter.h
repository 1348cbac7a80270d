#pragma once

namespace Velmora
{

// A welfare parameter: its type and a value (a level, or an amount of change).
struct Parameter
{
    enum class Type : int
    {
        Health = 0,
        Happiness = 1,
    };

    Type type = Type::Health;
    double value = 0.0;
};

inline constexpr bool IsValidParameterType(Parameter::Type type)
{
    return type == Parameter::Type::Health || type == Parameter::Type::Happiness;
}

// "Health" or "Happiness"; an empty string for any other value.
inline const char* ToString(Parameter::Type type)
{
    switch (type)
    {
    case Parameter::Type::Health:
        return "Health";
    case Parameter::Type::Happiness:
        return "Happiness";
    }
    return "";
}

} // namespace Velmora
