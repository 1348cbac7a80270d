#pragma once

// The argument texts of layout handlers: the value syntaxes the handlers share (numbers, pairs, margins,
// hexadecimal colours, blend factors, nested calls, side letters, bounds targets, scale options), the
// argument readers of the layout handlers with the components they make, and four node operations of the
// handlers. Arguments are data only: nothing read here names a file, a command or an address.
//
// No parser fails loudly: a value that cannot be read is absent and its caller keeps its default.
// A parser that consumes pieces moves the caller's iterator past them only when it succeeds, unless its
// comment says otherwise. Main thread only (the creations and node operations touch nodes).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/base/Color.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/ui/LayoutParameter.h"
#include "framework/Text/Strings.h"
#include "game/Kiln/Constraints.h"

namespace kiln
{
class Node;
}

namespace QethGames::Kiln
{
class BoxLayout;
}

namespace Velmora::KilnStudio
{

class SideLayout;

// ---- Pieces ---------------------------------------------------------------------------------------------

// The comma-separated pieces of an argument text, untrimmed. A text with storage has at least one piece
// (an empty text is one empty piece); a null view, the argument of an entry written without
// parentheses, has none. The iterator keeps the end of the whole text in view, so that a nested call
// can reach past the current piece.
class PieceIterator
{
public:
    // Exhausted.
    PieceIterator() = default;
    explicit PieceIterator(std::string_view text);

    bool AtEnd() const { return split_ == QethGames::Text::SplitIterator(); }
    // The current piece; empty when exhausted.
    std::string_view operator*() const { return AtEnd() ? std::string_view() : *split_; }
    PieceIterator& operator++();
    // From the current piece to the end of the whole text; empty when exhausted.
    std::string_view Rest() const;

private:
    QethGames::Text::SplitIterator split_;
    const char* end_ = nullptr;
};

// ---- Values ---------------------------------------------------------------------------------------------

// The number a piece starts with, as the C library's atof reads it (leading white space, a sign, decimal
// or hexadecimal digits, an exponent); 0 for an empty piece, for text that is no number and for a value
// that is not finite as a float. Reads only the piece.
float ParseFloatArgument(std::string_view piece);
// The integer the piece starts with: optional leading white space, an optional sign and decimal digits,
// read up to the first other character. 0 when there are no digits there; values beyond the 32-bit range
// saturate at its bounds.
int ParseIntArgument(std::string_view piece);

// The current piece and the next one as floats; absent without both, else the iterator stands after the
// second.
std::optional<std::pair<float, float>> ParsePairArgument(PieceIterator& pieces);
// Four pieces in the text order left, right, bottom, top (empty pieces read 0); absent with fewer.
std::optional<kiln::ui::Margin> ParseMarginsArgument(PieceIterator& pieces);

struct HexColor
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};
// "RRGGBB" (opaque) or "RRGGBBAA", hexadecimal digits of either case; absent for anything else.
std::optional<HexColor> ParseHexColor(std::string_view piece);
std::optional<kiln::Color4B> ParseColor4BArgument(std::string_view piece);
// The alpha digits, when given, must be valid but are dropped.
std::optional<kiln::Color3B> ParseColor3BArgument(std::string_view piece);

// A GL blend factor by its exact name ("GL_ONE", "GL_SRC_ALPHA", ...); absent for any other text.
std::optional<kiln::backend::BlendFactor> ParseBlendFactor(std::string_view piece);
// Source from the current piece, destination from the next; absent unless both are names.
std::optional<kiln::BlendFunc> ParseBlendFuncArgument(PieceIterator& pieces);

// A piece written as `name(inner, text)`: the name before the "(", the inner pieces up to the first ")"
// after it, which may lie beyond commas (parentheses do not nest). Text between that ")" and the next
// comma is skipped. Without a "(" or a closing ")" the name is the whole piece and there are no inner
// pieces. Always moves the caller's iterator past what it read.
struct CallArgument
{
    std::string_view name;
    PieceIterator inner;
};
CallArgument ParseCallArgument(PieceIterator& pieces);

// Four pieces in the order left, right, bottom, top, each a number or, when empty, "*" or "_", absent;
// absent with fewer than four pieces.
using MarginValues = std::array<std::optional<float>, 4>;
std::optional<MarginValues> ParseMarginValues(PieceIterator& pieces);
// Side letters in one piece ("l", "r", "b", "t", "w" for both sides of the width, "h" of the height), each
// side named present with 0; otherwise four margin values. Absent when neither reads or no side is
// present.
std::optional<Kiln::Margins> ParseMargins(PieceIterator& pieces);

