// The argument syntaxes of layout handlers and the components made from them. Texts are read through
// views only, never past the argument; every number is read with bounds and saturation.

#include "game/KilnStudio/HandlerArguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "engine/2d/LayerColor.h"
#include "engine/2d/Node.h"
#include "engine/2d/TextureProtocol.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"
#include "framework/Kiln/AnimationComponent.h"
#include "framework/Kiln/BoxLayout.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/KilnStudio/SideLayout.h"

namespace Velmora::KilnStudio
{

namespace
{

// The span '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return. The
// test depends on no locale and is well defined for negative char values.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Gives 0 to 15, or -1 for any other character, so callers test the sign before they use the
// value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The pieces of a handler's argument; an empty text without storage has none.
PieceIterator PiecesOf(std::string_view argument)
{
    return PieceIterator(argument);
}

} // namespace

// ---- Pieces ---------------------------------------------------------------------------------------------

PieceIterator::PieceIterator(std::string_view text)
{
    // A default split iterator is what AtEnd compares with, so returning here leaves the object
    // exhausted. An empty view with storage goes on and becomes one empty piece.
    if (text.data() == nullptr)
        return;
    split_ = QethGames::Text::SplitIterator(text, ',');
    // The first piece starts where the text starts, so its address plus the full length is the end
    // of the whole text. It is fixed here because later pieces no longer show where the text
    // began.
    end_ = (*split_).data() + text.size();
}

PieceIterator& PieceIterator::operator++()
{
    ++split_;
    return *this;
}

// For "a,b,c" one step forward makes this "b,c": it starts at the current piece and runs to the
// stored end, commas included.
std::string_view PieceIterator::Rest() const
{
    if (AtEnd())
        return {};
    const char* start = (*split_).data();
    return {start, static_cast<std::size_t>(end_ - start)};
}

// ---- Numbers --------------------------------------------------------------------------------------------

float ParseFloatArgument(std::string_view piece)
{
    // from_chars skips no white space and accepts neither a plus sign nor a "0x" prefix, so these
    // are consumed by hand before it is called.
    std::size_t at = 0;
    while (at < piece.size() && IsSpace(piece[at]))
        ++at;
    bool negative = false;
    if (at < piece.size() && (piece[at] == '+' || piece[at] == '-'))
        negative = piece[at++] == '-';
    // A second sign is no number; from_chars would take it.
    if (at < piece.size() && (piece[at] == '+' || piece[at] == '-'))
        return 0.0f;
    std::chars_format format = std::chars_format::general;
    // The prefix counts as hexadecimal when a digit or a point follows: "0x1A" skips two
    // characters and reads "1A" as 26. A bare "0x" stays in the general format and reads as the 0
    // before the "x".
    if (at + 1 < piece.size() && piece[at] == '0' && (piece[at + 1] == 'x' || piece[at + 1] == 'X') &&
        (at + 2 < piece.size() && (HexDigit(piece[at + 2]) >= 0 || piece[at + 2] == '.')))
    {
        format = std::chars_format::hex;
        at += 2;
    }
    float value = 0.0f;
    const char* first = piece.data() + at;
    // Reading stops at the first character that does not fit, so "12px" gives 12. "1e50" reports a
    // range error and "inf" parses as infinity, which is why the check below needs both the error
    // code and isfinite.
    const auto [end, error] = std::from_chars(first, piece.data() + piece.size(), value, format);
    // Out of the float range (infinity for atof), not a number, or infinite: 0.
    if (error != std::errc() || end == first || !std::isfinite(value))
        return 0.0f;
    return negative ? -value : value;
}

int ParseIntArgument(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && IsSpace(piece[i]))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-'))
        negative = piece[i++] == '-';
    // Accumulated as a negative count, whose range holds the 32-bit minimum.
    constexpr long long lowest = std::numeric_limits<int>::min();
    // The value stays zero or negative throughout. It is at least -2147483648 before each
    // multiplication by ten, so the 64-bit type cannot overflow.
    long long value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i)
    {
        value = value * 10 - (piece[i] - '0');
        if (value < lowest)
        {
            value = lowest;
            // A positive number is already past its limit here and can stop. A negative one may
            // read on: each further digit falls below the minimum again and is clamped again, with
            // the same result.
            if (!negative)
                break;
        }
    }
    if (negative)
        return static_cast<int>(value);
    // Negating the 32-bit minimum would not fit an int, so that one value is caught first:
    // "2147483648" accumulates to -2147483648 and returns 2147483647, while "-2147483648" returns
    // above unchanged.
    return value < -static_cast<long long>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                            : static_cast<int>(-value);
}

