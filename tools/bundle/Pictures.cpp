#include "tools/bundle/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include <jpeglib.h>

#include "tools/bundle/BundleError.h"
#include "tools/bundle/Files.h"

namespace Velmora::Bundle
{

namespace
{

struct Model
{
    const char* name;
    Colour skin;
    // Hair by age: young, mature, old.
    Colour hair[3];
};

const Model kModels[] = {
    {"Jordan",
     Colour::parse("#F2C29B"),
     {Colour::parse("#6B4226"), Colour::parse("#7D6A5A"), Colour::parse("#E4E4E4")}},
    {"Marcus",
     Colour::parse("#B07A52"),
     {Colour::parse("#1F1A17"), Colour::parse("#5A5552"), Colour::parse("#D9D9D9")}},
};
// The tutorial's guide: a grown man, greying, in a dark suit with a bow tie.
const Model kGuide{"Guide",
                   Colour::parse("#EDBE98"),
                   {Colour::parse("#5B4636"), Colour::parse("#8A7D72"), Colour::parse("#DADADA")}};
const Colour kSuit = Colour::parse("#33405F");
const Colour kBowTie = Colour::parse("#C8323C");
const char* const kAges[] = {"Young", "Mature", "Old"};
const char* const kMoods[] = {"Sad", "Neutral", "Happy"};
enum Mood
{
    Sad,
    Neutral,
    Happy,
    // The guide's alone: beaming, eyes shut with joy, red in the face.
    Moved
};
enum Age
{
    Young,
    Mature,
    Old
};

const Colour kInk = Colour::parse("#2E2A33");
const Colour kMouth = Colour::parse("#7A2E35");
const Colour kTongue = Colour::parse("#E8747C");
const Colour kWhite = Colour::parse("#FFFFFF");
const Colour kBlush = Colour::parse("#FF7F7F59");
const Colour kFlush = Colour::parse("#E2333399");
const Colour kTrousers = Colour::parse("#3F4F6B");
const Colour kShoes = Colour::parse("#2C2C34");

using Points = std::vector<std::pair<float, float>>;

// Points along a parabola from (x0, y) to (x1, y) whose middle lies `bend` below the ends (above when
// negative).
Points curve(float x0, float x1, float y, float bend)
{
    Points points;
    for (int i = 0; i <= 8; ++i)
    {
        const float t = static_cast<float>(i) / 8.0f;
        points.emplace_back(x0 + (x1 - x0) * t, y + bend * 4.0f * t * (1.0f - t));
    }
    return points;
}

// A stroke in its colour inside an outline of the colour darkened.
void outlinedStroke(Canvas& canvas, const Points& points, float width, float line, const Colour& colour,
                    float darken)
{
    strokePolyline(canvas, points, width + 2.0f * line, colour.scaled(darken));
    strokePolyline(canvas, points, width, colour);
}

void outlinedCircle(Canvas& canvas, float cx, float cy, float radius, float line, const Colour& colour,
                    float darken)
{
    fillCircle(canvas, cx, cy, radius + line, colour.scaled(darken));
    fillCircle(canvas, cx, cy, radius, colour);
}

// A round head of the model's skin with hair for its age and a face for the mood, drawn with the style's
// outlines: ears, brows, eyes, nose and mouth; the old wear glasses, the happy blush.
void drawHead(Canvas& canvas, const Style& style, const Model& model, int age, int mood, float cx, float cy,
              float r)
{
    // The style's outline as it is on a head of the portrait's frame at one point a pixel.
    const float line = style.outlineWidth * r / (0.17f * static_cast<float>(kPortraitPoints));
    const float darken = style.outlineDarken;
    const Colour& hair = model.hair[age];
    const Colour& skin = model.skin;
    const Colour shade = skin.scaled(0.84f);

    // Hair behind the head while there is hair enough; the old keep tufts over their ears.
    if (age != Old)
        outlinedCircle(canvas, cx, cy - r * 0.12f, r * 1.05f, line, hair, darken);
    else
        for (const float side : {-1.0f, 1.0f})
            outlinedCircle(canvas, cx + side * r * 0.8f, cy - r * 0.3f, r * 0.32f, line, hair, darken);
    for (const float side : {-1.0f, 1.0f})
    {
        outlinedCircle(canvas, cx + side * r * 0.97f, cy + r * 0.1f, r * 0.2f, line, skin, darken);
        fillCircle(canvas, cx + side * r * 0.99f, cy + r * 0.1f, r * 0.09f, shade);
    }
    outlinedCircle(canvas, cx, cy, r, line, skin, darken);
    // The fringe over the forehead, from the crown down, shorter at middle age; the old are bald on top.
    if (age != Old)
    {
        const float fringe = r * (age == Young ? 0.46f : 0.41f);
        fillEllipse(canvas, cx, cy - r * 1.1f + fringe, r * 0.92f, fringe, hair);
    }

    const float eyeY = cy + r * 0.08f;
    const float eyeDx = r * 0.36f;
    const Colour brow = hair.scaled(age == Old ? 0.8f : 0.7f);
    for (const float side : {-1.0f, 1.0f})
    {
        const float ex = cx + side * eyeDx;
        if (mood == Moved)
            strokePolyline(canvas, curve(ex - r * 0.11f, ex + r * 0.11f, eyeY + r * 0.03f, -r * 0.09f),
                           r * 0.06f, kInk);
        else
        {
            fillEllipse(canvas, ex, eyeY, r * 0.1f, r * 0.13f, kInk);
            fillCircle(canvas, ex + r * 0.035f, eyeY - r * 0.05f, r * 0.035f, kWhite);
        }
        // Brows: raised for joy, level at rest, the inner ends up in sorrow.
        const float inner = ex - side * r * 0.13f, outer = ex + side * r * 0.13f;
        const float browY = eyeY - r * 0.27f;
        const bool glad = mood == Happy || mood == Moved;
        if (mood == Sad)
            strokePolyline(canvas, {{outer, browY + r * 0.05f}, {inner, browY - r * 0.05f}}, r * 0.08f, brow);
        else
            strokePolyline(canvas,
                           curve(outer, inner, browY - (glad ? r * 0.03f : 0.0f), glad ? -r * 0.06f : 0.0f),
                           r * 0.08f, brow);
        if (age == Old)
            strokeCircle(canvas, ex, eyeY, r * 0.21f, r * 0.05f, kInk);
        if (mood == Happy)
            fillCircle(canvas, cx + side * r * 0.6f, cy + r * 0.36f, r * 0.14f, kBlush);
        if (mood == Moved)
            fillEllipse(canvas, cx + side * r * 0.58f, cy + r * 0.32f, r * 0.26f, r * 0.18f, kFlush);
    }
    if (age == Old)
        strokePolyline(canvas,
                       curve(cx - eyeDx + r * 0.2f, cx + eyeDx - r * 0.2f, eyeY - r * 0.02f, -r * 0.04f),
                       r * 0.05f, kInk);
    fillEllipse(canvas, cx, cy + r * 0.26f, r * 0.075f, r * 0.055f, shade);

    const float mouthY = cy + r * 0.42f;
    if (mood == Happy || mood == Moved)
    {
        // An open smile: the lower half of an ellipse, teeth along its top, the tongue at its bottom.
        fillEllipse(canvas, cx, mouthY, r * 0.3f, r * 0.24f, kMouth, mouthY);
        fillEllipse(canvas, cx, mouthY + r * 0.17f, r * 0.14f, r * 0.065f, kTongue);
        fillRoundedRect(canvas, Rect{cx - r * 0.21f, mouthY, r * 0.42f, r * 0.075f}, r * 0.03f, kWhite,
                        kWhite);
    }
    else if (mood == Neutral)
        strokePolyline(canvas, curve(cx - r * 0.18f, cx + r * 0.18f, mouthY + r * 0.04f, r * 0.03f),
                       r * 0.07f, kMouth);
    else
        strokePolyline(canvas, curve(cx - r * 0.2f, cx + r * 0.2f, mouthY + r * 0.12f, -r * 0.1f), r * 0.07f,
                       kMouth);
}

// What a clothes item puts on: a top (a T-shirt, or a jacket with long sleeves over a shirt showing in its
// V), and, where the item brings them, its own trousers, shoes, tie or bow tie; what it brings not, the
// shared figure's legs and shoes show.
struct Outfit
{
    enum class Top
    {
        TShirt,
        Jacket,
    };
    Top top = Top::TShirt;
    Colour cloth;
    Colour shirt; // in the jacket's V
    std::optional<Colour> tie;
    bool bowTie = false;
    std::optional<Colour> trousers;
    bool seams = false; // jeans
    std::optional<Colour> shoes;
    std::optional<Colour> soles; // sneakers
};

// The upper body in the outfit over the shared figure's legs: a neck, arms with sleeves and hands of the
// model's skin, the torso with a round collar or a jacket's V; then the outfit's trousers and shoes over
// the figure's. `s` is the frame's side.
void drawOutfit(Canvas& canvas, const Style& style, float scale, const Colour& skin, const Outfit& outfit,
                float s)
{
    const float line = style.outlineWidth * scale;
    const float darken = style.outlineDarken;
    const float cx = s * 0.5f;
    if (outfit.trousers)
        for (const float left : {0.36f, 0.515f})
        {
            // Over the figure's leg, its outline covered.
            const Rect leg{s * left - line, s * 0.74f, s * 0.125f + 2 * line, s * 0.185f};
            fillRoundedRect(canvas, leg, s * 0.04f, *outfit.trousers, *outfit.trousers);
            strokeRoundedRect(canvas, leg, s * 0.04f, line, outfit.trousers->scaled(darken));
            if (outfit.seams)
                strokePolyline(canvas,
                               {{leg.x + leg.width * 0.5f, leg.y + s * 0.03f},
                                {leg.x + leg.width * 0.5f, leg.y + leg.height - s * 0.02f}},
                               std::max(1.0f, s * 0.006f),
                               outfit.trousers->mixed(Colour{1, 0.8f, 0.4f, 1}, 0.6f));
        }
    if (outfit.shoes)
        for (const float left : {0.34f, 0.51f})
        {
            const Rect shoe{s * left - line * 0.5f, s * 0.905f, s * 0.15f + line, s * 0.065f};
            fillRoundedRect(canvas, shoe, s * 0.03f, *outfit.shoes, outfit.shoes->scaled(0.85f));
            strokeRoundedRect(canvas, shoe, s * 0.03f, line, outfit.shoes->scaled(darken));
            if (outfit.soles)
                fillRoundedRect(canvas,
                                Rect{shoe.x + line, shoe.y + shoe.height * 0.62f, shoe.width - 2 * line,
                                     shoe.height * 0.26f},
                                s * 0.01f, *outfit.soles, *outfit.soles);
        }
    fillRoundedRect(canvas, Rect{cx - s * 0.045f, s * 0.4f, s * 0.09f, s * 0.12f}, s * 0.02f,
                    skin.scaled(0.9f), skin.scaled(0.9f));
    const bool jacket = outfit.top == Outfit::Top::Jacket;
    for (const float side : {-1.0f, 1.0f})
    {
        const std::pair<float, float> shoulder{cx + side * s * 0.17f, s * 0.53f};
        const std::pair<float, float> elbow{cx + side * s * 0.215f, s * 0.65f};
        const std::pair<float, float> wrist{cx + side * s * 0.225f, s * 0.76f};
        if (jacket)
        {
            outlinedCircle(canvas, wrist.first, wrist.second + s * 0.02f, s * 0.033f, line, skin, darken);
            outlinedStroke(canvas, {shoulder, elbow, wrist}, s * 0.09f, line, outfit.cloth, darken);
        }
        else
        {
            outlinedStroke(canvas, {elbow, wrist}, s * 0.07f, line, skin, darken);
            outlinedCircle(canvas, wrist.first, wrist.second + s * 0.02f, s * 0.033f, line, skin, darken);
            outlinedStroke(canvas, {shoulder, elbow}, s * 0.1f, line, outfit.cloth, darken);
        }
    }
    const Rect torso{s * 0.3f, s * 0.47f, s * 0.4f, s * 0.36f};
    fillRoundedRect(canvas, torso, s * 0.09f, outfit.cloth, outfit.cloth);
    strokeRoundedRect(canvas, torso, s * 0.09f, line, outfit.cloth.scaled(darken));
    if (!jacket)
    {
        fillEllipse(canvas, cx, s * 0.47f, s * 0.085f, s * 0.048f, outfit.cloth.scaled(darken), s * 0.47f);
        fillEllipse(canvas, cx, s * 0.47f, s * 0.065f, s * 0.032f, skin.scaled(0.9f), s * 0.47f);
        return;
    }
    // The shirt in the V, the lapels along it, a button below.
    const auto at = [&](float x, float y) { return std::pair<float, float>{cx + x * s, y * s}; };
    fillPolygon(canvas, {at(-0.075f, 0.47f), at(0.075f, 0.47f), at(0.0f, 0.66f)}, outfit.shirt);
    for (const float side : {-1.0f, 1.0f})
        fillPolygon(canvas, {at(side * 0.075f, 0.47f), at(side * 0.12f, 0.49f), at(side * 0.01f, 0.68f)},
                    outfit.cloth.scaled(0.8f));
    fillCircle(canvas, cx, s * 0.72f, s * 0.012f, outfit.cloth.scaled(0.55f));
    if (outfit.bowTie)
    {
        for (const float side : {-1.0f, 1.0f})
            fillPolygon(canvas, {at(0.0f, 0.5f), at(side * 0.05f, 0.48f), at(side * 0.05f, 0.52f)},
                        outfit.tie.value_or(kInk));
        fillCircle(canvas, cx, s * 0.5f, s * 0.013f, outfit.tie.value_or(kInk).scaled(0.8f));
    }
    else if (outfit.tie)
        fillPolygon(
            canvas,
            {at(-0.018f, 0.48f), at(0.018f, 0.48f), at(0.026f, 0.6f), at(0.0f, 0.64f), at(-0.026f, 0.6f)},
            *outfit.tie);
}

// The mean colour of the picture's opaque pixels, as the eye reads a small picture; grey for none.
Colour meanColour(const Canvas& picture)
{
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
        {
            const std::uint32_t pixel = picture.rgba8(x, y);
            const double alpha = static_cast<double>(pixel >> 24) / 255.0;
            if (alpha < 0.5)
                continue;
            r += alpha * static_cast<double>(pixel & 0xFF);
            g += alpha * static_cast<double>(pixel >> 8 & 0xFF);
            b += alpha * static_cast<double>(pixel >> 16 & 0xFF);
            weight += alpha;
        }
    if (weight <= 0)
        return Colour{0.6f, 0.6f, 0.6f, 1.0f};
    return Colour{static_cast<float>(r / weight / 255.0), static_cast<float>(g / weight / 255.0),
                  static_cast<float>(b / weight / 255.0), 1.0f};
}

// What the item's picture shows, worn: a T-shirt of its colour, jeans under a white T-shirt, sneakers, a
// jacket over a T-shirt, a tuxedo with a bow tie, a suit with a tie, a designer's velvet jacket; any other
// picture a T-shirt of its colour. The plain shirt of no item has no emoji.
Outfit outfitOf(const Style& style, const Glyphs& glyphs, const std::string& emoji)
{
    Outfit outfit;
    outfit.cloth = emoji.empty() ? style.colour("secondary") : meanColour(glyphs.icon(emoji, 64));
    const char32_t shown = emoji.empty() ? 0 : Glyphs::emojiCodePoint(IconArt::parse(emoji).emoji);
    const Colour white = Colour::parse("#F4F1EA");
    const Colour denim = Colour::parse("#3B6FB6");
    const Colour black = Colour::parse("#23252B");
    switch (shown)
    {
    case U'\U0001F456': // jeans
        outfit.cloth = white;
        outfit.trousers = denim;
        outfit.seams = true;
        break;
    case U'\U0001F45F': // sneakers
        outfit.cloth = style.colour("secondary");
        outfit.shoes = Colour::parse("#F5F5F5");
        outfit.soles = Colour::parse("#D23027");
        break;
    case U'\U0001F9E5': // a coat or jacket, over a T-shirt and jeans
        outfit.top = Outfit::Top::Jacket;
        outfit.shirt = white;
        outfit.trousers = denim;
        break;
    case U'\U0001F935': // a tuxedo
        outfit.top = Outfit::Top::Jacket;
        outfit.cloth = black;
        outfit.shirt = Colour::parse("#FFFFFF");
        outfit.bowTie = true;
        outfit.trousers = black;
        outfit.shoes = Colour::parse("#111114");
        break;
    case U'\U0001F454': // a suit with a tie
        outfit.top = Outfit::Top::Jacket;
        outfit.tie = Colour::parse("#B23A48");
        outfit.cloth = Colour::parse("#4A5568");
        outfit.shirt = Colour::parse("#E8EEF6");
        outfit.trousers = outfit.cloth;
        outfit.shoes = Colour::parse("#3E2A20");
        break;
    case U'\U0001F3A9': // a designer's velvet jacket over black
        outfit.top = Outfit::Top::Jacket;
        outfit.cloth = Colour::parse("#7B1F3A");
        outfit.shirt = black;
        outfit.tie = Colour::parse("#D4A017");
        outfit.bowTie = true;
        outfit.trousers = black;
        outfit.shoes = Colour::parse("#6D4C41");
        break;
    default:
        break;
    }
    return outfit;
}

const Model* findModel(const std::string& name)
{
    for (const Model& model : kModels)
        if (name == model.name)
            return &model;
    return nullptr;
}

} // namespace

void writeJpeg(const std::filesystem::path& path, const Canvas& picture, const Colour& ground)
{
    const int width = picture.width();
    const int height = picture.height();
    Canvas flat(width, height);
    fillRoundedRect(flat, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, ground,
                    ground);
    flat.draw(picture, 0, 0);
    const std::vector<std::uint8_t> rgba = flat.rgba8();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
    {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr common)
    {
        char message[JMSG_LENGTH_MAX];
        (*common->err->format_message)(common, message);
        throw BundleError(std::string("JPEG: ") + message);
    };
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const std::unique_ptr<jpeg_compress_struct, void (*)(jpeg_compress_struct*)> guard(&info,
                                                                                       jpeg_destroy_compress);
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row =
            &rgb[static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width) * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    const std::unique_ptr<unsigned char, void (*)(void*)> bytes(buffer, std::free);
    writeFile(path, std::string(reinterpret_cast<const char*>(buffer), size));
}

std::vector<SheetFrame> drawCharacterFrames(const Style& style, const Glyphs& glyphs, float scale,
                                            const std::map<std::string, std::string>& clothesEmoji)
{
    const int side = static_cast<int>(std::lround(kPortraitPoints * scale));
    const float s = static_cast<float>(side);
    std::vector<SheetFrame> frames;
    for (const Model& model : kModels)
    {
        for (int age = 0; age < 3; ++age)
            for (int mood = 0; mood < 3; ++mood)
            {
                // The head sits in the top half.
                Canvas head(side, side);
                drawHead(head, style, model, age, mood, s * 0.5f, s * 0.27f, s * 0.17f);
                frames.push_back(
                    {std::string("Head") + model.name + kAges[age] + kMoods[mood] + ".png", std::move(head)});
            }
        const auto clothes = [&](const std::string& item, const std::string& emoji)
        {
            // What the item's picture shows, worn (jeans as trousers); the picture itself is the item's icon.
            Canvas picture(side, side);
            drawOutfit(picture, style, scale, model.skin, outfitOf(style, glyphs, emoji), s);
            frames.push_back({std::string(model.name) + item + ".png", std::move(picture)});
        };
        clothes("Clothes0", "");
        for (const auto& [item, emoji] : clothesEmoji)
            clothes(item, emoji);
    }
    return frames;
}

bool isCharacterModel(const std::string& name)
{
    return findModel(name) != nullptr;
}

Canvas drawPortrait(const Style& style, const std::string& modelName, int width, int height,
                    const Colour& ground)
{
    Canvas canvas(width, height);
    const Model* model = findModel(modelName);
    if (model == nullptr)
        throw BundleError("no character model \"" + modelName + "\"");
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float side = std::min(w, h);
    // A round ground, the shoulders in the model's shirt cut by its edge, the young and happy head above
    // them.
    const float radius = side * 0.48f;
    fillCircle(canvas, w * 0.5f, h * 0.5f, radius, ground);
    const Colour shirt = style.colour("secondary");
    const Rect shoulders{w * 0.5f - side * 0.3f, h * 0.5f + side * 0.14f, side * 0.6f, side * 0.36f};
    Canvas bust(width, height);
    fillRoundedRect(bust, Rect{w * 0.5f - side * 0.06f, h * 0.5f, side * 0.12f, side * 0.2f}, side * 0.03f,
                    model->skin.scaled(0.9f), model->skin.scaled(0.9f));
    fillRoundedRect(bust, shoulders, side * 0.14f, shirt, shirt.scaled(0.85f));
    fillEllipse(bust, w * 0.5f, shoulders.y, side * 0.085f, side * 0.05f, model->skin.scaled(0.9f),
                shoulders.y);
    bust.keepWithinCircle(w * 0.5f, h * 0.5f, radius);
    canvas.draw(bust, 0, 0);
    drawHead(canvas, style, *model, Young, Happy, w * 0.5f, h * 0.5f - side * 0.1f, side * 0.22f);
    return canvas;
}

Canvas drawFigure(const Style& style, int width, int height)
{
    Canvas canvas(width, height);
    const float s = static_cast<float>(std::min(width, height));
    const float x0 = (static_cast<float>(width) - s) * 0.5f;
    const float line = style.outlineWidth * s / static_cast<float>(kPortraitPoints);
    for (const float left : {0.36f, 0.515f})
    {
        const Rect leg{x0 + s * left, s * 0.76f, s * 0.125f, s * 0.18f};
        fillRoundedRect(canvas, leg, s * 0.04f, kTrousers, kTrousers);
        strokeRoundedRect(canvas, leg, s * 0.04f, line, kTrousers.scaled(style.outlineDarken));
    }
    for (const float left : {0.34f, 0.51f})
        fillRoundedRect(canvas, Rect{x0 + s * left, s * 0.915f, s * 0.15f, s * 0.055f}, s * 0.027f, kShoes,
                        kShoes.scaled(0.8f));
    return canvas;
}

bool isGuideMood(const std::string& mood)
{
    return mood == "smile" || mood == "red";
}

Canvas drawGuide(const Style& style, const std::string& mood, int width, int height)
{
    if (!isGuideMood(mood))
        throw BundleError("no guide mood \"" + mood + "\"");
    Canvas canvas(width, height);
    const float s = static_cast<float>(std::min(width, height));
    const float cx = static_cast<float>(width) * 0.5f;
    const float top = (static_cast<float>(height) - s) * 0.5f;
    const auto at = [&](float x, float y) { return std::pair<float, float>{cx + x * s, top + y * s}; };
    const float headY = top + s * 0.36f;
    const float r = s * 0.22f;
    // The outline as thick as the head's.
    const float line = style.outlineWidth * r / (0.17f * static_cast<float>(kPortraitPoints));
    const Colour neck = kGuide.skin.scaled(0.9f);

    fillRoundedRect(canvas, Rect{cx - s * 0.055f, top + s * 0.5f, s * 0.11f, s * 0.2f}, s * 0.03f, neck,
                    neck);
    // The jacket over the shoulders, a white shirt in its V, the lapels along the V, a button below.
    const Rect jacket{cx - s * 0.32f, top + s * 0.65f, s * 0.64f, s * 0.335f};
    fillRoundedRect(canvas, jacket, s * 0.15f, kSuit, kSuit.scaled(0.85f));
    strokeRoundedRect(canvas, jacket, s * 0.15f, line, kSuit.scaled(style.outlineDarken));
    fillPolygon(canvas, {at(-0.11f, 0.645f), at(0.11f, 0.645f), at(0.0f, 0.9f)}, kWhite);
    for (const float side : {-1.0f, 1.0f})
    {
        fillPolygon(canvas, {at(side * 0.11f, 0.645f), at(side * 0.16f, 0.67f), at(side * 0.015f, 0.92f)},
                    kSuit.scaled(0.78f));
        // The shirt's collar points either side of the tie.
        fillPolygon(canvas, {at(side * 0.01f, 0.655f), at(side * 0.1f, 0.645f), at(side * 0.06f, 0.71f)},
                    Colour::parse("#E6E9EF"));
    }
    fillCircle(canvas, cx, top + s * 0.94f, s * 0.018f, kSuit.scaled(0.6f));
    for (const float side : {-1.0f, 1.0f})
        fillPolygon(canvas, {at(0.0f, 0.69f), at(side * 0.085f, 0.655f), at(side * 0.085f, 0.725f)}, kBowTie);
    fillCircle(canvas, cx, top + s * 0.69f, s * 0.026f, kBowTie.scaled(0.8f));

    drawHead(canvas, style, kGuide, Mature, mood == "red" ? Moved : Happy, cx, headY, r);
    // A moustache under the nose, in the hair's colour.
    for (const float side : {-1.0f, 1.0f})
        fillEllipse(canvas, cx + side * r * 0.14f, headY + r * 0.35f, r * 0.17f, r * 0.07f,
                    kGuide.hair[Mature].scaled(0.8f));
    return canvas;
}

} // namespace Velmora::Bundle
