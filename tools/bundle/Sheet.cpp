/*
 * Packs pictures into one texture and describes them in a property list. writeSheet first refuses
 * duplicate names, then has keptBox choose the part of each picture to keep, and places those
 * boxes along a skyline whose width is fixed beforehand while the height grows. Only then are the
 * pixels copied, since the buffer needs the final height. Boxes, placements and frames share one
 * index throughout, so the packing order never shows in the returned placements. sheetPropertyList
 * turns the same placements into text, and the PNG is written before it.
 */
#include "tools/bundle/Sheet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "tools/bundle/BundleError.h"
#include "tools/bundle/Files.h"

namespace Velmora::Bundle
{

namespace
{

// Two pixels, because each frame's border is repeated one pixel outward: the borders of two
// neighbours then meet without overwriting each other. The same distance is left free along the
// edges of the texture.
constexpr int kGap = 2;

// Makes a name fit for element text. It goes character by character, so an ampersand it has just
// written is not escaped again; quotes need no escape outside attributes.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The smallest power of two that is not below the value: 300 gives 512, 512 stays 512, and
// anything up to 1 gives 1.
int nextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// A length in pixels as the property list writes it: whole, or with its half.
std::string pixels(double value)
{
    // Centres of whole-pixel boxes lie on whole or half pixels, so the doubled value is a whole
    // number and the rest is integer arithmetic, with no rounding noise in the text.
    const long long twice = std::llround(value * 2.0);
    std::string text = std::to_string(twice / 2);
    // Integer division drops the sign of -0.5 (twice is -1, half of it 0), so that case gets its
    // minus by hand; -1.5 gives -3, then "-1" and ".5".
    if (twice % 2 != 0)
        text = (twice < 0 && twice / 2 == 0 ? "-0" : text) + ".5";
    return text;
}

// The part of the picture a sheet keeps.
struct Box
{
    // In pixels of the whole picture, counted from its top left corner.
    int left = 0, top = 0, width = 0, height = 0;
};

Box keptBox(const Canvas& picture, Trim trim)
{
    const Box whole{0, 0, picture.width(), picture.height()};
    // A picture without pixels keeps its empty box even when trimming; writeSheet gives it a
    // placement but copies nothing for it.
    if (trim == Trim::None || picture.width() <= 0 || picture.height() <= 0)
        return whole;
    // The bounds start inside out, so the first visible pixel sets all four, and a right still at
    // -1 afterwards means none was found.
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.rgba8(x, y) >> 24) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {0, 0, 1, 1}; // wholly transparent: one transparent pixel
    // One pixel of margin on each side, as far as the picture has one: visible columns 3 to 6 of
    // 10 keep 2 to 7, a width of 6, while a visible column 0 leaves left at 0.
    left = std::max(0, left - 1);
    top = std::max(0, top - 1);
    right = std::min(picture.width() - 1, right + 1);
    bottom = std::min(picture.height() - 1, bottom + 1);
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace

std::string sheetPropertyList(const std::string& textureFileName, int width, int height,
                              const std::vector<Placement>& placements)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    // Sorted by name through pointers, so the text does not depend on the order of the placements
    // and the caller's vector stays as it is.
    std::vector<const Placement*> sorted;
    for (const Placement& placement : placements)
        sorted.push_back(&placement);
    std::sort(sorted.begin(), sorted.end(),
              [](const Placement* a, const Placement* b) { return a->name < b->name; });
    for (const Placement* p : sorted)
    {
        const std::string size = "{" + std::to_string(p->width) + "," + std::to_string(p->height) + "}";
        // A placement without a source size counts as untrimmed: its own size stands in, and with
        // left and top at 0 both offsets come out as 0.
        const int sourceWidth = p->sourceWidth > 0 ? p->sourceWidth : p->width;
        const int sourceHeight = p->sourceHeight > 0 ? p->sourceHeight : p->height;
        // From the middle of the picture to the middle of the kept part, y up.
        const double offsetX = p->left + p->width / 2.0 - sourceWidth / 2.0;
        // Top counts downward and the offset upward, hence the swapped subtraction. The upper 5
        // rows of a picture 10 high give 5 - 2.5 = 2.5.
        const double offsetY = sourceHeight / 2.0 - (p->top + p->height / 2.0);
        out += "    <key>" + escaped(p->name) + "</key>\n    <dict>\n";
        out += "      <key>frame</key><string>{{" + std::to_string(p->x) + "," + std::to_string(p->y) + "}," +
               size + "}</string>\n";
        out += "      <key>offset</key><string>{" + pixels(offsetX) + "," + pixels(offsetY) + "}</string>\n";
        // The packer never turns a frame, so width and height hold for the texture as they do for
        // the picture.
        out += "      <key>rotated</key><false/>\n";
        out += "      <key>sourceColorRect</key><string>{{" + std::to_string(p->left) + "," +
               std::to_string(p->top) + "}," + size + "}</string>\n";
        out += "      <key>sourceSize</key><string>{" + std::to_string(sourceWidth) + "," +
               std::to_string(sourceHeight) + "}</string>\n    </dict>\n";
    }
    out += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n";
    out += "    <key>size</key><string>{" + std::to_string(width) + "," + std::to_string(height) +
           "}</string>\n";
    out += "    <key>textureFileName</key><string>" + escaped(textureFileName) + "</string>\n  </dict>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

std::vector<Placement> writeSheet(const std::filesystem::path& folder, const std::string& sheet,
                                  const std::vector<SheetFrame>& frames, Trim trim)
{
    // Names become the keys of one dictionary, where a second entry would clash with the first.
    // The check comes before anything is written.
    std::set<std::string> names;
    for (const SheetFrame& frame : frames)
        if (!names.insert(frame.name).second)
            throw BundleError("sheet " + sheet + ": two frames are named \"" + frame.name + "\"");
    std::vector<Box> kept;
    kept.reserve(frames.size());
    for (const SheetFrame& frame : frames)
        kept.push_back(keptBox(frame.picture, trim));

    // Tallest frames first, each at the lowest place of the skyline where it fits, in a width near the
    // square root of the area.
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable, so frames of equal height keep their given order and the same input packs the same
    // way each time.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return kept[a].height > kept[b].height; });
    double area = 0;
    int widest = 1;
    for (const Box& box : kept)
    {
        // Summed as double, since the products of many large frames could exceed an int.
        area += static_cast<double>(box.width + kGap) * (box.height + kGap);
        widest = std::max(widest, box.width + 2 * kGap);
    }
    // A tenth is added for the space packing wastes. Ten frames of 98 by 98 count 100 by 100 each:
    // the root of 110000 is about 332, so the width is 512. As the width is never below the widest
    // frame with both its gaps, every frame fits at least at column 0 and the search below always
    // finds a place.
    const int width = nextPowerOfTwo(std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.1)))));
    std::vector<Placement> placements(frames.size());
    // The skyline: the top of what is placed, as runs of columns from left to right.
    struct Run
    {
        int x, y, width;
    };
    std::vector<Run> skyline{{0, kGap, width}};
    int height = kGap;
    for (std::size_t i : order)
    {
        const int w = kept[i].width + kGap;
        const int h = kept[i].height + kGap;
        // The size of the skyline stands for "no place found yet".
        std::size_t best = skyline.size();
        int bestY = 0;
        for (std::size_t r = 0; r < skyline.size(); ++r)
        {
            const int x = skyline[r].x;
            // Runs go from left to right, so once one starts too far right the later ones do too.
            if (x + kGap + w > width)
                break;
            // A frame rests on the lowest-reaching run beneath its whole width, that is the
            // largest y.
            int y = 0;
            for (std::size_t c = r; c < skyline.size() && skyline[c].x < x + w; ++c)
                y = std::max(y, skyline[c].y);
            // Strictly less, so among equal heights the leftmost place wins.
            if (best == skyline.size() || y < bestY)
            {
                best = r;
                bestY = y;
            }
        }
        const int x = skyline[best].x;
        placements[i] = {frames[i].name,
                         x + kGap,
                         bestY,
                         kept[i].width,
                         kept[i].height,
                         frames[i].picture.width(),
                         frames[i].picture.height(),
                         kept[i].left,
                         kept[i].top};
        height = std::max(height, bestY + h);
        // The frame takes the columns [x, x + w): its left gap and itself; what it covers of the runs under
        // it goes.
        const int end = x + w;
        // The runs must go on covering the full width, in order and without holes. With runs 0 to
        // 100 and 100 to 512, a frame of w 150 at 0 turns the first into 0 to 150 at the new
        // height and leaves 150 to 512 of the second.
        std::vector<Run> next;
        for (const Run& run : skyline)
        {
            const int runEnd = run.x + run.width;
            if (runEnd <= x || run.x >= end)
                next.push_back(run);
            else
            {
                if (run.x < x)
                    next.push_back({run.x, run.y, x - run.x});
                if (run.x <= x)
                    next.push_back({x, bestY + h, end - x});
                if (runEnd > end)
                    next.push_back({end, run.y, runEnd - end});
            }
        }
        // Neighbours of equal height are joined, so a later frame sees one broad run instead of
        // several start points.
        skyline.clear();
        for (const Run& run : next)
            if (!skyline.empty() && skyline.back().y == run.y &&
                skyline.back().x + skyline.back().width == run.x)
                skyline.back().width += run.width;
            else
                skyline.push_back(run);
    }

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                     0);
    const auto put = [&](int px, int py, std::uint32_t value)
    {
        if (px < 0 || py < 0 || px >= width || py >= height)
            return;
        // Four bytes a pixel, rows from the top, the value's low byte first and its alpha last.
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(px)) *
                                  4];
        p[0] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
        p[2] = static_cast<std::uint8_t>(value >> 16);
        p[3] = static_cast<std::uint8_t>(value >> 24);
    };
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const Canvas& picture = frames[i].picture;
        const Placement& at = placements[i];
        if (picture.width() <= 0 || picture.height() <= 0)
            continue;
        // The kept part with its border repeated one pixel outward.
        for (int fy = -1; fy <= at.height; ++fy)
            for (int fx = -1; fx <= at.width; ++fx)
            {
                // Clamping repeats the edge: in a kept part 6 wide, fx -1 reads column 0 and fx 6
                // reads column 5.
                const int sx = at.left + std::clamp(fx, 0, at.width - 1);
                const int sy = at.top + std::clamp(fy, 0, at.height - 1);
                put(at.x + fx, at.y + fy, picture.rgba8(sx, sy));
            }
    }
    writePng(folder / (sheet + ".png"), width, height, pixels);
    writeFile(folder / (sheet + ".plist"), sheetPropertyList(sheet + ".png", width, height, placements));
    return placements;
}

} // namespace Velmora::Bundle
