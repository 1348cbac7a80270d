/*
 * Fills a loaded game-over layout with the record of one finished life. OnLoad looks up the nodes
 * and collects the heights of the item lines; SetInfo depends on both, so it has to run after
 * loading. Values reach their labels through formatter components already attached to the nodes,
 * while the name is written straight to its text node.
 */
#include "game/GameOverScene/GameComponent.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string_view>

#include "framework/Kiln/NodeUtils.h"
#include "game/Character/CharacterComponent.h"
#include "game/Kiln/Creation.h"
#include "game/Kiln/FormatterComponent.h"
#include "game/KilnStudio/HandlerArguments.h"
#include "game/Quantities/Coins.h"

namespace Velmora::GameOverScene
{

namespace
{

// The item lines the screen shows, by category.
constexpr std::pair<ItemCategory, std::string_view> kItemLabels[] = {
    {ItemCategory::Marital, "MaritalLabel"}, {ItemCategory::Transport, "TransportLabel"},
    {ItemCategory::Food, "FoodLabel"},       {ItemCategory::Accommodation, "AccommodationLabel"},
    {ItemCategory::Clothes, "ClothesLabel"}, {ItemCategory::Education, "EducationLabel"},
    {ItemCategory::Job, "JobLabel"},
};

// The argument types pick the formatter component, so callers must pass exactly the type it was
// attached for: Coins rather than a plain number, std::string for an item id. A label for which no
// such component is found keeps its text.
template <class... Args> void SetValue(const kiln::RefPtr<kiln::Node>& label, Args... values)
{
    if (auto* formatter = Kiln::FormatterComponent<Args...>::Of(label.get()))
        formatter->Set(values...);
}

} // namespace

GameComponent* GameComponent::Create()
{
    return Kiln::Initialized(new (std::nothrow) GameComponent());
}

// Entry i stands for category i, which lets OnLoad and SetInfo index items_ by the enum's value.
GameComponent::GameComponent()
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i].category = static_cast<ItemCategory>(i);
}

void GameComponent::OnLoad()
{
    kiln::Node* root = getOwner();
    characterNode_.reset(QethGames::Kiln::FindNode(root, "Character"));
    character_ = CharacterComponent::Find(root, "Character");
    dates_.reset(QethGames::Kiln::FindNode(root, "DatesLabel"));
    name_.reset(dynamic_cast<kiln::ui::Text*>(QethGames::Kiln::FindNode(root, "NameLabel")));
    bequest_.reset(QethGames::Kiln::FindNode(root, "BequestLabel"));
    balance_.reset(QethGames::Kiln::FindNode(root, "BalanceLabel"));
    statistics_.reset(QethGames::Kiln::FindNode(root, "StatisticsLabel"));
    age_.reset(QethGames::Kiln::FindNode(root, "AgeLabel"));
    for (const auto& [category, name] : kItemLabels)
        if (kiln::Node* label = QethGames::Kiln::FindNode(root, name))
        {
            items_[static_cast<std::size_t>(category)].label.reset(label);
            // One height is stored with each label found, so SetInfo, which uses at most one row
            // per label, cannot index past the end of rows_.
            rows_.push_back(label->getPosition().y);
        }
    // Top first, whatever order the categories are listed in.
    std::sort(rows_.begin(), rows_.end(), std::greater<>());
    nothingOwned_.reset(QethGames::Kiln::FindNode(root, "NothingOwnedLabel"));
}

void GameComponent::SetInfo(const GameInfo& info)
{
    kiln::Node* root = getOwner();
    if (root == nullptr)
        return;
    if (character_ != nullptr)
        character_->SetPortrait(info.portrait);
    SetValue(statistics_, info.statistics);
    SetValue(bequest_, Coins(info.bequest));
    SetValue(balance_, Coins(info.balance));
    SetValue(dates_, info.birth, info.death);
    SetValue(age_, info.portrait.age);
    // The lines shown take the layout's rows from the top, so a life's few items leave no gaps; a life
    // that owned nothing says so.
    std::size_t shown = 0;
    // The table's order decides which shown item gets the higher row.
    for (const auto& [category, name] : kItemLabels)
    {
        const std::size_t i = static_cast<std::size_t>(category);
        const kiln::RefPtr<kiln::Node>& label = items_[i].label;
        if (label == nullptr)
            continue;
        const std::optional<std::string>& id = info.items[i].id;
        label->setVisible(id.has_value());
        if (!id.has_value())
            continue;
        SetValue(label, *id);
        // With rows at 300, 260 and 220 and no item for the second line, the first label goes to
        // 300 and the third to 260. The index advances for shown labels alone.
        label->setPositionY(rows_[shown++]);
    }
    if (nothingOwned_ != nullptr)
        nothingOwned_->setVisible(shown == 0);
    if (name_ != nullptr)
        name_->setString(info.name);
    KilnStudio::PlayAnimationRecursive(root, "NoBequest");
    // Comes last because texts, visibility and row positions must be final before the layout is
    // computed.
    QethGames::Kiln::RunLayoutPass(root);
}

} // namespace Velmora::GameOverScene
