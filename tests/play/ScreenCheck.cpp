// The screen check: one walk of the scene in drawing order (children below zero, protected children below
// zero, the node, the rest, as the nodes' visits draw them) records every shown node with its rectangle
// on the scene, the clipping rectangles above it and the screen or dialog it belongs to; the kinds are
// then read off that list, the contrast from frames drawn with labels hidden in batches that do not
// overlap. Nodes are borrowed for the call; the labels hidden are shown again before it returns.

#include "tests/play/ScreenCheck.h"

#include "tests/play/ScreenCheckPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <typeinfo>

#include "engine/2d/ClippingNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/2d/ProtectedNode.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/TextFieldTTF.h"
#include "engine/math/AffineTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Selectable.h"

namespace Velmora::Play::Check
{
namespace
{
// A node covering this share of the screen is a backdrop or a background, never a cover.
constexpr float kFullScreenShare = 0.9f;
// Slack for rectangles compared, in scene units.
constexpr float kSlack = 1.f;
constexpr float kMinimumPoints = 10.f;
constexpr double kMinimumContrast = 3.0;
// Ink two texts may share, in square scene units, where antialiased edges touch.
constexpr double kOverlapUnits = 3.0;
// A channel difference that tells a glyph's pixel from the background drawn without it.
constexpr int kGlyphDifference = 24;

struct Clip
{
    kiln::Rect rect;
    const kiln::Node* owner = nullptr;
    // A list that scrolls that way: its rows come and go at the list's and the screen's ends.
    bool scrollsX = false;
    bool scrollsY = false;
};

struct Item
{
    kiln::Node* node = nullptr;
    int order = 0;
    kiln::Rect rect; // on the scene
    std::vector<Clip> clips;
    const kiln::Node* unit = nullptr;   // the dialog it belongs to, or the root
    const kiln::Node* button = nullptr; // the nearest button at or above it
    bool dialog = false;
};

float Area(const kiln::Rect& r)
{
    return std::max(0.f, r.size.width) * std::max(0.f, r.size.height);
}

kiln::Rect Intersect(const kiln::Rect& a, const kiln::Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Inside(const kiln::Rect& inner, const kiln::Rect& outer)
{
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool Contains(const kiln::Rect& r, float x, float y)
{
    return x >= r.getMinX() && x <= r.getMaxX() && y >= r.getMinY() && y <= r.getMaxY();
}

kiln::Rect OnScene(const kiln::Node* node, const kiln::Rect& local)
{
    return kiln::RectApplyTransform(local, node->getNodeToWorldTransform());
}

kiln::Rect ContentOnScene(const kiln::Node* node)
{
    const kiln::Size& size = node->getContentSize();
    return OnScene(node, {0.f, 0.f, size.width, size.height});
}

bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

bool IsAncestor(const kiln::Node* ancestor, const kiln::Node* node)
{
    for (const kiln::Node* n = node; n != nullptr; n = n->getParent())
        if (n == ancestor)
            return true;
    return false;
}

// Each glyph's box in the label's space, as its quad is laid out.
std::vector<kiln::Rect> GlyphRects(const kiln::Label* label)
{
    std::vector<kiln::Rect> rects;
    for (const auto& quad : label->getQuads())
    {
        const float w = quad.rotated ? quad.textureRect.size.height : quad.textureRect.size.width;
        const float h = quad.rotated ? quad.textureRect.size.width : quad.textureRect.size.height;
        rects.emplace_back(quad.position.x, quad.position.y - h, w, h);
    }
    return rects;
}

// The glyphs' box in the label's space: the quads laid out, or the content when there are none.
kiln::Rect GlyphBox(const kiln::Label* label)
{
    const std::vector<kiln::Rect> rects = GlyphRects(label);
    if (rects.empty())
    {
        const kiln::Size& size = label->getContentSize();
        return {0.f, 0.f, size.width, size.height};
    }
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const kiln::Rect& r : rects)
    {
        x0 = std::min(x0, r.getMinX());
        x1 = std::max(x1, r.getMaxX());
        y0 = std::min(y0, r.getMinY());
        y1 = std::max(y1, r.getMaxY());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The label's font size in its own units.
float FontSize(const kiln::Label* label)
{
    switch (label->getLabelType())
    {
    case kiln::Label::LabelType::BMFONT:
        return label->getBMFontSize();
    case kiln::Label::LabelType::STRING_TEXTURE:
        return label->getSystemFontSize();
    default:
        return label->getRenderingFontSize();
    }
}

float VerticalScale(const kiln::Node* node)
{
    const kiln::Mat4 m = node->getNodeToWorldTransform();
    return std::sqrt(m.m[4] * m.m[4] + m.m[5] * m.m[5]);
}

// A node that draws something of its own over what is below it.
bool Draws(const kiln::Node* node)
{
    const kiln::Size& size = node->getContentSize();
    if (node->getDisplayedOpacity() < 128 || size.width <= 0.f || size.height <= 0.f)
        return false;
    if (const auto* sprite = dynamic_cast<const kiln::Sprite*>(node))
        return sprite->getTexture() != nullptr || dynamic_cast<const kiln::LayerColor*>(node) != nullptr;
    return false;
}

// A scroll view under the node (included) over most of its area.
bool HoldsScrollView(const kiln::Node* node, const kiln::Rect& area)
{
    if (dynamic_cast<const kiln::ui::ScrollView*>(node) != nullptr &&
        Area(Intersect(ContentOnScene(node), area)) >= 0.5f * Area(area))
        return true;
    for (const kiln::Node* child : node->getChildren())
        if (child->isVisible() && HoldsScrollView(child, area))
            return true;
    return false;
}

bool IsTouchable(kiln::Node* node)
{
    auto* widget = dynamic_cast<kiln::ui::Widget*>(node);
    if (widget == nullptr || !widget->isTouchEnabled() || !widget->isEnabled())
        return false;
    // Containers take touches to scroll or to swallow them; a tap on one is not a control's. A widget
    // holding a list or pages over its area hands the drags on to them: a surface to swipe.
    if (dynamic_cast<const kiln::ui::Layout*>(node) != nullptr)
        return false;
    if (dynamic_cast<const kiln::ui::ScrollView*>(node) == nullptr &&
        HoldsScrollView(node, ContentOnScene(node)))
        return false;
    // The tab already chosen: a tap on it asks for what is shown.
    if (const auto* selectable = dynamic_cast<const QethGames::Kiln::ISelectable*>(node);
        selectable != nullptr && selectable->IsSelected())
        return false;
    // A text field with the keyboard already on it and nothing selected: a tap only places the caret.
    if (auto* field = dynamic_cast<kiln::ui::TextField*>(widget))
        if (const auto* editor = dynamic_cast<const kiln::TextFieldTTF*>(field->getVirtualRenderer());
            editor != nullptr && editor->isAttached() && !field->isTextSelected())
            return false;
    return true;
}

class Walk
{
public:
    explicit Walk(const Frame& frame) : frame_(frame) {}

    std::vector<Item> Run()
    {
        if (frame_.root != nullptr && frame_.root->isVisible())
            Visit(frame_.root, {}, frame_.root, nullptr);
        return std::move(items_);
    }

    bool FullScreen(const kiln::Rect& r) const
    {
        return Area(Intersect(r, frame_.screen)) >= kFullScreenShare * Area(frame_.screen);
    }

private:
    static std::vector<kiln::Node*> Sorted(const kiln::Vector<kiln::Node*>& nodes)
    {
        std::vector<kiln::Node*> sorted(nodes.begin(), nodes.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const kiln::Node* a, const kiln::Node* b)
                         { return a->getLocalZOrder() < b->getLocalZOrder(); });
        return sorted;
    }

    // A backdrop: a shown widget over the whole screen that takes touches. What its parent draws after
    // it is a dialog.
    bool IsBackdrop(const kiln::Node* node) const
    {
        const auto* widget = dynamic_cast<const kiln::ui::Widget*>(node);
        return widget != nullptr && widget->isVisible() && widget->isTouchEnabled() &&
               dynamic_cast<const kiln::ui::ScrollView*>(widget) == nullptr &&
               FullScreen(ContentOnScene(node));
    }

    void Visit(kiln::Node* node, std::vector<Clip> clips, const kiln::Node* unit, const kiln::Node* button)
    {
        if (!node->isVisible())
            return;
        if (dynamic_cast<const kiln::ui::Button*>(node) != nullptr)
            button = node;
        std::vector<Clip> inner = clips;
        AddClip(node, &inner);

        // A scroll view answers its inner container's children as its own; they are drawn there.
        const bool forwards = dynamic_cast<const kiln::ui::ScrollView*>(node) != nullptr;
        const std::vector<kiln::Node*> children =
            forwards ? std::vector<kiln::Node*>() : Sorted(node->getChildren());
        std::vector<kiln::Node*> guarded;
        if (const auto* protectedNode = dynamic_cast<const kiln::ProtectedNode*>(node))
            guarded = Sorted(protectedNode->getProtectedChildren());
        std::size_t i = 0, j = 0;
        bool backdrop = false;
        // A dialog: drawn after a backdrop, with a button of its own, and not within another dialog. A
        // screen: a node over the whole screen within one that is not (a layer of screens).
        const bool inDialog = std::find(dialogs_.begin(), dialogs_.end(), unit) != dialogs_.end();
        const auto child = [&](kiln::Node* c)
        {
            const bool dialog = backdrop && !inDialog && !IsBackdrop(c) && c->isVisible() && HasButton(c);
            const bool screen =
                !inDialog && !FullScreen(ContentOnScene(node)) && FullScreen(ContentOnScene(c));
            if (dialog)
                dialogs_.push_back(c);
            Visit(c, inner, dialog || screen ? c : unit, button);
            if (IsBackdrop(c))
                backdrop = true;
        };
        const auto guardedChild = [&](kiln::Node* c)
        {
            const bool screen =
                !inDialog && !FullScreen(ContentOnScene(node)) && FullScreen(ContentOnScene(c));
            Visit(c, inner, screen ? c : unit, button);
        };
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            child(children[i]);
        for (; j < guarded.size() && guarded[j]->getLocalZOrder() < 0; ++j)
            guardedChild(guarded[j]);
        Item item;
        item.node = node;
        item.order = order_++;
        item.rect = ContentOnScene(node);
        if (const auto* label = dynamic_cast<const kiln::Label*>(node))
            item.rect = OnScene(node, GlyphBox(label));
        item.clips = std::move(clips);
        item.unit = unit;
        item.button = button;
        item.dialog = std::find(dialogs_.begin(), dialogs_.end(), node) != dialogs_.end();
        items_.push_back(std::move(item));
        for (; j < guarded.size(); ++j)
            guardedChild(guarded[j]);
        for (; i < children.size(); ++i)
            child(children[i]);
    }

    static bool HasButton(const kiln::Node* node)
    {
        if (!node->isVisible())
            return false;
        if (dynamic_cast<const kiln::ui::Button*>(node) != nullptr)
            return true;
        for (const kiln::Node* c : node->getChildren())
            if (HasButton(c))
                return true;
        if (const auto* guarded = dynamic_cast<const kiln::ProtectedNode*>(node))
            for (const kiln::Node* c : guarded->getProtectedChildren())
                if (HasButton(c))
                    return true;
        return false;
    }

    static void AddClip(const kiln::Node* node, std::vector<Clip>* clips)
    {
        if (const auto* clipping = dynamic_cast<const kiln::ClippingNode*>(node))
        {
            if (!clipping->isInverted() && clipping->getStencil() != nullptr)
                clips->push_back({OnScene(node, clipping->getStencil()->getBoundingBox()), node});
            return;
        }
        const auto* layout = dynamic_cast<const kiln::ui::Layout*>(node);
        if (layout == nullptr || !layout->isClippingEnabled())
            return;
        Clip clip{ContentOnScene(node), node};
        // A list cuts its rows where it scrolls: only the other axis counts.
        if (const auto* scroll = dynamic_cast<const kiln::ui::ScrollView*>(node))
        {
            const kiln::Size& content = scroll->getInnerContainerSize();
            const auto direction = static_cast<int>(scroll->getDirection());
            // A page view turns its pages past its edges whatever its container's size.
            const bool pages = dynamic_cast<const kiln::ui::PageView*>(node) != nullptr;
            clip.scrollsY = (direction & static_cast<int>(kiln::ui::ScrollView::Direction::VERTICAL)) != 0 &&
                            (pages || content.height > node->getContentSize().height + kSlack);
            clip.scrollsX =
                (direction & static_cast<int>(kiln::ui::ScrollView::Direction::HORIZONTAL)) != 0 &&
                (pages || content.width > node->getContentSize().width + kSlack);
        }
        clips->push_back(clip);
    }

    const Frame& frame_;
    std::vector<Item> items_;
    std::vector<const kiln::Node*> dialogs_;
    int order_ = 0;
};

std::string Format(const char* format, double a, double b = 0.0)
{
    std::array<char, 160> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, a, b);
    return buffer.data();
}

// The part of the label's glyphs that is drawn: on the screen and within every clip.
kiln::Rect Visible(const Item& item, const kiln::Rect& screen)
{
    kiln::Rect r = Intersect(item.rect, screen);
    for (const Clip& clip : item.clips)
        r = Intersect(r, clip.rect);
    return r;
}

bool IsAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Words joined by dots or underscores with no space, as the localization tables name their texts
// ("Store.Title", "BUY_BUTTON"); numbers ("1.5", "10_000") are not.
bool IsKeyLike(std::string_view text)
{
    if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')))
        return false;
    bool joined = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '.' || c == '_')
        {
            if (i + 1 >= text.size() || !IsAlnum(text[i - 1]) || !IsAlnum(text[i + 1]))
                return false;
            joined = true;
        }
        else if (!IsAlnum(c))
            return false;
    }
    return joined;
}

// "$0" at `at` standing as an amount of its own: after the start, a space or a sign, before the end or a
// space. A zero amount in coins reads so ("$" and the amount).
bool IsZeroAmount(std::string_view text, std::size_t at)
{
    const bool before = at == 0 || text[at - 1] == ' ' || text[at - 1] == '+' || text[at - 1] == '-';
    const bool after = at + 2 >= text.size() || text[at + 2] == ' ';
    return before && after;
}

// A printf conversion ("%d", "%.2f", "%@"), a numbered or empty brace ("{0}", "{}") or "$0" in a word.
bool HasPlaceholder(std::string_view text)
{
    static constexpr std::string_view kConversions = "diouxXfFeEgGsc@";
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // "$0" inside a word or before "%" ("+$0%", "x$0"), not an amount ("$30", "$0.99", "$0", "-$0").
        if (text.substr(i, 2) == "$0" &&
            (i + 2 >= text.size() || !(IsDigit(text[i + 2]) || text[i + 2] == '.' || text[i + 2] == ',')) &&
            !IsZeroAmount(text, i))
            return true;
        if (text[i] == '{')
        {
            std::size_t k = i + 1;
            while (k < text.size() && IsDigit(text[k]))
                ++k;
            if (k < text.size() && text[k] == '}')
                return true;
        }
        if (text[i] != '%')
            continue;
        std::size_t k = i + 1;
        while (k < text.size() && std::string_view("-+#0").find(text[k]) != std::string_view::npos)
            ++k;
        while (k < text.size() && IsDigit(text[k]))
            ++k;
        if (k + 1 < text.size() && text[k] == '.' && IsDigit(text[k + 1]))
            for (++k; k < text.size() && IsDigit(text[k]); ++k)
            {
            }
        for (std::string_view length : {"hh", "ll", "h", "l", "z"})
            if (text.substr(k, length.size()) == length)
            {
                k += length.size();
                break;
            }
        if (k < text.size() && kConversions.find(text[k]) != std::string_view::npos)
            return true;
    }
    return false;
}

