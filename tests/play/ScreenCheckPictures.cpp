// The screen check's rules on the pictures of lists (see ScreenCheckPictures.h): the lists and their items'
// pictures are found in the scene graph, each picture's shape is read from its texture's image file (read
// once per call), the same-picture rule compares the shapes at 24 x 24 cells and the contrast rule reads
// the frame with the pictures and a frame drawn without them along each picture's outline. Nodes are
// borrowed for the call; the pictures hidden are shown again before it returns.

#include "tests/play/ScreenCheckPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"

namespace Velmora::Play::Check
{
namespace
{
constexpr int kCells = 24;
// Shapes overlapping by this share of their union are one outline.
constexpr double kSameShape = 0.9;
constexpr double kMinimumIconContrast = 3.0;
// A picture is compared once this share of it is drawn within its list, and its outline judged once it is
// drawn whole.
constexpr float kShownShare = 0.6f;
constexpr float kWholeShare = 0.98f;
// How far inside its outline a picture's own colour is looked for, in scene units: an edge pixel blends
// the picture with its card, and a hairline round a light rim is part of the outline the eye reads.
constexpr float kInward = 5.f;

struct Picture
{
    kiln::Sprite* sprite = nullptr;
    const kiln::Node* row = nullptr;
    kiln::Rect rect;                  // the sprite's box on the scene
    kiln::Rect shown;                 // the part drawn: within the screen and the list
    std::vector<kiln::Rect> overlays; // what the row draws over it
    std::vector<bool> shape;          // kCells x kCells, rows top first; empty when unknown
};

kiln::Rect BoxOnScene(const kiln::Node* node)
{
    const kiln::Size& size = node->getContentSize();
    return kiln::RectApplyTransform({0.f, 0.f, size.width, size.height}, node->getNodeToWorldTransform());
}

kiln::Rect Overlap(const kiln::Rect& a, const kiln::Rect& b)
{
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

float AreaOf(const kiln::Rect& r)
{
    return std::max(0.f, r.size.width) * std::max(0.f, r.size.height);
}

std::vector<kiln::Node*> InDrawingOrder(const kiln::Node* node)
{
    std::vector<kiln::Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(),
                     [](const kiln::Node* a, const kiln::Node* b)
                     { return a->getLocalZOrder() < b->getLocalZOrder(); });
    return children;
}

// A plain picture: a sprite with a texture that no widget draws as its own part and no stretching.
bool IsPicture(const kiln::Node* node)
{
    const auto* sprite = dynamic_cast<const kiln::Sprite*>(node);
    if (sprite == nullptr || sprite->getTexture() == nullptr ||
        dynamic_cast<const kiln::Label*>(node) != nullptr ||
        dynamic_cast<const kiln::ui::Scale9Sprite*>(node) != nullptr)
        return false;
    const kiln::Size& size = sprite->getContentSize();
    return size.width > 0.f && size.height > 0.f && size.width < 1.6f * size.height &&
           size.height < 1.6f * size.width;
}

// The shown nodes under a row in drawing order, not entering lists within it.
void Collect(kiln::Node* node, std::vector<kiln::Node*>* out)
{
    if (!node->isVisible() || node->getDisplayedOpacity() < 128)
        return;
    out->push_back(node);
    if (dynamic_cast<const kiln::ui::ScrollView*>(node) != nullptr)
        return;
    for (kiln::Node* child : InDrawingOrder(node))
        Collect(child, out);
}

// Texel alpha of a texture's image files, each read once.
class Textures
{
public:
    // The alpha (0 to 1) of the sprite's texel under a point of its own space; none outside what it draws
    // or when the texture cannot be read.
    std::optional<float> AlphaAt(const kiln::Sprite* sprite, float x, float y)
    {
        const kiln::Image* image = ImageOf(sprite->getTexture());
        if (image == nullptr || sprite->isTextureRectRotated())
            return std::nullopt;
        const kiln::Size& content = sprite->getContentSize();
        if (sprite->isFlippedX())
            x = content.width - x;
        if (sprite->isFlippedY())
            y = content.height - y;
        const kiln::Rect& rect = sprite->getTextureRect();
        const kiln::Vec2& offset = sprite->getOffsetPosition();
        const float lx = x - offset.x, ly = y - offset.y;
        if (lx < 0.f || ly < 0.f || lx >= rect.size.width || ly >= rect.size.height)
            return 0.f;
        const float perPoint =
            static_cast<float>(image->getWidth()) / sprite->getTexture()->getContentSize().width;
        const int tx = static_cast<int>((rect.origin.x + lx) * perPoint);
        const int ty = static_cast<int>((rect.origin.y + rect.size.height - ly) * perPoint);
        if (tx < 0 || ty < 0 || tx >= image->getWidth() || ty >= image->getHeight())
            return std::nullopt;
        const unsigned char* texel =
            image->getData() + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(image->getWidth()) +
                                static_cast<std::size_t>(tx)) *
                                   4;
        return texel[3] / 255.f;
    }

private:
    const kiln::Image* ImageOf(const kiln::Texture2D* texture)
    {
        const std::string& path = texture->getPath();
        if (path.empty())
            return nullptr;
        auto found = images_.find(path);
        if (found == images_.end())
        {
            auto image = kiln::RefPtr<kiln::Image>::adopt(new kiln::Image());
            const bool read =
                image->initWithImageFile(kiln::FileUtils::getInstance()->fullPathForFilename(path)) &&
                image->getPixelFormat() == kiln::backend::PixelFormat::RGBA8 && image->getWidth() > 0 &&
                texture->getContentSize().width > 0.f;
            found = images_.emplace(path, read ? image : kiln::RefPtr<kiln::Image>()).first;
        }
        return found->second.get();
    }

