/*
 * Helpers over the engine's node tree: searching it by name, changing nodes that may be absent,
 * converting rectangles between node spaces, and laying out text widgets. One recursive search
 * serves every lookup by name, and the setters taking a root and a name find the node first and
 * then pass it, null or not, to the setter taking a node. Rectangle conversions go through either
 * a 4x4 matrix and two corners or an affine transform and a bounding box. The requested keyboard
 * type is the only state kept here.
 */
#include "framework/Kiln/NodeUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/math/AffineTransform.h"
#include "engine/platform/GLView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace QethGames::Kiln
{

namespace
{

constexpr kiln::Logger logger{"NODES"};

constexpr int kPlatformDefaultKeyboard = 0;
constexpr int kPlatformNumberPad = 11;

// What the engine view answers as its keyboard type; shared by all views.
int s_keyboardType = kPlatformDefaultKeyboard;

// Searches in two modes. With `all` null it returns the first match and the recursion unwinds at
// once; with a list it appends each match and returns null even so, which keeps the loops going
// through the whole subtree. A child is tested before its own descendants, and those before its
// next sibling. The node must not be null.
kiln::Node* FindIn(const kiln::Node* node, std::string_view name, std::vector<kiln::Node*>* all)
{
    for (kiln::Node* child : node->getChildren())
    {
        if (child->getName() == name)
        {
            if (all == nullptr)
                return child;
            // No return here: descendants of a match can carry the same name and are collected
            // too.
            all->push_back(child);
        }
        if (kiln::Node* found = FindIn(child, name, all); found != nullptr)
            return found;
    }
    return nullptr;
}

// Counts the ancestors, so a root has depth 0.
int Depth(const kiln::Node* node)
{
    int depth = 0;
    for (const kiln::Node* up = node->getParent(); up != nullptr; up = up->getParent())
        ++depth;
    return depth;
}

kiln::Rect ContentRect(const kiln::Node* node)
{
    return {0.0f, 0.0f, node->getContentSize().width, node->getContentSize().height};
}

} // namespace

// ---- Finding nodes --------------------------------------------------------------------------------------

kiln::Node* FindNode(const kiln::Node* node, std::string_view name)
{
    return node != nullptr ? FindIn(node, name, nullptr) : nullptr;
}

std::vector<kiln::Node*>& FindNodes(const kiln::Node* node, std::string_view name,
                                    std::vector<kiln::Node*>& list)
{
    if (node != nullptr)
        FindIn(node, name, &list);
    return list;
}

kiln::Node* GetRoot(kiln::Node* node)
{
    if (node == nullptr)
        return nullptr;
    while (node->getParent() != nullptr)
        node = node->getParent();
    return node;
}

// Brings both nodes to the same depth, then climbs in step until the pointers meet. With depths 4
// and 2, `a` first climbs two levels. In different trees both run out of parents at the same step,
// so the loop ends with null equal to null.
kiln::Node* GetCommonAncestor(kiln::Node* a, kiln::Node* b)
{
    if (a == nullptr || b == nullptr)
        return nullptr;
    int depthA = Depth(a);
    int depthB = Depth(b);
    for (; depthA > depthB; --depthA)
        a = a->getParent();
    for (; depthB > depthA; --depthB)
        b = b->getParent();
    while (a != b)
    {
        a = a->getParent();
        b = b->getParent();
    }
    return a;
}

// ---- Looking up by name --------------------------------------------------------------------------------

// The test build defines QETH_KILN_REPORT_MISSING_NODES (qeth_kiln.cmake).
kiln::Node* FindExpected(const kiln::Node* root, std::string_view name)
{
    kiln::Node* found = FindNode(root, name);
#ifdef QETH_KILN_REPORT_MISSING_NODES
    // A null root is not reported, since then there was no tree to search.
    if (found == nullptr && root != nullptr)
        logger.warningOnce("\"{}\" is not under \"{}\"", name, root->getName());
#endif
    return found;
}

void ReportOtherType([[maybe_unused]] const kiln::Node* root, [[maybe_unused]] std::string_view name,
                     [[maybe_unused]] const std::type_info& type)
{
#ifdef QETH_KILN_REPORT_MISSING_NODES
    logger.warningOnce("\"{}\" under \"{}\" is not a {}", name, root != nullptr ? root->getName() : "",
                       type.name());
#endif
}

// ---- Null-tolerant setters ------------------------------------------------------------------------------

void SetText(kiln::Node* node, std::string_view text)
{
    // The cast gives null both for a null node and for a node of another type, so one test covers
    // both.
    if (auto* label = dynamic_cast<kiln::ui::Text*>(node))
        label->setString(std::string(text));
}

void SetVisible(kiln::Node* node, bool visible)
{
    if (node != nullptr)
        node->setVisible(visible);
}

void SetEnabled(kiln::Node* node, bool enabled)
{
    if (auto* widget = dynamic_cast<kiln::ui::Widget*>(node))
        widget->setEnabled(enabled);
}

void SetText(const kiln::Node* root, std::string_view name, std::string_view text)
{
    SetText(Find<kiln::ui::Text>(root, name), text);
}

void SetVisible(const kiln::Node* root, std::string_view name, bool visible)
{
    SetVisible(FindExpected(root, name), visible);
}

void SetEnabled(const kiln::Node* root, std::string_view name, bool enabled)
{
    SetEnabled(Find<kiln::ui::Widget>(root, name), enabled);
}

// ---- Rectangles between spaces --------------------------------------------------------------------------

kiln::Rect TransformRect(const kiln::Mat4& matrix, const kiln::Rect& rect)
{
    kiln::Vec3 min;
    kiln::Vec3 max;
    matrix.transformVector(rect.getMinX(), rect.getMinY(), 0.0f, 1.0f, &min);
    matrix.transformVector(rect.getMaxX(), rect.getMaxY(), 0.0f, 1.0f, &max);
    // Sorts the transformed corners per axis, because a mirrored axis swaps them: scaling x by -1
    // takes 10..30 to -10..-30, and the result starts at -30 with width 20.
    return {std::min(min.x, max.x), std::min(min.y, max.y), std::abs(max.x - min.x), std::abs(max.y - min.y)};
}

kiln::Rect ParentRectToNode(const kiln::Node* node, const kiln::Rect& rect)
{
    return TransformRect(node->getParentToNodeTransform(), rect);
}

kiln::Rect NodeRectToAncestor(const kiln::Node* node, const kiln::Node* ancestor, const kiln::Rect& rect)
{
    return TransformRect(node->getNodeToParentTransform(ancestor), rect);
}

kiln::Rect WorldRectToNode(const kiln::Node* node, const kiln::Rect& rect)
{
    return TransformRect(node->getWorldToNodeTransform(), rect);
}

kiln::Rect GetBoundsInAncestor(const kiln::Node* node, const kiln::Node* ancestor)
{
    return kiln::RectApplyAffineTransform(ContentRect(node), node->getNodeToParentAffineTransform(ancestor));
}

// Goes up from the node to the common ancestor and down again through the inverse of the other
// node's transform. Nodes in different trees have a null common ancestor, so they meet in world
// space; a null `other` leaves the result in world space. `node` itself must not be null.
kiln::Rect GetBoundsIn(kiln::Node* node, kiln::Node* other)
{
    kiln::Node* common = GetCommonAncestor(node, other);
    // A node that is itself the common ancestor needs no conversion on its side, hence the
    // identity.
    const kiln::AffineTransform up =
        node == common ? kiln::AffineTransform::IDENTITY : node->getNodeToParentAffineTransform(common);
    const kiln::AffineTransform down =
        other == common ? kiln::AffineTransform::IDENTITY
                        : kiln::AffineTransformInvert(other->getNodeToParentAffineTransform(common));
    return kiln::RectApplyAffineTransform(ContentRect(node), kiln::AffineTransformConcat(up, down));
}

kiln::Rect IntersectRects(const kiln::Rect& a, const kiln::Rect& b)
{
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    // The size is the smaller maximum less the larger minimum: for x spans 0..10 and 15..20 the
    // width is 10 - 15 = -5. Callers must check the sign before using the result as an area.
    return {minX, minY, std::min(a.getMaxX(), b.getMaxX()) - minX, std::min(a.getMaxY(), b.getMaxY()) - minY};
}

// ---- Text areas -----------------------------------------------------------------------------------------

void SetTextAreaSize(kiln::ui::Text* text, const kiln::Size& size)
{
    if (text == nullptr)
        return;
    text->ignoreContentAdaptWithSize(size.width <= 0.0f || size.height <= 0.0f);
    if (auto* label = dynamic_cast<kiln::Label*>(text->getVirtualRenderer()); label != nullptr)
    {
        // The width is tested first, so a width of 0 with a height of 50 still gives a single
        // unwrapped line and the height is ignored.
        if (size.width <= 0.0f)
        {
            label->setOverflow(kiln::Label::Overflow::NONE);
            label->setDimensions(0.0f, 0.0f);
        }
        else if (size.height <= 0.0f)
        {
            label->setOverflow(kiln::Label::Overflow::RESIZE_HEIGHT);
            label->setDimensions(size.width, 0.0f);
        }
        else
        {
            label->setOverflow(kiln::Label::Overflow::CLAMP);
            label->setDimensions(size.width, size.height);
            // Only the clamped form has both dimensions fixed by the caller, so only here is the
            // widget's own size set to match the label's.
            text->setContentSize(size);
        }
    }
    // Comes last, so that the text is laid out under the overflow mode and dimensions just set.
    RefreshText(text);
}

void RefreshText(kiln::ui::Text* text)
{
    if (text == nullptr)
        return;
    // The text is copied before it is cleared. Going through the empty string makes the second
    // setString a change of text rather than a repeat of the same one.
    const std::string copy = text->getString();
    text->setString("");
    text->setString(copy);
}

// ---- Keyboard type --------------------------------------------------------------------------------------

void SetKeyboardType(int type)
{
    kiln::GLView* view = kiln::Director::getInstance()->getOpenGLView();
    // Without a native view the earlier type stays in force; the request is not kept for later.
    if (view == nullptr || view->getEAGLView() == nullptr)
        return;
    s_keyboardType = type == 1 ? kPlatformNumberPad : kPlatformDefaultKeyboard;
}

int GetKeyboardType()
{
    return s_keyboardType;
}

// ---- Comments -------------------------------------------------------------------------------------------

void StripLineComments(std::string& text)
{
    std::size_t from = 0;
    // A comment needs two characters, so the scan stops when fewer than two are left.
    while (from + 1 < text.size())
    {
        const std::size_t slashes = text.find("//", from);
        if (slashes == std::string::npos)
            return;
        const std::size_t lineFeed = text.find('\n', slashes + 2);
        if (lineFeed == std::string::npos)
        {
            text.resize(slashes);
            return;
        }
        // Overwriting instead of erasing keeps the length, the line feeds and the position of all
        // later text. In "a//b\nc" the slashes are at 1 and the line feed at 4, so positions 1 to
        // 3 become spaces and the scan goes on at 5.
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(slashes),
                  text.begin() + static_cast<std::ptrdiff_t>(lineFeed), ' ');
        from = lineFeed + 1;
    }
}

} // namespace QethGames::Kiln