bool IsRawText(const std::string& text)
{
    return IsKeyLike(text) || HasPlaceholder(text);
}

double Linear(unsigned char channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const unsigned char* rgb)
{
    return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}

unsigned char Median(std::vector<unsigned char>& values)
{
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct PixelRect
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

PixelRect ToPixels(const kiln::Rect& r, const Frame& frame, const kiln::backend::PixelBuffer& pixels)
{
    const float perUnit = static_cast<float>(pixels.width) / frame.screen.size.width;
    PixelRect p;
    p.x0 = std::clamp(static_cast<int>(std::floor((r.getMinX() - frame.screen.getMinX()) * perUnit)), 0,
                      pixels.width);
    p.x1 = std::clamp(static_cast<int>(std::ceil((r.getMaxX() - frame.screen.getMinX()) * perUnit)), 0,
                      pixels.width);
    p.y0 = std::clamp(static_cast<int>(std::floor((frame.screen.getMaxY() - r.getMaxY()) * perUnit)), 0,
                      pixels.height);
    p.y1 = std::clamp(static_cast<int>(std::ceil((frame.screen.getMaxY() - r.getMinY()) * perUnit)), 0,
                      pixels.height);
    return p;
}

const unsigned char* Pixel(const kiln::backend::PixelBuffer& pixels, int x, int y)
{
    return pixels.data.getBytes() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) +
                                     static_cast<std::size_t>(x)) *
                                        4;
}

