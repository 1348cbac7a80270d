#include "tools/bundle/Pictures.h"

#include <cmath>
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
                // The head sits in the top half: hair behind a face of the model's skin, the mood's face.
                Canvas head(side, side);
                const float cx = s * 0.5f;
                const float cy = s * 0.27f;
                const float r = s * 0.17f;
                fillCircle(head, cx, cy - r * 0.18f, r * 1.08f, model.hair[age]);
                fillCircle(head, cx, cy, r, model.skin);
                const int face = static_cast<int>(r * 1.7f);
                head.draw(glyphs.emoji(kMoodEmoji[mood], face), static_cast<int>(cx) - face / 2,
                          static_cast<int>(cy) - face / 2);
                // Hair over the forehead, thinner with age.
                const float fringe = r * (0.42f - 0.1f * static_cast<float>(age));
                fillRoundedRect(head, Rect{cx - r * 0.9f, cy - r * 1.12f, r * 1.8f, fringe}, fringe * 0.5f,
                                model.hair[age], model.hair[age]);
                frames.push_back(
                    {std::string("Head") + model.name + kAges[age] + kMoods[mood] + ".png", std::move(head)});
            }
        const auto clothes = [&](const std::string& item, const std::string& emoji)
        {
            // The clothes cover the body's torso, below the head.
            Canvas picture(side, side);
            const Rect torso{s * 0.28f, s * 0.47f, s * 0.44f, s * 0.36f};
            const Colour cloth = style.colour(emoji.empty() ? "secondary" : "card");
            fillRoundedRect(picture, torso, s * 0.08f, cloth, cloth.scaled(0.85f));
            strokeRoundedRect(picture, torso, s * 0.08f, style.outlineWidth * scale,
                              cloth.scaled(style.outlineDarken));
            if (!emoji.empty())
            {
                const int size = static_cast<int>(torso.height * 0.8f);
                picture.draw(glyphs.emoji(emoji, size), static_cast<int>(s * 0.5f) - size / 2,
                             static_cast<int>(torso.y + (torso.height - size) * 0.5f));
            }
            frames.push_back({std::string(model.name) + item + ".png", std::move(picture)});
        };
        clothes("Clothes0", "");
        for (const auto& [item, emoji] : clothesEmoji)
            clothes(item, emoji);
    }
    return frames;
}

} // namespace Velmora::Bundle
