/*
 * Stores two display strings and a look for them, and writes both into two text nodes of the
 * widget. Layout finds the nodes, and each later change of text or size goes through Refresh,
 * which sets strings, colours, outlines and visibility and then fits the widget to its parent.
 */
#include "game/Kiln/TwoColorText.h"

#include <new>

#include "framework/Kiln/NodeUtils.h"
#include "game/Kiln/Creation.h"
#include "game/Text/Languages.h"

namespace Velmora::StoreScene
{
namespace
{

using QethGames::Kiln::Find;

float FontSizeOf(int sizeClass)
{
    switch (sizeClass)
    {
    case 1:
        return 40.0f;
    case 2:
        return 15.0f;
    default:
        return 22.0f;
    }
}

} // namespace

TwoColorText* TwoColorText::create()
{
    return Kiln::Initialized(new (std::nothrow) TwoColorText());
}

bool TwoColorText::Layout()
{
    firstNode_ = Find<kiln::ui::Text>(this, "Text1");
    secondNode_ = Find<kiln::ui::Text>(this, "Text2");
    Refresh();
    return true;
}

void TwoColorText::SetTexts(std::string_view first, std::string_view second)
{
    first_ = Text::ToDisplayCase(first);
    second_ = Text::ToDisplayCase(second);
    Refresh();
}

void TwoColorText::SetSize(int sizeClass)
{
    // A size set before Layout has found both nodes is dropped, whereas SetTexts stores its
    // strings and the next Layout shows them.
    if (firstNode_ == nullptr || secondNode_ == nullptr)
        return;
    const float size = FontSizeOf(sizeClass);
    firstNode_->setFontSize(size);
    secondNode_->setFontSize(size);
    if (sizeClass == 1)
    {
        if (kiln::ui::Text* plus = Find<kiln::ui::Text>(this, "TextPlus"))
            plus->setFontSize(size);
    }
    Refresh();
}

void TwoColorText::HidePlus(kiln::Node* node)
{
    if (node == nullptr)
        return;
    if (kiln::Node* plus = QethGames::Kiln::FindNode(node, "TextPlus"))
        plus->setVisible(false);
}

void TwoColorText::Refresh()
{
    if (firstNode_ == nullptr || secondNode_ == nullptr)
        return;
    firstNode_->setString(first_);
    secondNode_->setString(second_);
    firstNode_->setTextColor(kFirstColor);
    secondNode_->setTextColor(kSecondColor);
    firstNode_->enableOutline(kOutlineColor, kOutlineWidth);
    secondNode_->enableOutline(kOutlineColor, kOutlineWidth);
    firstNode_->setVisible(!first_.empty());
    secondNode_->setVisible(!second_.empty());
    const kiln::Node* parent = getParent();
    if (parent == nullptr)
        return;
    // The content width does not include the scale, so repeated refreshes give the same factor:
    // 300 wide in a parent of 240 gives 0.8 every time. A widget without a parent is not scaled.
    const float own = getContentSize().width;
    const float available = parent->getContentSize().width;
    if (own > available)
        setScale(available / own);
}

} // namespace Velmora::StoreScene
