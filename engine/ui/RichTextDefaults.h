#pragma once

#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"

namespace kiln::ui
{

// The option map of a rich text: its keys and stored defaults, the conversions `setDefaults` applies,
// the anchor (link) getters and the colour strings ("#rgb", "#rrggbb", "#rrggbbaa").
class RichTextDefaults
{
public:
    static constexpr const char* KEY_VERTICAL_SPACE = "KEY_VERTICAL_SPACE";
    static constexpr const char* KEY_WRAP_MODE = "KEY_WRAP_MODE";
    static constexpr const char* KEY_HORIZONTAL_ALIGNMENT = "KEY_HORIZONTAL_ALIGNMENT";
    static constexpr const char* KEY_FONT_COLOR_STRING = "KEY_FONT_COLOR_STRING";
    static constexpr const char* KEY_FONT_SIZE = "KEY_FONT_SIZE";
    static constexpr const char* KEY_FONT_SMALL = "KEY_FONT_SMALL";
    static constexpr const char* KEY_FONT_BIG = "KEY_FONT_BIG";
    static constexpr const char* KEY_FONT_FACE = "KEY_FONT_FACE";
    static constexpr const char* KEY_TEXT_BOLD = "KEY_TEXT_BOLD";
    static constexpr const char* KEY_TEXT_ITALIC = "KEY_TEXT_ITALIC";
    static constexpr const char* KEY_TEXT_LINE = "KEY_TEXT_LINE";
    static constexpr const char* VALUE_TEXT_LINE_NONE = "VALUE_TEXT_LINE_NONE";
    static constexpr const char* VALUE_TEXT_LINE_DEL = "VALUE_TEXT_LINE_DEL";
    static constexpr const char* VALUE_TEXT_LINE_UNDER = "VALUE_TEXT_LINE_UNDER";
    static constexpr const char* KEY_TEXT_STYLE = "KEY_TEXT_STYLE";
    static constexpr const char* VALUE_TEXT_STYLE_NONE = "VALUE_TEXT_STYLE_NONE";
    static constexpr const char* VALUE_TEXT_STYLE_OUTLINE = "VALUE_TEXT_STYLE_OUTLINE";
    static constexpr const char* VALUE_TEXT_STYLE_SHADOW = "VALUE_TEXT_STYLE_SHADOW";
    static constexpr const char* VALUE_TEXT_STYLE_GLOW = "VALUE_TEXT_STYLE_GLOW";
    static constexpr const char* KEY_TEXT_OUTLINE_COLOR = "KEY_TEXT_OUTLINE_COLOR";
    static constexpr const char* KEY_TEXT_OUTLINE_SIZE = "KEY_TEXT_OUTLINE_SIZE";
    static constexpr const char* KEY_TEXT_SHADOW_COLOR = "KEY_TEXT_SHADOW_COLOR";
    static constexpr const char* KEY_TEXT_SHADOW_OFFSET_WIDTH = "KEY_TEXT_SHADOW_OFFSET_WIDTH";
    static constexpr const char* KEY_TEXT_SHADOW_OFFSET_HEIGHT = "KEY_TEXT_SHADOW_OFFSET_HEIGHT";
    static constexpr const char* KEY_TEXT_SHADOW_BLUR_RADIUS = "KEY_TEXT_SHADOW_BLUR_RADIUS";
    static constexpr const char* KEY_TEXT_GLOW_COLOR = "KEY_TEXT_GLOW_COLOR";
    static constexpr const char* KEY_URL = "KEY_URL";
    static constexpr const char* KEY_ANCHOR_FONT_COLOR_STRING = "KEY_ANCHOR_FONT_COLOR_STRING";
    static constexpr const char* KEY_ANCHOR_TEXT_BOLD = "KEY_ANCHOR_TEXT_BOLD";
    static constexpr const char* KEY_ANCHOR_TEXT_ITALIC = "KEY_ANCHOR_TEXT_ITALIC";
    static constexpr const char* KEY_ANCHOR_TEXT_LINE = "KEY_ANCHOR_TEXT_LINE";
    static constexpr const char* KEY_ANCHOR_TEXT_STYLE = "KEY_ANCHOR_TEXT_STYLE";
    static constexpr const char* KEY_ANCHOR_TEXT_OUTLINE_COLOR = "KEY_ANCHOR_TEXT_OUTLINE_COLOR";
    static constexpr const char* KEY_ANCHOR_TEXT_OUTLINE_SIZE = "KEY_ANCHOR_TEXT_OUTLINE_SIZE";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_COLOR = "KEY_ANCHOR_TEXT_SHADOW_COLOR";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH = "KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT =
        "KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS = "KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS";
    static constexpr const char* KEY_ANCHOR_TEXT_GLOW_COLOR = "KEY_ANCHOR_TEXT_GLOW_COLOR";

    // The stored defaults: white 12-point "Verdana" text, blue links without line or effect.
    RichTextDefaults();

    // Copies the option keys present in `options`, each converted to its type; other keys are ignored.
    void setDefaults(const ValueMap& options);
    const ValueMap& getDefaults() const { return _defaults; }

    // "#rrggbbaa" (alpha dropped), "#rrggbb" or "#rgb" (each digit times 17), the first character
    // skipped whatever it is; white for any other length. A component whose digits are not hexadecimal
    // ends the reading, leaving it and the later ones 0.
    static Color3B colorFromString(std::string_view text);

    Color3B getAnchorFontColor3B() const;
    bool isAnchorTextBoldEnabled() const;
    bool isAnchorTextItalicEnabled() const;
    bool isAnchorTextUnderlineEnabled() const;
    bool isAnchorTextDelEnabled() const;
    bool isAnchorTextOutlineEnabled() const;
    bool isAnchorTextShadowEnabled() const;
    bool isAnchorTextGlowEnabled() const;
    Color3B getAnchorTextOutlineColor3B() const;
    int getAnchorTextOutlineSize() const;
    Color3B getAnchorTextShadowColor3B() const;
    Size getAnchorTextShadowOffset() const;
    int getAnchorTextShadowBlurRadius() const;
    Color3B getAnchorTextGlowColor3B() const;

private:
    const Value* find(const char* key) const;

    ValueMap _defaults;
};

} // namespace kiln::ui
