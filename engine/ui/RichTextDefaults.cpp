/*
 * Holds the options of a rich text as a map of values and reads the link style back out of it. The
 * constructor stores a base set, and `setDefaults` lays caller values over it, filtered and
 * converted by one table. The getters look their key up on each call, so a later `setDefaults`
 * shows in the next read; colours are kept as strings and decoded only then. A key that was never
 * stored falls back to a constant in its getter.
 */
#include "engine/ui/RichTextDefaults.h"

#include <algorithm>
#include <charconv>

namespace kiln::ui
{

namespace
{
// Chooses the `Value` accessor whose result is stored, so an entry keeps one type whatever type
// the caller passed.
enum class Kind
{
    Float,
    Int,
    Bool,
    String,
};

struct Option
{
    const char* key;
    Kind kind;
};

// The filter of accepted options: a key that the class declares but that has no row here, such as
// KEY_TEXT_BOLD or KEY_URL, is ignored by `setDefaults`. A new option needs a row with the kind
// its getter reads.
constexpr Option kOptions[] = {
    {RichTextDefaults::KEY_VERTICAL_SPACE, Kind::Float},
    {RichTextDefaults::KEY_WRAP_MODE, Kind::Int},
    {RichTextDefaults::KEY_HORIZONTAL_ALIGNMENT, Kind::Int},
    {RichTextDefaults::KEY_FONT_COLOR_STRING, Kind::String},
    {RichTextDefaults::KEY_FONT_SIZE, Kind::Float},
    {RichTextDefaults::KEY_FONT_FACE, Kind::String},
    {RichTextDefaults::KEY_ANCHOR_FONT_COLOR_STRING, Kind::String},
    {RichTextDefaults::KEY_ANCHOR_TEXT_BOLD, Kind::Bool},
    {RichTextDefaults::KEY_ANCHOR_TEXT_ITALIC, Kind::Bool},
    {RichTextDefaults::KEY_ANCHOR_TEXT_LINE, Kind::String},
    {RichTextDefaults::KEY_ANCHOR_TEXT_STYLE, Kind::String},
    {RichTextDefaults::KEY_ANCHOR_TEXT_OUTLINE_COLOR, Kind::String},
    {RichTextDefaults::KEY_ANCHOR_TEXT_OUTLINE_SIZE, Kind::Int},
    {RichTextDefaults::KEY_ANCHOR_TEXT_SHADOW_COLOR, Kind::String},
    {RichTextDefaults::KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH, Kind::Float},
    {RichTextDefaults::KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT, Kind::Float},
    {RichTextDefaults::KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS, Kind::Int},
    {RichTextDefaults::KEY_ANCHOR_TEXT_GLOW_COLOR, Kind::String},
};
} // namespace

// The outline, shadow and glow details of links get no entry here, so their getters use their own
// fallbacks until `setDefaults` supplies values.
RichTextDefaults::RichTextDefaults()
{
    _defaults[KEY_VERTICAL_SPACE] = 0.f;
    _defaults[KEY_WRAP_MODE] = 0;
    _defaults[KEY_HORIZONTAL_ALIGNMENT] = 0;
    _defaults[KEY_FONT_COLOR_STRING] = "#ffffff";
    _defaults[KEY_FONT_SIZE] = 12.f;
    _defaults[KEY_FONT_FACE] = "Verdana";
    _defaults[KEY_ANCHOR_FONT_COLOR_STRING] = "#0000FF";
    _defaults[KEY_ANCHOR_TEXT_BOLD] = false;
    _defaults[KEY_ANCHOR_TEXT_ITALIC] = false;
    _defaults[KEY_ANCHOR_TEXT_LINE] = VALUE_TEXT_LINE_NONE;
    _defaults[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_NONE;
}

void RichTextDefaults::setDefaults(const ValueMap& options)
{
    // An option absent from the caller's map keeps the value it had, so successive calls
    // accumulate.
    for (const Option& option : kOptions)
    {
        const auto found = options.find(option.key);
        if (found == options.end())
            continue;
        const Value& value = found->second;
        switch (option.kind)
        {
        case Kind::Float:
            _defaults[option.key] = value.asFloat();
            break;
        case Kind::Int:
            _defaults[option.key] = value.asInt();
            break;
        case Kind::Bool:
            _defaults[option.key] = value.asBool();
            break;
        case Kind::String:
            _defaults[option.key] = value.asString();
            break;
        }
    }
}

Color3B RichTextDefaults::colorFromString(std::string_view text)
{
    int digits = 0;
    switch (text.size())
    {
    // Both lengths use two digits per component; the loop reads three components, so the last two
    // characters of the longer form are never reached.
    case 9:
    case 7:
        digits = 2;
        break;
    case 4:
        digits = 1;
        break;
    default:
        return Color3B::WHITE;
    }
    unsigned int components[3] = {0, 0, 0};
    // Lengths other than 4, 7 and 9 have returned by now, so there is a character to skip and
    // enough after it for three components.
    const char* at = text.data() + 1;
    const char* const end = text.data() + text.size();
    for (unsigned int& component : components)
    {
        unsigned int value = 0;
        // The end bound limits each read to one component; without it the first call would take
        // the whole run of digits as one number.
        const auto [next, error] = std::from_chars(at, std::min(at + digits, end), value, 16);
        if (error != std::errc() || next == at)
            break;
        // Multiplying by 17 repeats the digit: in "#f80", f gives 15 * 17 = 255 and 8 gives 136,
        // the same colour as "#ff8800".
        component = digits == 1 ? value * 17 : value;
        at = next;
    }
    return Color3B(static_cast<std::uint8_t>(components[0]), static_cast<std::uint8_t>(components[1]),
                   static_cast<std::uint8_t>(components[2]));
}

// The pointer refers into the map and is null for a key without an entry, which lets each getter
// choose its own fallback.
const Value* RichTextDefaults::find(const char* key) const
{
    const auto found = _defaults.find(key);
    return found != _defaults.end() ? &found->second : nullptr;
}

// A stored string of unsupported length also gives white, not the blue set by the constructor.
Color3B RichTextDefaults::getAnchorFontColor3B() const
{
    const Value* v = find(KEY_ANCHOR_FONT_COLOR_STRING);
    return v != nullptr ? colorFromString(v->asString()) : Color3B::WHITE;
}

bool RichTextDefaults::isAnchorTextBoldEnabled() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_BOLD);
    return v != nullptr && v->asBool();
}