    std::map<std::string, kiln::RefPtr<kiln::Image>> images_;
};

std::vector<bool> ShapeOf(const kiln::Sprite* sprite, Textures& textures)
{
    std::vector<bool> shape(kCells * kCells, false);
    const kiln::Size& content = sprite->getContentSize();
    for (int v = 0; v < kCells; ++v)
        for (int u = 0; u < kCells; ++u)
        {
            const float x = (static_cast<float>(u) + 0.5f) / kCells * content.width;
            const float y = (1.f - (static_cast<float>(v) + 0.5f) / kCells) * content.height;
            const std::optional<float> alpha = textures.AlphaAt(sprite, x, y);
            if (!alpha)
                return {};
            shape[static_cast<std::size_t>(v * kCells + u)] = *alpha >= 0.5f;
        }
    return shape;
}

// The share of the two shapes' union that both cover; 0 for shapes with nothing in them.
double Overlapping(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        both += a[i] && b[i] ? 1 : 0;
        either += a[i] || b[i] ? 1 : 0;
    }
    return either == 0 ? 0.0 : static_cast<double>(both) / static_cast<double>(either);
}

std::string Format(const char* format, double value)
{
    std::array<char, 96> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

// The pictures of the items of every list of the frame that are drawn on top, list by list.
std::vector<std::vector<Picture>> ListPictures(const Frame& frame, const PictureSight& sight,
                                               Textures& textures)
{
    std::vector<std::vector<Picture>> lists;
    std::vector<std::pair<kiln::Node*, kiln::Rect>> pending{{frame.root, frame.screen}};
    while (!pending.empty())
    {
        auto [node, clip] = pending.back();
        pending.pop_back();
        if (node == nullptr || !node->isVisible())
            continue;
        auto* scroll = dynamic_cast<kiln::ui::ScrollView*>(node);
        if (scroll != nullptr && dynamic_cast<const kiln::ui::PageView*>(node) == nullptr)
        {
            const kiln::Rect inner = Overlap(clip, BoxOnScene(node));
            std::vector<Picture> pictures;
            for (kiln::Node* row : scroll->getChildren())
            {
                if (!row->isVisible())
                    continue;
                std::vector<kiln::Node*> shown;
                Collect(row, &shown);
                Picture best;
                for (kiln::Node* each : shown)
                {
                    if (!IsPicture(each))
                        continue;
                    const kiln::Rect rect = BoxOnScene(each);
                    if (best.sprite == nullptr || AreaOf(rect) > AreaOf(best.rect))
                        best = {static_cast<kiln::Sprite*>(each), row, rect, Overlap(rect, inner), {}, {}};
                }
                if (best.sprite == nullptr || AreaOf(best.shown) < kShownShare * AreaOf(best.rect) ||
                    !sight.onTop(best.sprite))
                    continue;
                // What the row draws after the picture over it, its own children included.
                bool after = false;
                for (kiln::Node* each : shown)
                {
                    if (each == best.sprite)
                        after = true;
                    else if (after && (IsPicture(each) || dynamic_cast<const kiln::Label*>(each) != nullptr))
                        best.overlays.push_back(BoxOnScene(each));
                }
                if (sight.drawnOver)
                    for (const kiln::Rect& over : sight.drawnOver(best.sprite))
                        best.overlays.push_back(over);
                best.shape = ShapeOf(best.sprite, textures);
                pictures.push_back(std::move(best));
            }
            if (pictures.size() >= 2 || (!pictures.empty() && frame.pixels != nullptr))
                lists.push_back(std::move(pictures));
            // Lists within its items are lists of their own.
            for (kiln::Node* row : scroll->getChildren())
                pending.emplace_back(row, inner);
            continue;
        }
        for (kiln::Node* child : node->getChildren())
            pending.emplace_back(child, clip);
    }
    return lists;
}

void CheckSame(const std::vector<Picture>& pictures, std::vector<Finding>* findings)
{
    for (std::size_t j = 1; j < pictures.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
        {
            const Picture& a = pictures[i];
            const Picture& b = pictures[j];
            if (a.shape.empty() || b.shape.empty())
                continue;
            // One frame for both: the same thing shown twice, as a placeholder is.
            if (a.sprite->getTexture() == b.sprite->getTexture() &&
                a.sprite->getTextureRect().equals(b.sprite->getTextureRect()))
                continue;
            const double overlap = Overlapping(a.shape, b.shape);
            if (overlap < kSameShape)
                continue;
            findings->push_back(
                {Kind::SamePicture, NodePath(b.sprite), "",
                 Format("the outline of another item's picture (%.0f %% of their shapes)", overlap * 100.0) +
                     " at " + NodePath(a.sprite)});
            break;
        }
}

const unsigned char* PixelOf(const kiln::backend::PixelBuffer& pixels, int x, int y)
{
    return pixels.data.getBytes() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) +
                                     static_cast<std::size_t>(x)) *
                                        4;
}