int Difference(const unsigned char* a, const unsigned char* b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The share of the rectangle's pixels that differ between the two frames.
double ChangedShare(const PixelRect& p, const kiln::backend::PixelBuffer& a,
                    const kiln::backend::PixelBuffer& b)
{
    long long changed = 0, all = 0;
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x, ++all)
            changed += Difference(Pixel(a, x, y), Pixel(b, x, y)) > kGlyphDifference ? 1 : 0;
    return all == 0 ? 0.0 : static_cast<double>(changed) / static_cast<double>(all);
}

bool SameSize(const kiln::backend::PixelBuffer& a, const kiln::backend::PixelBuffer& b)
{
    return a.width == b.width && a.height == b.height && a.width > 0 &&
           static_cast<std::size_t>(a.data.getSize()) >=
               static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) * 4 &&
           static_cast<std::size_t>(b.data.getSize()) >=
               static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4;
}

// The colour the label draws its glyphs in, when it draws them opaque.
std::optional<std::array<unsigned char, 3>> InkOf(const kiln::Label* label)
{
    const kiln::Color4B& text = label->getTextColor();
    const kiln::Color3B& node = label->getDisplayedColor();
    if (text.a < 250 || label->getDisplayedOpacity() < 250)
        return std::nullopt;
    return std::array<unsigned char, 3>{static_cast<unsigned char>(text.r * node.r / 255),
                                        static_cast<unsigned char>(text.g * node.g / 255),
                                        static_cast<unsigned char>(text.b * node.b / 255)};
}

// Whether the colour is the ink blended with the background, as a glyph's pixel partly covered is.
bool BlendOf(const std::array<unsigned char, 3>& colour, const std::array<unsigned char, 3>& ink,
             const std::array<unsigned char, 3>& background)
{
    double along = 0.0, length = 0.0;
    for (std::size_t c = 0; c < 3; ++c)
    {
        along += (colour[c] - background[c]) * static_cast<double>(ink[c] - background[c]);
        length += static_cast<double>(ink[c] - background[c]) * (ink[c] - background[c]);
    }
    if (length <= 0.0)
        return false;
    const double share = along / length;
    if (share <= 0.0 || share > 1.1)
        return false;
    for (std::size_t c = 0; c < 3; ++c)
        if (std::abs(colour[c] - (background[c] + share * (ink[c] - background[c]))) > kGlyphDifference)
            return false;
    return true;
}

// The glyphs' colour and the background's under them, from the frame with the label and without it;
// nothing when the label draws too few pixels to tell. The glyphs' colour is that of the pixels they
// cover most, the tenth that differ most from the background; when those are the label's own colour
// blended with the background, the label's colour: a stroke drawn across two pixel rows (a label at half a
// pixel) covers none wholly, and its blended pixels are not its colour.
std::optional<double> MeasureContrast(const kiln::Label* label, const PixelRect& p,
                                      const kiln::backend::PixelBuffer& with,
                                      const kiln::backend::PixelBuffer& without)
{
    struct Drawn
    {
        int difference;
        const unsigned char* glyph;
    };
    std::vector<Drawn> drawn;
    std::array<std::vector<unsigned char>, 3> ground;
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x)
        {
            const unsigned char* a = Pixel(with, x, y);
            const unsigned char* b = Pixel(without, x, y);
            const int d = Difference(a, b);
            if (d <= kGlyphDifference)
                continue;
            drawn.push_back({d, a});
            for (int c = 0; c < 3; ++c)
                ground[static_cast<std::size_t>(c)].push_back(b[c]);
        }
    if (drawn.size() < 4)
        return std::nullopt;
    const auto most =
        drawn.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, drawn.size() / 10));
    std::nth_element(drawn.begin(), most - 1, drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.difference > b.difference; });
    std::array<std::vector<unsigned char>, 3> glyph;
    for (auto it = drawn.begin(); it != most; ++it)
        for (std::size_t c = 0; c < 3; ++c)
            glyph[c].push_back(it->glyph[c]);
    std::array<unsigned char, 3> fg{Median(glyph[0]), Median(glyph[1]), Median(glyph[2])};
    const std::array<unsigned char, 3> bg{Median(ground[0]), Median(ground[1]), Median(ground[2])};
    if (const auto ink = InkOf(label); ink && BlendOf(fg, *ink, bg))
        fg = *ink;
    const double contrast = Contrast(fg.data(), bg.data());
    // Letters outlined read against their outline wherever they stand.
    if (label->getLabelEffectType() == kiln::LabelEffect::OUTLINE && label->getOutlineSize() >= 1.f)
    {
        const kiln::Color4F& effect = label->getEffectColor();
        const std::array<unsigned char, 3> outline{static_cast<unsigned char>(effect.r * 255.f + 0.5f),
                                                   static_cast<unsigned char>(effect.g * 255.f + 0.5f),
                                                   static_cast<unsigned char>(effect.b * 255.f + 0.5f)};
        if (effect.a >= 0.98f)
            return std::max(contrast, Contrast(fg.data(), outline.data()));
    }
    return contrast;
}