bool RichTextDefaults::isAnchorTextItalicEnabled() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_ITALIC);
    return v != nullptr && v->asBool();
}

// Underline and strikethrough compare the same option string, so at most one of them holds for
// links.
bool RichTextDefaults::isAnchorTextUnderlineEnabled() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_LINE);
    return v != nullptr && v->asString() == VALUE_TEXT_LINE_UNDER;
}

bool RichTextDefaults::isAnchorTextDelEnabled() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_LINE);
    return v != nullptr && v->asString() == VALUE_TEXT_LINE_DEL;
}

// Outline, shadow and glow also share one option, so a link gets at most one effect from the
// defaults.
bool RichTextDefaults::isAnchorTextOutlineEnabled() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_STYLE);
    return v != nullptr && v->asString() == VALUE_TEXT_STYLE_OUTLINE;
}

bool RichTextDefaults::isAnchorTextShadowEnabled() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_STYLE);
    return v != nullptr && v->asString() == VALUE_TEXT_STYLE_SHADOW;
}

bool RichTextDefaults::isAnchorTextGlowEnabled() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_STYLE);
    return v != nullptr && v->asString() == VALUE_TEXT_STYLE_GLOW;
}

Color3B RichTextDefaults::getAnchorTextOutlineColor3B() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_OUTLINE_COLOR);
    return v != nullptr ? colorFromString(v->asString()) : Color3B::BLACK;
}

int RichTextDefaults::getAnchorTextOutlineSize() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_OUTLINE_SIZE);
    return v != nullptr ? v->asInt() : -1;
}

Color3B RichTextDefaults::getAnchorTextShadowColor3B() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_SHADOW_COLOR);
    return v != nullptr ? colorFromString(v->asString()) : Color3B::BLACK;
}

// Each axis falls back on its own: with only a width of 5 stored, the offset is (5, -2).
Size RichTextDefaults::getAnchorTextShadowOffset() const
{
    const Value* w = find(KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH);
    const Value* h = find(KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT);
    return Size(w != nullptr ? w->asFloat() : 2.f, h != nullptr ? h->asFloat() : -2.f);
}

int RichTextDefaults::getAnchorTextShadowBlurRadius() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS);
    return v != nullptr ? v->asInt() : 0;
}

Color3B RichTextDefaults::getAnchorTextGlowColor3B() const
{
    const Value* v = find(KEY_ANCHOR_TEXT_GLOW_COLOR);
    return v != nullptr ? colorFromString(v->asString()) : Color3B::BLACK;
}

} // namespace kiln::ui
