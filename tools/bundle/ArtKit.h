#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/bundle/Canvas.h"
#include "tools/bundle/Glyphs.h"
#include "tools/bundle/Json.h"
#include "tools/bundle/Sheet.h"

namespace Velmora::Bundle
{

// The visual style every piece of art follows ("resources/Art/Style.json"): the palette by name, the
// outline, shadow and pressed-look rules, and the icon tile. Sizes are in design points.
struct Style
{
    std::map<std::string, Colour> palette;
    float outlineWidth = 3;
    float outlineDarken = 0.7f;
    float shadowOffset = 4;
    float shadowBlur = 4;
    float shadowAlpha = 0.3f;
    float pressedDarken = 0.85f;
    float pressedSink = 2;
    int iconSize = 128;
    float iconFill = 0.86f;
    float iconLabelSize = 24;
    float iconRadius = 20;
    // The rim around an icon's outline, in points (0: none), and its colour (a palette name or "#RRGGBB").
    float iconRim = 0;
    std::string iconRimColour = "card";
    // The hairline round the rim, in points, and its colour.
    float iconEdge = 0;
    std::string iconEdgeColour = "ink";

    // The rim of an icon drawn at `scale` pixels per point in the colour (a palette name or "#RRGGBB").
    IconRim rim(float scale, const std::string& colour) const;

    static Style read(const JsonTable& table);
    // A palette name or a "#RRGGBB" text; throws for an unknown name.
    Colour colour(const std::string& nameOrHex) const;
};

// One row of the art kit ("resources/Art/Kit.json"): a shape drawn procedurally, with the frames it
// makes, the sheet they go into ("" for a picture file of its own) and, for stretched art, its cap
// insets in the form the layouts give them (Scale9OriginX, Scale9OriginY, Scale9Width, Scale9Height).
struct KitRow
{
    std::string name;
    std::string sheet;
    std::string shape;
    float width = 0, height = 0;
    float radius = 0;
    std::string colour; // the main colour (palette name or hex)
    std::string shade;  // the second colour of a gradient or of the header band
    std::string emoji;  // the "emoji" and "logo" shapes
    std::string text;   // the "logo" shape's word, the "portrait"'s model, the "guide"'s mood
    float header = 0;   // the "dialog" shape: the header band's height
    float knob = 0;     // the "slider" shape: the thumb's diameter
    std::string rim;    // the "emoji" shape: the colour of a rim round its outline, or none
    std::optional<Rect> capInsets;
    std::string source; // the row's JSON text
};

// The art kit: its rows, read and checked (the names of the frames they make are unique, cap insets lie
// inside the frame and keep the corners out of the stretched middle, sizes work at both densities).
class ArtKit
{
public:
    ArtKit(const JsonTable& kit, Style style);

    const std::vector<KitRow>& rows() const { return _rows; }
    const Style& style() const { return _style; }

    // The frame names a row makes, in order ("ButtonGreen.png", "ButtonGreenPressed.png", ...).
    static std::vector<std::string> frameNames(const KitRow& row);
    // The row's frames drawn at `scale` pixels per point, in frameNames order.
    std::vector<SheetFrame> draw(const KitRow& row, float scale, const Glyphs& glyphs) const;

private:
    std::vector<KitRow> _rows;
    Style _style;
};

} // namespace Velmora::Bundle
