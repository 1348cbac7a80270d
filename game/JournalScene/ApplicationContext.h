#pragma once

// The journal's rows: what a row shows for each entry, the texts they are made of (taken once, when the
// application's contexts are built), the row pools, and the per-game model that follows the journal.
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/Required.h"
#include "engine/ui/Widget.h"
#include "framework/Text/Formatter.h"
#include "framework/Utils/List.h"
#include "game/Game/DependencyCategory.h"
#include "game/Journal/Entry.h"
#include "game/Kiln/NodeCache.h"
#include "game/Quantities/Coins.h"

namespace Velmora
{
class TextContext;
}

namespace Velmora::JournalScene
{

// One row: its sort (the picture it shows), its message and its amount (0 for none).
struct Item
{
    int kind = 0;
    std::string message;
    Coins value{0};
};

using Items = QethGames::Utils::IMutableList<const Item&>;

class ItemsComposer
{
public:
    using KindText = std::function<std::string(DependencyCategory)>;
    using SetText = std::function<std::string(Journal::InventoryCategorySet)>;
    using IdText = std::function<std::string(std::string_view)>;
    using YearsText = std::function<std::string(int)>;

    struct Texts
    {
        KindText itemLost;
        SetText jobLost;
        IdText education;
        IdText event;
        IdText reward;
        IdText achievement;
        YearsText birthday;
        std::string transport;
        std::string dailyBonus;
    };

    explicit ItemsComposer(Texts texts) : texts_(std::move(texts)) {}

    Item ComposeItemLost(DependencyCategory kind) const;
    Item ComposeJobLost(Journal::InventoryCategorySet missing) const;
    Item ComposeTransportSold() const;
    Item ComposeDailyBonus(Coins coins) const;
    Item ComposeEducation(std::string_view id) const;
    Item ComposeEvent(std::string_view id, Coins coins) const;
    Item ComposeReward(std::string_view id, Coins coins) const;
    Item ComposeAge(int years) const;
    Item ComposeAchievement(std::string_view id, Coins coins) const;
    // The row of an entry, by its category; an entry of an unknown category, or not of its category's
    // type, gives kind 7 with no text and no amount.
    Item Compose(const Journal::Entry& entry) const;

private:
    Texts texts_;
};

class ApplicationContext
{
public:
    // Without texts every row is empty and amounts are printed as plain numbers.
    explicit ApplicationContext(const std::shared_ptr<TextContext>& text);

    std::shared_ptr<Kiln::NodeCache<kiln::ui::Widget>> rowCache;
    std::shared_ptr<Kiln::NodeCache<kiln::ui::Widget>> panelCache;
    std::shared_ptr<ItemsComposer> composer;
    // "+" before amounts of 1 or more.
    QethGames::Text::Formatter<Coins> coinsFormatter;
};

// The journal of one play-through as rows.
class GameContext
{
public:
    // The application's share is required (MissingService naming it).
    explicit GameContext(std::shared_ptr<ApplicationContext> application)
        : applicationContext(std::move(application), "JournalScene", "application")
    {
    }
    virtual ~GameContext() = default;

    // A list that follows the journal, index for index; null without a journal.
    virtual std::shared_ptr<Items> CreateList() const = 0;

    Required<ApplicationContext> applicationContext;
};

} // namespace Velmora::JournalScene
