#pragma once

// Components that adapt a text widget to the space it has, run by the layout pass: a shortener cuts a text
// wider than the label's parent and ends it with an ellipsis; an ending keeps the label's first child
// placed right after the last character; the resize-height constraint wraps the label at its parent's
// width; the lines constraint lowers the font size until the text fits in a number of lines.
//
// The label shows a derived form of the text, so code reads the full text from the component. A text set
// on the label by someone else since the component last showed one becomes the new full text. Components
// on a node that is not a text widget, or that need a parent the label lacks, do nothing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "framework/Kiln/Component.h"

namespace kiln::ui
{
class Text;
}

namespace Velmora::Kiln
{

// The base of the components that keep a full text; all register under this class's name, so a label
// carries one of them.
class LabelComponent : public QethGames::Kiln::Component<LabelComponent>
{
public:
    // Stores the full text and shows it unchanged; the adapted form follows at the next layout pass.
    virtual void SetText(std::string text);
    // The full text: the last one set, or the label's own when it changed since.
    const std::string& GetText();

    void onAdd() override;
    void onRemove() override;

    // The owner as a text widget; null when it is not one (borrowed).
    kiln::ui::Text* GetLabel() const { return label_; }

protected:
    LabelComponent() = default;

    // Shows the text on the label, remembered as shown.
    void Show(const std::string& text);

private:
    kiln::ui::Text* label_ = nullptr;
    std::string fullText_;
    // What the component showed last; absent until it shows one.
    std::optional<std::string> shown_;
};

class LabelShortenerComponent : public LabelComponent, public QethGames::Kiln::ILayout
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static LabelShortenerComponent* Create();

    bool Layout() override;

    // How many characters to keep before the ellipsis, for the width available; none when no letter of a
    // TrueType text ends inside it.
    std::optional<std::size_t> CountFittingCharacters(float available);

private:
    friend struct Creation;
    LabelShortenerComponent() = default;
};

class LabelWithEndingComponent : public LabelComponent, public QethGames::Kiln::ILayout
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static LabelWithEndingComponent* Create();

    // Takes the label's first child as the ending.
    void onAdd() override;
    void onRemove() override;
    bool Layout() override;

    kiln::Node* GetEnding() const { return ending_.get(); }

private:
    friend struct Creation;
    LabelWithEndingComponent() = default;

    // Held, and used only while it stays the label's child.
    kiln::RefPtr<kiln::Node> ending_;
};

class AutoResizeHeightLabelConstraint : public QethGames::Kiln::Component<AutoResizeHeightLabelConstraint>,
                                        public QethGames::Kiln::ILayout
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static AutoResizeHeightLabelConstraint* Create();

    // Wraps the label at its parent's content width; the height follows the text.
    bool Layout() override;

private:
    friend struct Creation;
    AutoResizeHeightLabelConstraint() = default;
};

class MaxLinesCountLabelConstraint : public QethGames::Kiln::Component<MaxLinesCountLabelConstraint>,
                                     public QethGames::Kiln::ILayout,
                                     public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static MaxLinesCountLabelConstraint* Create(std::int32_t maxLines);

    // Remembers the label's font size.
    void OnLoad() override;
    // Restores that size, then lowers it a point at a time until the text takes at most the maximum of
    // lines (one for a single word).
    bool Layout() override;

    std::int32_t GetMaxLines() const { return maxLines_; }

    // Whether the text is one word: not empty, with no white space or punctuation.
    static bool IsSingleWord(std::string_view text);

private:
    friend struct Creation;
    explicit MaxLinesCountLabelConstraint(std::int32_t maxLines) : maxLines_(maxLines) {}

    std::optional<float> fontSize_;
    std::int32_t maxLines_;
};

} // namespace Velmora::Kiln
