#pragma once

#include <array>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Text.h"
#include "framework/Kiln/Component.h"
#include "game/GameOverScene/GameInfo.h"
#include "game/Quantities/ItemCategory.h"

namespace Velmora
{
class CharacterComponent;
}

namespace Velmora::GameOverScene
{

// On the game-over layout's root: finds the labels "DatesLabel", "NameLabel", "BequestLabel",
// "BalanceLabel", "StatisticsLabel", "AgeLabel", the item lines "<Category>Label" of seven categories, the
// line "NothingOwnedLabel" and the portrait "Character" when it loads, and writes a record into them. A
// missing node leaves its value unshown. Retains the nodes it found. Main thread only.
class GameComponent : public QethGames::Kiln::Component<GameComponent>, public QethGames::Kiln::ILoadable
{
public:
    // Autoreleased; null when allocation or init fails.
    [[nodiscard]] static GameComponent* Create();

    void OnLoad() override;
    // Fills the labels through their formatter components, shows the item lines the record has an item
    // for in the layout's rows from the top (or "NothingOwnedLabel" when it has none), plays "NoBequest" on
    // the whole layout and runs the layout pass.
    void SetInfo(const GameInfo& info);

private:
    struct ItemLine
    {
        ItemCategory category = ItemCategory::Marital;
        kiln::RefPtr<kiln::Node> label;
    };

    GameComponent();

    kiln::RefPtr<kiln::Node> dates_;
    kiln::RefPtr<kiln::ui::Text> name_;
    kiln::RefPtr<kiln::Node> bequest_;
    kiln::RefPtr<kiln::Node> balance_;
    kiln::RefPtr<kiln::Node> statistics_;
    kiln::RefPtr<kiln::Node> age_;
    std::array<ItemLine, 11> items_;
    // The item lines' heights in the layout, top first.
    std::vector<float> rows_;
    kiln::RefPtr<kiln::Node> nothingOwned_;
    CharacterComponent* character_ = nullptr;
    kiln::RefPtr<kiln::Node> characterNode_;
};

} // namespace Velmora::GameOverScene
