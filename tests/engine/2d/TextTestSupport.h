#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/platform/TempFolder.h"

namespace kiln::testing
{

// The Debian fonts the game's font names stand for (the packages of scripts/install-deps.sh).
struct DebianFonts
{
    static constexpr const char* robotoRegular =
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf";
    static constexpr const char* robotoBold =
        "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf";
    static constexpr const char* mplusBold = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf";
    static constexpr const char* notoCJKRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* notoCJKBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    static constexpr const char* dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Faces of the Noto CJK collections.
    static constexpr int kJapaneseFace = 0;
    static constexpr int kKoreanFace = 1;
    static constexpr int kSimplifiedChineseFace = 2;
};

// The game's font file names (its language table) in the resource root.
struct GameFonts
{
    static constexpr const char* roboto = "Fonts/RobotoCondensed-Regular.ttf";
    static constexpr const char* robotoBold = "Fonts/RobotoCondensed-Bold.ttf";
    static constexpr const char* japanese = "Fonts/MPLUS1p-Bold.ttf";
    static constexpr const char* korean = "Fonts/NotoSansKR-SemiBold.ttf";
    static constexpr const char* koreanBold = "Fonts/NotoSansKR-Bold.ttf";
    static constexpr const char* unicode = "Fonts/Unicode.ttf";
    static constexpr const char* fallback = "Fonts/DejaVuSans.ttf";
};

// Writes an RGBA or grey image as a PNG (tests look at what they draw).
inline bool writePng(const std::string& path, const unsigned char* pixels, int width, int height,
                     int channels)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    const int type = channels == 4   ? PNG_COLOR_TYPE_RGBA
                     : channels == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA
                                     : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + static_cast<std::size_t>(y) * width * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Writes the image into the folder named by VELMORA_CAPTURE_DIR, when set, for a person to look at.
inline void capture(const std::string& name, const unsigned char* pixels, int width, int height, int channels)
{
    if (const char* folder = std::getenv("VELMORA_CAPTURE_DIR"))
        writePng(std::string(folder) + "/" + name, pixels, width, height, channels);
}

// Puts a Debian font into the resource root under the game's name.
inline void linkFont(const std::string& root, const char* debianPath, const char* name)
{
    const std::filesystem::path target = std::filesystem::path(root) / name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::create_symlink(debianPath, target);
}

// Puts the Debian fonts into the resource root under the game's names, the collections at their faces.
inline void installGameFonts(const std::string& root)
{
    const auto link = [&](const char* debianPath, const char* name) { linkFont(root, debianPath, name); };
    link(DebianFonts::robotoRegular, GameFonts::roboto);
    link(DebianFonts::robotoBold, GameFonts::robotoBold);
    link(DebianFonts::mplusBold, GameFonts::japanese);
    link(DebianFonts::notoCJKRegular, GameFonts::korean);
    link(DebianFonts::notoCJKBold, GameFonts::koreanBold);
    link(DebianFonts::notoCJKRegular, GameFonts::unicode);
    link(DebianFonts::dejaVu, GameFonts::fallback);
    FontFreeType::setFaceIndex(GameFonts::korean, DebianFonts::kKoreanFace);
    FontFreeType::setFaceIndex(GameFonts::koreanBold, DebianFonts::kKoreanFace);
    FontFreeType::setFaceIndex(GameFonts::unicode, DebianFonts::kSimplifiedChineseFace);
}

// A fresh director (content scale 1 unless changed) and file layer over a temporary resource root
// that holds the Debian fonts under the game's names; caches, FreeType and the director are torn down
// afterwards.
class TextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Director::setExitHandler([](int) {});
        platform::filesystem::setResourceRoot(root.path());
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
        ASSERT_NE(files, nullptr);
        installGameFonts(root.path());
        Director::getInstance()->setContentScaleFactor(1.f);
        // Without a view the dispatcher starts disabled.
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
    }

    void TearDown() override
    {
        FontAtlasCache::purgeAll();
        FontFNT::purgeConfigurations();
        PoolManager::getInstance()->getCurrentPool()->clear();
        FontFreeType::releaseFreeType();
        FontFreeType::clearFaceIndices();
        FontFreeType::setStreamParsingEnabled(true);
        FontFreeType::setTrueTypeMetricsEnabled(true);
        Director::destroyInstance();
        Director::setExitHandler(nullptr);
        FileUtils::destroyInstance();
        platform::filesystem::setResourceRoot("");
    }

    void setContentScale(float scale) { Director::getInstance()->setContentScaleFactor(scale); }
    void link(const char* debianPath, const char* name) { linkFont(root.path(), debianPath, name); }

    TempFolder root;
    FileUtils* files = nullptr;
};

} // namespace kiln::testing
