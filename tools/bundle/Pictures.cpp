#include "tools/bundle/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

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
const char* const kAges[] = {"Young", "Mature", "Old"};
const char* const kMoods[] = {"Sad", "Neutral", "Happy"};
const char* const kMoodEmoji[] = {"😟", "😐", "😄"};

// Hair behind a face of the model's skin, the mood's face, and hair over the forehead, thinner with age.
void drawHead(Canvas& canvas, const Glyphs& glyphs, const Model& model, int age, int mood, float cx, float cy,
              float r)
{
    fillCircle(canvas, cx, cy - r * 0.18f, r * 1.08f, model.hair[age]);
    fillCircle(canvas, cx, cy, r, model.skin);
    const int face = static_cast<int>(r * 1.7f);
    canvas.draw(glyphs.emoji(kMoodEmoji[mood], face), static_cast<int>(cx) - face / 2,
                static_cast<int>(cy) - face / 2);
    const float fringe = r * (0.42f - 0.1f * static_cast<float>(age));
    fillRoundedRect(canvas, Rect{cx - r * 0.9f, cy - r * 1.12f, r * 1.8f, fringe}, fringe * 0.5f,
                    model.hair[age], model.hair[age]);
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
                drawHead(head, glyphs, model, age, mood, s * 0.5f, s * 0.27f, s * 0.17f);
                frames.push_back(
                    {std::string("Head") + model.name + kAges[age] + kMoods[mood] + ".png", std::move(head)});
            }
        const auto clothes = [&](const std::string& item, const std::string& emoji)
        {
            // The clothes cover the body's torso, below the head, as one garment in the colour of the
            // item's picture (jeans blue, a red dress red); the picture itself is the item's icon, not
            // something worn.
            Canvas picture(side, side);
            const Rect torso{s * 0.28f, s * 0.47f, s * 0.44f, s * 0.36f};
            const Colour cloth =
                emoji.empty() ? style.colour("secondary") : meanColour(glyphs.emoji(emoji, 64));
            fillRoundedRect(picture, torso, s * 0.08f, cloth, cloth);
            strokeRoundedRect(picture, torso, s * 0.08f, style.outlineWidth * scale,
                              cloth.scaled(style.outlineDarken));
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

Canvas drawPortrait(const Style& style, const Glyphs& glyphs, const std::string& modelName, int width,
                    int height, const Colour& ground)
{
    Canvas canvas(width, height);
    const Model* model = findModel(modelName);
    if (model == nullptr)
        throw BundleError("no character model \"" + modelName + "\"");
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float side = std::min(w, h);
    // A round ground, the shoulders in the model's shirt, the young and happy head above them.
    fillCircle(canvas, w * 0.5f, h * 0.5f, side * 0.48f, ground);
    const Colour shirt = style.colour("secondary");
    fillRoundedRect(canvas, Rect{w * 0.5f - side * 0.3f, h * 0.5f + side * 0.12f, side * 0.6f, side * 0.36f},
                    side * 0.14f, shirt, shirt.scaled(0.85f));
    drawHead(canvas, glyphs, *model, 0, 2, w * 0.5f, h * 0.5f - side * 0.08f, side * 0.22f);
    return canvas;
}

} // namespace Velmora::Bundle
