// The screen check on the player's screens, the report beside the screens' PNGs, and contact sheets. The
// frames are drawn in place (the director's draw without a turn, so no game time passes between the frame
// checked and the frames drawn with labels hidden). Main thread only.

#include "tests/play/ScreenReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/linux/FrameCapture.h"
#include "app/play/Player.h"
#include "app/play/Session.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Image.h"
#include "engine/platform/PngWriter.h"
#include "game/Kiln/StackLayer.h"

namespace Velmora::Play::Testing
{
namespace
{
// Waits until no screen change plays, draws the running scene, checks that frame and writes a
// picture of it. When taps are asked for, it also taps the controls and draws and checks what each
// opens. Findings go to a text report per test and to the log, and become test failures unless the
// environment asks for a report alone. The paths of the pictures written are handed back, and a
// separate step scales such pictures down into one captioned sheet. The scene, frame and pixels
// are shared by the checks and the tap callbacks, so they live for the whole check.
constexpr kiln::Logger logger{"SCREEN CHECK"};

// Draws the running scene once more and returns its pixels. The capture is armed before the draw
// and read after it, so the order of these calls matters.
kiln::backend::PixelBuffer DrawNow(Player& player)
{
    FrameCapture& capture = player.GetProgram().GetCapture();
    kiln::Director* director = kiln::Director::getInstance();
    capture.Arm();
    director->setDrawingFrames(true);
    director->drawScene();
    return capture.GetPixels();
}

// Whether a screen change plays under the node: a stack layer from the start of its change until its
// completion has run.
bool Changing(const kiln::Node* node)
{
    // A busy stack layer settles the answer for its whole subtree; a node of another type, or an
    // idle layer, leaves it to the children.
    if (const auto* stack = dynamic_cast<const Velmora::Kiln::StackLayer*>(node);
        stack != nullptr && stack->IsBusy())
        return true;
    // A node without children gives false here, which ends the recursion.
    return std::any_of(node->getChildren().begin(), node->getChildren().end(),
                       [](const kiln::Node* child) { return Changing(child); });
}

// Steps until no screen change plays, so that a screen sliding in or out is checked and pictured once it
// stands; nothing when none plays. Bounded by three seconds.
void WaitForScreenChange(Player& player)
{
    // Running out of steps only logs a warning: the caller goes on and checks the screen as it
    // stands.
    if (!player.StepUntil(
            [&player]
            {
                // The scene is fetched again on each call, since a step may replace it. No scene
                // counts as settled, so the wait ends at once and ExpectScreenPasses reports the
                // missing scene.
                const kiln::Scene* scene = player.GetScene();
                return scene == nullptr || !Changing(scene);
            },
            180))
        logger.warning("a screen change still plays after three seconds");
}

std::string TestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "visit";
    // Parameterised tests have slashes in their names, which would be read as folders in the
    // report's path: Scales/ScreenCheckVisits becomes Scales-ScreenCheckVisits.
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

std::string ScaleName(double scale)
{
    const int whole = static_cast<int>(scale);
    // Whole scales are written without decimals: 2.0 gives 2x, while 1.5 gives 1.500000x.
    return static_cast<double>(whole) == scale ? std::to_string(whole) + "x" : std::to_string(scale) + "x";
}

// Glyphs of 3 x 5 cells, rows top first, three bits each (the highest the left cell): names of screens.
struct Glyph
{
    char c;
    std::array<unsigned char, 5> rows;
};
// DrawText looks characters up here after lowering capitals, so letters need a lower-case entry
// only. A character without an entry leaves a blank of the usual width.
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'a', {2, 5, 7, 5, 5}}, {'b', {6, 5, 6, 5, 6}},
    {'c', {3, 4, 4, 4, 3}}, {'d', {6, 5, 5, 5, 6}}, {'e', {7, 4, 6, 4, 7}}, {'f', {7, 4, 6, 4, 4}},
    {'g', {3, 4, 5, 5, 3}}, {'h', {5, 5, 7, 5, 5}}, {'i', {7, 2, 2, 2, 7}}, {'j', {1, 1, 1, 5, 2}},
    {'k', {5, 5, 6, 5, 5}}, {'l', {4, 4, 4, 4, 7}}, {'m', {5, 7, 7, 5, 5}}, {'n', {6, 5, 5, 5, 5}},
    {'o', {2, 5, 5, 5, 2}}, {'p', {6, 5, 6, 4, 4}}, {'q', {2, 5, 5, 6, 3}}, {'r', {6, 5, 6, 5, 5}},
    {'s', {3, 4, 2, 1, 6}}, {'t', {7, 2, 2, 2, 2}}, {'u', {5, 5, 5, 5, 7}}, {'v', {5, 5, 5, 5, 2}},
    {'w', {5, 5, 7, 7, 5}}, {'x', {5, 5, 2, 5, 5}}, {'y', {5, 5, 2, 2, 2}}, {'z', {7, 1, 2, 4, 7}},
    {'-', {0, 0, 7, 0, 0}}, {'_', {0, 0, 0, 0, 7}}, {'.', {0, 0, 0, 0, 2}}, {'@', {2, 5, 7, 4, 3}},
    {'+', {0, 2, 7, 2, 0}},
};
constexpr int kCell = 2; // pixels per glyph cell