class Checker
{
public:
    explicit Checker(const Frame& frame) : frame_(frame), walk_(frame), items_(walk_.Run()) {}

    std::vector<Finding> Run()
    {
        std::vector<const Item*> texts;
        for (const Item& item : items_)
        {
            const auto* label = dynamic_cast<const kiln::Label*>(item.node);
            if (label == nullptr || IsBlank(label->getString()) ||
                Area(Visible(item, frame_.screen)) <= 0.f || UnderModal(item))
                continue;
            texts.push_back(&item);
            CheckClipped(item, label);
            CheckInsideButton(item);
            CheckSize(item, const_cast<kiln::Label*>(label));
            if (IsRawText(label->getString()))
                Add(Kind::RawText, item, "a localization key or an unfilled placeholder");
        }
        CheckOverlaps(texts);
        std::vector<const Item*> uncovered;
        for (const Item* text : texts)
            if (!CheckCovered(*text) && !CheckUnderAButton(*text) && !Shaded(*text))
                uncovered.push_back(text);
        for (const Item& item : items_)
            if (dynamic_cast<const kiln::ui::Button*>(item.node) != nullptr &&
                Area(Visible(item, frame_.screen)) > 0.f && !UnderModal(item))
                (void)CheckCovered(item); // the finding says it
        for (const Item& item : items_)
            if (item.dialog)
                CheckDialog(item);
        std::vector<const Item*> lit;
        std::copy_if(uncovered.begin(), uncovered.end(), std::back_inserter(lit),
                     [this](const Item* text) { return !Shaded(*text); });
        CheckContrast(lit);
        CheckPictures();
        return std::move(findings_);
    }

    // The node drawn above the item, of its screen or dialog, that hides its middle and most of it.
    const Item* CoverOf(const Item& target) const
    {
        const kiln::Rect shown = Visible(target, frame_.screen);
        if (Area(shown) <= 0.f)
            return nullptr;
        for (const Item& other : items_)
        {
            if (other.order <= target.order || other.unit != target.unit || !Draws(other.node) ||
                IsAncestor(other.node, target.node) || IsAncestor(target.node, other.node) ||
                (target.button != nullptr && other.button == target.button) || walk_.FullScreen(other.rect))
                continue;
            const kiln::Rect over = Intersect(shown, Visible(other, frame_.screen));
            if (Contains(over, shown.getMidX(), shown.getMidY()) && Area(over) >= 0.5f * Area(shown))
                return &other;
        }
        return nullptr;
    }

    // Under translucent colours drawn after it over the whole of its glyphs (a tutorial's shade, panels
    // round the control it shows): dimmed on purpose, not a text to read now.
    bool Shaded(const Item& text) const
    {
        const kiln::Rect shown = Visible(text, frame_.screen);
        float shaded = 0.f;
        for (const Item& other : items_)
        {
            const int opacity = other.node->getDisplayedOpacity();
            if (dynamic_cast<const kiln::LayerColor*>(other.node) != nullptr && other.order > text.order &&
                opacity >= 64 && opacity <= 230 && !IsAncestor(other.node, text.node))
                shaded += Area(Intersect(shown, Visible(other, frame_.screen)));
        }
        return Area(shown) > 0.f && shaded >= 0.98f * Area(shown);
    }

    // Below a backdrop drawn after it (a dialog's shade, a tutorial's blocker): not the screen on top.
    bool UnderModal(const Item& item) const
    {
        return std::any_of(items_.begin(), items_.end(),
                           [&](const Item& other)
                           {
                               const auto* widget = dynamic_cast<const kiln::ui::Widget*>(other.node);
                               return other.order > item.order && widget != nullptr &&
                                      widget->isTouchEnabled() &&
                                      dynamic_cast<const kiln::ui::ScrollView*>(widget) == nullptr &&
                                      !IsAncestor(other.node, item.node) &&
                                      walk_.FullScreen(Visible(other, frame_.screen));
                           });
    }

    const std::vector<Item>& Items() const { return items_; }

private:
    void Add(Kind kind, const Item& item, std::string detail)
    {
        findings_.push_back({kind, NodePath(item.node), TextOf(item.node), std::move(detail)});
    }

    static std::string TextOf(const kiln::Node* node)
    {
        if (const auto* label = dynamic_cast<const kiln::Label*>(node))
            return label->getString();
        if (const auto* button = dynamic_cast<const kiln::ui::Button*>(node))
            return button->getTitleRenderer() != nullptr ? button->getTitleRenderer()->getString() : "";
        return {};
    }

    static kiln::Rect Along(kiln::Rect rect, bool scrollsX, bool scrollsY)
    {
        if (scrollsX)
            rect = {-1e9f, rect.origin.y, 2e9f, rect.size.height};
        if (scrollsY)
            rect = {rect.origin.x, -1e9f, rect.size.width, 2e9f};
        return rect;
    }

    // A row of a list that scrolls comes and goes at the ends of the list and of whatever holds it: a clip
    // counts only across the scrolling of the lists at or within it, the screen only across all of them. A
    // label given a box cuts the letters that lie beyond it (its lines taller than the box): cut too.
    void CheckClipped(const Item& item, const kiln::Label* label)
    {
        std::vector<bool> scrollsX(item.clips.size() + 1, false), scrollsY(item.clips.size() + 1, false);
        for (std::size_t k = item.clips.size(); k-- > 0;)
        {
            scrollsX[k] = scrollsX[k + 1] || item.clips[k].scrollsX;
            scrollsY[k] = scrollsY[k + 1] || item.clips[k].scrollsY;
        }
        if (!Inside(item.rect, Along(frame_.screen, scrollsX[0], scrollsY[0])))
        {
            Add(Kind::Clipped, item, "cut by the screen's edge");
            return;
        }
        for (std::size_t k = 0; k < item.clips.size(); ++k)
            if (!Inside(item.rect, Along(item.clips[k].rect, scrollsX[k], scrollsY[k])))
            {
                Add(Kind::Clipped, item, "cut by " + NodePath(item.clips[k].owner));
                return;
            }
        float most = 0.f;
        if (const int cut = LettersCutByTheirBox(label, most); cut > 0)
            Add(Kind::Clipped, item,
                Format("%.0f letters cut by the label's own box, by up to %.0f pixels of the font", cut,
                       most));
    }

