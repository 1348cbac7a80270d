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

constexpr int kGap = 2;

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

int nextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

} // namespace

std::string sheetPropertyList(const std::string& textureFileName, int width, int height,
                              const std::vector<Placement>& placements)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    std::vector<const Placement*> sorted;
    for (const Placement& placement : placements)
        sorted.push_back(&placement);
    std::sort(sorted.begin(), sorted.end(),
              [](const Placement* a, const Placement* b) { return a->name < b->name; });
    for (const Placement* p : sorted)
    {
        const std::string size = "{" + std::to_string(p->width) + "," + std::to_string(p->height) + "}";
        out += "    <key>" + escaped(p->name) + "</key>\n    <dict>\n";
        out += "      <key>frame</key><string>{{" + std::to_string(p->x) + "," + std::to_string(p->y) + "}," +
               size + "}</string>\n";
        out += "      <key>offset</key><string>{0,0}</string>\n";
        out += "      <key>rotated</key><false/>\n";
        out += "      <key>sourceColorRect</key><string>{{0,0}," + size + "}</string>\n";
        out += "      <key>sourceSize</key><string>" + size + "</string>\n    </dict>\n";
    }
    out += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n";
    out += "    <key>size</key><string>{" + std::to_string(width) + "," + std::to_string(height) +
           "}</string>\n";
    out += "    <key>textureFileName</key><string>" + escaped(textureFileName) + "</string>\n  </dict>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

std::vector<Placement> writeSheet(const std::filesystem::path& folder, const std::string& sheet,
                                  const std::vector<SheetFrame>& frames)
{
    std::set<std::string> names;
    for (const SheetFrame& frame : frames)
        if (!names.insert(frame.name).second)
            throw BundleError("sheet " + sheet + ": two frames are named \"" + frame.name + "\"");

    // Tallest frames first, each at the lowest place of the skyline where it fits, in a width near the
    // square root of the area.
    std::vector<std::size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     { return frames[a].picture.height() > frames[b].picture.height(); });
    double area = 0;
    int widest = 1;
    for (const SheetFrame& frame : frames)
    {
        area += static_cast<double>(frame.picture.width() + kGap) * (frame.picture.height() + kGap);
        widest = std::max(widest, frame.picture.width() + 2 * kGap);
    }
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
        const int w = frames[i].picture.width() + kGap;
        const int h = frames[i].picture.height() + kGap;
        std::size_t best = skyline.size();
        int bestY = 0;
        for (std::size_t r = 0; r < skyline.size(); ++r)
        {
            const int x = skyline[r].x;
            if (x + kGap + w > width)
                break;
            int y = 0;
            for (std::size_t c = r; c < skyline.size() && skyline[c].x < x + w; ++c)
                y = std::max(y, skyline[c].y);
            if (best == skyline.size() || y < bestY)
            {
                best = r;
                bestY = y;
            }
        }
        const int x = skyline[best].x;
        placements[i] = {frames[i].name, x + kGap, bestY, frames[i].picture.width(),
                         frames[i].picture.height()};
        height = std::max(height, bestY + h);
        // The frame takes the columns [x, x + w): its left gap and itself; what it covers of the runs under
        // it goes.
        const int end = x + w;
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
        // The frame with its border repeated one pixel outward.
        for (int fy = -1; fy <= picture.height(); ++fy)
            for (int fx = -1; fx <= picture.width(); ++fx)
            {
                const int sx = std::clamp(fx, 0, picture.width() - 1);
                const int sy = std::clamp(fy, 0, picture.height() - 1);
                if (picture.width() > 0 && picture.height() > 0)
                    put(at.x + fx, at.y + fy, picture.rgba8(sx, sy));
            }
    }
    writePng(folder / (sheet + ".png"), width, height, pixels);
    writeFile(folder / (sheet + ".plist"), sheetPropertyList(sheet + ".png", width, height, placements));
    return placements;
}

} // namespace Velmora::Bundle