std::optional<std::pair<float, float>> ParsePairArgument(PieceIterator& pieces)
{
    if (pieces.AtEnd())
        return std::nullopt;
    // Works on a copy, so a lone piece leaves the caller's iterator where it was. With "1,2,3" the
    // result is 1 and 2 and the caller then stands at "3".
    PieceIterator next = pieces;
    const float first = ParseFloatArgument(*next);
    if ((++next).AtEnd())
        return std::nullopt;
    const float second = ParseFloatArgument(*next);
    pieces = ++next;
    return std::pair{first, second};
}

// The constructor takes the values in another order than the text: "1,2,3,4" means left 1, right
// 2, bottom 3, top 4 and is passed on as 1, 4, 2, 3.
std::optional<kiln::ui::Margin> ParseMarginsArgument(PieceIterator& pieces)
{
    PieceIterator next = pieces;
    std::array<float, 4> values{};
    for (float& value : values)
    {
        if (next.AtEnd())
            return std::nullopt;
        value = ParseFloatArgument(*next);
        ++next;
    }
    // Reached once all four pieces were there, so a shorter list does not move the caller's
    // iterator.
    pieces = next;
    // The text order is left, right, bottom, top.
    return kiln::ui::Margin(values[0], values[3], values[1], values[2]);
}

// ---- Colours and blending -------------------------------------------------------------------------------