    // The letters the label's layout cut or dropped at the edges of its box; `most` the largest cut.
    static int LettersCutByTheirBox(const kiln::Label* label, float& most)
    {
        const kiln::LabelLayout& layout = label->getLayout();
        if (layout.atlas == nullptr || (layout.labelWidth <= 0.f && layout.labelHeight <= 0.f))
            return 0;
        std::vector<const kiln::LabelLayout::Quad*> quadOf(layout.lettersInfo.size(), nullptr);
        for (const auto& quad : label->getQuads())
            if (quad.letterIndex >= 0 && static_cast<std::size_t>(quad.letterIndex) < quadOf.size())
                quadOf[static_cast<std::size_t>(quad.letterIndex)] = &quad;
        const std::size_t letters =
            std::min(quadOf.size(), static_cast<std::size_t>(std::max(layout.lengthOfString, 0)));
        int cut = 0;
        for (std::size_t i = 0; i < letters; ++i)
        {
            const kiln::LabelLayout::LetterInfo& info = layout.lettersInfo[i];
            kiln::LetterDefinition definition;
            if (!info.valid || !layout.atlas->getLetterDefinition(info.utf32Char, definition) ||
                definition.width <= 0.f || definition.height <= 0.f)
                continue;
            // A glyph's box holds a pixel of margin round its ink: a cut within it leaves the ink whole.
            constexpr float kMargin = 1.5f;
            const kiln::LabelLayout::Quad* quad = quadOf[i];
            const float lost = quad == nullptr ? definition.height
                                               : std::max(definition.height - quad->textureRect.size.height,
                                                          definition.width - quad->textureRect.size.width);
            if (lost > kMargin)
            {
                ++cut;
                most = std::max(most, lost);
            }
        }
        return cut;
    }

    // A button's title or a text laid on it stays within it across (a line of its own above or below a
    // button, as under an icon, is not on it). A text of a part placed on the button (a badge at its
    // corner) stays within that part.
    void CheckInsideButton(const Item& item)
    {
        if (item.button == nullptr || item.button == item.node)
            return;
        const kiln::Node* holder = item.node->getParent();
        if (dynamic_cast<const kiln::ui::Text*>(holder) != nullptr)
            holder = holder->getParent();
        while (holder != nullptr && holder != item.button && Area(ContentOnScene(holder)) <= 0.f)
            holder = holder->getParent();
        if (holder == nullptr)
            return;
        const kiln::Rect button = ContentOnScene(holder);
        const bool across = item.rect.getMinY() < button.getMaxY() && item.rect.getMaxY() > button.getMinY();
        constexpr float slack = 1.f;
        if (across && Area(button) > 0.f &&
            (item.rect.getMinX() < button.getMinX() - slack ||
             item.rect.getMaxX() > button.getMaxX() + slack))
            Add(Kind::Overflows, item,
                Format("%.0f units wide on a button or its part %.0f wide", item.rect.size.width,
                       button.size.width));
    }

    void CheckSize(const Item& item, kiln::Label* label)
    {
        const float size = FontSize(label);
        const float points = size * VerticalScale(label) * frame_.pointsPerUnit;
        if (size > 0.f && points < kMinimumPoints - 0.05f)
            Add(Kind::Small, item, Format("%.1f points at scale 1", points));
        const float height = label->getDimensions().height;
        const int lines = label->getStringNumLines();
        if (lines > 1 && height > 0.f && height < 2.f * size)
            Add(Kind::Wrapped, item,
                Format("%.0f lines in a box %.1f font sizes high", lines, height / size));
    }

    // True when covered (reported): with frames, only when hiding the cover changes what is drawn there.
    bool CheckCovered(const Item& target)
    {
        const Item* cover = CoverOf(target);
        if (cover == nullptr)
            return false;
        // With frames: covered only when the target, hidden, leaves the frame as it was there (a shade,
        // a frame or a glow over it lets it show through).
        if (frame_.pixels != nullptr && frame_.redraw)
        {
            target.node->setVisible(false);
            const kiln::backend::PixelBuffer without = frame_.redraw();
            target.node->setVisible(true);
            if (SameSize(*frame_.pixels, without) &&
                ChangedShare(ToPixels(Visible(target, frame_.screen), frame_, without), *frame_.pixels,
                             without) > 0.01)
                return false;
        }
        Add(Kind::Covered, target, "under " + NodePath(cover->node));
        return true;
    }

    // A text whose letters run under a button drawn after it (a line longer than the room the button
    // leaves it), reported when the button hides some of them wholly: with frames, when hiding the text
    // leaves the frame as it was there.
    bool CheckUnderAButton(const Item& text)
    {
        const std::vector<kiln::Rect> glyphs = DrawnGlyphs(text);
        for (const Item& other : items_)
        {
            if (other.order <= text.order || other.unit != text.unit ||
                dynamic_cast<const kiln::ui::Button*>(other.node) == nullptr || other.node == text.button ||
                IsAncestor(other.node, text.node) || IsAncestor(text.node, other.node))
                continue;
            const kiln::Rect button = Visible(other, frame_.screen);
            std::vector<kiln::Rect> hidden;
            for (const kiln::Rect& glyph : glyphs)
                if (Area(Intersect(glyph, button)) >= 0.9f * Area(glyph))
                    hidden.push_back(Intersect(glyph, button));
            if (hidden.empty())
                continue;
            if (frame_.pixels != nullptr && frame_.redraw)
            {
                // Letters that show through the button's clear parts are not hidden.
                text.node->setVisible(false);
                const kiln::backend::PixelBuffer without = frame_.redraw();
                text.node->setVisible(true);
                if (!SameSize(*frame_.pixels, without))
                    continue;
                hidden.erase(std::remove_if(hidden.begin(), hidden.end(),
                                            [&](const kiln::Rect& r) {
                                                return ChangedShare(ToPixels(r, frame_, without),
                                                                    *frame_.pixels, without) > 0.01;
                                            }),
                             hidden.end());
                if (hidden.empty())
                    continue;
            }
            Add(Kind::Covered, text,
                Format("%.0f letters under ", static_cast<double>(hidden.size())) + NodePath(other.node));
            return true;
        }
        return false;
    }

    // The drawn part of each glyph of the text, on the scene.
    std::vector<kiln::Rect> DrawnGlyphs(const Item& item) const
    {
        const kiln::Rect shown = Visible(item, frame_.screen);
        std::vector<kiln::Rect> drawn;
        for (const kiln::Rect& glyph : GlyphRects(static_cast<const kiln::Label*>(item.node)))
        {
            const kiln::Rect r = Intersect(OnScene(item.node, glyph), shown);
            if (Area(r) > 0.f)
                drawn.push_back(r);
        }
        return drawn;
    }

