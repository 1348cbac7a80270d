/*
 * Answers the screen density and turns UTF-8 text into RGBA bitmaps through the coretext layer.
 * The density is computed on the first request and then served from an atomic. A text passes
 * through font lookup with a fallback to the system font, measuring, placing inside the bitmap,
 * and drawing the outline before the fill; without a font, a measurable size or memory the call
 * ends with an empty result. One shrinking loop serves both the bitmap path and the public size
 * query, and replaces the caller's font with the size it settled on.
 */
#include "engine/platform/Device.h"

#include "engine/platform/ConvertUTF.h"
#include "platform/coretext/TextRenderer.h"
#include "platform/uiscreen/Screen.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace kiln
{

namespace
{
// -1 means not computed yet; 0 is a cached answer like any other, stored when the density came out
// unusable.
std::atomic<int> s_dpi{-1};

namespace ct = platform::coretext;

struct Measured
{
    float width = 0.f;
    float height = 0.f;
};

// Zero, negative and NaN sizes give 0, and 12.1 gives 13. The cap at 1000000000 keeps later casts
// to int in range.
long long roundUp(float value)
{
    if (!(value > 0.f))
        return 0;
    const double up = std::ceil(static_cast<double>(value));
    return up > 1e9 ? 1000000000LL : static_cast<long long>(up);
}

// Lowers the font size until the text fits the box; a dimension of 0 never forces shrinking.
} // namespace

static Measured shrinkTextToFit(std::string_view text, std::shared_ptr<ct::Font>& font, bool wrap,
                                float boxWidth, float boxHeight)
{
    // Starting one past the box makes a first measurement of zero count as "does not fit", so the
    // loop goes on to the next size.
    Measured current{boxWidth + 1.f, boxHeight + 1.f};
    int size = static_cast<int>(font->pointSize());
    std::shared_ptr<ct::Font> applied = font;
    for (;;)
    {
        // Reached when even size 0 measured nothing; the zero result tells the caller there is
        // nothing to draw.
        if (size < 0)
        {
            current = {0.f, 0.f};
            break;
        }
        applied = font->withSize(static_cast<float>(size));
        const ct::Size measured = wrap ? ct::boundingSize(text, *applied, boxWidth, 10000.f, true)
                                       : ct::boundingSize(text, *applied, 10000.f, 10000.f, false);
        if (measured.width != 0.f && measured.height != 0.f)
        {
            // An unset side takes the first usable measurement as its limit. With boxWidth 0 and a
            // first width of 120, the limit is 120, so that width fits at once and just the other
            // side can force shrinking.
            if (boxWidth <= 0.f)
                boxWidth = measured.width;
            if (boxHeight <= 0.f)
                boxHeight = measured.height;
            // Size 0 is the last one tried, so its measurement is accepted even if it exceeds the
            // box.
            if (size == 0)
            {
                current = {measured.width, measured.height};
                break;
            }
            current = {measured.width, measured.height};
        }
        --size;
        if (!(current.height > boxHeight || current.width > boxWidth))
            break;
    }
    // Hands the font that was measured last back to the caller, which draws with it or reads its
    // size.
    font = applied;
    return {static_cast<float>(roundUp(current.width)), static_cast<float>(roundUp(current.height))};
}

namespace
{
ct::Alignment horizontal(unsigned char code)
{
    switch (code & 0x0F)
    {
    case 2:
        return ct::Alignment::Right;
    case 3:
        return ct::Alignment::Center;
    default:
        return ct::Alignment::Left;
    }
}

// Text that is not well-formed UTF-8 does not become a string, so nothing is drawn for it.
bool isWellFormedUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    while (i < text.size())
    {
        // The length is compared with the bytes left before the legality check, so a lead byte
        // announcing three bytes with two left is refused without reading past the end.
        const int length = utf8SequenceLength(bytes[i]);
        if (length > 4 || static_cast<std::size_t>(length) > text.size() - i ||
            !isLegalUtf8(bytes + i, length))
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

// Drops the fraction and limits a side to 0..16384: 100.9 gives 100, while 0.5 and NaN give 0,
// which callers treat as an unset side.
int truncateDimension(float value)
{
    if (!(value > 0.f))
        return 0;
    return value >= 16384.f ? 16384 : static_cast<int>(value);
}
} // namespace

int Device::getDPI()
{
    int dpi = s_dpi.load();
    if (dpi >= 0)
        return dpi;
    const double scale =
        platform::uiscreen::mainScreenAnswersScale() ? platform::uiscreen::mainScreenScale() : 1.0;
    const platform::uiscreen::Idiom idiom = platform::uiscreen::currentDeviceIdiom();
    const double base = idiom == platform::uiscreen::Idiom::Pad     ? 132.0
                        : idiom == platform::uiscreen::Idiom::Phone ? 163.0
                                                                    : 160.0;
    const double value = scale * base;
    // A phone at scale 2 gives 2 * 163 = 326. The upper bound keeps the cast to int in range.
    // Threads arriving together may each compute and store the value.
    dpi = std::isfinite(value) && value > 0.0 ? static_cast<int>(std::min(value, 1e6)) : 0;
    s_dpi.store(dpi);
    return dpi;
}

void Device::shrinkTextToFit(std::string_view text, const std::string& fontName, int fontSize, bool wrap,
                             int boxWidth, int boxHeight, int& textWidth, int& textHeight,
                             float& finalFontSize)
{
    // Cleared first, so the outputs are all zero when no font can be made.
    textWidth = textHeight = 0;
    finalFontSize = 0.f;
    std::shared_ptr<ct::Font> font = ct::Font::withName(fontName, static_cast<float>(fontSize));
    if (!font)
        font = ct::Font::systemFont(static_cast<float>(fontSize));
    if (!font)
        return;
    // The qualified name is needed because the member function hides the namespace one. The call
    // also replaces font, which is why its point size is read afterwards.
    const Measured measured = ::kiln::shrinkTextToFit(text, font, wrap, static_cast<float>(boxWidth),
                                                      static_cast<float>(boxHeight));
    textWidth = static_cast<int>(measured.width);
    textHeight = static_cast<int>(measured.height);
    finalFontSize = font->pointSize();
}

void Device::resetDPICache()
{
    s_dpi.store(-1);
}

// The three output parameters are written just before a successful return; on an empty result they
// keep the caller's values.
Data Device::getTextureDataForText(std::string_view text, const FontDefinition& def, TextAlign align,
                                   int& width, int& height, bool& hasPremultipliedAlpha)
{
    Data result;
    if (text.empty() || def._fontSize <= 0 || !isWellFormedUtf8(text))
        return result;
    const float fontSize = static_cast<float>(def._fontSize);
    std::shared_ptr<ct::Font> font = ct::Font::withName(def._fontName, fontSize);
    if (!font)
        font = ct::Font::systemFont(fontSize);
    if (!font)
        return result;
    const unsigned char code = static_cast<unsigned char>(align);

    const int boxWidth = truncateDimension(def._dimensionsWidth);
    const int boxHeight = truncateDimension(def._dimensionsHeight);
    Measured textSize;
    if (def._overflow == 2)
        textSize = ::kiln::shrinkTextToFit(text, font, def._enableWrap, static_cast<float>(boxWidth),
                                           static_cast<float>(boxHeight));
    else
    {
        // 10000 stands for an unlimited side. Clamped text is measured at full height, and without
        // wrapping at full width too, so it may come out larger than the bitmap.
        float constraintWidth = boxWidth == 0 ? 10000.f : static_cast<float>(boxWidth);
        if (def._overflow == 1 && !def._enableWrap)
            constraintWidth = 10000.f;
        const float constraintHeight =
            (boxHeight == 0 || def._overflow == 1) ? 10000.f : static_cast<float>(boxHeight);
        const ct::Size measured = ct::boundingSize(text, *font, constraintWidth, constraintHeight, true);
        textSize = {static_cast<float>(roundUp(measured.width)),
                    static_cast<float>(roundUp(measured.height))};
    }
    if (textSize.width <= 0.f || textSize.height <= 0.f)
        return result;

    const int bitmapWidth = boxWidth != 0 ? boxWidth : static_cast<int>(std::min(textSize.width, 16384.f));
    const int bitmapHeight =
        boxHeight != 0 ? boxHeight : static_cast<int>(std::min(textSize.height, 16384.f));
    // In a bitmap 200 wide, a text 120 wide starts at 80 when right-aligned and at 40 when
    // centred. Clamped text 140 wide centred in 100 starts at -20, overhanging both edges equally.
    float originX = 0.f, originY = 0.f;
    if ((code & 0x0F) == 2)
        originX = static_cast<float>(bitmapWidth) - textSize.width;
    else if ((code & 0x0F) == 3)
        originX = (static_cast<float>(bitmapWidth) - textSize.width) / 2.f;
    if ((code >> 4) == 2)
        originY = static_cast<float>(bitmapHeight) - textSize.height;
    else if ((code >> 4) == 3)
        originY = (static_cast<float>(bitmapHeight) - textSize.height) / 2.f;

    // Both sides are between 1 and 16384, so the product is at most 1073741824 bytes.
    const long long bytes = static_cast<long long>(bitmapWidth) * bitmapHeight * 4;
    MallocPtr<unsigned char> pixels = allocateBlock<unsigned char>(static_cast<std::size_t>(bytes), true);
    if (pixels == nullptr)
        return result;

    ct::DrawStyle style;
    style.fill = {def._fontFillColor[0] / 255.f, def._fontFillColor[1] / 255.f, def._fontFillColor[2] / 255.f,
                  def._fontAlpha / 255.f};
    style.alignment = horizontal(code);
    style.wrap = true;
    if (def._strokeEnabled && def._strokeSize > 0.f)
    {
        // The outline goes first so that the fill lands on top of it. It works on a copy, leaving
        // the fill's style untouched.
        ct::DrawStyle stroke = style;
        // Uses the font's current size, which shrinking may have lowered from the requested one: a
        // stroke of 2 at size 20 gives 10 percent.
        stroke.strokeWidthPercent = strokeWidthPercent(def._strokeSize, font->pointSize());
        stroke.stroke = {def._strokeColor[0] / 255.f, def._strokeColor[1] / 255.f,
                         def._strokeColor[2] / 255.f, def._strokeAlpha / 255.f};
        stroke.strokeOnly = true;
        ct::drawText(pixels.get(), bitmapWidth, bitmapHeight, originX, originY, textSize.width,
                     textSize.height, text, *font, stroke);
    }
    if (!ct::drawText(pixels.get(), bitmapWidth, bitmapHeight, originX, originY, textSize.width,
                      textSize.height, text, *font, style))
        return result;
    width = bitmapWidth;
    height = bitmapHeight;
    hasPremultipliedAlpha = true;
    // release() gives up the block, so the smart pointer does not free the pixels the result now
    // holds.
    result.adoptBytes(pixels.release(), bytes);
    return result;
}

} // namespace kiln
