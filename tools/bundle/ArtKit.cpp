// The art kit: the style's rules and the kit's rows drawn as pictures at a density. Every shape keeps to
// the same rules: an outline of the fill darkened, a soft shadow below raised pieces, a lighter top on
// coloured fills, and for pressed looks the piece sunk and darkened, for disabled ones its grey.
#include "tools/bundle/ArtKit.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/bundle/BundleError.h"
#include "tools/bundle/Pictures.h"

namespace Velmora::Bundle
{

namespace
{

// Turns JSON rows into pictures in two phases: ArtKit's constructor checks and stores the rows,
// and draw later relies on those checks while it paints one row at a given scale. Style::read has
// to come first, because the constructor looks up colours in its palette and measures cap insets
// with its shadow and sink. frameNames joins the phases: the constructor refuses duplicates by its
// names, and draw pairs its pictures with them in order. draw only reads the kit, so buildBundle's
// workers share one. A shape added to this list also needs a branch in draw, which otherwise
// returns no frames.
const std::vector<std::string_view> kShapes{"panel", "dialog",   "button",    "checkbox", "bar",   "slider",
                                            "tab",   "badge",    "separator", "frame",    "emoji", "spinner",
                                            "logo",  "portrait", "figure",    "halo",     "guide"};

// Shapes stretched as nine-slice pictures need their cap insets.
bool stretched(const std::string& shape)
{
    return shape == "panel" || shape == "dialog" || shape == "button" || shape == "bar" ||
           shape == "slider" || shape == "tab" || shape == "separator" || shape == "frame";
}

// Tells whether a length in points falls on a pixel border at the scale. At 1.5, 6 points give 9
// pixels and pass, while 5 give 7.5 and fail; the tolerance absorbs float rounding.
bool whole(float points, float scale)
{
    const float pixels = points * scale;
    return std::fabs(pixels - std::round(pixels)) < 1e-4f;
}

int pixels(float points, float scale)
{
    return static_cast<int>(std::lround(points * scale));
}

} // namespace

// ---- The style ------------------------------------------------------------------------------------------

Style Style::read(const JsonTable& table)
{
    const rapidjson::Value& root = table.root();
    table.allowOnly(root, {"palette", "outline", "shadow", "pressed", "icon", "fonts"}, "style");
    Style style;
    const rapidjson::Value& palette = table.member(root, "palette", "style");
    if (!palette.IsObject())
        table.fail("palette", "is not an object");
    for (const auto& entry : palette.GetObject())
    {
        if (!entry.value.IsString())
            table.fail("palette", "colour \"" + std::string(entry.name.GetString()) + "\" is not a text");
        style.palette[entry.name.GetString()] = Colour::parse(entry.value.GetString());
    }
    const rapidjson::Value& outline = table.member(root, "outline", "style");
    table.allowOnly(outline, {"width", "darken"}, "outline");
    style.outlineWidth = static_cast<float>(table.number(outline, "width", "outline"));
    style.outlineDarken = static_cast<float>(table.number(outline, "darken", "outline"));
    const rapidjson::Value& shadow = table.member(root, "shadow", "style");
    table.allowOnly(shadow, {"offset", "blur", "alpha"}, "shadow");
    style.shadowOffset = static_cast<float>(table.number(shadow, "offset", "shadow"));
    style.shadowBlur = static_cast<float>(table.number(shadow, "blur", "shadow"));
    style.shadowAlpha = static_cast<float>(table.number(shadow, "alpha", "shadow"));
    const rapidjson::Value& pressed = table.member(root, "pressed", "style");
    table.allowOnly(pressed, {"darken", "sink"}, "pressed");
    style.pressedDarken = static_cast<float>(table.number(pressed, "darken", "pressed"));
    style.pressedSink = static_cast<float>(table.number(pressed, "sink", "pressed"));
    const rapidjson::Value& icon = table.member(root, "icon", "style");
    table.allowOnly(icon, {"size", "fill", "labelSize", "radius", "rim", "rimColour", "edge", "edgeColour"},
                    "icon");
    style.iconSize = table.integer(icon, "size", "icon");
    style.iconFill = static_cast<float>(table.number(icon, "fill", "icon"));
    style.iconLabelSize = static_cast<float>(table.number(icon, "labelSize", "icon"));
    style.iconRadius = static_cast<float>(table.number(icon, "radius", "icon"));
    // No rim unless the style gives one.
    style.iconRim = static_cast<float>(table.number(icon, "rim", "icon", 0));
    // The defaults "card" and "ink" are palette names too and are looked up below like given ones,
    // so a style without "rimColour" needs a "card" in its palette.
    style.iconRimColour = table.string(icon, "rimColour", "icon", "card");
    style.iconEdge = static_cast<float>(table.number(icon, "edge", "icon", 0));
    style.iconEdgeColour = table.string(icon, "edgeColour", "icon", "ink");
    // With the default rim of 0, the only edge that passes is 0.
    if (style.iconEdge < 0 || style.iconEdge > style.iconRim)
        table.fail("icon", "\"edge\" is not between 0 and the rim's width");
    if (style.iconRim < 0 || style.iconRim * 8 > static_cast<float>(style.iconSize))
        table.fail("icon", "\"rim\" is not between 0 and an eighth of the icon's size");
    // An even size stays whole at 1.5 pixels a point: 128 gives 192, while 127 would give 190.5.
    if (style.iconSize <= 0 || style.iconSize % 2 != 0)
        table.fail("icon", "\"size\" is not an even number of points above 0");
    (void)table.member(root, "fonts", "style"); // for the screens' layouts; the art draws no fixed text
    (void)style.colour(style.iconRimColour);
    (void)style.colour(style.iconEdgeColour);
    // Drawing code asks for these four by name whatever the rows say: "ink" for dialog bands and
    // tile labels, "disabled" for greyed looks, "track" for bars and tiles, "surface" for
    // checkboxes and thumbs. A missing one becomes an error at load instead of one in the middle
    // of drawing.
    for (const char* name : {"ink", "disabled", "track", "surface"})
        if (style.palette.find(name) == style.palette.end())
            table.fail("palette", "lacks the colour \"" + std::string(name) + "\"");
    return style;
}

Colour Style::colour(const std::string& nameOrHex) const
{
    if (!nameOrHex.empty() && nameOrHex[0] == '#')
        return Colour::parse(nameOrHex);
    const auto found = palette.find(nameOrHex);
    // Throwing here is what makes the bare (void) calls elsewhere work as checks: they look a
    // colour up and drop the result, only to have an unknown name stop the run.
    if (found == palette.end())
        throw BundleError("the palette has no colour \"" + nameOrHex + "\"");
    return found->second;
}

IconRim Style::rim(float scale, const std::string& colourName) const
{
    // The values fill IconRim by position, so their order has to follow its fields. Widths turn
    // into pixels here: a rim of 4 points at scale 1.5 is 6 pixels wide. The edge's colour comes
    // from the style, whichever rim colour is asked for.
    return {iconRim * scale, colour(colourName), iconEdge * scale, colour(iconEdgeColour)};
}

// ---- The rows -------------------------------------------------------------------------------------------

ArtKit::ArtKit(const JsonTable& kit, Style style) : _style(std::move(style))
{
    const rapidjson::Value& frames = kit.rootList("frames");
    std::set<std::pair<std::string, std::string>> seen;
    for (rapidjson::SizeType i = 0; i < frames.Size(); ++i)
    {
        const rapidjson::Value& entry = frames[i];
        const std::string where = "frames[" + std::to_string(i) + "]";
        kit.allowOnly(entry,
                      {"name", "sheet", "shape", "size", "radius", "colour", "shade", "emoji", "text",
                       "header", "knob", "capInsets", "rim"},
                      where);
        KitRow row;
        // The row's whole JSON text feeds the key of its piece in buildBundle, so a change to a
        // member makes the sheet again even if the shape doesn't use that member.
        row.source = JsonTable::text(entry);
        row.name = kit.string(entry, "name", where);
        row.sheet = kit.string(entry, "sheet", where);
        row.shape = kit.string(entry, "shape", where);
        // draw has no branch for an unknown shape and would return no frames, so a mistyped one
        // has to stop here.
        if (std::find(kShapes.begin(), kShapes.end(), row.shape) == kShapes.end())
            kit.fail(where, "unknown shape \"" + row.shape + "\"");
        const std::vector<double> size = kit.numbers(entry, "size", where, 2);
        row.width = static_cast<float>(size[0]);
        row.height = static_cast<float>(size[1]);
        row.radius = static_cast<float>(kit.number(entry, "radius", where, 0));
        row.colour = kit.string(entry, "colour", where, "surface");
        row.shade = kit.string(entry, "shade", where, "");
        row.emoji = kit.string(entry, "emoji", where, "");
        row.text = kit.string(entry, "text", where, "");
        row.header = static_cast<float>(kit.number(entry, "header", where, 0));
        row.knob = static_cast<float>(kit.number(entry, "knob", where, 0));
        row.rim = kit.string(entry, "rim", where, "");
        if (!row.rim.empty())
            (void)_style.colour(row.rim);
        if (!row.rim.empty() && row.shape != "emoji")
            kit.fail(where, "only the shape \"emoji\" takes a \"rim\"");
        (void)_style.colour(row.colour);
        if (!row.shade.empty())
            (void)_style.colour(row.shade);
        if ((row.shape == "emoji" || row.shape == "logo") && row.emoji.empty())
            kit.fail(where, "the shape \"" + row.shape + "\" needs an \"emoji\"");
        if (row.shape == "guide" && !isGuideMood(row.text))
            kit.fail(where, "the shape \"guide\" needs a \"text\" of \"smile\" or \"red\"");
        if (row.shape == "portrait" && !isCharacterModel(row.text))
            kit.fail(where, "a portrait needs a character model as its \"text\"");
        if (row.shape == "slider" && row.knob <= 0)
            kit.fail(where, "a slider needs its \"knob\" diameter");
        if (row.shape == "dialog" && row.header <= 0)
            kit.fail(where, "a dialog needs its \"header\" height");

        // Optional sizes left out are 0 and pass. draw rounds the frame's size but scales the
        // radius and the header unrounded, so this rule keeps them on one pixel grid.
        for (float value : {row.width, row.height, row.radius, row.header, row.knob})
            if (value < 0 || !whole(value, 1.5f))
                kit.fail(where, "sizes must be even numbers of points (whole pixels at 1.5 pixels a point)");
        if (row.width <= 0 || row.height <= 0)
            kit.fail(where, "the size must be above 0");

        if (const rapidjson::Value* insets = kit.optionalMember(entry, "capInsets", where))
        {
            (void)insets;
            const std::vector<double> r = kit.numbers(entry, "capInsets", where, 4);
            // The rectangle is the stretched middle: x and y are the left and top caps, and what
            // remains to the right and below forms the other two. In a frame 40 wide, x = 16 and
            // width = 8 leave a right cap of 16.
            const Rect caps{static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                            static_cast<float>(r[3])};
            for (float value : {caps.x, caps.y, caps.width, caps.height})
                if (value < 0 || !whole(value, 1.5f))
                    kit.fail(where, "cap insets must be even numbers of points");
            if (caps.width <= 0 || caps.height <= 0 || caps.x + caps.width > row.width ||
                caps.y + caps.height > row.height)
                kit.fail(where, "the cap insets' middle must lie inside the frame");
            // The rounded corners (and the shadow, the header band) stay out of the stretched middle.
            const bool raised = row.shape == "panel" || row.shape == "dialog" || row.shape == "button";
            const bool tab = row.shape == "tab";
            // These repeat the room that draw leaves around the body: the blur on the sides of
            // raised shapes and tabs, and none for the other stretched shapes, which start at the
            // frame's edge. A change to body or tabBody in draw has to be made here too.
            const float margin = raised || tab ? _style.shadowBlur : 0.0f;
            // With a blur of 4, an offset of 4, a sink of 2 and a radius of 12, a button needs
            // side and top caps of 16 and a bottom cap of 12 + 10 = 22.
            const float below = raised ? _style.shadowBlur + _style.shadowOffset + _style.pressedSink : 0.0f;
            const float side = row.radius + margin;
            const float top = std::max(row.radius + margin, row.header + margin);
            // A tab's rounded bottom lies below the frame, so its bottom cap may be 0.
            const float bottom = tab ? 0.0f : row.radius + below;
            if (caps.x < side || row.width - caps.x - caps.width < side || caps.y < top ||
                row.height - caps.y - caps.height < bottom)
                kit.fail(where, "the cap insets cut into the corners: the caps must be at least " +
                                    std::to_string(static_cast<int>(side)) + " at the sides, " +
                                    std::to_string(static_cast<int>(top)) + " at the top and " +
                                    std::to_string(static_cast<int>(bottom)) + " at the bottom");
            row.capInsets = caps;
        }
        else if (stretched(row.shape))
            kit.fail(where, "a stretched shape needs its \"capInsets\"");

        // Names are unique per sheet, and rows without a sheet share the sheet "", so their file
        // names can't clash either. Derived names count too: a button "A" and a panel "APressed"
        // in one sheet would both make "APressed.png".
        for (const std::string& frame : frameNames(row))
            if (!seen.emplace(row.sheet, frame).second)
                kit.fail(where, "a second frame \"" + frame + "\" in sheet \"" + row.sheet + "\"");
        _rows.push_back(std::move(row));
    }
}

std::vector<std::string> ArtKit::frameNames(const KitRow& row)
{
    // The order and number of names must match the add calls of the shape's branch in draw, which
    // pairs them by position. One name too few would make draw read past the end of the list.
    const std::string& n = row.name;
    if (row.shape == "button")
        return {n + ".png", n + "Pressed.png", n + "Disabled.png"};
    if (row.shape == "checkbox")
        return {n + ".png", n + "Pressed.png", n + "Disabled.png", n + "Mark.png", n + "MarkDisabled.png"};
    if (row.shape == "bar")
        return {n + ".png", n + "Fill.png"};
    if (row.shape == "slider")
        return {n + ".png", n + "Fill.png", n + "Thumb.png", n + "ThumbPressed.png", n + "ThumbDisabled.png"};
    if (row.shape == "tab")
        return {n + ".png", n + "Selected.png", n + "Disabled.png"};
    return {n + ".png"};
}

// ---- Drawing --------------------------------------------------------------------------------------------

namespace
{

// The looks of a control. Loops over them in draw run in frameNames order, which decides the file
// each picture becomes.
enum class Look
{
    Normal,
    Pressed,
    Disabled,
};

// Joins the style with the scale of one draw call, so points turn into pixels in one place. It
// holds a reference, so the style must outlive it.
struct Painter
{
    const Style& style;
    float scale;