    // With frames: whether the two texts draw ink on the same pixels, over more than kOverlapUnits
    // square units (each drawn alone over what is below both).
    bool InkMeets(const Item& a, const Item& b) const
    {
        a.node->setVisible(false);
        b.node->setVisible(false);
        const kiln::backend::PixelBuffer none = frame_.redraw();
        a.node->setVisible(true);
        const kiln::backend::PixelBuffer onlyA = frame_.redraw();
        a.node->setVisible(false);
        b.node->setVisible(true);
        const kiln::backend::PixelBuffer onlyB = frame_.redraw();
        a.node->setVisible(true);
        if (!SameSize(none, onlyA) || !SameSize(none, onlyB))
            return true;
        const PixelRect p =
            ToPixels(Intersect(Visible(a, frame_.screen), Visible(b, frame_.screen)), frame_, none);
        const double perUnit = static_cast<double>(none.width) / frame_.screen.size.width;
        long long both = 0;
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x)
                both += Difference(Pixel(onlyA, x, y), Pixel(none, x, y)) > kGlyphDifference &&
                                Difference(Pixel(onlyB, x, y), Pixel(none, x, y)) > kGlyphDifference
                            ? 1
                            : 0;
        return static_cast<double>(both) > kOverlapUnits * perUnit * perUnit;
    }

    // Two texts of one screen or dialog whose glyphs run into each other (a description of two lines into
    // the label under it): the one drawn first, which the other writes over, is reported. Glyphs, not
    // boxes: texts whose boxes overlap beside their letters read well; with frames, the ink drawn, so
    // that letters whose boxes touch at a corner do not count.
    void CheckOverlaps(const std::vector<const Item*>& texts)
    {
        std::vector<std::vector<kiln::Rect>> glyphs;
        glyphs.reserve(texts.size());
        for (const Item* text : texts)
            glyphs.push_back(DrawnGlyphs(*text));
        const auto meet = [](const std::vector<kiln::Rect>& a, const std::vector<kiln::Rect>& b)
        {
            for (const kiln::Rect& x : a)
                for (const kiln::Rect& y : b)
                {
                    const kiln::Rect both = Intersect(x, y);
                    if (both.size.width > kSlack && both.size.height > kSlack)
                        return true;
                }
            return false;
        };
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
            {
                const Item& under = *texts[i];
                const Item& over = *texts[j];
                if (under.unit != over.unit || IsAncestor(under.node, over.node) ||
                    IsAncestor(over.node, under.node) || Area(Intersect(under.rect, over.rect)) <= 0.f ||
                    !meet(glyphs[i], glyphs[j]) ||
                    (frame_.pixels != nullptr && frame_.redraw && !InkMeets(under, over)))
                    continue;
                Add(Kind::Overlaps, under,
                    "runs into " + NodePath(over.node) + " \"" +
                        static_cast<const kiln::Label*>(over.node)->getString() + "\"");
                break;
            }
    }

    void CheckDialog(const Item& dialog)
    {
        for (const Item& item : items_)
        {
            const auto* label = dynamic_cast<const kiln::Label*>(item.node);
            if (label != nullptr && item.unit == dialog.node && item.button == nullptr &&
                !IsBlank(label->getString()) && Area(Visible(item, frame_.screen)) > 0.f)
                return;
        }
        Add(Kind::EmptyDialog, dialog, "no text besides its buttons");
    }

    void CheckContrast(const std::vector<const Item*>& texts)
    {
        if (frame_.pixels == nullptr || !frame_.redraw || texts.empty())
            return;
        // Labels that do not overlap are hidden together: each one's background is in the same frame.
        std::vector<std::vector<const Item*>> batches;
        for (const Item* text : texts)
        {
            bool placed = false;
            for (auto& batch : batches)
            {
                const bool apart = std::none_of(batch.begin(), batch.end(),
                                                [&](const Item* other)
                                                { return Area(Intersect(other->rect, text->rect)) > 0.f; });
                if (apart)
                {
                    batch.push_back(text);
                    placed = true;
                    break;
                }
            }
            if (!placed)
                batches.push_back({text});
        }
        for (const auto& batch : batches)
        {
            for (const Item* text : batch)
                text->node->setVisible(false);
            const kiln::backend::PixelBuffer without = frame_.redraw();
            for (const Item* text : batch)
                text->node->setVisible(true);
            if (!SameSize(*frame_.pixels, without))
                continue;
            for (const Item* text : batch)
            {
                const std::optional<double> contrast = MeasureContrast(
                    static_cast<const kiln::Label*>(text->node),
                    ToPixels(Visible(*text, frame_.screen), frame_, without), *frame_.pixels, without);
                if (contrast && *contrast < kMinimumContrast)
                    Add(Kind::LowContrast, *text, Format("contrast %.2f:1", *contrast));
            }
        }
    }

    // The pictures of lists, where a player sees them.
    void CheckPictures()
    {
        std::map<const kiln::Node*, const Item*> byNode;
        for (const Item& item : items_)
            byNode[item.node] = &item;
        const auto onTop = [&](const kiln::Node* node)
        {
            const auto found = byNode.find(node);
            return found != byNode.end() && !UnderModal(*found->second) &&
                   CoverOf(*found->second) == nullptr && !Shaded(*found->second);
        };
        const auto drawnOver = [&](const kiln::Node* node)
        {
            std::vector<kiln::Rect> over;
            const auto found = byNode.find(node);
            if (found == byNode.end())
                return over;
            for (const Item& other : items_)
                if (other.order > found->second->order &&
                    (Draws(other.node) || (dynamic_cast<const kiln::LayerColor*>(other.node) != nullptr &&
                                           other.node->getDisplayedOpacity() >= 128)) &&
                    !IsAncestor(other.node, node) && !IsAncestor(node, other.node))
                    over.push_back(Visible(other, frame_.screen));
            return over;
        };
        for (Finding& finding : CheckListPictures(frame_, {onTop, drawnOver}))
            findings_.push_back(std::move(finding));
    }

    const Frame& frame_;
    Walk walk_;
    std::vector<Item> items_;
    std::vector<Finding> findings_;
};

// ---- Controls that do not act ---------------------------------------------------------------------------

// A pixel in full colour: its channels this far apart (the kit's greys and washed tints stay well below).
constexpr int kVividChroma = 64;
// A control that does not act may keep this share of what it shows in full colour (a padlock, a coin on a
// grey plate) and still read as greyed; a picture in full colour over more of it does not.
constexpr double kVividShare = 0.15;
// At most this opacity a control reads as dimmed whatever its colours.
constexpr int kDimmedOpacity = 128;
// Fewer pixels than this drawn: nothing to judge.
constexpr long long kFewestDrawn = 16;

// A control by its kind: a button, a check box or a selectable widget (a tab, a choice).
bool IsControl(const kiln::Node* node)
{
    return dynamic_cast<const kiln::ui::Button*>(node) != nullptr ||
           dynamic_cast<const kiln::ui::AbstractCheckButton*>(node) != nullptr ||
           (dynamic_cast<const kiln::ui::Widget*>(node) != nullptr &&
            dynamic_cast<const QethGames::Kiln::ISelectable*>(node) != nullptr);
}

// A control whose tap goes nowhere: disabled, or taking no touch, and not part of a widget that takes the
// tap instead (a row that acts, under its price plate); containers do not count as such.
bool DoesNotAct(const kiln::Node* node, const kiln::Rect& screen)
{
    const auto* widget = dynamic_cast<const kiln::ui::Widget*>(node);
    if (widget == nullptr || (widget->isEnabled() && widget->isTouchEnabled()))
        return false;
    for (const kiln::Node* up = node->getParent(); up != nullptr; up = up->getParent())
        if (const auto* holder = dynamic_cast<const kiln::ui::Widget*>(up);
            holder != nullptr && holder->isEnabled() && holder->isTouchEnabled() &&
            dynamic_cast<const kiln::ui::Layout*>(up) == nullptr &&
            Area(Intersect(ContentOnScene(up), screen)) < kFullScreenShare * Area(screen))
            return false;
    return true;
}

int Chroma(const unsigned char* rgb)
{
    return std::max({rgb[0], rgb[1], rgb[2]}) - std::min({rgb[0], rgb[1], rgb[2]});
}

// A shown control that does not act must look unavailable: greyed (little of what it and what lies on it
// draw is in full colour) or dimmed. What it shows is read off the frame against a frame drawn without it
// and without what is drawn over it; controls apart are judged from one frame.
class IdleControls
{
public:
    explicit IdleControls(const Frame& frame) : frame_(frame), checker_(frame) {}