// Writes white text into an RGBA sheet with its top left corner at x, y. Each character advances
// four cells, three for the glyph and one for the gap, which is 8 pixels at two pixels per cell.
// Alpha is left as it is, so the sheet must already be opaque.
void DrawText(std::vector<unsigned char>& sheet, int width, int x, int y, std::string_view text)
{
    for (char raw : text)
    {
        const char c = (raw >= 'A' && raw <= 'Z') ? static_cast<char>(raw - 'A' + 'a') : raw;
        const auto glyph =
            std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [c](const Glyph& g) { return g.c == c; });
        if (glyph != std::end(kGlyphs))
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if ((glyph->rows[static_cast<std::size_t>(row)] >> (2 - col) & 1) != 0)
                        for (int dy = 0; dy < kCell; ++dy)
                            for (int dx = 0; dx < kCell; ++dx)
                            {
                                const int px = x + col * kCell + dx, py = y + row * kCell + dy;
                                // Without the check on the right edge, a pixel at px == width
                                // would land on the first pixel of the next row. The bottom edge
                                // is covered by the size check below.
                                if (px < 0 || px >= width || py < 0)
                                    continue;
                                const std::size_t at =
                                    (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(px)) *
                                    4;
                                if (at + 3 < sheet.size())
                                    sheet[at] = sheet[at + 1] = sheet[at + 2] = 255;
                            }
        x += 4 * kCell;
    }
}
} // namespace

// Findings fail the test when the variable is unset or holds anything but "report". It is read on
// each call, so a value set during SetUp takes effect.
bool ScreenCheckFails()
{
    const char* mode = std::getenv("VELMORA_SCREEN_CHECK");
    return mode == nullptr || std::string_view(mode) != "report";
}

