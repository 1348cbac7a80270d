#pragma once

// A short figure in two colours: the descendant texts "Text1" (white) and "Text2" (warm yellow), both
// outlined in black, each hidden while its string is empty, the whole widget shrunk to fit its parent's
// width. Screens make it through a node factory "TwoColorText" and run its layout right after loading;
// until a layout pass has found both texts it stays inert. Main thread only.

#include <string>
#include <string_view>

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "framework/Kiln/Component.h"

namespace Velmora::StoreScene
{

class TwoColorText : public kiln::ui::Widget, public QethGames::Kiln::ILayout
{
public:
    static constexpr kiln::Color4B kFirstColor{255, 255, 255, 255};
    static constexpr kiln::Color4B kSecondColor{255, 240, 107, 255};
    static constexpr kiln::Color4B kOutlineColor{0, 0, 0, 255};
    static constexpr int kOutlineWidth = 2;

    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static TwoColorText* create();

    // Finds "Text1" and "Text2" again and refreshes.
    bool Layout() override;
    // Both strings converted for display (upper case unless the language keeps its case).
    void SetTexts(std::string_view first, std::string_view second);
    // Class 1 (large figures) 40 points, also for "TextPlus"; class 2 15 points; any other 22.
    void SetSize(int sizeClass);
    // Hides the node's descendant "TextPlus", when there is one.
    static void HidePlus(kiln::Node* node);

    const std::string& GetFirstText() const { return first_; }
    const std::string& GetSecondText() const { return second_; }
    // Borrowed; null until found.
    kiln::ui::Text* GetFirstNode() const { return firstNode_; }
    kiln::ui::Text* GetSecondNode() const { return secondNode_; }

protected:
    TwoColorText() = default;

private:
    void Refresh();

    std::string first_;
    std::string second_;
    kiln::ui::Text* firstNode_ = nullptr;
    kiln::ui::Text* secondNode_ = nullptr;
};

} // namespace Velmora::StoreScene
