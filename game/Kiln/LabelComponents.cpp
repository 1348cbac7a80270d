/*
 * Fits label text to its space at layout time in two ways. Text-changing components share a base
 * that holds the full string and the string last written to the label. Their layout reads the full
 * text back, shows it or a variant of it, measures the result and may write again, so repeated
 * passes do not build on an already altered string. The two constraints hold no text: one sets the
 * wrapping width, the other the font size, starting from a remembered size. Layout returns true on
 * every path, including those that find nothing to do.
 */
#include "game/Kiln/LabelComponents.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Text/Languages.h"

namespace Velmora::Kiln
{

namespace
{

kiln::ui::Text* AsText(kiln::Node* node)
{
    // A null node gives null too, so callers can pass getOwner() unchecked.
    return dynamic_cast<kiln::ui::Text*>(node);
}

} // namespace

// ---- LabelComponent -------------------------------------------------------------------------------------

void LabelComponent::onAdd()
{
    Component::onAdd();
    label_ = AsText(getOwner());
}

void LabelComponent::onRemove()
{
    // The pointer is borrowed, so it is dropped on detaching and later calls find no label.
    label_ = nullptr;
    Component::onRemove();
}

void LabelComponent::SetText(std::string text)
{
    fullText_ = std::move(text);
    Show(fullText_);
}

const std::string& LabelComponent::GetText()
{
    // A label that still holds the last shown string has not been touched from outside, so the
    // stored full text stands. With full text "Hello world" shown as "Hello…", the label matches
    // and "Hello world" is returned; once other code writes "Bye", it differs and "Bye" is
    // adopted.
    if (label_ != nullptr && (!shown_ || label_->getString() != *shown_))
    {
        fullText_ = label_->getString();
        // Recording the adopted text as shown keeps the next call from adopting it again.
        shown_ = fullText_;
    }
    return fullText_;
}

void LabelComponent::Show(const std::string& text)
{
    shown_ = text;
    if (label_ != nullptr)
        label_->setString(text);
}

// ---- LabelShortenerComponent ----------------------------------------------------------------------------

LabelShortenerComponent* LabelShortenerComponent::Create()
{
    return Creation::Make<LabelShortenerComponent>();
}

bool LabelShortenerComponent::Layout()
{
    kiln::ui::Text* label = GetLabel();
    const kiln::Node* parent = label != nullptr ? label->getParent() : nullptr;
    if (parent == nullptr)
        return true;
    const std::string full = GetText();
    // The label may still hold the shortened form from an earlier pass. Measuring the full text
    // lets it return when the parent has grown.
    Show(full);
    const float available = parent->getContentSize().width;
    if (!(label->getContentSize().width > available))
        return true;
    // Without a count the full text stays on the label, as shown above.
    if (const std::optional<std::size_t> count = CountFittingCharacters(available))
        Show(Text::ShortenWithEllipsis(full, *count));
    return true;
}

std::optional<std::size_t> LabelShortenerComponent::CountFittingCharacters(float available)
{
    kiln::ui::Text* label = GetLabel();
    if (label == nullptr)
        return std::nullopt;
    const int length = label->getStringLength();
    if (label->getType() == kiln::ui::Text::Type::TTF)
    {
        // Scans back from the end for the last letter that ends inside the width. Its index is the
        // count to keep, so that letter itself gives way to the ellipsis. With letters 10 wide and
        // 45 available, letter 3 ends at 40 and fits, so 3 characters stay. Positions without a
        // letter are passed over.
        for (int index = length - 1; index >= 0; --index)
        {
            const kiln::Sprite* letter = label->getLetter(index);
            if (letter != nullptr && letter->getBoundingBox().getMaxX() < available)
                return static_cast<std::size_t>(index);
        }
        return std::nullopt;
    }
    // The system font gives no letters: characters of the average width that fit, one of them for the
    // ellipsis.
    const float width = label->getContentSize().width;
    // Guards the divisions below. Zero, unlike an absent count, still makes Layout shorten the
    // text.
    if (length <= 0 || !(width > 0.0f))
        return 0;
    // For 20 characters 200 wide and 95 available, the average is 10, 9 fit, and 8 are kept beside
    // the ellipsis.
    const double fitting = std::trunc(static_cast<double>(available) / (static_cast<double>(width) / length));
    if (!(fitting > 1.0))
        return 0;
    // Capping at the length before the cast keeps the value in range for the integer type.
    return static_cast<std::size_t>(std::min(fitting, static_cast<double>(length))) - 1;
}

// ---- LabelWithEndingComponent ---------------------------------------------------------------------------

LabelWithEndingComponent* LabelWithEndingComponent::Create()
{
    return Creation::Make<LabelWithEndingComponent>();
}

void LabelWithEndingComponent::onAdd()
{
    LabelComponent::onAdd();
    const kiln::Node* owner = getOwner();
    // The child is looked up only here, so it must be in the label before this component is
    // attached.
    ending_.reset(owner != nullptr && !owner->getChildren().empty() ? owner->getChildren().at(0) : nullptr);
}

void LabelWithEndingComponent::onRemove()
{
    ending_ = nullptr;
    LabelComponent::onRemove();
}

bool LabelWithEndingComponent::Layout()
{
    kiln::ui::Text* label = GetLabel();
    if (label == nullptr)
        return true;
    const std::string full = GetText();
    kiln::Node* ending = ending_ != nullptr && ending_->getParent() == label ? ending_.get() : nullptr;
    if (ending == nullptr || !ending->isVisible())
    {
        // Also clears a placeholder left by a pass in which the ending was visible.
        Show(full);
        return true;
    }
    // The ending's own layout may change its size, which is measured below, so it runs first.
    QethGames::Kiln::RunLayoutPass(ending);

    if (label->getType() != kiln::ui::Text::Type::TTF)
    {
        // No letters to measure: the ending starts the empty last line.
        Show(full + "\n");
        ending->setAnchorPoint(kiln::Vec2::ZERO);
        ending->setPosition(kiln::Vec2::ZERO);
        return true;
    }

    // The full stop holds the ending's place; it moves to a new line when the ending does not fit after it.
    const auto placeholder = [label]() -> kiln::Sprite*
    { return label->getLetter(label->getStringLength() - 1); };
    Show(full + " .");
    kiln::Sprite* letter = placeholder();
    const kiln::Label* inner = label->getLabel();
    // A stop ending at 180 with an ending 30 wide needs 210; in a label 200 wide that moves it to
    // a new line.
    if (letter != nullptr &&
        letter->getBoundingBox().getMaxX() + ending->getContentSize().width > inner->getContentSize().width)
    {
        Show(full + "\n.");
        // The text was replaced, so the letter is fetched again from the new layout.
        letter = placeholder();
    }
    if (letter == nullptr)
        return true;
    const kiln::Rect box = letter->getBoundingBox();
    // The ending's anchor point lands on the middle of the stop's left edge.
    ending->setPosition(box.getMinX(), box.getMidY());
    // Only the glyph is hidden; the stop stays in the string and keeps its room in the line.
    letter->setVisible(false);
    return true;
}

// ---- AutoResizeHeightLabelConstraint --------------------------------------------------------------------

AutoResizeHeightLabelConstraint* AutoResizeHeightLabelConstraint::Create()
{
    return Creation::Make<AutoResizeHeightLabelConstraint>();
}

bool AutoResizeHeightLabelConstraint::Layout()
{
    kiln::ui::Text* label = AsText(getOwner());
    const kiln::Node* parent = label != nullptr ? label->getParent() : nullptr;
    if (parent == nullptr)
        return true;
    const float width = parent->getContentSize().width;
    // Already wrapping at that width with the label's size following its text: setting the text again
    // would lay out the same lines.
    kiln::Label* inner = label->getLabel();
    if (inner != nullptr && label->isIgnoreContentAdaptWithSize() &&
        inner->getOverflow() == kiln::Label::Overflow::RESIZE_HEIGHT &&
        inner->getDimensions().width == width && label->getContentSize().equals(inner->getContentSize()))
        return true;
    QethGames::Kiln::SetTextAreaSize(label, kiln::Size(width, 0.0f));
    return true;
}

// ---- MaxLinesCountLabelConstraint -----------------------------------------------------------------------

MaxLinesCountLabelConstraint* MaxLinesCountLabelConstraint::Create(std::int32_t maxLines)
{
    return Creation::Make<MaxLinesCountLabelConstraint>(maxLines);
}

void MaxLinesCountLabelConstraint::OnLoad()
{
    // Taken before Layout lowers the size, so the remembered value is the label's unreduced one.
    if (const kiln::ui::Text* label = AsText(getOwner()); label != nullptr)
        fontSize_ = label->getFontSize();
}

bool MaxLinesCountLabelConstraint::IsSingleWord(std::string_view text)
{
    // The ICU macro below indexes with 32-bit integers, so longer text is refused before the cast.
    if (text.empty() || text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;)
    {
        UChar32 c = 0;
        // Advances `at` past the whole code point, which is why the loop has no increment.
        U8_NEXT(text.data(), at, length, c);
        // A negative value marks malformed UTF-8, which counts as not a word. The hyphen in
        // "re-do" is punctuation, so that text is not one either.
        if (c < 0 || u_isUWhiteSpace(c) || u_ispunct(c))
            return false;
    }
    return true;
}

bool MaxLinesCountLabelConstraint::Layout()
{
    kiln::ui::Text* label = AsText(getOwner());
    if (label == nullptr)
        return true;
    // Attached after the load pass: the size it finds first is the one to come back to.
    if (!fontSize_)
        fontSize_ = label->getFontSize();
    float size = *fontSize_;
    // Going back to the remembered size first lets a shorter text grow again; otherwise each pass
    // could only shrink it.
    if (label->getFontSize() != size)
        label->setFontSize(size);
    if (IsSingleWord(label->getString()))
        maxLines_ = 1;
    kiln::Label* inner = label->getLabel();
    // The line count is read anew after each change of size. With a maximum of 2 and text taking 3
    // lines at 24 and 23 but 2 at 22, the loop stops at 22. The size test ends it for text that
    // never fits.
    while (inner->getStringNumLines() > maxLines_ && size > 0.0f)
    {
        size -= 1.0f;
        label->setFontSize(size);
    }
    return true;
}

} // namespace Velmora::Kiln
