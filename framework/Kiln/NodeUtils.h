#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"

namespace kiln
{
class Node;
namespace ui
{
class Text;
}
} // namespace kiln

namespace QethGames::Kiln
{

// ---- Finding nodes --------------------------------------------------------------------------------------

// The first descendant (not the node itself) named exactly so, depth first in child order; null when none
// (borrowed).
kiln::Node* FindNode(const kiln::Node* node, std::string_view name);
// Appends every descendant named so, in the same order; returns the list.
std::vector<kiln::Node*>& FindNodes(const kiln::Node* node, std::string_view name,
                                    std::vector<kiln::Node*>& list);
// The topmost ancestor; the node itself when it has no parent.
kiln::Node* GetRoot(kiln::Node* node);
// The deepest node that is an ancestor of both (a node counts as its own ancestor); null for nodes in
// different trees.
kiln::Node* GetCommonAncestor(kiln::Node* a, kiln::Node* b);

// ---- Looking up by name --------------------------------------------------------------------------------

// FindNode for a name the caller expects under the root. The test build logs, once, a name that is not
// there (with the root's name), so a node renamed in a layout shows; other builds say nothing.
kiln::Node* FindExpected(const kiln::Node* root, std::string_view name);
// Logs, in the test build, that the node named so under the root is not of the type looked for.
void ReportOtherType(const kiln::Node* root, std::string_view name, const std::type_info& type);

// The descendant named so (FindNode) as a T; null when the root is null, when no descendant has the name
// and when the one found is not a T (borrowed).
template <class T> T* Find(const kiln::Node* root, std::string_view name)
{
    kiln::Node* node = FindExpected(root, name);
    T* typed = dynamic_cast<T*>(node);
    if (typed == nullptr && node != nullptr)
        ReportOtherType(root, name, typeid(T));
    return typed;
}

// As Find, for a name that only some of the layouts the caller serves have: a missing one is not logged.
template <class T> T* FindOptional(const kiln::Node* root, std::string_view name)
{
    return dynamic_cast<T*>(FindNode(root, name));
}

// ---- Null-tolerant setters ------------------------------------------------------------------------------

// A null node, and one of another kind than the setter needs, is left as it is.
// The text of a kiln::ui::Text.
void SetText(kiln::Node* node, std::string_view text);
void SetVisible(kiln::Node* node, bool visible);
// The enabled state of a kiln::ui::Widget.
void SetEnabled(kiln::Node* node, bool enabled);
// The same on the descendant named so, looked up as Find looks it up.
void SetText(const kiln::Node* root, std::string_view name, std::string_view text);
void SetVisible(const kiln::Node* root, std::string_view name, bool visible);
void SetEnabled(const kiln::Node* root, std::string_view name, bool enabled);

// ---- Action tags ----------------------------------------------------------------------------------------

// An action tag unique to the object at the address (its low 32 bits).
inline int ActionTagOf(const void* pointer)
{
    return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}

// ---- Rectangles between spaces --------------------------------------------------------------------------

// The rectangle spanned by the two transformed corners (min, min) and (max, max).
kiln::Rect TransformRect(const kiln::Mat4& matrix, const kiln::Rect& rect);
kiln::Rect ParentRectToNode(const kiln::Node* node, const kiln::Rect& rect);
kiln::Rect NodeRectToAncestor(const kiln::Node* node, const kiln::Node* ancestor, const kiln::Rect& rect);
kiln::Rect WorldRectToNode(const kiln::Node* node, const kiln::Rect& rect);
// The node's content rectangle in the ancestor's space (null: the world), as a bounding box.
kiln::Rect GetBoundsInAncestor(const kiln::Node* node, const kiln::Node* ancestor);
// The node's content rectangle in another node's space, through their common ancestor, as a bounding box.
kiln::Rect GetBoundsIn(kiln::Node* node, kiln::Node* other);
// Not clamped: rectangles that do not overlap give a negative width or height.
kiln::Rect IntersectRects(const kiln::Rect& a, const kiln::Rect& b);

// ---- Text areas -----------------------------------------------------------------------------------------

// A width of 0 or less: one line as wide as the text; a height of 0 or less: wrapped at the width and as
// tall as the text; otherwise clamped to the size.
void SetTextAreaSize(kiln::ui::Text* text, const kiln::Size& size);
// Lays the widget's text out again under its label's current dimensions.
void RefreshText(kiln::ui::Text* text);

// ---- Keyboard type --------------------------------------------------------------------------------------

// 1 asks the engine view for the number pad (platform type 11), anything else for the default keyboard
// (0). Does nothing while the director has no native view.
void SetKeyboardType(int type);
// The platform keyboard type the engine view reports: one process-wide value, 0 at start.
int GetKeyboardType();

// ---- Comments -------------------------------------------------------------------------------------------

// Blanks every "//" comment up to its line feed with spaces, and cuts a last comment without one.
// Quoted strings are not recognised.
void StripLineComments(std::string& text);

} // namespace QethGames::Kiln