    std::vector<Finding> Run()
    {
        if (frame_.pixels == nullptr || !frame_.redraw)
            return {};
        std::vector<Idle> idle;
        for (const Item& item : checker_.Items())
        {
            if (!IsControl(item.node) || !DoesNotAct(item.node, frame_.screen) ||
                item.node->getDisplayedOpacity() <= kDimmedOpacity)
                continue;
            const kiln::Rect shown = Visible(item, frame_.screen);
            if (Area(shown) <= 0.f || checker_.UnderModal(item) || checker_.CoverOf(item) != nullptr)
                continue;
            idle.push_back({&item, shown, Over(item, shown)});
        }
        for (const std::vector<const Idle*>& batch : Batches(idle))
            Judge(batch);
        return std::move(findings_);
    }

private:
    struct Idle
    {
        const Item* item = nullptr;
        kiln::Rect shown;
        // Drawn after it within what it shows: hidden with it for the frame without it.
        std::vector<kiln::Node*> over;
    };

    std::vector<kiln::Node*> Over(const Item& control, const kiln::Rect& shown) const
    {
        std::vector<kiln::Node*> over;
        for (const Item& other : checker_.Items())
            if (other.order > control.order && !IsAncestor(other.node, control.node) &&
                !IsAncestor(control.node, other.node) &&
                Area(Intersect(shown, Visible(other, frame_.screen))) > 0.f &&
                Area(Intersect(other.rect, frame_.screen)) < kFullScreenShare * Area(frame_.screen))
                over.push_back(other.node);
        return over;
    }

    static std::vector<kiln::Rect> Rects(const Idle& idle)
    {
        std::vector<kiln::Rect> rects{idle.shown};
        for (const kiln::Node* node : idle.over)
            rects.push_back(ContentOnScene(node));
        return rects;
    }

    // Controls whose rectangles and covers keep off each other's share one frame drawn without them.
    static std::vector<std::vector<const Idle*>> Batches(const std::vector<Idle>& idle)
    {
        std::vector<std::vector<const Idle*>> batches;
        std::vector<std::vector<kiln::Rect>> taken;
        for (const Idle& each : idle)
        {
            const std::vector<kiln::Rect> rects = Rects(each);
            std::size_t at = 0;
            for (; at < batches.size(); ++at)
            {
                const bool apart = std::none_of(
                    rects.begin(), rects.end(),
                    [&](const kiln::Rect& r)
                    {
                        return std::any_of(taken[at].begin(), taken[at].end(),
                                           [&](const kiln::Rect& t) { return Area(Intersect(r, t)) > 0.f; });
                    });
                if (apart)
                    break;
            }
            if (at == batches.size())
            {
                batches.emplace_back();
                taken.emplace_back();
            }
            batches[at].push_back(&each);
            taken[at].insert(taken[at].end(), rects.begin(), rects.end());
        }
        return batches;
    }

    void Judge(const std::vector<const Idle*>& batch)
    {
        std::vector<kiln::Node*> hidden;
        for (const Idle* idle : batch)
        {
            hidden.push_back(idle->item->node);
            hidden.insert(hidden.end(), idle->over.begin(), idle->over.end());
        }
        std::vector<kiln::Node*> shownBefore;
        for (kiln::Node* node : hidden)
            if (node->isVisible())
            {
                node->setVisible(false);
                shownBefore.push_back(node);
            }
        const kiln::backend::PixelBuffer without = frame_.redraw();
        for (kiln::Node* node : shownBefore)
            node->setVisible(true);
        if (!SameSize(*frame_.pixels, without))
            return;
        for (const Idle* idle : batch)
        {
            const PixelRect p = ToPixels(idle->shown, frame_, without);
            long long drawn = 0, vivid = 0;
            for (int y = p.y0; y < p.y1; ++y)
                for (int x = p.x0; x < p.x1; ++x)
                {
                    const unsigned char* shown = Pixel(*frame_.pixels, x, y);
                    if (Difference(shown, Pixel(without, x, y)) <= kGlyphDifference)
                        continue;
                    ++drawn;
                    vivid += Chroma(shown) >= kVividChroma ? 1 : 0;
                }
            const double share = drawn > 0 ? static_cast<double>(vivid) / static_cast<double>(drawn) : 0.0;
            if (drawn >= kFewestDrawn && share > kVividShare)
                findings_.push_back(
                    {Kind::LooksLive, NodePath(idle->item->node), TitleOf(idle->item->node),
                     Format("does not act, yet %.0f%% of what it shows is in full colour", 100.0 * share)});
        }
    }

    static std::string TitleOf(const kiln::Node* node)
    {
        const auto* button = dynamic_cast<const kiln::ui::Button*>(node);
        return button != nullptr && button->getTitleRenderer() != nullptr
                   ? button->getTitleRenderer()->getString()
                   : "";
    }

    const Frame& frame_;
    const Checker checker_;
    std::vector<Finding> findings_;
};

void Describe(kiln::Node* node, std::map<std::string, std::string>& lines)
{
    if (!node->isVisible())
        return;
    // An empty container shows nothing of its own: its children's lines carry where it is.
    const bool empty = node->getContentSize().width <= 0.f && node->getContentSize().height <= 0.f &&
                       dynamic_cast<const kiln::Sprite*>(node) == nullptr &&
                       dynamic_cast<const kiln::Label*>(node) == nullptr;
    std::ostringstream out;
    const kiln::Mat4 m = node->getNodeToWorldTransform();
    out << typeid(*node).name() << ' ' << node->getName() << ' ' << m.m[0] << ',' << m.m[1] << ',' << m.m[4]
        << ',' << m.m[5] << ',' << m.m[12] << ',' << m.m[13] << ' ' << node->getContentSize().width << 'x'
        << node->getContentSize().height << ' ' << int(node->getDisplayedOpacity()) << ' '
        << int(node->getDisplayedColor().r) << ',' << int(node->getDisplayedColor().g) << ','
        << int(node->getDisplayedColor().b);
    if (const auto* label = dynamic_cast<const kiln::Label*>(node))
        out << " \"" << label->getString() << '"';
    if (const auto* sprite = dynamic_cast<const kiln::Sprite*>(node))
    {
        const kiln::Rect& r = sprite->getTextureRect();
        out << ' ' << static_cast<const void*>(sprite->getTexture()) << ' ' << r.origin.x << ',' << r.origin.y
            << ',' << r.size.width << ',' << r.size.height;
    }
    if (const auto* widget = dynamic_cast<const kiln::ui::Widget*>(node))
        out << (widget->isEnabled() ? " on" : " off") << (widget->isBright() ? "" : " dim");
    if (!empty)
        lines[NodePath(node)] += out.str() + ';';
    if (dynamic_cast<const kiln::ui::ScrollView*>(node) == nullptr)
        for (kiln::Node* child : node->getChildren())
            Describe(child, lines);
    if (const auto* protectedNode = dynamic_cast<const kiln::ProtectedNode*>(node))
        for (kiln::Node* child : protectedNode->getProtectedChildren())
            Describe(child, lines);
}

} // namespace