// Checks the screen now shown and returns its findings, pictures and tap counts. Failures are
// added without stopping the test, so one run lists every finding.
ScreenResult ExpectScreenPasses(Player& player, const std::string& name, ScreenCheckOptions options)
{
    ScreenResult result;
    // A picture given was taken by the caller, who waited for its screen.
    if (options.png.empty())
        WaitForScreenChange(player);
    // The clock starts after the wait, so the reported time covers drawing, checking, writing
    // pictures and tapping, but not a screen sliding in.
    const auto started = std::chrono::steady_clock::now();
    kiln::Director* director = kiln::Director::getInstance();
    // The reference keeps the scene alive even if a tap replaces it. The frame's root and the
    // comparisons below would otherwise rest on a pointer to a freed scene.
    const kiln::RefPtr<kiln::Scene> scene(player.GetScene());
    if (scene == nullptr)
    {
        ADD_FAILURE() << "no running scene to check for " << name;
        return result;
    }
    const std::string scale = ScaleName(player.GetOptions().scale);
    const std::filesystem::path folder = std::filesystem::path(player.GetOptions().screens) / "check";
    std::error_code error;
    // The error is not looked at here: without the folder, writing the picture fails and leaves
    // its path empty.
    std::filesystem::create_directories(folder, error);

    const kiln::Vec2 origin = director->getVisibleOrigin();
    const kiln::Size visible = director->getVisibleSize();
    kiln::backend::PixelBuffer pixels = DrawNow(player);
    const auto redraw = [&player] { return DrawNow(player); };
    // The frame points at the scene and at the local pixels without owning them, so both must
    // outlast every use of it. The scale is the width option over the visible width: 400 over 800
    // would give 0.5 points per unit.
    Check::Frame frame{.root = scene.get(),
                       .screen = {origin.x, origin.y, visible.width, visible.height},
                       .pointsPerUnit = static_cast<float>(player.GetOptions().width) / visible.width,
                       .pixels = &pixels,
                       .redraw = redraw};
    result.png = options.png;
    // A picture given by the caller only supplies the path named in the report; the check itself
    // uses the pixels drawn above.
    if (result.png.empty())
    {
        result.png = (folder / (name + "@" + scale + ".png")).string();
        // An empty path tells the caller that no picture was written; the screen is still checked.
        if (!kiln::writePng(result.png, pixels.data, pixels.width, pixels.height))
            result.png.clear();
    }
    result.findings = Check::CheckFrame(frame);

    // Findings on opened screens are held back with their control's path, so that the report lists
    // the screen's own findings first.
    std::vector<std::pair<std::string, std::vector<Check::Finding>>> opened;
    if (options.taps)
    {
        // The callbacks refer to locals of this function, so the probe must not be used after this
        // block.
        Check::TapProbe probe;
        probe.tap = [&player](kiln::Node* node)
        {
            if (!player.Tap(node))
                return false;
            // Sixty steps are one second of play, which gives the tapped control time to open
            // something.
            player.Step(60);
            return true;
        };
        probe.wait = [&player] { player.Step(60); };
        probe.opened = [&](const std::string& path)
        {
            // After a change of scene the frame's root is no longer what is drawn, and its nodes
            // would be checked against another scene's pixels.
            if (player.GetScene() != scene.get())
                return;
            kiln::backend::PixelBuffer shown = DrawNow(player);
            // Root, geometry and redraw stay the same; only the pixels are swapped. They live
            // until this callback returns, after CheckFrame is done with them.
            Check::Frame after = frame;
            after.pixels = &shown;
            // Named after the control tapped: the last part of its path.
            std::string control = path.substr(path.find_last_of('/') + 1);
            std::replace(control.begin(), control.end(), '#', 'n');
            const std::string png = (folder / (name + "+" + control + "@" + scale + ".png")).string();
            if (kiln::writePng(png, shown.data, shown.width, shown.height))
                result.opened.push_back(png);
            opened.emplace_back(path, Check::CheckFrame(after));
        };
        probe.restore = [&player, &scene]
        {
            player.Back();
            player.Step(60);
            (void)CloseAlerts(player); // an alert the back key left is closed; a failure shows as a change
            // False means that the back key did not lead back to the scene under check.
            return player.GetScene() == scene.get();
        };
        const Check::ProbeResult probed = Check::ProbeTaps(frame, probe);
        // What the probe itself finds is reported under the screen's own name, unlike the findings
        // on opened screens.
        result.findings.insert(result.findings.end(), probed.findings.begin(), probed.findings.end());
        result.probed = probed.probed;
        result.unprobed = probed.unprobed;
        result.stopped = probed.stopped;
    }

    // The report: one line per finding, by screen and scale.
    std::ofstream report(folder / (TestName() + ".txt"), std::ios::app);
    const auto write = [&](const std::string& screen, const std::vector<Check::Finding>& findings)
    {
        // The header is written for zero findings too, so the report also shows which screens
        // passed.
        report << screen << " @" << scale << ": " << findings.size() << " finding(s)\n";
        for (const Check::Finding& finding : findings)
        {
            const std::string line = std::string(Check::KindName(finding.kind)) + " " + finding.path + " \"" +
                                     finding.text + "\" " + finding.detail;
            report << "  " << line << "\n";
            logger.info("{} @{}: {}", screen, scale, line);
            if (ScreenCheckFails())
                ADD_FAILURE() << screen << " @" << scale << ": " << line << " (" << result.png << ")";
        }
    };
    write(name, result.findings);
    const long long spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    report << "  checked in " << spent << " ms (" << result.png << ")\n";
    if (options.taps)
        report << "  taps probed: " << result.probed << ", left unprobed: " << result.unprobed
               << (result.stopped.empty() ? "" : ", stopped " + result.stopped) << "\n";
    for (const auto& [path, findings] : opened)
        write(name + " > " + path, findings);
    return result;
}

// Waits first, so that the picture shows a screen at rest, then checks that screen under the
// picture's path. Without taps the screen stays open for the caller. An empty path means the
// screenshot failed, and nothing is checked.
std::string CheckedScreenshot(Player& player, const std::string& name)
{
    WaitForScreenChange(player);
    std::string path = player.Screenshot(name);
    if (!path.empty())
        (void)ExpectScreenPasses(player, name, {.taps = false, .png = path}); // findings are in the report
    return path;
}

