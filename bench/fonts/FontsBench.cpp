// Text: laying out a 2,000-character wrapped label down to its glyph quads, building glyph atlases for
// 500 CJK characters, and breaking a 500-character rich-text paragraph into lines (markup parsed,
// widths measured by laying out each trial text as a label does). Fonts are the Debian ones under the
// game's names in a temporary resource root.
#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/LabelLayout.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/RichTextDefaults.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/RichTextWrap.h"
#include "platform/filesystem/Bundle.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr const char* kRoboto = "Fonts/RobotoCondensed-Regular.ttf";
constexpr const char* kKorean = "Fonts/NotoSansKR-SemiBold.ttf";

// A resource root with the fonts, once per process.
void setUpFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::string root = (std::filesystem::temp_directory_path() / "velmora-fonts-XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr)
        std::abort();
    std::filesystem::create_directories(std::filesystem::path(root) / "Fonts");
    std::filesystem::create_symlink("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf",
                                    std::filesystem::path(root) / kRoboto);
    std::filesystem::create_symlink("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                    std::filesystem::path(root) / kKorean);
    kiln::FontFreeType::setFaceIndex(kKorean, 1);
    platform::filesystem::setResourceRoot(root);
    kiln::Director::setExitHandler([](int) {});
    kiln::Director::getInstance();
}

std::u32string prose(std::size_t length)
{
    const std::u32string words = U"The quick brown fox jumps over the lazy dog while the market opens early and "
                                 U"business grows steadily through every season of a long life. ";
    std::u32string text;
    while (text.size() < length)
        text += words;
    text.resize(length);
    return text;
}

void BM_WrappedLabel2000(benchmark::State& state)
{
    setUpFonts();
    kiln::FontAtlas* atlas = kiln::FontAtlasCache::getAtlasForTTF(kiln::TTFConfig(kRoboto, 24.f));
    auto* font = atlas->getFont();
    const std::u32string text = prose(2000);
    kiln::LabelLayout layout;
    layout.atlas = atlas;
    layout.lineHeight = atlas->getLineHeight();
    layout.maxLineWidth = 400.f;
    layout.hAlignment = kiln::TextHAlignment::CENTER;
    std::vector<kiln::LabelLayout::Quad> quads;
    for (auto _ : state)
    {
        atlas->prepareLetters(text);
        layout.text = text;
        layout.kernings = font->getKerningsForText(text);
        layout.layOut();
        layout.buildQuads(quads);
        benchmark::DoNotOptimize(quads.data());
    }
    state.counters["lines"] = layout.numberOfLines;
    state.counters["quads"] = static_cast<double>(quads.size());
}
BENCHMARK(BM_WrappedLabel2000)->Unit(benchmark::kMicrosecond);

void BM_CJKAtlas500(benchmark::State& state)
{
    setUpFonts();
    kiln::RefPtr<kiln::FontFreeType> font(kiln::FontFreeType::create(kKorean, kiln::GlyphSet::Dynamic, "", false, 32.f, 0.f));
    std::u32string glyphs;
    for (char32_t c = 0; c < 250; ++c)
    {
        glyphs += static_cast<char32_t>(0xAC00 + c * 37);  // Hangul syllables
        glyphs += static_cast<char32_t>(0x4E00 + c * 83);  // ideographs
    }
    std::size_t pages = 0;
    for (auto _ : state)
    {
        auto atlas = kiln::RefPtr<kiln::FontAtlas>::adopt(font->createAtlas());
        atlas->prepareLetters(glyphs);
        pages = atlas->getPageCount();
        benchmark::DoNotOptimize(atlas->getCurrentPagePixels().data());
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_CJKAtlas500)->Unit(benchmark::kMillisecond);

void BM_RichTextParagraph500(benchmark::State& state)
{
    setUpFonts();
    kiln::FontAtlas* atlas = kiln::FontAtlasCache::getAtlasForTTF(kiln::TTFConfig(kRoboto, 24.f));
    std::string plain;
    kiln::StringUtils::UTF32ToUTF8(prose(500), plain);
    const std::string markup = "<b>" + plain.substr(0, 120) + "</b><font color=\"#ff0000\">" + plain.substr(120, 200) +
                               "</font><a href=\"https://example.test/\">" + plain.substr(320) + "</a>";
    kiln::LabelLayout measureLayout;
    measureLayout.atlas = atlas;
    measureLayout.lineHeight = atlas->getLineHeight();
    auto measure = [&](const std::string& text)
    {
        std::u32string chars;
        kiln::StringUtils::UTF8ToUTF32(text, chars);
        atlas->prepareLetters(chars);
        measureLayout.text = chars;
        measureLayout.kernings = atlas->getFont()->getKerningsForText(chars);
        measureLayout.layOut();
        return measureLayout.contentSize.width;
    };
    kiln::ui::RichTextDefaults defaults;
    std::size_t lines = 0;
    for (auto _ : state)
    {
        std::vector<kiln::RefPtr<kiln::ui::RichElement>> elements;
        std::string buffer = kiln::ui::wrapRichTextMarkup(markup, defaults);
        if (!kiln::ui::parseRichTextMarkup(buffer, defaults, elements))
            state.SkipWithError("markup");
        float free = 300.f;
        lines = 1;
        for (const auto& element : elements)
        {
            const auto& text = static_cast<const kiln::ui::RichElementText&>(*element);
            for (const auto& step : kiln::ui::RichTextWrap::breakText(text._text, 24.f, false, 300.f, free, measure))
                lines += step.kind == kiln::ui::RichTextWrap::Step::Kind::NewLine ? 1 : 0;
        }
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_RichTextParagraph500)->Unit(benchmark::kMillisecond);
} // namespace
