// Text: laying out a 2,000-character wrapped label down to its glyph quads (and drawing it: the quads into
// the page batch, the text command's upload and queueing, on a recording device), the same for 1,000
// characters of Thai (shaped, broken between words: once with a new text each time, once only at a new
// width, which keeps the text's break opportunities; and ICU's breaking of it alone), building glyph
// atlases for 500 CJK characters, and laying out a 500-character rich-text paragraph wrapped at 300
// points (every trial width a label layout). Fonts are the Debian ones under the game's names in a
// temporary resource root.
#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontAtlasCache.h"
#include "engine/2d/FontFreeType.h"
#include "engine/2d/Label.h"
#include "engine/2d/LabelLayout.h"
#include "engine/2d/LineBreaks.h"
#include "engine/2d/TTFConfig.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextDefaults.h"
#include "engine/ui/RichTextMarkup.h"
#include "engine/ui/RichTextWrap.h"
#include "platform/filesystem/Bundle.h"
#include "tests/engine/renderer/backend/metal/MetalTestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace
{
// Paths relative to the resource root. The same strings name the links made in setUpFonts and the
// fonts the labels ask for, so both follow a change here.
constexpr const char* kRoboto = "Fonts/RobotoCondensed-Regular.ttf";
constexpr const char* kKorean = "Fonts/NotoSansKR-SemiBold.ttf";
constexpr const char* kThai = "Fonts/NotoSansThai-Regular.ttf";

// A resource root with the fonts, once per process.
void setUpFonts()
{
    // The benchmark library may call one benchmark function several times while it settles on an
    // iteration count, and the benchmarks share the process, so the set-up must run only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // mkdtemp replaces the X's in place, so root holds the real directory name only after the call
    // below. It is used for all later paths.
    std::string root = (std::filesystem::temp_directory_path() / "velmora-fonts-XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr)
        std::abort();
    std::filesystem::create_directories(std::filesystem::path(root) / "Fonts");
    // A link can be made to a file that does not exist. A missing font package therefore does not
    // fail here but only when the font is opened.
    std::filesystem::create_symlink("/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf",
                                    std::filesystem::path(root) / kRoboto);
    std::filesystem::create_symlink("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                    std::filesystem::path(root) / kKorean);
    std::filesystem::create_symlink("/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
                                    std::filesystem::path(root) / kThai);
    // The linked file is a collection of several faces, so the one to use has to be chosen by
    // number for this name.
    kiln::FontFreeType::setFaceIndex(kKorean, 1);
    platform::filesystem::setResourceRoot(root);
    kiln::Director::setExitHandler([](int) {});
    kiln::Director::getInstance();
}

// Repeats the sentence and cuts it to exactly the given length, if need be within a word. The text
// is all ASCII, so a count of characters is also a count of bytes in UTF-8, which twoTexts and the
// rich-text benchmark rely on.
std::u32string prose(std::size_t length)
{
    const std::u32string words =
        U"The quick brown fox jumps over the lazy dog while the market opens early and "
        U"business grows steadily through every season of a long life. ";
    std::u32string text;
    while (text.size() < length)
        text += words;
    text.resize(length);
    return text;
}

// 2,000 characters of prose and the same with its last character changed.
std::pair<std::string, std::string> twoTexts()
{
    std::string first;
    kiln::StringUtils::UTF32ToUTF8(prose(2000), first);
    std::string second = first;
    // Replaces one byte, which is one whole character here because the prose is ASCII.
    second.back() = '!';
    return {first, second};
}

void BM_WrappedLabel2000(benchmark::State& state)
{
    setUpFonts();
    const auto [first, second] = twoTexts();
    kiln::RefPtr<kiln::Label> label(kiln::Label::createWithTTF(first, kRoboto, 24.f, kiln::Size(400.f, 0.f),
                                                               kiln::TextHAlignment::CENTER));
    bool flip = false;
    for (auto _ : state)
    {
        // The label starts with first, and the first round sets second, so no round sets the text
        // the label already has.
        label->setString((flip = !flip) ? second : first);
        // Reading the size inside the loop keeps layout work within the timing even if it is put
        // off until someone asks for it.
        benchmark::DoNotOptimize(label->getContentSize());
    }
    // Read after the loop, so the counters describe the last text set and cost no measured time.
    state.counters["lines"] = label->getStringNumLines();
    state.counters["quads"] = static_cast<double>(label->getQuads().size());
}
BENCHMARK(BM_WrappedLabel2000)->Unit(benchmark::kMicrosecond);

void BM_WrappedLabel2000Draw(benchmark::State& state)
{
    setUpFonts();
    // Kept in a static so that repeated calls of this function share one recording device.
    static platform::metal::Recording& recording = kiln::test::useRecordingDevice(1242, 2688);
    kiln::Renderer* renderer = kiln::Director::getInstance()->getRenderer();
    renderer->init();
    const auto [first, second] = twoTexts();
    kiln::RefPtr<kiln::Label> label(kiln::Label::createWithTTF(first, kRoboto, 24.f, kiln::Size(400.f, 0.f),
                                                               kiln::TextHAlignment::CENTER));
    // The centre of the 1242 x 2688 surface.
    label->setPosition(621.f, 1344.f);
    bool flip = false;
    for (auto _ : state)
    {
        label->setString((flip = !flip) ? second : first);
        renderer->beginFrame();
        // Visiting queues the label's command and render() then carries it out, so the order of
        // these calls matters.
        label->visit(renderer, kiln::Mat4::IDENTITY, kiln::Node::FLAGS_TRANSFORM_DIRTY);
        renderer->render();
        renderer->endFrame();
        // Taken before the recording is cleared, and so inside the loop. Without the clearing, the
        // recording would grow with each round and the count would add up over all of them.
        state.counters["draws"] = static_cast<double>(recording.draws().size());
        recording.clear();
    }
}
BENCHMARK(BM_WrappedLabel2000Draw)->Unit(benchmark::kMicrosecond);

// 1,000 characters of Thai prose, phrases parted by spaces as Thai writes them.
std::string thaiProse()
{
    const std::string phrase = "ผู้เล่นสามารถซื้อบ้าน"
                               "และรถยนต์ได้ในร้านค้า"
                               " เมื่อมีเงินเพียงพอ ";
    std::u32string text;
    std::u32string piece;
    // Repeated and cut as code points, since a Thai character takes three bytes in UTF-8 and a cut
    // by bytes could split one.
    kiln::StringUtils::UTF8ToUTF32(phrase, piece);
    while (text.size() < 1000)
        text += piece;
    text.resize(1000);
    std::string out;
    kiln::StringUtils::UTF32ToUTF8(text, out);
    return out;
}

void BM_WrappedThaiLabel1000(benchmark::State& state)
{
    setUpFonts();
    const std::string first = thaiProse();
    // The mark is appended, not written over the last byte as in twoTexts, because that byte may
    // belong to a three-byte character. This text therefore has 1,001 characters.
    const std::string second = first + "!";
    kiln::RefPtr<kiln::Label> label(
        kiln::Label::createWithTTF(first, kThai, 24.f, kiln::Size(400.f, 0.f), kiln::TextHAlignment::CENTER));
    bool flip = false;
    for (auto _ : state)
    {
        label->setString((flip = !flip) ? second : first);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["lines"] = label->getStringNumLines();
}
BENCHMARK(BM_WrappedThaiLabel1000)->Unit(benchmark::kMicrosecond);

void BM_ThaiLabelNewWidth1000(benchmark::State& state)
{
    setUpFonts();
    kiln::RefPtr<kiln::Label> label(kiln::Label::createWithTTF(
        thaiProse(), kThai, 24.f, kiln::Size(400.f, 0.f), kiln::TextHAlignment::CENTER));
    bool flip = false;
    for (auto _ : state)
    {
        // The first round goes from 400 to 300 and the next one back, so the width changes each
        // time while the text stays the same.
        label->setMaxLineWidth((flip = !flip) ? 300.f : 400.f);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    // Belongs to the width set last: 300 after an odd number of rounds, 400 after an even number.
    state.counters["lines"] = label->getStringNumLines();
}
BENCHMARK(BM_ThaiLabelNewWidth1000)->Unit(benchmark::kMicrosecond);

void BM_ThaiLineBreaks1000(benchmark::State& state)
{
    std::u32string text;
    // Converted before the loop, so only the search for breaks is timed. No font is needed, hence
    // no setUpFonts.
    kiln::StringUtils::UTF8ToUTF32(thaiProse(), text);
    for (auto _ : state)
        benchmark::DoNotOptimize(kiln::findLineBreaks(text).data());
}
BENCHMARK(BM_ThaiLineBreaks1000)->Unit(benchmark::kMicrosecond);

void BM_CJKAtlas500(benchmark::State& state)
{
    setUpFonts();
    kiln::RefPtr<kiln::FontFreeType> font(
        kiln::FontFreeType::create(kKorean, kiln::GlyphSet::Dynamic, "", false, 32.f, 0.f));
    std::u32string glyphs;
    // 250 rounds of two give 500 different characters. The steps spread them out and stay within
    // their blocks: the last ones are 0xAC00 + 249 * 37 = 0xCFFD and 0x4E00 + 249 * 83 = 0x9EBB.
    for (char32_t c = 0; c < 250; ++c)
    {
        glyphs += static_cast<char32_t>(0xAC00 + c * 37); // Hangul syllables
        glyphs += static_cast<char32_t>(0x4E00 + c * 83); // ideographs
    }
    // Declared outside the loop because each atlas is gone by the time the counter is set.
    std::size_t pages = 0;
    for (auto _ : state)
    {
        // A new atlas per round, so no glyph prepared in an earlier round is already there. The
        // font is opened once, outside the timing.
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
    std::string plain;
    kiln::StringUtils::UTF32ToUTF8(prose(500), plain);
    // Three runs of 120, 200 and 180 characters: bold, coloured and a link. Cutting by bytes is
    // fine because the prose is ASCII.
    const std::string markup = "<b>" + plain.substr(0, 120) + "</b><font color=\"#ff0000\">" +
                               plain.substr(120, 200) + "</font><a href=\"https://example.test/\">" +
                               plain.substr(320) + "</a>";
    kiln::ValueMap options;
    options[kiln::ui::RichTextDefaults::KEY_FONT_FACE] = kRoboto;
    options[kiln::ui::RichTextDefaults::KEY_FONT_SIZE] = 24;
    kiln::RefPtr<kiln::ui::RichText> widget(kiln::ui::RichText::createWithXML(markup, options));
    // The widget must keep the size set below instead of taking that of its content, or there
    // would be no 300-point width to wrap at.
    widget->ignoreContentAdaptWithSize(false);
    widget->setContentSize(kiln::Size(300.f, 0.f));
    for (auto _ : state)
    {
        widget->formatText(true);
        // No director frame runs in this loop to empty the autorelease pool, so objects left there
        // by each formatting would pile up from round to round.
        kiln::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.counters["labels"] = static_cast<double>(widget->getProtectedChildren().size());
    state.counters["height"] = widget->getContentSize().height;
}
BENCHMARK(BM_RichTextParagraph500)->Unit(benchmark::kMillisecond);
} // namespace