std::optional<HexColor> ParseHexColor(std::string_view piece)
{
    // Besides rejecting other forms, the length test keeps the loop below in bounds: it reads
    // digits in pairs and fills at most four channels.
    if (piece.size() != 6 && piece.size() != 8)
        return std::nullopt;
    // Alpha starts opaque and is overwritten when a fourth pair exists.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i < piece.size(); i += 2)
    {
        const int high = HexDigit(piece[i]);
        const int low = HexDigit(piece[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Two digits make at most 15 * 16 + 15 = 255, so the cast loses nothing. "FF8000" gives
        // 255, 128, 0 and keeps the alpha of 255.
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return HexColor{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<kiln::Color4B> ParseColor4BArgument(std::string_view piece)
{
    const std::optional<HexColor> color = ParseHexColor(piece);
    // An absent result keeps unreadable text apart from a valid black, "000000".
    if (!color)
        return std::nullopt;
    return kiln::Color4B(color->r, color->g, color->b, color->a);
}

std::optional<kiln::Color3B> ParseColor3BArgument(std::string_view piece)
{
    const std::optional<HexColor> color = ParseHexColor(piece);
    if (!color)
        return std::nullopt;
    return kiln::Color3B(color->r, color->g, color->b);
}

std::optional<kiln::backend::BlendFactor> ParseBlendFactor(std::string_view piece)
{
    using kiln::backend::BlendFactor;
    // Built on the first call and kept. The keys are views of string literals, which live as long
    // as the program, and a lookup needs no string copy. Matching is exact, including case.
    static const std::map<std::string_view, BlendFactor, std::less<>> factors = {
        {"GL_ZERO", BlendFactor::ZERO},
        {"GL_ONE", BlendFactor::ONE},
        {"GL_SRC_COLOR", BlendFactor::SRC_COLOR},
        {"GL_ONE_MINUS_SRC_COLOR", BlendFactor::ONE_MINUS_SRC_COLOR},
        {"GL_SRC_ALPHA", BlendFactor::SRC_ALPHA},
        {"GL_ONE_MINUS_SRC_ALPHA", BlendFactor::ONE_MINUS_SRC_ALPHA},
        {"GL_DST_COLOR", BlendFactor::DST_COLOR},
        {"GL_ONE_MINUS_DST_COLOR", BlendFactor::ONE_MINUS_DST_COLOR},
        {"GL_DST_ALPHA", BlendFactor::DST_ALPHA},
        {"GL_ONE_MINUS_DST_ALPHA", BlendFactor::ONE_MINUS_DST_ALPHA},
        {"GL_CONSTANT_ALPHA", BlendFactor::CONSTANT_ALPHA},
        {"GL_SRC_ALPHA_SATURATE", BlendFactor::SRC_ALPHA_SATURATE},
        {"GL_ONE_MINUS_CONSTANT_ALPHA", BlendFactor::ONE_MINUS_CONSTANT_ALPHA},
    };
    const auto found = factors.find(piece);
    if (found == factors.end())
        return std::nullopt;
    return found->second;
}

std::optional<kiln::BlendFunc> ParseBlendFuncArgument(PieceIterator& pieces)
{
    if (pieces.AtEnd())
        return std::nullopt;
    PieceIterator next = pieces;
    const std::optional<kiln::backend::BlendFactor> source = ParseBlendFactor(*next);
    if ((++next).AtEnd())
        return std::nullopt;
    const std::optional<kiln::backend::BlendFactor> destination = ParseBlendFactor(*next);
    // Both names are checked before the caller's iterator moves, so one unknown name leaves both
    // pieces unread.
    if (!source || !destination)
        return std::nullopt;
    pieces = ++next;
    return kiln::BlendFunc{*source, *destination};
}

// ---- Nested calls, margins and targets ------------------------------------------------------------------

CallArgument ParseCallArgument(PieceIterator& pieces)
{
    // The "(" is looked for in the current piece alone, so a call further along the text is not
    // mistaken for this one.
    const std::string_view piece = *pieces;
    const std::size_t open = piece.find('(');
    const std::string_view rest = pieces.Rest();
    // The rest of the text starts at the same character as the piece, so an index into one is
    // valid in the other. The search for ")" uses the rest because the inner text may contain
    // commas.
    const std::size_t close =
        open == std::string_view::npos ? std::string_view::npos : rest.find(')', open + 1);
    // Also covers a piece without "(", since the closing position is then npos too. The callers
    // ParseBoundsTarget and ParseScaleOption rule out an exhausted iterator beforehand.
    if (close == std::string_view::npos)
    {
        ++pieces;
        return {piece, {}};
    }
    // In "child(icon,lb),resize" the brackets stand at 5 and 13, so the inner text is the 7
    // characters "icon,lb". Empty brackets give an empty view with storage, hence one empty inner
    // piece and not an exhausted iterator.
    CallArgument call{piece.substr(0, open), PieceIterator(rest.substr(open + 1, close - open - 1))};
    const std::size_t comma = rest.find(',', close + 1);
    // The new iterator starts after the comma that follows the call, "resize" in the example
    // above. A comma at the very end leaves one empty piece; no comma leaves the iterator
    // exhausted.
    pieces = comma == std::string_view::npos ? PieceIterator() : PieceIterator(rest.substr(comma + 1));
    return call;
}

std::optional<MarginValues> ParseMarginValues(PieceIterator& pieces)
{
    PieceIterator next = pieces;
    MarginValues values;
    for (std::optional<float>& value : values)
    {
        if (next.AtEnd())
            return std::nullopt;
        const std::string_view piece = *next;
        // An absent side differs from a side of 0: "0,*,,5" gives left 0, right and bottom absent,
        // top 5. Pieces are not trimmed, so " *" is no placeholder and reads as the number 0.
        if (!piece.empty() && piece != "*" && piece != "_")
            value = ParseFloatArgument(piece);
        ++next;
    }
    pieces = next;
    return values;
}

std::optional<Kiln::Margins> ParseMargins(PieceIterator& pieces)
{
    using Kiln::Margins;
    if (pieces.AtEnd())
        return std::nullopt;
    const std::string_view piece = *pieces;
    // The empty test is needed because find_first_not_of finds nothing in an empty piece either.
    // Such a piece may be the absent left side of a four-value list, as in ",5,0,0".
    if (!piece.empty() && piece.find_first_not_of("lrbtwh") == std::string_view::npos)
    {
        Margins margins;
        // Letters combine and may repeat: "lt" names two sides, "wh" all four.
        for (const char letter : piece)
        {
            switch (letter)
            {
            case 'l':
                margins.Set(Margins::Left);
                break;
            case 'r':
                margins.Set(Margins::Right);
                break;
            case 'b':
                margins.Set(Margins::Bottom);
                break;
            case 't':
                margins.Set(Margins::Top);
                break;
            case 'w':
                for (const Margins::Side side : Margins::Width)
                    margins.Set(side);
                break;
            // The filter above lets no other letter through. A new letter needs both a place in
            // that filter and a case here, or it would be treated as "h".
            default: // 'h'
                for (const Margins::Side side : Margins::Height)
                    margins.Set(side);
                break;
            }
        }
        ++pieces;
        return margins;
    }
    // A copy, because four values can read well and still be refused below: "*,*,*,*" names no
    // side, and the caller's iterator must then stay.
    PieceIterator next = pieces;
    const std::optional<MarginValues> values = ParseMarginValues(next);
    if (!values)
        return std::nullopt;
    Margins margins;
    // Values are matched to sides by index, so this relies on Sides running left, right, bottom,
    // top like the text.
    for (std::size_t i = 0; i < Margins::Sides.size(); ++i)
        margins[Margins::Sides[i]] = (*values)[i];
    if (!margins.Any())
        return std::nullopt;
    pieces = next;
    return margins;
}

std::optional<Kiln::BoundsTarget> ParseBoundsTarget(PieceIterator& pieces)
{
    using Kiln::BoundsTarget;
    if (pieces.AtEnd())
        return std::nullopt;
    // Moves the caller's iterator before anything is validated, so whatever follows an unknown
    // target can still be read as the next argument.
    CallArgument call = ParseCallArgument(pieces);
    const BoundsTarget* predefined = call.name == "parent"     ? &BoundsTarget::Parent
                                     : call.name == "screen"   ? &BoundsTarget::Screen
                                     : call.name == "safeArea" ? &BoundsTarget::SafeArea
                                                               : nullptr;
    if (predefined != nullptr)
    {
        // Without brackets the predefined target keeps its own margins. With brackets they must
        // read: "parent()" has one empty inner piece, which is no margin list, so the target is
        // absent.
        if (call.inner.AtEnd())
            return *predefined;
        const std::optional<Kiln::Margins> margins = ParseMargins(call.inner);
        if (!margins)
            return std::nullopt;
        // Margins are replaced in a copy; the shared predefined target stays as it is.
        BoundsTarget target = *predefined;
        target.margins = *margins;
        return target;
    }
    if (call.name != "child" || call.inner.AtEnd())
        return std::nullopt;
    // The name is copied into a string, so the target does not depend on the argument text staying
    // alive. Without margins after the name all four sides are present with 0; "child(icon,w)"
    // leaves just left and right present.
    BoundsTarget target{std::string(*call.inner), Kiln::Margins::All(0.0f), BoundsTarget::Kind::Child};
    if ((++call.inner).AtEnd())
        return target;
    const std::optional<Kiln::Margins> margins = ParseMargins(call.inner);
    if (!margins)
        return std::nullopt;
    target.margins = *margins;
    return target;
}

std::optional<Kiln::ScaleOptions> ParseScaleOption(PieceIterator& pieces)
{
    if (pieces.AtEnd())
        return std::nullopt;
    // Compares the whole piece, so "resize(1)" is not taken here; it is read as a call below and
    // refused for its name.
    if (*pieces == "resize")
    {
        ++pieces;
        return Kiln::ScaleOptions{0.0f, 0.0f, false};
    }
    CallArgument call = ParseCallArgument(pieces);
    if (call.name != "scale")
        return std::nullopt;
    if (call.inner.AtEnd())
        return Kiln::FitMode::Scale;
    // Both bounds are needed: "scale(0.5,2)" gives 0.5 and 2, while "scale(2)" is absent, though
    // its piece has been consumed.
    const std::optional<std::pair<float, float>> bounds = ParsePairArgument(call.inner);
    if (!bounds)
        return std::nullopt;
    return Kiln::ScaleOptions{bounds->first, bounds->second, true};
}

// ---- Layout handler arguments ---------------------------------------------------------------------------

BoxLayoutArguments ParseBoxLayoutArguments(std::string_view argument)
{
    BoxLayoutArguments arguments;
    PieceIterator pieces = PiecesOf(argument);
    // A view into the argument, so it stays valid when the iterator moves on. The letters count
    // wherever they stand: "vertical" contains both "v" and "r" and gives flags 1 | 2 = 3.
    const std::string_view flags = *pieces;
    if (flags.find('v') != std::string_view::npos)
        arguments.flags |= BoxLayoutArguments::Vertical;
    if (flags.find('r') != std::string_view::npos)
        arguments.flags |= BoxLayoutArguments::Reverse;
    if ((++pieces).AtEnd())
        return arguments;
    arguments.spacing = ParseFloatArgument(*pieces);
    if ((++pieces).AtEnd())
        return arguments;
    // A piece that is there but empty reads as 0 and replaces the default: "v,10," sets the
    // alignment to 0, whereas "v,10" keeps 0.5.
    arguments.alignment = ParseFloatArgument(*pieces);
    // The margins are taken all or none: "v,10,0.5,1,2" has two of the four values and keeps the
    // default margin.
    if (const std::optional<kiln::ui::Margin> margin = ParseMarginsArgument(++pieces))
        arguments.margin = *margin;
    return arguments;
}

FitBoundsArguments ParseFitBoundsArguments(std::string_view handlerName, std::string_view argument)
{
    FitBoundsArguments arguments;
    // "Fit" has no test of its own; it and any unknown name end in AspectFit.
    arguments.mode = handlerName == "FreeFill"  ? Kiln::FitMode::FreeFill
                     : handlerName == "FreeFit" ? Kiln::FitMode::FreeFit
                     : handlerName == "Fill"    ? Kiln::FitMode::AspectFill
                                                : Kiln::FitMode::AspectFit;
    PieceIterator pieces = PiecesOf(argument);
    if (std::optional<Kiln::BoundsTarget> target = ParseBoundsTarget(pieces))
        arguments.target = std::move(*target);
    // Read whether or not a target was found, but always after the first piece was spent on one.
    // "parent,resize" and ",resize" both turn scaling off; "resize" alone is consumed as an
    // unknown target and the default scale stays.
    if (const std::optional<Kiln::ScaleOptions> scale = ParseScaleOption(pieces))
        arguments.scale = *scale;
    return arguments;
}

MoveToBoundsArguments ParseMoveToBoundsArguments(std::string_view handlerName, std::string_view argument)
{
    MoveToBoundsArguments arguments;
    PieceIterator pieces = PiecesOf(argument);
    // With no readable target the default stays, the parent with no side present; the mode below
    // is set either way.
    if (std::optional<Kiln::BoundsTarget> target = ParseBoundsTarget(pieces))
        arguments.target = std::move(*target);
    arguments.mode = handlerName == "MoveBy" ? Kiln::MoveToBoundsConstraint::Mode::MoveBy
                                             : Kiln::MoveToBoundsConstraint::Mode::MoveTo;
    return arguments;
}

// Fields are pointers to members, so one table maps each handler name to the limits it sets, in
// the order of its pieces.
MinMaxSizeArguments ParseMinMaxSizeArguments(std::string_view handlerName, std::string_view argument)
{
    using Field = std::optional<float> MinMaxSizeArguments::*;
    struct Form
    {
        std::string_view name;
        std::array<Field, 4> fields;
        std::size_t count;
    };
    // Field entries beyond the count are null member pointers and must not be applied, so both
    // loops below stop at the count.
    static constexpr std::array<Form, 9> forms = {{
        {"MinWidth", {&MinMaxSizeArguments::minWidth}, 1},
        {"MaxWidth", {&MinMaxSizeArguments::maxWidth}, 1},
        {"MinHeight", {&MinMaxSizeArguments::minHeight}, 1},
        {"MaxHeight", {&MinMaxSizeArguments::maxHeight}, 1},
        {"MinSize", {&MinMaxSizeArguments::minWidth, &MinMaxSizeArguments::minHeight}, 2},
        {"MaxSize", {&MinMaxSizeArguments::maxWidth, &MinMaxSizeArguments::maxHeight}, 2},
        {"MinMaxWidth", {&MinMaxSizeArguments::minWidth, &MinMaxSizeArguments::maxWidth}, 2},
        {"MinMaxHeight", {&MinMaxSizeArguments::minHeight, &MinMaxSizeArguments::maxHeight}, 2},
        {"MinMaxSize",
         {&MinMaxSizeArguments::minWidth, &MinMaxSizeArguments::minHeight, &MinMaxSizeArguments::maxWidth,
          &MinMaxSizeArguments::maxHeight},
         4},
    }};
    MinMaxSizeArguments arguments;
    const auto form =
        std::find_if(forms.begin(), forms.end(), [&](const Form& f) { return f.name == handlerName; });
    // An unknown name leaves all four limits absent.
    if (form == forms.end())
        return arguments;
    PieceIterator pieces = PiecesOf(argument);
    if (form->count == 1)
    {
        // A missing piece reads as an empty one.
        arguments.*(form->fields[0]) = ParseFloatArgument(*pieces);
        return arguments;
    }
    // Values are collected before a limit is set, so a list that is too short changes nothing.
    // With "MinMaxSize" the text "10,20,30,40" gives minimum width 10, minimum height 20, maximum
    // width 30, maximum height 40.
    std::array<float, 4> values{};
    for (std::size_t i = 0; i < form->count; ++i, ++pieces)
    {
        if (pieces.AtEnd())
            return arguments;
        values[i] = ParseFloatArgument(*pieces);
    }
    for (std::size_t i = 0; i < form->count; ++i)
        arguments.*(form->fields[i]) = values[i];
    return arguments;
}

// ---- Components -----------------------------------------------------------------------------------------

QethGames::Kiln::BoxLayout* CreateBoxLayout(std::string_view argument)
{
    const BoxLayoutArguments arguments = ParseBoxLayoutArguments(argument);
    // Margin comes before spacing and alignment here, unlike in the text. Spacing and alignment
    // are both floats, so swapping them would still compile.
    return Kiln::Creation::Make<QethGames::Kiln::BoxLayout>(
        static_cast<int>(arguments.flags), arguments.margin, arguments.spacing, arguments.alignment);
}

// Shares the argument syntax of CreateBoxLayout, so a change to that reader affects both
// components.
SideLayout* CreateSideLayout(std::string_view argument)
{
    const BoxLayoutArguments arguments = ParseBoxLayoutArguments(argument);
    return SideLayout::Create(arguments.flags, arguments.margin, arguments.spacing, arguments.alignment);
}

Kiln::FitBoundsConstraint* CreateFitBoundsConstraint(std::string_view handlerName, std::string_view argument)
{
    // Not const, so that the target with its name string can be moved into the constraint.
    FitBoundsArguments arguments = ParseFitBoundsArguments(handlerName, argument);
    return Kiln::FitBoundsConstraint::Create(std::move(arguments.target), arguments.scale, arguments.mode);
}

Kiln::MoveToBoundsConstraint* CreateMoveToBoundsConstraint(std::string_view handlerName,
                                                           std::string_view argument)
{
    MoveToBoundsArguments arguments = ParseMoveToBoundsArguments(handlerName, argument);
    return Kiln::MoveToBoundsConstraint::Create(arguments.mode, std::move(arguments.target));
}

Kiln::MinMaxSizeConstraint* CreateMinMaxSizeConstraint(std::string_view handlerName,
                                                       std::string_view argument)
{
    const MinMaxSizeArguments arguments = ParseMinMaxSizeArguments(handlerName, argument);
    // The order is both minimums, then both maximums, not the order of the struct's fields. All
    // four have the same type, so the compiler would not notice a swap.
    return Kiln::MinMaxSizeConstraint::Create(arguments.minWidth, arguments.minHeight, arguments.maxWidth,
                                              arguments.maxHeight);
}

// ---- Node operations ------------------------------------------------------------------------------------

void SetBlendFunc(kiln::Node* node, const kiln::BlendFunc& blendFunc)
{
    // The cast gives null for a null node as well as for one without the protocol, so neither
    // needs a separate check.
    if (auto* blending = dynamic_cast<kiln::BlendProtocol*>(node); blending != nullptr)
        blending->setBlendFunc(blendFunc);
}

void SetGradientOpacity(kiln::Node* node, int start, int end)
{
    const auto* layout = dynamic_cast<kiln::ui::Layout*>(node);
    kiln::LayerGradient* gradient = layout != nullptr ? layout->getBackgroundGradientRenderer() : nullptr;
    if (gradient == nullptr)
        return;
    // Values wrap instead of saturating: 256 becomes 0, 300 becomes 44 and -1 becomes 255. The
    // step through unsigned makes the mask well defined for negative numbers.
    gradient->setStartOpacity(static_cast<std::uint8_t>(static_cast<unsigned>(start) & 0xFFu));
    gradient->setEndOpacity(static_cast<std::uint8_t>(static_cast<unsigned>(end) & 0xFFu));
}

void ChangeParent(kiln::Node* node, std::string_view child, std::string_view parent)
{
    kiln::Node* moved = QethGames::Kiln::FindNode(node, child);
    if (moved == nullptr)
        return;
    // The parent may hold the last reference to the child, so this one keeps it alive between the
    // removal and the new addChild.
    const kiln::RefPtr<kiln::Node> held(moved);
    // Both lookups and the ancestor check come before the tree is changed, so every early return
    // leaves the child where it was.
    kiln::Node* target = QethGames::Kiln::FindNode(node, parent);
    if (target == nullptr)
        return;
    // The walk begins at the target itself, which also catches a child that would become its own
    // parent, and climbs until there is no parent left.
    for (const kiln::Node* up = target; up != nullptr; up = up->getParent())
        KILN_CHECK_RETURN(up != moved, ,
                          "LAYOUT: ChangeParent({},{}) refused: the new parent lies inside the child", child,
                          parent);
    moved->removeFromParent();
    target->addChild(moved, moved->getLocalZOrder(), moved->getName());
}

void PlayAnimationRecursive(kiln::Node* node, std::string_view timeline)
{
    if (node == nullptr)
        return;
    QethGames::Kiln::PlayAnimation(node, timeline, false);
    // Keeps the node, and with it the child list used by reference below, alive while timelines
    // start in its subtree.
    const kiln::RefPtr<kiln::Node> held(node);
    const auto& children = node->getChildren();
    // Goes by index and asks for the size on each pass, so a list that changes during the
    // recursion leaves no stale iterator behind.
    for (std::size_t i = 0; i < children.size(); ++i)
        PlayAnimationRecursive(children.at(i), timeline);
}

} // namespace Velmora::KilnStudio
