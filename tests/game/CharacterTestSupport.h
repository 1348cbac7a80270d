/*
 * Builds portraits and writes a matching set of art files, so that a test can tell by colour or
 * rectangle which frame a sprite shows. The tables of names and colours share one index: entry i
 * gives the frame's key and file name, its colour, and its x of 4 * i in the sheet. SheetText
 * describes those positions and WriteCharacterFiles paints them, so a change to the tables or the
 * frame size has to be made in both.
 */
#pragma once

// Small character art for tests: the sheet "Character.plist" with four 4 x 4 frames side by side in one
// 16 x 4 texture (two heads and two clothes, each its own colour), the same frames as separate image
// files, and a plain "Body.png".

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "game/Game/Portrait.h"
#include "tests/engine/2d/TextTestSupport.h"
#include "tests/engine/platform/TempFolder.h"

namespace Velmora::Testing
{

// Leaving out the clothes gives a portrait that wears none, which differs from wearing an item
// with an empty name.
inline Portrait PortraitOf(CharacterModel model, int age, double happiness,
                           std::optional<Portrait::Clothes> clothes = {})
{
    Portrait portrait;
    portrait.model = model;
    portrait.age = age;
    portrait.happiness = happiness;
    portrait.clothes = std::move(clothes);
    return portrait;
}

// The order fixes the layout: index 1, the neutral head, lies at x = 4, and index 3, the suit, at
// x = 12.
inline constexpr std::array<const char*, 4> kFrames{"HeadJordanYoungHappy.png", "HeadJordanYoungNeutral.png",
                                                    "JordanClothes0.png", "JordanSuit.png"};
// The colours differ from one another and from kBody, so a single pixel is enough to identify a
// frame.
inline const std::array<kiln::Color4B, 4> kColours{
    kiln::Color4B(230, 40, 40, 255), kiln::Color4B(40, 200, 60, 255), kiln::Color4B(40, 60, 230, 255),
    kiln::Color4B(240, 220, 40, 255)};
inline const kiln::Color4B kBody(200, 200, 200, 255);

// Gives four bytes per pixel in the order red, green, blue, alpha; a 4 x 4 block has 64 bytes.
inline std::vector<unsigned char> Block(int width, int height, kiln::Color4B colour)
{
    std::vector<unsigned char> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    return pixels;
}

inline std::string SheetText()
{
    std::string frames;
    for (std::size_t i = 0; i < kFrames.size(); ++i)
        frames += std::string("<key>") + kFrames[i] + "</key><dict><key>frame</key><string>{{" +
                  std::to_string(4 * i) +
                  ",0},{4,4}}</string><key>offset</key><string>{0,0}</string>"
                  "<key>sourceSize</key><string>{4,4}</string><key>rotated</key><false/></dict>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" +
           frames +
           R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";
}

// Writes the sheet, one image file per frame and "Body.png" into the folder.
inline void WriteCharacterFiles(const kiln::testing::TempFolder& folder)
{
    std::vector<unsigned char> sheet(16 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Every four columns belong to one frame: x = 9 gives 9 / 4 = 2, the colour of
            // "JordanClothes0.png".
            const kiln::Color4B colour = kColours[static_cast<std::size_t>(x / 4)];
            // Rows follow one another without padding: the pixel at x = 9, y = 1 is number 25 and
            // starts at byte 100.
            unsigned char* p = &sheet[static_cast<std::size_t>((y * 16 + x) * 4)];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    ASSERT_TRUE(kiln::testing::writePng(folder / "Character.png", sheet.data(), 16, 4, 4));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(folder / "Character.plist") << SheetText();
    for (std::size_t i = 0; i < kFrames.size(); ++i)
        ASSERT_TRUE(kiln::testing::writePng(folder / kFrames[i], Block(4, 4, kColours[i]).data(), 4, 4, 4));
    ASSERT_TRUE(kiln::testing::writePng(folder / "Body.png", Block(4, 4, kBody).data(), 4, 4, 4));
}

} // namespace Velmora::Testing
