#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

namespace kiln::ui
{

// The line breaking of a rich text's text runs in wrapping mode. It measures real labels: `measure`
// answers the width a label of the given text takes, and the search cuts the text and measures again,
// starting from an estimate proportional to the free width and moving one character (per-character
// mode) or one word (per-word mode) at a time.
class RichTextWrap
{
public:
    struct Step
    {
        enum class Kind
        {
            NewLine, // a new line of the run's font size, `free` becomes the full width
            Piece,   // a label of `text` on the current line
        };
        Kind kind = Kind::Piece;
        std::string text;
    };

    using Measure = std::function<float(const std::string& text)>;

    // Breaks one text run. `free` is the width still free on the current line (it may be negative) and
    // is updated; `width` is the widget's wrapping width. Line feeds open new lines; a run ending with
    // one opens one more. A word wider than the whole width is placed alone on its line; in
    // per-character mode an empty line takes at least one character. A run that is not well-formed
    // UTF-8 has no characters: it is placed when it fits whole and dropped otherwise.
    static std::vector<Step> breakText(const std::string& text, float fontSize, bool perCharacter,
                                       float width, float& free, const Measure& measure);

    // The characters of a text (one string each), empty when it is not well-formed UTF-8.
    static std::vector<std::string> characters(const std::string& text);
    // The end of the word that follows character i: i + 1 and on over graphic characters.
    static std::size_t findWordEnd(const std::vector<std::string>& chars, std::size_t i);
    // One byte below 0x80, printable and not a space.
    static bool isGraphic(const std::string& character);
    // Below 0x80 and white space.
    static bool isSpace(const std::string& character);
    // The text without its trailing ASCII white space.
    static std::string trimLineEnd(const std::string& text);
};

} // namespace kiln::ui

namespace kiln::ui
{

// Where the laid-out nodes of a rich text go: lines top to bottom, nodes left to right with their
// anchors at (0, 0), each line moved by the horizontal alignment.
struct RichTextPlacement
{
    struct Line
    {
        std::vector<Size> nodes;  // content sizes, in order
        float recordedHeight = 0; // the height a line break inside a text run gave the line, else 0
        float trimmedWidth = 0;   // what trimming the trailing white space of its last label took off (<= 0)
    };

    // Natural-size mode: the content size is the sum of every node's width by the lines' heights.
    // Wrapping mode: the height is the lines' heights with the vertical space between them; an empty line
    // is as tall as its recorded height or the default font size; the width is `width`.
    static RichTextPlacement place(const std::vector<Line>& lines, bool wrapping, float width,
                                   float verticalSpace, float defaultFontSize, int alignment);

    std::vector<std::vector<Vec2>> positions; // per line, per node
    Size contentSize;
};

} // namespace kiln::ui