// The median contrast of the picture's outline: at each pixel of the outline, the card there (drawn
// without the picture) against the picture's pixel nearby that stands out from it most; none when the
// outline has too few pixels to tell.
std::optional<double> OutlineContrast(const Picture& picture, const Frame& frame,
                                      const kiln::backend::PixelBuffer& with,
                                      const kiln::backend::PixelBuffer& without, Textures& textures)
{
    const float perUnit = static_cast<float>(with.width) / frame.screen.size.width;
    const int x0 =
        std::clamp(static_cast<int>(std::ceil((picture.shown.getMinX() - frame.screen.getMinX()) * perUnit)),
                   0, with.width);
    const int x1 =
        std::clamp(static_cast<int>(std::floor((picture.shown.getMaxX() - frame.screen.getMinX()) * perUnit)),
                   0, with.width);
    const int y0 =
        std::clamp(static_cast<int>(std::ceil((frame.screen.getMaxY() - picture.shown.getMaxY()) * perUnit)),
                   0, with.height);
    const int y1 =
        std::clamp(static_cast<int>(std::floor((frame.screen.getMaxY() - picture.shown.getMinY()) * perUnit)),
                   0, with.height);
    const int w = x1 - x0, h = y1 - y0;
    if (w < 4 || h < 4)
        return std::nullopt;
    // Which pixels the picture covers, from its texture.
    std::vector<signed char> covered(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const kiln::Vec2 scene{frame.screen.getMinX() + (static_cast<float>(x0 + x) + 0.5f) / perUnit,
                                   frame.screen.getMaxY() - (static_cast<float>(y0 + y) + 0.5f) / perUnit};
            const bool hidden = std::any_of(picture.overlays.begin(), picture.overlays.end(),
                                            [&](const kiln::Rect& r) { return r.containsPoint(scene); });
            const kiln::Vec2 local = picture.sprite->convertToNodeSpace(scene);
            const std::optional<float> alpha = textures.AlphaAt(picture.sprite, local.x, local.y);
            if (!alpha)
                return std::nullopt;
            if (!hidden)
                covered[static_cast<std::size_t>(y * w + x)] = *alpha >= 0.5f ? 1 : 0;
        }
    const auto at = [&](int x, int y) -> int
    { return x < 0 || y < 0 || x >= w || y >= h ? -1 : covered[static_cast<std::size_t>(y * w + x)]; };
    const int inward = std::max(2, static_cast<int>(std::ceil(kInward * perUnit)));
    std::vector<double> contrasts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // A pixel of the card beside the picture.
            if (at(x, y) != 0 ||
                (at(x - 1, y) != 1 && at(x + 1, y) != 1 && at(x, y - 1) != 1 && at(x, y + 1) != 1))
                continue;
            const unsigned char* card = PixelOf(without, x0 + x, y0 + y);
            double best = 0.0;
            for (int dy = -inward; dy <= inward; ++dy)
                for (int dx = -inward; dx <= inward; ++dx)
                    if (at(x + dx, y + dy) == 1)
                        best = std::max(best, Contrast(PixelOf(with, x0 + x + dx, y0 + y + dy), card));
            contrasts.push_back(best);
        }
    if (contrasts.size() < 12)
        return std::nullopt;
    auto middle = contrasts.begin() + static_cast<std::ptrdiff_t>(contrasts.size() / 2);
    std::nth_element(contrasts.begin(), middle, contrasts.end());
    return *middle;
}