// Scales the pictures to one width and lays them out in rows, each with its file name below. False
// means that no picture could be read or the sheet could not be written. The column count must be
// at least 1, as the row count is divided by it.
bool WriteContactSheet(const std::vector<std::string>& pngs, const std::string& sheet, int thumbWidth,
                       int columns)
{
    struct Thumb
    {
        std::vector<unsigned char> rgba;
        int height = 0;
        std::string name;
    };
    std::vector<Thumb> thumbs;
    int tallest = 0;
    for (const std::string& path : pngs)
    {
        kiln::Image image;
        // A picture that cannot be read is skipped and leaves no hole, because the layout counts
        // only the thumbnails kept.
        if (!image.initWithImageFile(path) || image.getWidth() <= 0 || image.getHeight() <= 0)
            continue;
        const int w = image.getWidth(), h = image.getHeight();
        // The channel count follows from the data length, taking rows as unpadded: 3 for RGB, 4
        // for RGBA. Fewer than three cannot fill the colour loop below.
        const long long channels = image.getDataLen() / (static_cast<long long>(w) * h);
        if (channels < 3)
            continue;
        Thumb thumb;
        thumb.name = std::filesystem::path(path).stem().string();
        // Keeps the proportions, rounded down: 1170 x 2532 at a width of 195 gives a height of
        // 422. A very flat picture still gets one row.
        thumb.height = std::max(1, h * thumbWidth / w);
        // Alpha starts at 255 and stays there, since only the three colour channels are written
        // below.
        thumb.rgba.assign(static_cast<std::size_t>(thumbWidth) * static_cast<std::size_t>(thumb.height) * 4,
                          255);
        // Each thumbnail pixel is the mean of the source pixels it covers.
        for (int ty = 0; ty < thumb.height; ++ty)
            for (int tx = 0; tx < thumbWidth; ++tx)
            {
                // Neighbouring boxes meet without gap or overlap: 1000 pixels onto 300 gives 0 to
                // 3, 3 to 6, then 6 to 10. When a small picture is enlarged a box could be empty,
                // so it is widened to one pixel.
                const int x0 = tx * w / thumbWidth, x1 = std::max(x0 + 1, (tx + 1) * w / thumbWidth);
                const int y0 = ty * h / thumb.height, y1 = std::max(y0 + 1, (ty + 1) * h / thumb.height);
                long long sum[3] = {0, 0, 0}, count = 0;
                for (int y = y0; y < y1 && y < h; ++y)
                    for (int x = x0; x < x1 && x < w; ++x, ++count)
                        for (int c = 0; c < 3; ++c)
                            sum[c] += image.getData()[(static_cast<long long>(y) * w + x) * channels + c];
                for (int c = 0; c < 3; ++c)
                    thumb.rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(thumbWidth) +
                                static_cast<std::size_t>(tx)) *
                                   4 +
                               static_cast<std::size_t>(c)] =
                        static_cast<unsigned char>(count > 0 ? sum[c] / count : 0);
            }
        // All rows of the sheet take the height of the tallest thumbnail, so pictures of different
        // shapes do not overlap.
        tallest = std::max(tallest, thumb.height);
        thumbs.push_back(std::move(thumb));
    }
    if (thumbs.empty())
    {
        logger.warning("contact sheet {}: no screen could be read", sheet);
        return false;
    }
    constexpr int kGap = 6;
    // Glyph height plus two gaps: 5 * 2 + 2 * 6 = 22 pixels under each thumbnail.
    const int caption = 5 * kCell + 2 * kGap;
    // With fewer pictures than columns the sheet narrows to fit them.
    const int cols = std::min(columns, static_cast<int>(thumbs.size()));
    // Rounds up, so a part-filled last row counts: 7 pictures in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (static_cast<int>(thumbs.size()) + cols - 1) / cols;
    const int width = cols * (thumbWidth + kGap) + kGap;
    const int height = rows * (tallest + caption) + kGap;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                      0);
    // Sets each pixel's alpha byte, which turns the zeroed sheet into opaque black.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    for (std::size_t i = 0; i < thumbs.size(); ++i)
    {
        // The remainder picks the column and the quotient the row: with 3 columns, picture 4 goes
        // to column 1 of row 1, both counted from 0.
        const int x = kGap + static_cast<int>(i) % cols * (thumbWidth + kGap);
        const int y = kGap + static_cast<int>(i) / cols * (tallest + caption);
        // Copied row by row, because a row of the sheet is wider than a row of the thumbnail.
        for (int ty = 0; ty < thumbs[i].height; ++ty)
            std::copy_n(thumbs[i].rgba.begin() + static_cast<std::ptrdiff_t>(ty) * thumbWidth * 4,
                        thumbWidth * 4,
                        pixels.begin() + (static_cast<std::ptrdiff_t>(y + ty) * width + x) * 4);
        // Names longer than the thumbnail lose their start: the end tells screens apart.
        std::string_view name = thumbs[i].name;
        // A character takes 8 pixels, so a thumbnail 195 wide has room for 24.
        const std::size_t fits = static_cast<std::size_t>(thumbWidth / (4 * kCell));
        if (name.size() > fits)
            name = name.substr(name.size() - fits);
        DrawText(pixels, width, x, y + thumbs[i].height + kGap / 2, name);
    }
    return kiln::writePng(sheet, pixels.data(), width, height);
}

} // namespace Velmora::Play::Testing