// "parent", "screen" or "safeArea", alone or with margins in parentheses; "child(name)" or
// "child(name, margins)". Absent otherwise, and when the margins in parentheses do not read. Always moves
// the caller's iterator past the target's piece.
std::optional<Kiln::BoundsTarget> ParseBoundsTarget(PieceIterator& pieces);
// "resize" (no scaling), "scale" (the default bounds) or "scale(first, second)". Always moves the caller's
// iterator past the option's piece.
std::optional<Kiln::ScaleOptions> ParseScaleOption(PieceIterator& pieces);

// ---- Layout handler arguments ---------------------------------------------------------------------------

struct BoxLayoutArguments
{
    static constexpr std::uint32_t Vertical = 1;
    static constexpr std::uint32_t Reverse = 2;

    std::uint32_t flags = 0;
    float alignment = 0.5f;
    float spacing = 0.0f;
    kiln::ui::Margin margin;
};

struct FitBoundsArguments
{
    Kiln::BoundsTarget target = Kiln::BoundsTarget::Parent;
    Kiln::ScaleOptions scale = Kiln::FitMode::Scale;
    Kiln::FitMode mode = Kiln::FitMode::AspectFit;
};

struct MoveToBoundsArguments
{
    // The parent with no side present.
    Kiln::BoundsTarget target{{}, {}, Kiln::BoundsTarget::Kind::Parent};
    Kiln::MoveToBoundsConstraint::Mode mode = Kiln::MoveToBoundsConstraint::Mode::MoveTo;
};

struct MinMaxSizeArguments
{
    std::optional<float> minWidth;
    std::optional<float> maxWidth;
    std::optional<float> minHeight;
    std::optional<float> maxHeight;
};

// "BoxLayout" and "SideLayout": flags ("v" anywhere: vertical, "r" anywhere: reversed), spacing,
// alignment and four margins left, right, bottom, top, each later group optional.
BoxLayoutArguments ParseBoxLayoutArguments(std::string_view argument);
// "Fit", "Fill", "FreeFit", "FreeFill" (the name selects the mode): an optional target, then an optional
// scale option.
FitBoundsArguments ParseFitBoundsArguments(std::string_view handlerName, std::string_view argument);
// "MoveTo" and "MoveBy" (the name selects the mode): an optional target.
MoveToBoundsArguments ParseMoveToBoundsArguments(std::string_view handlerName, std::string_view argument);
// "MinWidth", "MaxWidth", "MinHeight", "MaxHeight" (one value), "MinSize", "MaxSize" (width, height),
// "MinMaxWidth", "MinMaxHeight" (minimum, maximum) and "MinMaxSize" (minimum width and height, maximum
// width and height). A pair sets nothing without two pieces, "MinMaxSize" nothing without four.
MinMaxSizeArguments ParseMinMaxSizeArguments(std::string_view handlerName, std::string_view argument);

// The components made from the arguments: autoreleased, null when allocation or init fails.
[[nodiscard]] QethGames::Kiln::BoxLayout* CreateBoxLayout(std::string_view argument);
[[nodiscard]] SideLayout* CreateSideLayout(std::string_view argument);
[[nodiscard]] Kiln::FitBoundsConstraint* CreateFitBoundsConstraint(std::string_view handlerName,
                                                                   std::string_view argument);
[[nodiscard]] Kiln::MoveToBoundsConstraint* CreateMoveToBoundsConstraint(std::string_view handlerName,
                                                                         std::string_view argument);
[[nodiscard]] Kiln::MinMaxSizeConstraint* CreateMinMaxSizeConstraint(std::string_view handlerName,
                                                                     std::string_view argument);

// ---- Node operations ------------------------------------------------------------------------------------

// Sets the blend function of a node that has one (a `kiln::BlendProtocol`); others stay as they are.
void SetBlendFunc(kiln::Node* node, const kiln::BlendFunc& blendFunc);
// A layout with a gradient background gets the low bytes as its start and end opacities; other nodes, and
// layouts without a gradient, stay as they are.
void SetGradientOpacity(kiln::Node* node, int start, int end);
// Moves the node's first descendant named `child` under its first descendant named `parent`, with its own
// local z-order and name and its position unchanged. Nothing when either is missing, and (logged) when
// the new parent is the child itself or lies inside it, which would make the tree a cycle.
void ChangeParent(kiln::Node* node, std::string_view child, std::string_view parent);
// Plays the timeline once on the node and then on every descendant, each child's subtree before the next
// child; nodes without an animation component are passed over.
void PlayAnimationRecursive(kiln::Node* node, std::string_view timeline);

} // namespace Velmora::KilnStudio