void CheckContrast(const std::vector<Picture>& pictures, const Frame& frame, Textures& textures,
                   std::vector<Finding>* findings)
{
    if (frame.pixels == nullptr || !frame.redraw || pictures.empty())
        return;
    for (const Picture& picture : pictures)
        picture.sprite->setVisible(false);
    const kiln::backend::PixelBuffer without = frame.redraw();
    for (const Picture& picture : pictures)
        picture.sprite->setVisible(true);
    const kiln::backend::PixelBuffer& with = *frame.pixels;
    if (with.width != without.width || with.height != without.height || with.width <= 0 ||
        frame.screen.size.width <= 0.f)
        return;
    for (const Picture& picture : pictures)
    {
        if (AreaOf(picture.shown) < kWholeShare * AreaOf(picture.rect))
            continue;
        const std::optional<double> contrast = OutlineContrast(picture, frame, with, without, textures);
        if (contrast && *contrast < kMinimumIconContrast)
            findings->push_back({Kind::LowIconContrast, NodePath(picture.sprite), "",
                                 Format("its outline at %.2f:1 against its card", *contrast)});
    }
}

} // namespace

std::vector<Finding> CheckListPictures(const Frame& frame, const PictureSight& sight)
{
    std::vector<Finding> findings;
    if (frame.root == nullptr)
        return findings;
    Textures textures;
    const std::vector<std::vector<Picture>> lists = ListPictures(frame, sight, textures);
    std::vector<Picture> all;
    for (const std::vector<Picture>& pictures : lists)
    {
        CheckSame(pictures, &findings);
        all.insert(all.end(), pictures.begin(), pictures.end());
    }
    // Pictures of items do not overlap: one frame without all of them gives each its card.
    CheckContrast(all, frame, textures, &findings);
    return findings;
}

} // namespace Velmora::Play::Check
