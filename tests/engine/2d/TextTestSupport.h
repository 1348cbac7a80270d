#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFNT.h"
#include "engine/2d/FontFreeType.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PngWriter.h"
#include "engine/startup/Startup.h"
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
// The folder is made when it is missing.
inline bool writePng(const std::string& path, const unsigned char* pixels, int width, int height,
                     int channels)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return kiln::writePng(path, pixels, width, height, channels == 4 || channels == 2 ? channels : 1);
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
        _startup = Startup::start({.view = {.kind = ViewKind::none}, .resourceRoot = root.path()});
        ASSERT_NE(_startup, nullptr) << "the engine did not start";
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
        _startup.reset();
    }

    void setContentScale(float scale) { Director::getInstance()->setContentScaleFactor(scale); }
    void link(const char* debianPath, const char* name) { linkFont(root.path(), debianPath, name); }
    Startup* startup() const { return _startup.get(); }

    TempFolder root;
    FileUtils* files = nullptr;

private:
    std::unique_ptr<Startup> _startup;
};

} // namespace kiln::testing