    float px(float points) const { return points * scale; }
    Colour outlineOf(const Colour& fill) const { return fill.scaled(style.outlineDarken); }
    // Disabled ignores the given colour and returns the palette's "disabled", so pieces of
    // different colours look alike once disabled. Pressed scales the colour by pressedDarken, and
    // normal passes it through.
    Colour lookOf(const Colour& colour, Look look) const
    {
        if (look == Look::Disabled)
            return style.colour("disabled");
        return look == Look::Pressed ? colour.scaled(style.pressedDarken) : colour;
    }

    // A raised piece: shadow, a gradient fill lighter at the top (or from `top` to `bottom`), an outline.
    void raised(Canvas& canvas, Rect body, float radius, const Colour& top, const Colour& bottom, Look look,
                bool shadow = true) const
    {
        // The look decides only the sink and the shadow here. The colours arrive finished, so a
        // caller has to run them through lookOf first, or a pressed piece sinks without darkening.
        const float sink = look == Look::Pressed ? px(style.pressedSink) : 0.0f;
        // A pressed piece casts no shadow, and a disabled one casts it at half strength. The
        // shadow is painted before the body, which has to cover its middle.
        if (shadow && look != Look::Pressed)
            shadowRoundedRect(canvas, body.moved(0, px(style.shadowOffset)), radius, px(style.shadowBlur),
                              Colour{0, 0, 0, style.shadowAlpha * (look == Look::Disabled ? 0.5f : 1.0f)});
        body = body.moved(0, sink);
        fillRoundedRect(canvas, body, radius, top, bottom);
        strokeRoundedRect(canvas, body, radius, px(style.outlineWidth), outlineOf(bottom));
    }
};

} // namespace

std::vector<SheetFrame> ArtKit::draw(const KitRow& row, float scale, const Glyphs& glyphs) const
{
    const Painter paint{_style, scale};
    const int width = pixels(row.width, scale), height = pixels(row.height, scale);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float radius = paint.px(row.radius);
    const Colour colour = _style.colour(row.colour);
    // The fallback serves panels and unselected tabs. Dialogs choose their own below, and the
    // other shapes don't use it.
    const Colour shade = row.shade.empty() ? colour.scaled(0.9f) : _style.colour(row.shade);
    const std::vector<std::string> names = frameNames(row);
    std::vector<SheetFrame> frames;
    // The name is chosen by how many frames exist already, so the order of the add calls is the
    // only link between a picture and its name.
    const auto add = [&](Canvas canvas) { frames.push_back({names[frames.size()], std::move(canvas)}); };

    // Raised pieces leave room for their shadow: the blur on every side and the offset below.
    const float margin = paint.px(_style.shadowBlur);
    // At scale 1.5 with a blur and an offset of 4 points, a frame of 90 by 72 pixels gets a body
    // of 78 by 54 at (6, 6). Moved down by 6 and blurred by 6, its shadow ends at 6 + 54 + 6 + 6 =
    // 72, just at the frame's edge.
    const Rect body{margin, margin, w - 2 * margin, h - 2 * margin - paint.px(_style.shadowOffset)};

    if (row.shape == "panel")
    {
        Canvas canvas(width, height);
        paint.raised(canvas, body, radius, colour, shade, Look::Normal);
        add(std::move(canvas));
    }
    else if (row.shape == "dialog")
    {
        Canvas canvas(width, height);
        const Colour band = row.shade.empty() ? _style.colour("ink") : _style.colour(row.shade);
        paint.raised(canvas, body, radius, colour, colour.scaled(0.95f), Look::Normal);
        // The header band: the top of the body in the band's colour, above a straight edge.
        fillRoundedRect(canvas, body, radius, band.mixed(Colour{1, 1, 1, 1}, 0.1f), band,
                        body.y + paint.px(row.header));
        // Strokes the same path once more in the darkened band colour, over the outline that
        // raised made. It has to follow the band's fill, which would otherwise paint over it.
        strokeRoundedRect(canvas, body, radius, paint.px(_style.outlineWidth), paint.outlineOf(band));
        add(std::move(canvas));
    }
    else if (row.shape == "button" || row.shape == "tab")
    {
        const bool tab = row.shape == "tab";
        for (Look look : {Look::Normal, Look::Pressed, Look::Disabled})
        {
            Canvas canvas(width, height);
            Colour fill = tab && look == Look::Normal ? shade : colour;
            if (tab && look == Look::Pressed)
                fill = colour; // the selected tab
            // Tabs skip lookOf unless disabled, so the selected tab keeps its full colour instead
            // of being darkened as a pressed button is.
            fill = tab && look != Look::Disabled ? fill : paint.lookOf(fill, look);
            const Colour top = fill.mixed(Colour{1, 1, 1, fill.a}, 0.12f);
            if (tab)
            {
                // Rounded at the top only: the body runs on below the frame's bottom edge.
                const Rect tabBody{margin, margin, w - 2 * margin, h - margin + radius + paint.px(4)};
                fillRoundedRect(canvas, tabBody, radius, top, fill);
                strokeRoundedRect(canvas, tabBody, radius, paint.px(_style.outlineWidth),
                                  paint.outlineOf(fill));
            }
            else
                paint.raised(canvas, body, radius, top, fill.scaled(0.92f), look);
            add(std::move(canvas));
        }
    }
    else if (row.shape == "checkbox")
    {
        const Rect box{paint.px(2), paint.px(2), w - paint.px(4), h - paint.px(4)};
        const Colour surface = _style.colour("surface");
        for (Look look : {Look::Normal, Look::Pressed, Look::Disabled})
        {
            Canvas canvas(width, height);
            // A disabled box is filled with a greyed surface and not with the "disabled" colour,
            // which is kept for its outline; lookOf would give the two one colour.
            const Colour fill =
                look == Look::Disabled ? surface.grey().scaled(0.9f) : paint.lookOf(surface, look);
            fillRoundedRect(canvas, box, radius, fill, fill.scaled(0.95f));
            strokeRoundedRect(canvas, box, radius, paint.px(_style.outlineWidth),
                              look == Look::Disabled ? _style.colour("disabled")
                                                     : colour.scaled(_style.outlineDarken));
            add(std::move(canvas));
        }
        // The marks are pictures of their own on canvases as large as the box's, so a mark laid
        // over the box at the same origin sits in place.
        for (Look look : {Look::Normal, Look::Disabled})
        {
            Canvas canvas(width, height);
            strokePolyline(canvas, {{w * 0.24f, h * 0.52f}, {w * 0.43f, h * 0.71f}, {w * 0.78f, h * 0.30f}},
                           w * 0.14f,
                           look == Look::Disabled ? _style.colour("disabled").scaled(0.8f) : colour);
            add(std::move(canvas));
        }
    }
    else if (row.shape == "bar" || row.shape == "slider")
    {
        const Rect track{0, 0, w, h};
        const Colour trackColour = _style.colour("track");
        Canvas back(width, height);
        fillRoundedRect(back, track, radius, trackColour.scaled(0.88f), trackColour);
        strokeRoundedRect(back, track, radius, paint.px(_style.outlineWidth) * 0.75f,
                          paint.outlineOf(trackColour));
        add(std::move(back));
        Canvas fill(width, height);
        fillRoundedRect(fill, track, radius, colour.mixed(Colour{1, 1, 1, 1}, 0.18f), colour.scaled(0.92f));
        strokeRoundedRect(fill, track, radius, paint.px(_style.outlineWidth) * 0.75f,
                          paint.outlineOf(colour));
        add(std::move(fill));
        if (row.shape == "slider")
        {
            const int knob = pixels(row.knob, scale);
            const float k = static_cast<float>(knob);
            for (Look look : {Look::Normal, Look::Pressed, Look::Disabled})
            {
                Canvas thumb(knob, knob);
                const Colour face = paint.lookOf(_style.colour("surface"), look);
                fillCircle(thumb, k * 0.5f, k * 0.5f, k * 0.5f - paint.px(1), face);
                strokeCircle(thumb, k * 0.5f, k * 0.5f, k * 0.5f - paint.px(1), paint.px(_style.outlineWidth),
                             look == Look::Disabled ? _style.colour("disabled").scaled(0.8f)
                                                    : paint.outlineOf(colour));
                add(std::move(thumb));
            }
        }
    }
    else if (row.shape == "badge")
    {
        Canvas canvas(width, height);
        const float r = std::min(w, h) * 0.5f;
        fillCircle(canvas, w * 0.5f, h * 0.5f, r - paint.px(1), colour);
        strokeCircle(canvas, w * 0.5f, h * 0.5f, r - paint.px(1), paint.px(2.5f), Colour{1, 1, 1, 1});
        add(std::move(canvas));
    }
    else if (row.shape == "halo")
    {
        // A soft disc of the colour, strongest in the middle and gone at its edge: light behind a figure.
        Canvas canvas(width, height);
        const float r = std::min(w, h) * 0.5f;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Adding 0.5 measures from the pixel's middle, which keeps the disc centred for
                // even and odd sizes. d is 0 at the centre and 1 at the radius.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - w * 0.5f,
                                           static_cast<float>(y) + 0.5f - h * 0.5f) /
                                r;
                // The strength falls from 0.5 at the centre through 0.375 at d = 0.5 to 0 at d =
                // 1. Past that it would be negative, so those pixels are skipped.
                if (d < 1.0f)
                    canvas.blend(x, y, colour, 0.5f * (1.0f - d * d));
            }
        add(std::move(canvas));
    }
    else if (row.shape == "frame")
    {
        // A rounded ring with nothing inside: it marks what lies under it without veiling it.
        Canvas canvas(width, height);
        strokeRoundedRect(canvas, Rect{0, 0, w, h}, radius, paint.px(4), colour);
        add(std::move(canvas));
    }
    else if (row.shape == "separator")
    {
        Canvas canvas(width, height);
        // Two points thick but at least one pixel, so the line survives a scale below 0.5.
        const float thickness = std::max(paint.px(2), 1.0f);
        fillRoundedRect(canvas, Rect{0, (h - thickness) * 0.5f, w, thickness}, thickness * 0.5f, colour,
                        colour);
        add(std::move(canvas));
    }
    else if (row.shape == "emoji")
    {
        Canvas canvas(width, height);
        const int side = std::min(width, height);
        canvas.draw(row.rim.empty() ? glyphs.emoji(row.emoji, side)
                                    : glyphs.icon(row.emoji, side, _style.rim(scale, row.rim)),
                    (width - side) / 2, (height - side) / 2);
        add(std::move(canvas));
    }
    else if (row.shape == "spinner")
    {
        Canvas canvas(width, height);
        const float thickness = w * 0.12f;
        strokeArc(canvas, w * 0.5f, h * 0.5f, w * 0.5f - thickness, thickness, 0.0f, 5.6f, colour);
        add(std::move(canvas));
    }
    else if (row.shape == "portrait")
    {
        add(drawPortrait(_style, row.text, width, height, colour));
    }
    else if (row.shape == "guide")
    {
        add(drawGuide(_style, row.text, width, height));
    }
    else if (row.shape == "figure")
    {
        add(drawFigure(_style, width, height));
    }
    else if (row.shape == "logo")
    {
        Canvas canvas(width, height);
        // At a height of 100 pixels the emoji takes the top 60 and the word the other 40, set at
        // size 30. The word's box is the height less side, so cutting the fraction here leaves no
        // gap between them.
        const int side = static_cast<int>(h * 0.6f);
        canvas.draw(glyphs.emoji(row.emoji, side), (width - side) / 2, 0);
        canvas.draw(glyphs.text(row.text, width, height - side, h * 0.3f, colour), 0, side);
        add(std::move(canvas));
    }
    return frames;
}

} // namespace Velmora::Bundle