std::string_view KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::Clipped:
        return "clipped";
    case Kind::Overflows:
        return "overflows";
    case Kind::Covered:
        return "covered";
    case Kind::Overlaps:
        return "overlaps";
    case Kind::Wrapped:
        return "wrapped";
    case Kind::Small:
        return "small";
    case Kind::DeadTap:
        return "dead-tap";
    case Kind::LooksLive:
        return "looks-live";
    case Kind::EmptyDialog:
        return "empty-dialog";
    case Kind::RawText:
        return "raw-text";
    case Kind::LowContrast:
        return "low-contrast";
    case Kind::SamePicture:
        return "same-picture";
    case Kind::LowIconContrast:
        return "low-icon-contrast";
    }
    return "?";
}

std::string NodePath(const kiln::Node* node)
{
    std::vector<std::string> parts;
    for (; node != nullptr; node = node->getParent())
    {
        std::string part = node->getName();
        const kiln::Node* parent = node->getParent();
        // Siblings of one name (rows of a list) are told apart by their place among them.
        if (!part.empty() && parent != nullptr)
        {
            int same = 0, index = 0;
            for (const kiln::Node* sibling : parent->getChildren())
            {
                if (sibling == node)
                    index = same;
                same += sibling->getName() == part ? 1 : 0;
            }
            if (same > 1)
                part += "[" + std::to_string(index) + "]";
        }
        if (part.empty() && parent != nullptr)
        {
            const auto& children = parent->getChildren();
            const auto at = std::find(children.begin(), children.end(), node);
            if (at != children.end() && dynamic_cast<const kiln::ui::ScrollView*>(parent) == nullptr)
                part = "#" + std::to_string(std::distance(children.begin(), at));
            else if (const auto* guarded = dynamic_cast<const kiln::ProtectedNode*>(parent))
            {
                const auto& others = guarded->getProtectedChildren();
                const auto in = std::find(others.begin(), others.end(), node);
                part = "~" + std::to_string(std::distance(others.begin(), in));
            }
        }
        if (parent != nullptr || !part.empty())
            parts.push_back(part.empty() ? typeid(*node).name() : part);
    }
    std::string path;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        path += (path.empty() ? "" : "/") + *it;
    return path;
}

std::vector<Finding> CheckFrame(const Frame& frame)
{
    std::vector<Finding> findings = Checker(frame).Run();
    std::vector<Finding> idle = IdleControls(frame).Run();
    findings.insert(findings.end(), idle.begin(), idle.end());
    return findings;
}

Summary Summarize(kiln::Node* root)
{
    Summary summary;
    if (root != nullptr)
        Describe(root, summary.nodes);
    return summary;
}

bool Summary::SameAs(const Summary& other, const std::set<std::string>& ignored) const
{
    const auto differs =
        [&](const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
    {
        return std::any_of(a.begin(), a.end(),
                           [&](const auto& entry)
                           {
                               if (ignored.count(entry.first) != 0)
                                   return false;
                               const auto at = b.find(entry.first);
                               return at == b.end() || at->second != entry.second;
                           });
    };
    return !differs(nodes, other.nodes) && !differs(other.nodes, nodes);
}

std::set<std::string> Summary::Changed(const Summary& other) const
{
    std::set<std::string> changed;
    for (const auto& [path, line] : nodes)
    {
        const auto at = other.nodes.find(path);
        if (at == other.nodes.end() || at->second != line)
            changed.insert(path);
    }
    for (const auto& [path, line] : other.nodes)
        if (nodes.count(path) == 0)
            changed.insert(path);
    return changed;
}

std::vector<kiln::Node*> Touchables(const Frame& frame)
{
    const Checker checker(frame);
    const std::vector<Item>& items = checker.Items();
    std::vector<kiln::Node*> found;
    for (const Item& item : items)
    {
        if (!IsTouchable(item.node))
            continue;
        // A tap lands on the control's middle: it must be drawn (a row half out of its list is scrolled to
        // first).
        const kiln::Rect shown = Visible(item, frame.screen);
        if (Area(shown) <= 0.f || !Contains(shown, item.rect.getMidX(), item.rect.getMidY()))
            continue;
        // Under a backdrop drawn later (a dialog's, a tutorial's), the tap goes to the backdrop.
        if (!checker.UnderModal(item) && checker.CoverOf(item) == nullptr)
            found.push_back(item.node);
    }
    return found;
}

ProbeResult ProbeTaps(const Frame& frame, const TapProbe& probe)
{
    ProbeResult result;
    std::vector<std::string> paths;
    for (kiln::Node* node : Touchables(frame))
        paths.push_back(NodePath(node));
    // What moves by itself over a second (a pulse, a pointer, a clock) is no tap's doing.
    std::vector<bool> still;
    std::set<std::string> moving;
    {
        const Summary first = Summarize(frame.root);
        std::optional<kiln::backend::PixelBuffer> pixels;
        if (frame.redraw)
            pixels = frame.redraw();
        if (probe.wait)
            probe.wait();
        moving = first.Changed(Summarize(frame.root));
        if (pixels)
        {
            const kiln::backend::PixelBuffer later = frame.redraw();
            if (SameSize(*pixels, later))
                for (int y = 0; y < later.height; ++y)
                    for (int x = 0; x < later.width; ++x)
                        still.push_back(Difference(Pixel(*pixels, x, y), Pixel(later, x, y)) <=
                                        kGlyphDifference);
        }
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        // Each tap is judged against the screen just before it; after a restore the control must be a
        // touchable of the screen again.
        kiln::Node* node = nullptr;
        for (kiln::Node* touchable : Touchables(frame))
            if (NodePath(touchable) == paths[i])
                node = touchable;
        if (node == nullptr)
        {
            ++result.unprobed;
            continue;
        }
        const Summary before = Summarize(frame.root);
        kiln::backend::PixelBuffer pixels;
        if (!still.empty())
            pixels = frame.redraw();
        // The node may go with the tap: its text is read before.
        std::string text;
        if (const auto* button = dynamic_cast<const kiln::ui::Button*>(node))
            text = button->getTitleRenderer() != nullptr ? button->getTitleRenderer()->getString() : "";
        if (!probe.tap(node))
        {
            ++result.unprobed;
            continue;
        }
        ++result.probed;
        bool changed = !Summarize(frame.root).SameAs(before, moving);
        if (!changed && !still.empty())
        {
            const kiln::backend::PixelBuffer after = frame.redraw();
            changed = !SameSize(pixels, after) || still.size() != static_cast<std::size_t>(after.width) *
                                                                      static_cast<std::size_t>(after.height);
            for (int y = 0; !changed && y < after.height; ++y)
                for (int x = 0; !changed && x < after.width; ++x)
                    changed = still[static_cast<std::size_t>(y * after.width + x)] &&
                              Difference(Pixel(pixels, x, y), Pixel(after, x, y)) > kGlyphDifference;
        }
        if (!changed)
        {
            result.findings.push_back({Kind::DeadTap, paths[i], text, "a tap changed nothing within 1 s"});
            continue;
        }
        if (probe.opened)
            probe.opened(paths[i]);
        if (!probe.restore || !probe.restore())
        {
            result.unprobed += static_cast<int>(paths.size() - i - 1);
            result.stopped = "after " + paths[i] + ": the screen was not brought back";
            break;
        }
    }
    return result;
}

double Contrast(const unsigned char* a, const unsigned char* b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Velmora::Play::Check
