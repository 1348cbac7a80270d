#pragma once

// The screen check: reads a running scene graph and the frame drawn of it and reports what a player would
// see as a defect. It knows no screen and no node name; it reads node types, geometry, texts and pixels.
//
//   kinds: a text cut by the screen, an ancestor that clips or its own box (letters beyond it); a text
//   running out of the button it labels; a text or a button under another node of its screen or dialog,
//   and letters of a text under a button drawn beside it; a text whose glyphs run into another text's of
//   its screen or dialog; a text wrapping in a one-line box or smaller than 10 points; a shown, enabled
//   touchable whose tap changes nothing (TapProbe); a shown control that does not act (disabled, or taking
//   no touch) drawn in full colour, neither greyed nor dimmed; a dialog with no text but its buttons'
//   titles; a localization key, an unfilled placeholder or "$0" on screen; text contrast below 3:1; two
//   items of a list with one picture, a list's picture whose outline stands out below 3:1
//   (ScreenCheckPictures.h).
//
// Geometry is in the scene's units (design points); a screen's points per unit and the frame's pixels per
// unit come with the frame. Nodes are borrowed for the call. Main thread only.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/renderer/backend/Types.h"

namespace kiln
{
class Label;
class Node;
} // namespace kiln

namespace Velmora::Play::Check
{

enum class Kind
{
    Clipped,
    Overflows,
    Covered,
    Overlaps,
    Wrapped,
    Small,
    DeadTap,
    LooksLive,
    EmptyDialog,
    RawText,
    LowContrast,
    SamePicture,
    LowIconContrast,
};

std::string_view KindName(Kind kind);

struct Finding
{
    Kind kind = Kind::Clipped;
    // The node's path from the scene: names, or #index among the parent's children for unnamed ones.
    std::string path;
    // What it shows (a text), or empty.
    std::string text;
    // The measure that failed, in words.
    std::string detail;
};

// What the check reads.
struct Frame
{
    // The running scene (or any root of what is drawn).
    kiln::Node* root = nullptr;
    // The visible part of the scene, in its units.
    kiln::Rect screen;
    // Screen points per scene unit (a point is a pixel at scale 1).
    float pointsPerUnit = 1.f;
    // The frame drawn, RGBA8 rows top first, covering `screen`; empty: no pixel checks.
    const kiln::backend::PixelBuffer* pixels = nullptr;
    // Draws the scene again as it stands now and gives the frame (the contrast check hides labels for
    // it); unset: no contrast check.
    std::function<kiln::backend::PixelBuffer()> redraw;
};

// Kinds Clipped, Overflows, Covered, Overlaps, Wrapped, Small, EmptyDialog, RawText, SamePicture and, with
// pixels and redraw, LowContrast, LooksLive and LowIconContrast. Nodes hidden for those are shown again
// before it returns.
std::vector<Finding> CheckFrame(const Frame& frame);

// The node's path (see Finding::path).
std::string NodePath(const kiln::Node* node);

// What the scene shows, node by node (types, geometry, visibility, colours, opacity, texts, textures):
// two equal summaries draw the same frame.
struct Summary
{
    std::map<std::string, std::string> nodes; // by path
    // Equal but for the nodes of those paths.
    bool SameAs(const Summary& other, const std::set<std::string>& ignored = {}) const;
    // The paths that differ between the two.
    std::set<std::string> Changed(const Summary& other) const;
};
Summary Summarize(kiln::Node* root);

// The shown, enabled widgets taking touches whose middle is drawn (on the screen, within their clips) and
// not under a node drawn above them of their screen or dialog, in drawing order. Left out as no controls:
// containers, a widget handing its drags to a list or pages over it, the chosen tab (a selectable already
// selected) and a text field already typed into with nothing selected.
std::vector<kiln::Node*> Touchables(const Frame& frame);

// The dead-tap check over the touchables of the frame. `wait` lets a second of game time pass first, so
// that what moves by itself is told apart. For each touchable, while it is one of the screen: `tap` taps it
// and lets a second of game time pass (false: not tapped); a change is a change of the summary, or of the
// frame `redraw` gives when set, from just before the tap, outside what moved by itself. After a change,
// `opened` (when set) is called with the path of the node tapped (to check what the tap opened), then
// `restore` brings the screen back (false: the probe ends, the rest counted unprobed).
struct TapProbe
{
    std::function<bool(kiln::Node*)> tap;
    std::function<void()> wait;
    std::function<bool()> restore;
    std::function<void(const std::string& path)> opened;
};
struct ProbeResult
{
    std::vector<Finding> findings;
    int probed = 0;
    int unprobed = 0;
    // Why the probe ended early (the tap and what differed afterwards); empty when it did not.
    std::string stopped;
};
ProbeResult ProbeTaps(const Frame& frame, const TapProbe& probe);

// Relative-luminance contrast of two sRGB colours (1 to 21).
double Contrast(const unsigned char* a, const unsigned char* b);

} // namespace Velmora::Play::Check
