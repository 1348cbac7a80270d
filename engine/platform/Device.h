#pragma once

#include "engine/base/Data.h"

#include <string>
#include <string_view>

namespace kiln
{

// How a text is rendered into a bitmap: the fields the device's text renderer reads.
struct FontDefinition
{
    std::string _fontName;
    int _fontSize = 0;
    int _alignment = 0;
    int _vertAlignment = 0;
    float _dimensionsWidth = 0.f;  // 0: as wide as the text
    float _dimensionsHeight = 0.f; // 0: as tall as the text
    unsigned char _fontFillColor[3] = {255, 255, 255};
    unsigned char _fontAlpha = 255;
    unsigned char _strokeColor[3] = {0, 0, 0};
    float _strokeSize = 0.f;
    bool _strokeEnabled = false;
    unsigned char _strokeAlpha = 255;
    bool _enableWrap = true;
    int _overflow = 0; // 1 clamp, 2 shrink to fit, anything else plain
};

// The engine's small device services: screen density and system-font text to bitmaps.
class Device
{
public:
    // Low four bits horizontal (1 left, 2 right, 3 centre), high four bits vertical (1 top, 2 bottom, 3
    // centre).
    enum class TextAlign : unsigned char
    {
        CENTER = 0x33,
        TOP = 0x13,
        TOP_RIGHT = 0x12,
        RIGHT = 0x32,
        BOTTOM_RIGHT = 0x22,
        BOTTOM = 0x23,
        BOTTOM_LEFT = 0x21,
        LEFT = 0x31,
        TOP_LEFT = 0x11,
    };

    // Computed once per process from the screen's scale and the device idiom.
    static int getDPI();
    // Premultiplied RGBA8 bitmap of the text (UTF-8, `text.size()` bytes), or an empty Data.
    static Data getTextureDataForText(std::string_view text, const FontDefinition& fontDefinition,
                                      TextAlign align, int& width, int& height, bool& hasPremultipliedAlpha);

    // The outline width attribute of a text: a percentage of the font size.
    static float strokeWidthPercent(float strokeSize, float fontSize)
    {
        return strokeSize / fontSize * 100.f;
    }

    // Lowers the font size until the text fits the box (a box side of 0 never forces shrinking); returns
    // the text size rounded up and the font size last applied.
    static void shrinkTextToFit(std::string_view text, const std::string& fontName, int fontSize, bool wrap,
                                int boxWidth, int boxHeight, int& textWidth, int& textHeight,
                                float& finalFontSize);

    // Forgets the cached density (tests).
    static void resetDPICache();
};

} // namespace kiln
